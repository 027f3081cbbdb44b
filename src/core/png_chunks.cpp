#include "core/png_chunks.h"

#include "core/device_bytes.h"
#include "core/reader_message.h"

#include <QByteArray>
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
// as it inflates or as it is compressed, whichever is more: this much, and as much more as a sixteenth of what the rows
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

// The chunks of the pixels' data (IDAT): as many as this, and one more for
// each byte the picture's rows inflate to, up to a million. Encoders cut the
// data into pieces of 8 KB (libpng) or larger, or a piece for each row where
// they flush every row (a strip one pixel wide: a chunk for each 2 bytes of
// rows), or a few bytes where they compress into a small buffer; test files
// cut it into pieces of one byte (113,443 on a 128x128 picture of 16 bits a
// sample). The walk and the decoder read a chunk in some 0.1 microseconds
// together: a million cost a tenth of a second.
constexpr qint64 kMostDataChunks = 64 * 1024;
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

// Exif (eXIf), its chunks' bytes together: the decoder reads the first that
// holds a byte order a byte at a time, some 15 ns a byte (50 in an icon file),
// and every later one as well while the one before failed its checksum. Real
// files hold one of some KB (64 KB where it came from a JPEG).
constexpr qint64 kMostExifBytes = 1 << 20;

// The ICC profiles the decoder reads, every iCCP chunk before the palette and
// the pixels' data for as long as the one before was accepted: their tags
// together, each of which it checks, warning of each one misplaced (some 2.5
// microseconds a warning), and their bytes together, each profile's as it
// inflates or as it is compressed, whichever is more (the decoder inflates
// each whole, one of up to 8,000,000 bytes). Real files hold one profile, of
// a few dozen tags and a few KB, a printer's some MB. The standard allows one
// profile; this many at most.
constexpr qint64 kMostProfiles = 16;
constexpr qint64 kMostProfileTags = 1024;
constexpr qint64 kMostProfileBytes = 8 << 20;

// The blocks of a compressed stream (a text, a profile, the pixels' data): as
// many as this, and one more for each kBytesPerBlock it inflates to, of them
// as many with codes of their own; for the pixels' data kBlocksPerRow more
// for each row that bring none. zlib builds its tables anew at each block of
// codes of its own: an empty one, 12 bytes, costs it some 0.6 microseconds,
// one that makes its tables their largest 4 to 5; a block of the fixed codes
// or none some 0.01. Encoders end a block some thousands of symbols apart
// (zlib 16,383 at its usual memory level, 127 at its least: 325 bytes a block
// of its own codes seen from optipng), and at each flush: two blocks a row
// where a writer flushes every row, or every pass's row, of which one of its
// own codes where the row is some hundreds of bytes (269 bytes a block seen
// from rows of 193 bytes).
constexpr qint64 kSpareBlocks = 16;
constexpr qint64 kBytesPerBlock = 128;
constexpr qint64 kBlocksPerRow = 2;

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
// it inflates to is counted and dropped, but for its first bytes; its blocks
// are counted as they start, those of codes of their own apart. A piece of the
// file may inflate to tens of MB: `stopped` is asked at every stretch of it,
// 64 KB inflated or 4 KB taken in (some hundreds of blocks of codes of their
// own, which inflate to nothing), not at each of its blocks: a chunk a row
// ends a block a row, hundreds of thousands of them.
class Inflation {
public:
    // `flushBlocks`: the blocks it may hold beyond the bounds (kSpareBlocks)
    // that are not of codes of their own, as a writer's flushes end them.
    explicit Inflation(const std::function<bool()>& stopped, qint64 flushBlocks = 0)
        : stopped_(stopped), flushBlocks_(flushBlocks)
    {
        ended_ = inflateInit(&z_) != Z_OK;
    }
    ~Inflation() { inflateEnd(&z_); }
    Inflation(const Inflation&) = delete;
    Inflation& operator=(const Inflation&) = delete;

    // Why it stopped before its end, where it did: past a bound, or `stopped`.
    enum class Fault { None, PastMost, Blocks, Stopped };

    // Inflates `piece`, the stream's next bytes, no further than past `most`
    // bytes in all or past the blocks it may hold, and no further than the
    // stretch after which `stopped` holds; false, with the fault, when it
    // stopped for either.
    bool feed(QByteArrayView piece, qint64 most)
    {
        if (ended_) return fault_ == Fault::None;
        const auto* bytes = reinterpret_cast<const unsigned char*>(piece.data());
        const uLong first = z_.total_in;  // where the piece starts in the stream
        // A block whose kind lies partly in this piece.
        if (kindBits_ >= 0 && !piece.isEmpty() && !countKind(quint32(kindBits_) | quint32(bytes[0]) << kindHave_))
            return false;
        z_.next_in = const_cast<Bytef*>(bytes);
        z_.avail_in = uInt(piece.size());
        std::array<Bytef, kStretch> out;
        do {
            z_.next_out = out.data();
            // No further than the stretch's end.
            const uInt room = uInt(kStretch - sinceAsked_);
            z_.avail_out = room;
            // Z_BLOCK stops where each block starts, as the decoder does not.
            const int result = inflate(&z_, Z_BLOCK);
            const qsizetype made = qsizetype(room - z_.avail_out);
            head_.append(reinterpret_cast<const char*>(out.data()), std::min(made, kHead - head_.size()));
            total_ += made;
            if (total_ > most) return stop(Fault::PastMost);
            sinceAsked_ += made;
            if (sinceAsked_ == kStretch || z_.total_in - askedIn_ >= kStretchIn) {
                sinceAsked_ = 0;
                askedIn_ = z_.total_in;
                if (stopped_ && stopped_()) return stop(Fault::Stopped);
            }
            // Where a block has ended: another starts unless it was the last.
            if (result == Z_OK && (z_.data_type & (128 | 64)) == 128) {
                if (++blocks_ > kSpareBlocks + flushBlocks_ + total_ / kBytesPerBlock) return stop(Fault::Blocks);
                // Its kind follows: the last byte taken's bits not yet
                // taken (its highest), then the next byte's, lowest first.
                const int unused = z_.data_type & 7;
                const uLong next = z_.total_in;
                const quint32 bits = unused ? (next > first ? bytes[next - first - 1] : last_) >> (8 - unused) : 0;
                if (unused >= 3) {
                    if (!countKind(bits)) return false;
                } else if (next - first < uLong(piece.size())) {
                    if (!countKind(bits | quint32(bytes[next - first]) << unused)) return false;
                } else {
                    kindBits_ = int(bits);
                    kindHave_ = unused;
                }
            }
            if (result == Z_BUF_ERROR) break;  // it wants more
            // Its end, or bytes the decoder stops at, as it does here.
            ended_ = result != Z_OK;
        } while (!ended_ && (z_.avail_in > 0 || z_.avail_out == 0));
        if (z_.total_in > first) last_ = bytes[z_.total_in - first - 1];
        return true;
    }

    bool ended() const { return ended_; }
    Fault fault() const { return fault_; }
    qint64 total() const { return total_; }
    // The first bytes it inflates to, as many as an ICC profile's header and tag count.
    static constexpr qsizetype kHead = 132;
    const QByteArray& head() const { return head_; }

private:
    // Counts the block that starts with `bits` (the last block's flag, then
    // its kind: 2 for codes of its own); false, stopped, past the bound.
    bool countKind(quint32 bits)
    {
        kindBits_ = -1;
        if ((bits >> 1 & 3) == 2 && ++ownCodes_ > kSpareBlocks + total_ / kBytesPerBlock) return stop(Fault::Blocks);
        return true;
    }

    bool stop(Fault fault)
    {
        fault_ = fault;
        ended_ = true;
        return false;
    }

    // A stretch: what it inflates, or takes in, between two askings of `stopped`.
    static constexpr qsizetype kStretch = 64 * 1024;
    static constexpr uLong kStretchIn = 4 * 1024;

    z_stream z_{};
    const std::function<bool()>& stopped_;
    qsizetype sinceAsked_ = 0;  // inflated since `stopped` was last asked
    uLong askedIn_ = 0;         // taken in when it was
    const qint64 flushBlocks_;
    bool ended_;
    Fault fault_ = Fault::None;
    qint64 total_ = 0, blocks_ = 0, ownCodes_ = 0;
    unsigned char last_ = 0;          // the last byte taken before this piece
    int kindBits_ = -1, kindHave_ = 0;  // a block's first bits, where the piece ended before its kind
    QByteArray head_;
};

// The text `chunk`, the data of a zTXt or iTXt, holds as the decoder makes
// it, in `bytes`: a plain one's bytes, a compressed one's as they inflate,
// inflated no further than past `most`, past the blocks it may hold or until
// `stopped` (the fault says which); 0 for one compressed by a method the
// decoder does not know.
Inflation::Fault TextBytes(const QByteArray& chunk, bool international, qint64 most, qint64& bytes,
                           const std::function<bool()>& stopped)
{
    bytes = 0;
    // zTXt: keyword, 0, method, text. iTXt: keyword, 0, compressed, method,
    // language, 0, translated keyword, 0, text.
    qsizetype at = chunk.indexOf('\0');
    if (at < 0) return Inflation::Fault::None;
    const auto byteAt = [&chunk](qsizetype i) { return i < chunk.size() ? static_cast<unsigned char>(chunk[i]) : -1; };
    if (international) {
        if (byteAt(at + 1) == 0) {
            bytes = chunk.size();
            return Inflation::Fault::None;
        }
        if (byteAt(at + 1) != 1 || byteAt(at + 2) != 0) return Inflation::Fault::None;
        for (int field = 0; field < 2 && at >= 0; ++field) at = chunk.indexOf('\0', at + (field == 0 ? 3 : 1));
        if (at < 0) return Inflation::Fault::None;
        ++at;
    } else {
        if (byteAt(at + 1) != 0) return Inflation::Fault::None;
        at += 2;
    }
    Inflation text(stopped);
    text.feed(QByteArrayView(chunk).sliced(at), most);
    bytes = text.total();
    return text.fault();
}

// Feeds `stream` the next `count` bytes of `in`, those the file holds, up to
// the stream's end, and counts off what it feeds; false when the stream
// stopped for a fault. What it does not feed is left unread.
bool Feed(DeviceBytes& in, qint64& count, Inflation& stream, qint64 most)
{
    while (count > 0 && !stream.ended()) {
        if (in.buffered().isEmpty() && !in.fill()) return true;
        const QByteArrayView piece = in.buffered().first(std::min<qint64>(count, in.buffered().size()));
        if (!stream.feed(piece, most)) return false;
        in.advance(piece.size());
        count -= piece.size();
    }
    return stream.fault() == Inflation::Fault::None;
}

// An ICC profile as the decoder reads it: its tags (0 where the decoder reads
// none), the bytes it inflates to, and why its inflating stopped short.
struct Profile {
    qint64 tags = 0, bytes = 0;
    Inflation::Fault fault = Inflation::Fault::None;
};

// The profile in the iCCP chunk whose `count` bytes come next in `in`,
// inflated no further than past `most` bytes, past the blocks it may hold or
// until `stopped`; counts off what it reads.
Profile ReadProfile(DeviceBytes& in, qint64& count, qint64 most, const std::function<bool()>& stopped)
{
    // The profile's name, 0, the compression method, then the profile compressed.
    std::array<char, 81> start;
    const qsizetype got = in.read(start.data(), qsizetype(std::min<qint64>(count, qint64(start.size()))));
    count -= got;
    const QByteArrayView read(start.data(), got);
    const qsizetype zero = read.indexOf('\0');
    if (zero < 0 || zero + 2 > got) return {};
    Inflation inflated(stopped);
    if (inflated.feed(read.sliced(zero + 2), most)) Feed(in, count, inflated, most);
    Profile profile{0, inflated.total(), inflated.fault()};
    // The header (128 bytes), then the tag count. The decoder reads the tags
    // of a profile that says it is one, and whose stated length holds them.
    const QByteArray& header = inflated.head();
    if (header.size() < Inflation::kHead) return profile;
    const quint32 tags = Big32(header.constData() + 128);
    if (header.mid(36, 4) == "acsp" && Big32(header.constData()) >= 132 + 12 * qint64(tags)) profile.tags = tags;
    return profile;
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

qint64 PngRowBytes(QByteArrayView ihdr)
{
    if (ihdr.size() < 13) return 0;
    const quint32 width = Big32(ihdr.data()), height = Big32(ihdr.data() + 4);
    const int bits = PngBitsPerPixel(ihdr);
    if (width == 0 || height == 0 || width > kLongestSide || height > kLongestSide || bits == 0) return 0;
    return RowsOf(width, height, bits, ihdr[12] != 0).bytes;
}

bool PngWorkBounded(QIODevice& device, QString* why, const std::function<bool(QSize, int)>& readsWhole,
                    const std::function<bool()>& stopped)
{
    const auto refuse = [why](const QString& reason) {
        if (why) *why = reason;
        return false;
    };
    // The reader's own message for a picture it cannot read, a file cut short among them.
    const QString unreadable = UnreadablePicture();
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
    if (width > kLongestSide || height > kLongestSide) return refuse(unreadable);
    if (const QSize size{int(width), int(height)}; readsWhole && !readsWhole(size, readerBits))
        return refuse(TooLargePicture(size, readerBits));
    const Rows rows = RowsOf(width, height, bits, ihdr[12] != 0);
    const qint64 mostText = kMostText + rows.bytes / kRowBytesPerTextByte;
    const qint64 mostOther = kMostOtherBytes + rows.bytes;
    const qint64 mostOtherChunks = kMostOtherChunks + rows.bytes / kRowBytesPerOtherChunk;
    const qint64 mostDataChunks = kMostDataChunks + std::min(rows.bytes, kMostRowChunks);
    const qint64 mostData = 2 * rows.bytes + kSpareDataBytesPerRow * rows.count + kSpareDataBytes;
    in.skip(4);  // IHDR's checksum

    // The pixels' data as the decoder inflates it: the whole stream, past its last row too.
    Inflation pixels(stopped, kBlocksPerRow * rows.count);
    const qint64 mostPixels = rows.bytes + kSpareRowBytes;
    qint64 dataChunks = 0, otherChunks = 0, data = 0, other = 0, text = 0, palettes = 0, exif = 0;
    qint64 profiles = 0, profileTags = 0, profileBytes = 0;
    bool palette = false;
    const QString tooManyBlocks = QStringLiteral("compressed data in far more blocks than encoders write");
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
        const auto refuseAs = [&](const QString& reason) { return refuse(cutShort ? unreadable : reason); };
        qint64 left = length;  // the chunk's bytes not read
        if (type == "IDAT") {
            // Pieces of the stream; past its end, chunks the decoder reads
            // one at a time after its rows, warning of each.
            if (pixels.ended() ? ++otherChunks > mostOtherChunks : ++dataChunks > mostDataChunks)
                return refuseAs(QStringLiteral("too many chunks for a PNG of its size"));
            data += length;
            const QString tooMuchData = QStringLiteral("more data than a PNG of its size holds");
            if (data > mostData) return refuseAs(tooMuchData);
            if (!Feed(in, left, pixels, mostPixels)) {
                if (pixels.fault() == Inflation::Fault::Stopped) return true;
                return refuseAs(pixels.fault() == Inflation::Fault::Blocks ? tooManyBlocks : tooMuchData);
            }
        } else {
            if (++otherChunks > mostOtherChunks)
                return refuseAs(QStringLiteral("too many chunks for a PNG of its size"));
            other += 12 + length;
            if (type == "sPLT") palettes += length;
            if (type == "eXIf") exif += length;
            palette = palette || type == "PLTE";
            if (other > mostOther || palettes > kMostPaletteBytes || exif > kMostExifBytes)
                return refuseAs(QStringLiteral("more metadata than a PNG of its size holds"));
            const bool plain = type == "tEXt", compressed = type == "zTXt" || type == "iTXt";
            // A text counts at no less than its length, compressed or not: one
            // longer than what is left is refused unread.
            if ((plain || compressed) && length > mostText - text)
                return refuseAs(QStringLiteral("too much text for a PNG"));
            if (compressed && !cutShort) {
                qint64 inflated = 0;
                const Inflation::Fault fault =
                    TextBytes(in.take(length), type == "iTXt", mostText - text, inflated, stopped);
                if (fault == Inflation::Fault::Stopped) return true;
                if (fault == Inflation::Fault::Blocks) return refuse(tooManyBlocks);
                text += std::max<qint64>(length, inflated);
                if (text > mostText) return refuse(QStringLiteral("too much text for a PNG"));
                in.skip(4);  // the chunk's checksum
                continue;
            }
            text += plain ? length : 0;
            // The decoder reads every profile before the palette and the
            // pixels' data; each counts at no less than its length.
            if (type == "iCCP" && dataChunks == 0 && !palette) {
                const QString tooLarge = QStringLiteral("an ICC profile far larger than real ones");
                if (++profiles > kMostProfiles)
                    return refuseAs(QStringLiteral("far more ICC profiles than real files hold"));
                if (length > kMostProfileBytes - profileBytes) return refuseAs(tooLarge);
                const Profile profile = ReadProfile(in, left, kMostProfileBytes - profileBytes, stopped);
                if (profile.fault == Inflation::Fault::Stopped) return true;
                if (profile.fault == Inflation::Fault::Blocks) return refuseAs(tooManyBlocks);
                profileTags += profile.tags;
                if (profileTags > kMostProfileTags)
                    return refuseAs(QStringLiteral("an ICC profile of far more tags than real ones hold"));
                profileBytes += std::max<qint64>(length, profile.bytes);
                if (profile.fault == Inflation::Fault::PastMost || profileBytes > kMostProfileBytes)
                    return refuseAs(tooLarge);
            }
        }
        // The chunk's rest and its checksum; a chunk cut short runs to the file's end.
        in.skip(left + 4);
        if (cutShort) return true;
    }
}

}  // namespace core
