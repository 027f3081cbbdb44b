#include "core/png_chunks.h"

#include "core/device_bytes.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QtEndian>

#include <algorithm>
#include <array>

#include <zlib.h>

namespace core {

namespace {

// The bounds below were chosen from the 5,195 PNG files of a Debian 12 system
// with Gallivex's packages (MAME's artwork among them), from what encoders
// write (a row to each IDAT chunk where they flush every row, IDAT chunks of
// one byte, photo tools' metadata stored as text, animations) and timed with
// the image reader: a 16x16 picture's own read takes some 4 ms, a larger
// one's some 4 to 8 ns more for each byte its rows inflate to (8192x4096
// RGBA: 0.5 to 1 s). None holds a small file to the cost of its pixels alone:
// a 16x16 picture at every fixed part costs some 90 ms a read. The walk
// itself inflates the pixels' data as the decoder does, some 2 ns a byte of
// rows: a fifth to a third of a picture's read.

// The text of the text chunks (tEXt, zTXt, iTXt) together, a compressed one's
// as it inflates: this much, and as much more as a sixteenth of what the rows
// inflate to. Real files hold 13 KB at most, photo tools' Exif and XMP some
// hundreds of KB on a picture of any size (a 110 KB XMP packet stored as text
// and again hex-coded in a "Raw profile" zTXt: 341 KB). The decoder inflates
// each compressed text twice (once to learn its size), and the reader makes a
// string of each text and a description of them all, whatever the picture's
// size: a compressed byte may stand for a thousand, and a thousand texts of 8
// MB each cost 40 s and gigabytes. Text costs some 20 ns a byte: the bound
// holds it to some 10 ms a read on a small picture, and to a fifth of a large
// picture's decoding.
constexpr qint64 kMostText = 512 * 1024;
constexpr qint64 kRowBytesPerTextByte = 16;

// The chunks beside the pixels' data, their bytes together: this much, and as
// much more as the picture's rows inflate to (a large picture's metadata, an
// animation's further frames, which the reader passes over). Real files hold
// 20 KB at most, an ICC profile of some hundreds of KB more, an animation tens
// of MB (300 frames of 256x256: 37 MB). The decoder reads each byte and sums
// it: 63 MB cost it some 35 ms a read, 4 GB seconds.
constexpr qint64 kMostOtherBytes = 64LL << 20;

// The chunks of the pixels' data (IDAT): as many as this, one more for each
// 2 KB the picture's rows inflate to, and one for each row where rows are 16
// bytes or more, up to a million rows (any height the reader makes whole at
// 32 pixels wide or more). Encoders cut the data into pieces of 8 KB (libpng)
// or larger, or a piece for each row where they flush every row, or a few
// bytes where they compress into a small buffer; test files cut it into
// pieces of one byte (1,121 on a 64x64 picture; any picture whose data is
// less than 64 KB fits). The decoder reads a chunk in some 0.1 microseconds.
constexpr qint64 kMostDataChunks = 64 * 1024;
constexpr qint64 kRowBytesPerDataChunk = 2048;
constexpr qint64 kRowBytesPerRowChunk = 16;
constexpr qint64 kMostRowChunks = 1 << 20;

// The other chunks, an IDAT chunk after the pixels' stream has ended among
// them, wherever they lie: as many as this, and one more for each 8 KB the
// rows inflate to. Real files hold a dozen, some hundreds of texts, an
// animation two a frame, or its frames' data in pieces of 8 KB as libpng
// writes them (the 64 MB beside the pixels' data in 8,192 pieces). Past the
// pixels' data the decoder reads a chunk in some 0.1 microseconds, and warns
// of an IDAT chunk there in some 3.
constexpr qint64 kMostOtherChunks = 16 * 1024;
constexpr qint64 kRowBytesPerOtherChunk = 8 * 1024;

// The pixels' data (the IDAT chunks' data; their own 12 bytes each are
// bounded with the chunks): twice what the rows inflate to, 32 bytes more for
// each row (what deflate adds where it is flushed at each row), and this much
// more. Real files hold what the rows inflate to and a few bytes more where
// deflate cannot compress them, less where it can.
constexpr qint64 kSpareDataBytes = 64 * 1024;
constexpr qint64 kSpareDataBytesPerRow = 32;

// The bytes the pixels' data inflates to: the rows, and this much more. The
// decoder inflates the whole stream, whatever follows the last row in it (a
// compressed byte may stand for a thousand, each of them some 2.3 ns). Real
// streams end with the rows.
constexpr qint64 kSpareRowBytes = 64 * 1024;

// Suggested palettes (sPLT), their bytes together: the decoder keeps each
// whole, at 10 bytes an entry of 6. Real files hold one of 256 entries, if any.
constexpr qint64 kMostPaletteBytes = 1 << 20;

// The tags of the ICC profile the decoder reads: it checks each, warning of
// each one misplaced (some 2.5 microseconds a warning). Real profiles hold a
// few dozen.
constexpr quint32 kMostProfileTags = 1024;

// The length of a chunk is a 31-bit number; the decoder refuses a larger one.
constexpr quint32 kLongestChunk = 0x7FFFFFFF;

// The decoder refuses a picture wider or taller than this at its header.
constexpr quint32 kLongestSide = 1000000;

quint32 Big32(const char* at) { return qFromBigEndian<quint32>(at); }

// The rows of a picture: how many, and the bytes they inflate to.
struct Rows {
    qint64 count = 0, bytes = 0;
};

// The rows of a `width` x `height` picture of `bits` a pixel: each row one
// filter byte and its pixels, a whole number of bytes; an interlaced
// picture's seven passes each such rows of their own.
Rows RowsOf(qint64 width, qint64 height, int bits, bool interlaced)
{
    Rows total;
    const auto add = [bits, &total](qint64 columns, qint64 lines) {
        if (columns <= 0 || lines <= 0) return;
        total.count += lines;
        total.bytes += lines * (1 + (columns * bits + 7) / 8);
    };
    if (!interlaced) {
        add(width, height);
        return total;
    }
    // Adam7: each pass's first column and row, and its steps.
    static constexpr std::array<std::array<int, 4>, 7> kPasses{
        {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
    for (const auto& [x, y, dx, dy] : kPasses) add((width - x + dx - 1) / dx, (height - y + dy - 1) / dy);
    return total;
}

// A zlib stream inflated a piece at a time, as the decoder inflates it: what
// it inflates to is counted and dropped, but for its first bytes.
class Inflation {
public:
    Inflation() { ended_ = inflateInit(&z_) != Z_OK; }
    ~Inflation() { inflateEnd(&z_); }
    Inflation(const Inflation&) = delete;
    Inflation& operator=(const Inflation&) = delete;

    // Inflates `piece`, the stream's next bytes, no further than past `most`
    // bytes in all; false when it went past them.
    bool feed(QByteArrayView piece, qint64 most)
    {
        if (ended_) return true;
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
        z_.avail_in = uInt(piece.size());
        std::array<Bytef, 64 * 1024> out;
        do {
            z_.next_out = out.data();
            z_.avail_out = uInt(out.size());
            const int result = inflate(&z_, Z_NO_FLUSH);
            const qsizetype made = qsizetype(out.size() - z_.avail_out);
            head_.append(reinterpret_cast<const char*>(out.data()), std::min(made, kHead - head_.size()));
            total_ += made;
            if (total_ > most) return false;
            if (result == Z_BUF_ERROR) break;  // it wants more
            // Its end, or bytes the decoder stops at, as it does here.
            ended_ = result != Z_OK;
        } while (!ended_ && (z_.avail_in > 0 || z_.avail_out == 0));
        return true;
    }

    bool ended() const { return ended_; }
    qint64 total() const { return total_; }
    // The first bytes it inflates to, as many as an ICC profile's header and tag count.
    static constexpr qsizetype kHead = 132;
    const QByteArray& head() const { return head_; }

private:
    z_stream z_{};
    bool ended_;
    qint64 total_ = 0;
    QByteArray head_;
};

// The text `chunk`, the data of a zTXt or iTXt, holds as the decoder makes
// it: a plain one's bytes, a compressed one's as they inflate, inflated no
// further than past `most`; 0 for one compressed by a method the decoder does
// not know.
qint64 TextBytes(const QByteArray& chunk, bool international, qint64 most)
{
    // zTXt: keyword, 0, method, text. iTXt: keyword, 0, compressed, method,
    // language, 0, translated keyword, 0, text.
    qsizetype at = chunk.indexOf('\0');
    if (at < 0) return 0;
    const auto byteAt = [&chunk](qsizetype i) { return i < chunk.size() ? static_cast<unsigned char>(chunk[i]) : -1; };
    if (international) {
        if (byteAt(at + 1) == 0) return chunk.size();
        if (byteAt(at + 1) != 1 || byteAt(at + 2) != 0) return 0;
        for (int field = 0; field < 2 && at >= 0; ++field) at = chunk.indexOf('\0', at + (field == 0 ? 3 : 1));
        if (at < 0) return 0;
        ++at;
    } else {
        if (byteAt(at + 1) != 0) return 0;
        at += 2;
    }
    Inflation text;
    text.feed(QByteArrayView(chunk).sliced(at), most);
    return text.total();
}

// Feeds `stream` the next `count` bytes of `in`, those the file holds, up to
// the stream's end, and counts off what it feeds; false when the stream
// inflates past `most`. What it does not feed is left unread.
bool Feed(DeviceBytes& in, qint64& count, Inflation& stream, qint64 most)
{
    while (count > 0 && !stream.ended()) {
        if (in.buffered().isEmpty() && !in.fill()) return true;
        const QByteArrayView piece = in.buffered().first(std::min<qint64>(count, in.buffered().size()));
        if (!stream.feed(piece, most)) return false;
        in.advance(piece.size());
        count -= piece.size();
    }
    return true;
}

// The tags of the ICC profile in the iCCP chunk whose `count` bytes come next
// in `in`, read no further than the profile's header, and counts off what it
// reads; 0 where the decoder reads none.
quint32 ProfileTags(DeviceBytes& in, qint64& count)
{
    // The profile's name, 0, the compression method, then the profile compressed.
    std::array<char, 81> start;
    const qsizetype got = in.read(start.data(), qsizetype(std::min<qint64>(count, qint64(start.size()))));
    count -= got;
    const QByteArrayView read(start.data(), got);
    const qsizetype zero = read.indexOf('\0');
    if (zero < 0 || zero + 2 > got) return 0;
    // The header (128 bytes), then the tag count.
    Inflation profile;
    if (profile.feed(read.sliced(zero + 2), Inflation::kHead)) Feed(in, count, profile, Inflation::kHead);
    const QByteArray& header = profile.head();
    if (header.size() < Inflation::kHead) return 0;
    // The decoder reads the tags of a profile that says it is one, and whose
    // stated length holds them.
    const quint32 tags = Big32(header.constData() + 128);
    const bool profileHoldsThem = header.mid(36, 4) == "acsp" && Big32(header.constData()) >= 132 + 12 * qint64(tags);
    return profileHoldsThem ? tags : 0;
}

}  // namespace

int PngBitsPerPixel(QByteArrayView ihdr)
{
    if (ihdr.size() < 10) return 0;
    const int depth = static_cast<unsigned char>(ihdr[8]), type = static_cast<unsigned char>(ihdr[9]);
    const bool depthKnown = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    switch (depthKnown ? type : -1) {
    case 0: return depth;                       // grey
    case 2: return depth >= 8 ? 3 * depth : 0;  // colour
    case 3: return depth <= 8 ? depth : 0;      // palette
    case 4: return depth >= 8 ? 2 * depth : 0;  // grey and alpha
    case 6: return depth >= 8 ? 4 * depth : 0;  // colour and alpha
    default: return 0;
    }
}

bool PngWorkBounded(QIODevice& device, QString* why, const std::function<bool(QSize, int)>& readsWhole)
{
    const auto refuse = [why](const QString& reason) {
        if (why) *why = reason;
        return false;
    };
    // The reader's own message for a picture it cannot read, a file cut short among them.
    const QString unreadable = QCoreApplication::translate("QImageReader", "Unable to read image data");
    DeviceBytes in(device);
    // The signature, then IHDR, which comes first: its length and type, then
    // width, height, bit depth, colour type, compression, filter, interlace.
    std::array<char, 8 + 8 + 13> start;
    if (in.read(start.data(), start.size()) < qsizetype(start.size())) return true;
    if (QByteArrayView(start.data(), 8) != kPngSignature || Big32(start.data() + 8) != 13 ||
        QByteArrayView(start.data() + 12, 4) != "IHDR")
        return true;
    const char* ihdr = start.data() + 16;
    const quint32 width = Big32(ihdr), height = Big32(ihdr + 4);
    const int bits = PngBitsPerPixel(QByteArrayView(ihdr, 13));
    if (width == 0 || height == 0 || bits == 0) return true;
    // The decoder refuses a longer side at its header; the reader refuses a
    // picture too large to read whole once it has read every chunk before its
    // pixels. It makes a picture of 64 bits a pixel of one that keeps 16 bits
    // a sample of colour or alpha (not of grey alone), of 32 at least of others.
    const int colourType = static_cast<unsigned char>(ihdr[9]);
    const int readerBits = static_cast<unsigned char>(ihdr[8]) == 16 && colourType != 0 ? 64 : 32;
    if (width > kLongestSide || height > kLongestSide ||
        (readsWhole && !readsWhole(QSize(int(width), int(height)), readerBits)))
        return refuse(unreadable);
    const Rows rows = RowsOf(width, height, bits, ihdr[12] != 0);
    const qint64 mostText = kMostText + rows.bytes / kRowBytesPerTextByte;
    const qint64 mostOther = kMostOtherBytes + rows.bytes;
    const qint64 mostOtherChunks = kMostOtherChunks + rows.bytes / kRowBytesPerOtherChunk;
    const qint64 mostDataChunks = kMostDataChunks + rows.bytes / kRowBytesPerDataChunk +
                                  std::min({rows.count, rows.bytes / kRowBytesPerRowChunk, kMostRowChunks});
    const qint64 mostData = 2 * rows.bytes + kSpareDataBytesPerRow * rows.count + kSpareDataBytes;
    in.skip(4);  // IHDR's checksum

    // The pixels' data as the decoder inflates it: the whole stream, past its last row too.
    Inflation pixels;
    const qint64 mostPixels = rows.bytes + kSpareRowBytes;
    qint64 dataChunks = 0, otherChunks = 0, data = 0, other = 0, text = 0, palettes = 0;
    bool profileRead = false;
    for (;;) {
        std::array<char, 8> head;  // length, type
        if (in.read(head.data(), head.size()) < qsizetype(head.size())) return true;
        const quint32 length = Big32(head.data());
        if (length > kLongestChunk) return true;
        const QByteArrayView type(head.data() + 4, 4);
        if (type == "IEND") {
            in.skip(4);  // its checksum: the PNG's end
            return true;
        }
        // A chunk the file cuts short counts at the length it states (the
        // decoder makes room for a text's before it reads it). Within the
        // bounds the decoder finds the file cut short; past them the reader's
        // message serves all the same.
        const bool cutShort = in.size() >= 0 && in.position() + length + 4 > in.size();
        const auto refuseAs = [&](const char* reason) {
            return refuse(cutShort ? unreadable : QString::fromLatin1(reason));
        };
        qint64 left = length;  // the chunk's bytes not read
        if (type == "IDAT") {
            // Pieces of the stream; past its end, chunks the decoder reads
            // one at a time after its rows, warning of each.
            if (pixels.ended() ? ++otherChunks > mostOtherChunks : ++dataChunks > mostDataChunks)
                return refuseAs("too many chunks for a PNG of its size");
            data += length;
            if (data > mostData || !Feed(in, left, pixels, mostPixels))
                return refuseAs("more data than a PNG of its size holds");
        } else {
            if (++otherChunks > mostOtherChunks) return refuseAs("too many chunks for a PNG of its size");
            other += 12 + length;
            if (type == "sPLT") palettes += length;
            if (other > mostOther || palettes > kMostPaletteBytes)
                return refuseAs("more metadata than a PNG of its size holds");
            const bool plain = type == "tEXt", compressed = type == "zTXt" || type == "iTXt";
            // No text takes fewer bytes inflated than compressed (but junk):
            // one longer than what is left is refused unread.
            if ((plain || compressed) && length > mostText - text) return refuseAs("too much text for a PNG");
            if (compressed && !cutShort) {
                text += TextBytes(in.take(length), type == "iTXt", mostText - text);
                if (text > mostText) return refuse(QStringLiteral("too much text for a PNG"));
                in.skip(4);  // the chunk's checksum
                continue;
            }
            text += plain ? length : 0;
            // The decoder reads the first profile before the pixels' data.
            if (type == "iCCP" && !profileRead && dataChunks == 0) {
                profileRead = true;
                if (ProfileTags(in, left) > kMostProfileTags)
                    return refuseAs("an ICC profile of far more tags than real ones hold");
            }
        }
        // The chunk's rest and its checksum; a chunk cut short runs to the file's end.
        in.skip(left + 4);
        if (cutShort) return true;
    }
}

}  // namespace core
