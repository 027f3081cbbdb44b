// A JPEG decoded as the image reader decodes it (the same pixels, format,
// texts, colour space and resolution), but with libjpeg driven here: the
// reader's own decoder, once its device refuses a read, takes the refusal for
// the file's end and goes on alone (an arithmetic-coded scan from no data,
// then the whole picture put out), seconds that nothing can stop. Here the
// decoder is stopped outright the moment its read's budget is spent or the
// read is no longer wanted: at its next read of the file, after any comment
// or ICC segment of its header, between any two rows of blocks it decodes
// and between any two rows it puts out, and between any two texts it sets on
// the picture.
//
// Its header is read once, by the decoder itself, which tells the size and
// the format the reader would state (the reader's handler, asked them, reads
// all of the header and keeps a copy of its comment, Exif and ICC segments).
// The segments the picture takes its texts and profile from are taken as they
// are read, not kept: a comment is made a text at once, the last of each key
// kept (a picture keeps one text a key), an ICC profile's pieces put together.
#pragma once

#include "core/picture_budget.h"

#include <QImage>
#include <QIODevice>
#include <QSize>

#include <memory>

namespace core {

struct JpegDecoding;

class JpegDecoder {
public:
    // Decodes the JPEG `device` holds from where it stands when the header
    // is read, within `clock`.
    JpegDecoder(QIODevice& device, BudgetClock& clock);
    ~JpegDecoder();
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    // Reads the header, once; false where the decoder cannot (a file it
    // cannot decode), or the clock stopped it (`clock.stoppedARead()` then
    // holds). `profileBytes`, where known (core/jpeg_scans.h: JpegWalk), is
    // the most its ICC profile may take: the room it is put together in,
    // whose rest is given back once the header is read (grown a piece at a
    // time, its copies would hold as much again).
    bool readHeader(qint64 profileBytes = 0);
    // The picture's size and format as the reader states them: its size
    // whole, 8-bit grey of one component, 32-bit RGB of three or four.
    // Invalid without a header read.
    QSize size() const;
    QImage::Format format() const;

    // The picture, once its header is read, at `scaledSize` when valid (the
    // decoder scales by eighths while it decodes, the rest is scaled smoothly
    // after, as the reader does). Null where the reader's would be (a file it
    // cannot decode, a picture past its allocation limit, no header), and
    // where the clock stopped it (`clock.stoppedARead()` then holds). A file
    // cut short is put out as far as it goes, as the reader does. Once.
    QImage decode(QSize scaledSize = QSize());

private:
    std::unique_ptr<JpegDecoding> d_;
};

// The JPEG `device` holds from where it stands, decoded within `clock`: its
// header read, then the picture decoded at `scaledSize` (JpegDecoder).
QImage DecodeJpeg(QIODevice& device, BudgetClock& clock, QSize scaledSize = QSize());

}  // namespace core
