#include "core/picture_file.h"

#include "core/icon_pictures.h"
#include "core/jpeg_decoder.h"
#include "core/jpeg_scans.h"
#include "core/picture_budget.h"
#include "core/png_chunks.h"
#include "core/png_pieces.h"
#include "core/reader_message.h"
#include "core/whole_file.h"
#include "core/xpm_header.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace core {

namespace {

// The bits a pixel of `format` has (0 for none): of pictures of one size, the most colours.
int BitsPerPixel(QImage::Format format)
{
    return format == QImage::Format_Invalid ? 0 : QImage::toPixelFormat(format).bitsPerPixel();
}

// The format the reader states for the picture it stands at. A JPEG's is its
// decoder's, `jpeg`, never asked of the reader, which would read all of the
// header for it and keep its segments (the reader counts its pictures, grey
// ones too, at 32 bits a pixel).
QImage::Format StatedFormat(QImageReader& reader, const JpegDecoder* jpeg)
{
    return jpeg ? jpeg->format() : reader.imageFormat();
}

// Whether the reader would make a picture of `bits` a pixel whole.
bool ReadsWholeAt(QSize stated, int bits)
{
    if (QImageReader::allocationLimit() <= 0) return true;
    return ReaderPictureBytes(stated, bits) <= qint64(QImageReader::allocationLimit()) << 20;
}

bool ReadsWhole(QSize stated, QImage::Format format) { return ReadsWholeAt(stated, BitsPerPixel(format)); }

// A picture file as its decoder reads it, within the read's budget, its size
// asked of the system once: past a PNG's pixels' data the decoder asks the
// size at each read, four times a chunk (a million chunks there cost seconds).
class PictureFile : public Budgeted<QFile> {
public:
    using Budgeted<QFile>::Budgeted;
    qint64 size() const override { return size_; }
    bool atEnd() const override { return pos() >= size_; }
    // Asks the size of the file just opened.
    void keepSize() { size_ = QFile::size(); }

    bool seek(qint64 at) override
    {
        ahead_.clear();
        taken_ = 0;
        return Budgeted<QFile>::seek(at);
    }

    // Whether the reader would make a picture of `stated` size and `bits` a
    // pixel whole; its cost is then in the budget, at `format`'s share, and
    // an XPM's colours as its header states them.
    bool readsWhole(QSize stated, int bits, const QByteArray& format = {})
    {
        const bool whole = ReadsWholeAt(stated, bits);
        if (whole) clock().allowFor(ReaderPictureBytes(stated, bits), PerByteShare(format));
        if (whole && format == "xpm") allowForXpm(stated);
        return whole;
    }

    // Readies the file for the decoder of `format`. A PNG's or a GIF's
    // decoder works long on little of the file: the file is read 4 KB at a
    // time for it, each read asking the budget (16 KB are read for the
    // others); a PNG's reads come from its pieces (core/png_pieces.h), which
    // read it so, a GIF's are served from pieces of the file read here,
    // whole.
    void readFor(const QByteArray& format)
    {
        if (format != "png" && format != "gif") return;
        setOpenMode(openMode() | QIODevice::Unbuffered);
        pieces_ = format == "gif";
    }

    // 4 KB of a GIF's codes cost its decoder some 30 ms at the most.
    static constexpr qint64 kPiece = 4096;

protected:
    qint64 readData(char* data, qint64 most) override
    {
        if (!pieces_) return Budgeted<QFile>::readData(data, most);
        // The budget is asked at each piece: a decoder's reads of a few bytes
        // (a PNG's chunk heads, a million in some real files) cost it nothing.
        qint64 given = 0;
        while (given < most) {
            if (taken_ == ahead_.size()) {
                ahead_.resize(kPiece);
                const qint64 got = Budgeted<QFile>::readData(ahead_.data(), kPiece);
                ahead_.resize(std::max<qint64>(got, 0));
                taken_ = 0;
                if (got <= 0) return given > 0 ? given : got;
            }
            const qint64 n = std::min(most - given, qint64(ahead_.size()) - taken_);
            std::memcpy(data + given, ahead_.constData() + taken_, size_t(n));
            taken_ += n;
            given += n;
        }
        return given;
    }

private:
    // Puts in the budget what the colours of the XPM of `stated` size, their
    // entries' bytes and its pixels' look-ups among them cost, as its header
    // states them and as many as the file can hold; the header is read from
    // the file's start, as far as it lies, within the budget, and the file
    // left where it stood.
    void allowForXpm(QSize stated)
    {
        const qint64 at = pos();
        if (!seek(0)) return;
        const std::optional<XpmHeader> header = ReadXpmHeader(*this);
        seek(at);
        // The reader's own look at the header stated the same size.
        if (!header || QSize(header->width, header->height) != stated) return;
        clock().allowForXpm(header->coloursIn(size_), header->tableBytesIn(size_), header->distinctColoursIn(size_),
                            header->pixelsIn(size_));
    }

    qint64 size_ = 0;
    bool pieces_ = false;  // read a piece at a time, each piece asking the budget
    QByteArray ahead_;     // the piece read last, and how much of it the decoder has taken
    qint64 taken_ = 0;
};

// What a read its clock stopped says: that the picture is too slow to read,
// where its budget ran out (one no longer wanted says nothing to anyone).
QString StoppedRead(const BudgetClock& clock)
{
    return clock.unwanted() ? QStringLiteral("Invalid picture: ") + UnreadablePicture()
                            : TooSlowPicture(clock.allowed());
}

// Whether the picture where `file` stands costs a bounded work to decode, by
// the walk `bounded` (false, with `error` as ReadPicture gives it), within the
// read's budget: a walk that met the end of the budget took it for the
// file's end, and is said to be stopped.
template <class Walk>
bool WalkBounded(PictureFile& file, const Walk& bounded, QString* error)
{
    QString why;
    const bool within =
        bounded(file, &why, [&file](QSize stated, int bits) { return file.readsWhole(stated, bits); });
    if (file.clock().stoppedARead() || file.clock().spent()) {
        if (error) *error = StoppedRead(file.clock());
        return false;
    }
    if (!within && error) *error = QStringLiteral("Invalid picture: ") + why;
    return within;
}

// The PNG walk of `file` within the read's budget, asked at every stretch of
// what the walk inflates: a piece of the file it reads may inflate to tens of
// MB, a tenth of a second and more.
bool PngBounded(PictureFile& file, QString* why, const std::function<bool(QSize, int)>& readsWhole)
{
    return PngWorkBounded(file, why, readsWhole, [&file] { return file.clock().spent(); });
}

// Opens a picture file for its decoder; false, with `error` as ReadPicture
// gives it, when it cannot be opened, its picture would cost far more work to
// decode than any real one, or is a JPEG or a PNG the reader would refuse for
// its size. What the JPEG walk learnt is put in `jpeg`.
bool OpenPicture(PictureFile& file, const QString& path, QString* error, JpegWalk& jpeg)
{
    QString why;
    if (!OpenRegularFile(file, path, QIODevice::ReadOnly, &why)) {
        if (error) *error = QStringLiteral("Cannot read %1: %2").arg(path, why);
        return false;
    }
    file.keepSize();
    const auto jpegBounded = [&jpeg](QIODevice& device, QString* why, const std::function<bool(QSize, int)>& whole) {
        return JpegWorkBounded(device, why, whole, &jpeg);
    };
    if ((file.seek(0) && !WalkBounded(file, jpegBounded, error)) ||
        (file.seek(0) && !WalkBounded(file, PngBounded, error)))
        return false;
    file.clock().allowForArithmeticData(jpeg.arithmeticBytes);
    file.clock().allowForHuffmanData(jpeg.huffmanBytes);
    if (!file.seek(0)) {
        if (error) *error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// An icon or cursor file's entry states how many bytes its picture takes, and
// the reader reads them all before it decodes a PNG. Real files state the
// PNG's own length; this many bytes more pass.
constexpr qint64 kSpareEntryBytes = 16;

// Whether the picture `p` of an icon or cursor file costs a bounded work to
// decode: a PNG is walked where it lies, and refused, with `error` as
// ReadPicture gives it, when its entry states far more bytes than the PNG
// takes (gigabytes of nothing would be read). The file's position is left anywhere.
bool IconPictureBounded(PictureFile& file, const IconPicture& p, QString* error)
{
    if (!p.png || !file.seek(p.offset)) return true;
    if (!WalkBounded(file, PngBounded, error)) return false;
    if (std::min(p.bytes, file.size() - p.offset) > file.pos() - p.offset + kSpareEntryBytes) {
        if (error) *error = QStringLiteral("Invalid picture: a PNG listed as far longer than it is");
        return false;
    }
    return true;
}

// The PNG picture `p` of an icon or cursor file, decoded as the reader decodes
// it (the bytes its entry states, from where it lies, read whole and decoded
// as a PNG of their own), but from a device within the read's budget: the
// reader's own holds them in memory, out of the budget's reach. Null where
// the reader's would be. The file's position is left anywhere.
QImage IconPng(PictureFile& file, const IconPicture& p)
{
    if (!file.seek(p.offset) || p.bytes > file.size() - p.offset) return {};
    // Read a piece at a time, each within the budget.
    QByteArray data(p.bytes, Qt::Uninitialized);
    for (qint64 got = 0, n = 0; got < p.bytes; got += n) {
        n = file.read(data.data() + got, std::min<qint64>(p.bytes - got, 1 << 20));
        if (n <= 0) return {};
    }
    Budgeted<QBuffer> bytes(file.clock());
    bytes.setData(data);
    if (!bytes.open(QIODevice::ReadOnly)) return {};
    PngPieces pieces(bytes, file.clock());
    QImage image = QImageReader(&pieces, "png").read();
    // The reader notes the bit count the entry states, under a key of its own.
    const quint16 listedBits = qFromLittleEndian<quint16>(p.entry.constData() + 6);
    image.setText(QStringLiteral("_q_icoOrigDepth"), QString::number(listedBits));
    return image;
}

// JPEG's decoder scales for a fraction of the work. PNG's scales row by row
// without the whole picture's memory, within two levels of QImage::scaled for
// an opaque true-colour picture; a palette or an alpha channel it scales
// visibly otherwise, so those, like other formats, come back whole. Only a
// picture the decoder would read whole is read scaled: the allocation limit
// looks at the size asked for, and a picture too large to read whole would
// cost its whole size in decoding all the same, and be shown at one size
// asked for but refused at another.
bool DecoderScales(QImageReader& reader, const QByteArray& format, const JpegDecoder* jpeg, QSize stated)
{
    const QImage::Format f = StatedFormat(reader, jpeg);
    if (!ReadsWhole(stated, f)) return false;
    if (jpeg) return true;
    return format == "png" &&
           (f == QImage::Format_RGB32 || f == QImage::Format_RGBX64 || f == QImage::Format_RGB888);
}

// The picture the reader stands at, decoded, at `scaledSize` where valid; null
// with the reader's words for why, in `why`, where it cannot be. A JPEG's
// decoder, `jpeg`, its header read, is driven by the program, which stops it
// at once once the read is spent or unwanted. Others the reader decodes.
QImage Decoded(QImageReader& reader, JpegDecoder* jpeg, QSize scaledSize, QString* why = nullptr)
{
    QImage image;
    if (!jpeg) {
        if (scaledSize.isValid()) reader.setScaledSize(scaledSize);
        image = reader.read();
        if (image.isNull() && why) *why = reader.errorString();
    } else {
        image = jpeg->decode(scaledSize);
        if (image.isNull() && why) *why = UnreadablePicture();
    }
    return image;
}

// A JPEG's decoder for the file, its header read from the file's start, once:
// it states the picture's size in place of the reader, whose handler would
// read all of the header again for it and keep a copy of its segments. The
// size it states is invalid where it cannot read the header (then the
// decoding gives no picture, as the reader's). Its ICC profile is put
// together in the room `walk` learnt it may take.
std::unique_ptr<JpegDecoder> JpegHeaderRead(PictureFile& file, const JpegWalk& walk)
{
    auto jpeg = std::make_unique<JpegDecoder>(file, file.clock());
    if (file.seek(0)) jpeg->readHeader(walk.profileBytes);
    return jpeg;
}

// The device the reader decodes the picture where `file` stands from: a PNG's
// pixels' data in pieces, `pieces`, the budget asked at each; any other file
// as it is.
QIODevice& DecoderDevice(PictureFile& file, std::optional<PngPieces>& pieces)
{
    if (file.peek(kPngSignature.size()) != kPngSignature) return file;
    return pieces.emplace(file, file.clock());
}

}  // namespace

QImage ReadPicture(const QString& path, QString* error, const std::function<QSize(QSize)>& sizeFor,
                   const PictureBudget& budget)
{
    BudgetClock clock(budget);
    PictureFile file(clock);
    JpegWalk walk;
    if (!OpenPicture(file, path, error, walk)) return {};
    std::optional<PngPieces> pieces;
    QImageReader reader(&DecoderDevice(file, pieces));
    // The format first: the reader tells it from where the file stands, from its first bytes.
    const QByteArray format = reader.format();
    // The size the file states, in the budget; a PNG's or a JPEG's walk has
    // told it. A JPEG's decoder states it, its header read once.
    const std::unique_ptr<JpegDecoder> jpeg = format == "jpeg" ? JpegHeaderRead(file, walk) : nullptr;
    const QSize stated = jpeg ? jpeg->size() : reader.size();
    const int bits = BitsPerPixel(StatedFormat(reader, jpeg.get()));
    const bool whole = !stated.isValid() || file.readsWhole(stated, bits, format);
    QImage image;
    QString unread;
    // Of an icon or cursor file the reader decodes the first picture, walked
    // where it lies; the reader keeps the file's start as the list's.
    if (format == "ico") {
        const std::vector<IconPicture> listed = IconPictures(file);
        const IconPicture first = listed.empty() ? IconPicture() : listed.front();
        if (!IconPictureBounded(file, first, error)) return {};
        if (first.png) {
            image = IconPng(file, first);
            unread = UnreadablePicture();
        } else if (!file.seek(0)) {
            if (error) *error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
            return {};
        }
    }
    if (image.isNull() && unread.isEmpty()) {
        QSize wanted;
        if (sizeFor && stated.isValid() && DecoderScales(reader, format, jpeg.get(), stated)) {
            wanted = sizeFor(stated);
            if (wanted == stated) wanted = QSize();
        }
        file.readFor(format);
        image = Decoded(reader, jpeg.get(), wanted, &unread);
    }
    // A decoder that met the end of the budget may have taken it for the file's end.
    if (clock.stoppedARead()) {
        if (error) *error = StoppedRead(clock);
        return {};
    }
    if (image.isNull() && !whole) unread = TooLargePicture(stated, bits);
    if (image.isNull() && error) *error = QStringLiteral("Invalid picture: ") + unread;
    return image;
}

QImage ReadBestPicture(const QString& path, const std::function<int(QSize)>& rank, const PictureBudget& budget)
{
    // A file whose best pictures fail one after another costs this many
    // decodings at most, and then shows none, as one whose pictures none decode.
    constexpr int kMostTries = 4;
    BudgetClock clock(budget);
    PictureFile file(clock);
    JpegWalk walk;
    if (!OpenPicture(file, path, nullptr, walk)) return {};
    // The pictures in the order of choice, by the sizes the file states and
    // the depths their headers give, none of them decoded.
    struct Choice {
        int rank, depth, index;
        IconPicture own;  // as an icon file lists it
    };
    std::vector<Choice> choices;
    // Asked once: the reader asks its handler again at each call.
    QByteArray format;
    // A JPEG's one picture is stated by its decoder, its header read once.
    std::unique_ptr<JpegDecoder> jpeg;
    {
        QImageReader list(&file);
        format = list.format();
        if (format == "jpeg") jpeg = JpegHeaderRead(file, walk);
        const std::vector<IconPicture> listed = format == "ico" ? IconPictures(file) : std::vector<IconPicture>();
        for (int index = 0;; ++index) {
            if (const QSize size = jpeg ? jpeg->size() : list.size(); size.isValid()) {
                const IconPicture own = index < int(listed.size()) ? listed[index] : IconPicture();
                const int depth = own.depth > 0 ? own.depth : BitsPerPixel(StatedFormat(list, jpeg.get()));
                file.readsWhole(size, depth, format);
                choices.push_back({rank(size), depth, index, own});
            }
            if (jpeg || !list.jumpToNextImage()) break;
            // A list that spent the budget: the file is refused.
            if (file.clock().spent()) return {};
        }
    }
    std::stable_sort(choices.begin(), choices.end(), [](const Choice& a, const Choice& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.depth > b.depth;
    });
    // A JPEG's decoder goes on from where its header ended.
    if (!jpeg && !file.seek(0)) return {};
    std::optional<PngPieces> pieces;
    QImageReader reader(&DecoderDevice(file, pieces));
    file.readFor(format);
    // A picture the reader cannot decode (pixels cut short or spoilt, a PNG
    // that would cost far more work than any real one) gives way to the next
    // best. Entries that the reader decodes alike name one picture, which is
    // tried once. A bitmap with the old header is passed over: the reader
    // would misread it, refusing it or making a picture of what follows.
    QSet<QByteArray> tried;
    int tries = 0;
    for (const Choice& c : choices) {
        if (c.own.oldHeader) continue;
        if (!c.own.decodedBy.isEmpty() && tried.contains(c.own.decodedBy)) continue;
        if (tries == kMostTries) break;
        tried.insert(c.own.decodedBy);
        if (!c.own.png && (c.index > 0 || tries > 0) && !reader.jumpToImage(c.index)) continue;
        ++tries;
        // An icon or cursor file's PNG is walked and decoded where it lies;
        // the reader keeps the file's start as the list's.
        QImage image;
        if (c.own.png) {
            if (IconPictureBounded(file, c.own, nullptr)) image = IconPng(file, c.own);
            if (!file.seek(0)) return {};
        } else {
            image = Decoded(reader, jpeg.get(), QSize());
        }
        // A decoder that met the end of the budget may have taken it for the file's end.
        if (clock.stoppedARead()) return {};
        if (!image.isNull()) return image;
    }
    return {};
}

}  // namespace core
