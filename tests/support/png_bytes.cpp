#include "png_bytes.h"

#include <QBuffer>
#include <QDataStream>
#include <QImageWriter>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <stdexcept>

#include <zlib.h>

namespace testenv {

namespace {

QByteArray Big32(quint32 v)
{
    QByteArray out(4, '\0');
    qToBigEndian(v, out.data());
    return out;
}

// Adam7's passes: first column and row, and their steps.
constexpr std::array<std::array<int, 4>, 7> kPasses{
    {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};

// Deflate's bits, written least significant first.
class DeflateBits {
public:
    void put(quint32 value, int count)
    {
        for (int i = 0; i < count; ++i) bit((value >> i) & 1);
    }
    // A Huffman code of `length` bits, written from its most significant bit.
    void code(quint32 value, int length)
    {
        for (int i = length - 1; i >= 0; --i) bit((value >> i) & 1);
    }
    QByteArray bytes() const { return bits_ ? out_ + char(last_) : out_; }
    // Fills the byte begun with zeros.
    void align()
    {
        while (bits_) bit(0);
    }

private:
    void bit(quint32 b)
    {
        last_ |= b << bits_;
        if (++bits_ == 8) {
            out_ += char(last_);
            last_ = 0;
            bits_ = 0;
        }
    }
    QByteArray out_;
    quint32 last_ = 0;
    int bits_ = 0;
};

// An empty block that brings codes of its own: 257 literal and length codes
// and one distance code, whose lengths are coded by a code of three lengths
// (18, a run of zeros, in 1 bit; 0 and 1 in 2 bits), the end of the block
// alone given a length (1); then the end of the block.
void EmptyBlockOfItsOwnCodes(DeflateBits& out)
{
    out.put(0, 1);   // not the last block
    out.put(2, 2);   // codes of its own
    out.put(0, 5);   // 257 literal and length codes
    out.put(0, 5);   // 1 distance code
    out.put(14, 4);  // 18 code length codes, in the order below
    // 16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1.
    for (const int length : {0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}) out.put(quint32(length), 3);
    // The canonical code: 18 is 0; 0 is 10; 1 is 11.
    out.code(0, 1), out.put(138 - 11, 7);  // literals 0 to 137 unused
    out.code(0, 1), out.put(118 - 11, 7);  // 138 to 255
    out.code(3, 2);                        // the end of the block: length 1
    out.code(2, 2);                        // the distance code: unused
    out.code(0, 1);                        // the end of the block
}

QByteArray Deflated(const QByteArray& raw)
{
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray out(qsizetype(size), '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()),
                  uLong(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("cannot deflate");
    out.resize(qsizetype(size));
    return out;
}

}  // namespace

QByteArray PngChunk(QByteArrayView type, QByteArrayView data)
{
    QByteArray body = type.toByteArray() + data.toByteArray();
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()));
    return Big32(quint32(data.size())) + body + Big32(quint32(crc));
}

QByteArray RgbPng(const QImage& picture, bool interlaced, bool spoiltLastRow)
{
    const int width = picture.width(), height = picture.height();
    QByteArray raw;
    const auto addPass = [&](int x0, int y0, int dx, int dy) {
        if (x0 >= width) return;
        for (int y = y0; y < height; y += dy) {
            raw += '\0';
            for (int x = x0; x < width; x += dx) {
                const QRgb p = picture.pixel(x, y);
                raw += char(qRed(p));
                raw += char(qGreen(p));
                raw += char(qBlue(p));
            }
        }
    };
    if (interlaced) {
        for (const auto& [x, y, dx, dy] : kPasses) addPass(x, y, dx, dy);
    } else {
        addPass(0, 0, 1, 1);
    }
    if (spoiltLastRow) raw[raw.size() - (1 + 3 * width)] = char(5);
    QByteArray ihdr = Big32(quint32(width)) + Big32(quint32(height));
    ihdr += QByteArray::fromRawData("\x08\x02\x00\x00", 4) + char(interlaced ? 1 : 0);
    return QByteArray("\x89PNG\r\n\x1a\n") + PngChunk("IHDR", ihdr) + PngChunk("IDAT", Deflated(raw)) +
           PngChunk("IEND", {});
}

QByteArray ZerosPng(int width, int height, bool spoiltLastRow, bool interlaced)
{
    QByteArray ihdr = Big32(quint32(width)) + Big32(quint32(height)) + QByteArray::fromRawData("\x08\x06\x00\x00", 4) +
                      char(interlaced ? 1 : 0);
    QByteArray rows;
    rows.reserve(qsizetype(height) * (2 + 4 * qsizetype(width)));  // fewer than two rows a line, interlaced
    const auto addPass = [&](int x0, int y0, int dx, int dy) {
        if (x0 >= width) return;
        for (int y = y0; y < height; y += dy) rows += char(4) + QByteArray(4 * ((width - x0 + dx - 1) / dx), '\0');
    };
    if (interlaced) {
        for (const auto& [x, y, dx, dy] : kPasses) addPass(x, y, dx, dy);
    } else {
        addPass(0, 0, 1, 1);
    }
    // The last row's filter byte: its rows are zeros.
    if (spoiltLastRow) rows[rows.lastIndexOf(char(4))] = char(5);
    return QByteArray("\x89PNG\r\n\x1a\n") + PngChunk("IHDR", ihdr) + PngChunk("IDAT", qCompress(rows).mid(4)) +
           PngChunk("IEND", {});
}

QByteArray PngOf(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(picture)) throw std::runtime_error(writer.errorString().toStdString());
    return bytes;
}

QByteArray WithPngChunks(const QByteArray& png, const QByteArray& chunks, QByteArrayView type)
{
    // The type follows the chunk's 4-byte length.
    const qsizetype at = png.indexOf(type, 8);
    if (at < 12) throw std::runtime_error("no such chunk");
    return png.left(at - 4) + chunks + png.mid(at - 4);
}

QByteArray CompressedTexts(int count, qsizetype inflated, bool international)
{
    // iTXt: keyword, 0, compressed, method, language, 0, translated keyword, 0.
    const QByteArray head =
        international ? QByteArray("Comment\0\1\0en\0Comment\0", 21) : QByteArray("Comment\0\0", 9);
    const QByteArray chunk = PngChunk(international ? "iTXt" : "zTXt", head + Deflated(QByteArray(inflated, 'x')));
    return chunk.repeated(count);
}

namespace {

// `picture` as a writer that flushes every row (every pass's row where
// `interlaced`) writes it, each flush into an IDAT chunk of its own.
QByteArray RowFlushed(const QImage& picture, bool interlaced)
{
    const bool grey = picture.format() == QImage::Format_Grayscale8, alpha = !grey && picture.hasAlphaChannel();
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    QByteArray ihdr = Big32(quint32(picture.width())) + Big32(quint32(picture.height()));
    ihdr += QByteArray(1, '\x08') + char(grey ? 0 : alpha ? 6 : 2) + QByteArray(2, '\0') + char(interlaced ? 1 : 0);
    // Each row: its filter byte (none), then its pixels.
    std::vector<QByteArray> rows;
    const auto addPass = [&](int x0, int y0, int dx, int dy) {
        if (x0 >= picture.width()) return;
        for (int y = y0; y < picture.height(); y += dy) {
            QByteArray row(1, '\0');
            for (int x = x0; x < picture.width(); x += dx) {
                if (grey) row += char(picture.constScanLine(y)[x]);
                else row.append(reinterpret_cast<const char*>(rgba.constScanLine(y)) + 4 * x, alpha ? 4 : 3);
            }
            rows.push_back(row);
        }
    };
    if (interlaced) {
        for (const auto& [x, y, dx, dy] : kPasses) addPass(x, y, dx, dy);
    } else {
        addPass(0, 0, 1, 1);
    }
    QByteArray png = QByteArray("\x89PNG\r\n\x1a\n") + PngChunk("IHDR", ihdr);
    z_stream z{};
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) throw std::runtime_error("cannot deflate");
    QByteArray out(64 * 1024, '\0');
    for (size_t r = 0; r < rows.size(); ++r) {
        z.next_in = reinterpret_cast<Bytef*>(rows[r].data());
        z.avail_in = uInt(rows[r].size());
        QByteArray flushed;
        do {
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = uInt(out.size());
            deflate(&z, r + 1 == rows.size() ? Z_FINISH : Z_SYNC_FLUSH);
            flushed.append(out.constData(), out.size() - qsizetype(z.avail_out));
        } while (z.avail_out == 0);
        png += PngChunk("IDAT", flushed);
    }
    deflateEnd(&z);
    return png + PngChunk("IEND", {});
}

// A PNG's pixels' data (its IDAT chunks' data together), its chunks before it and after it.
struct PngParts {
    QByteArray before, data, after;
};

PngParts PartsOf(const QByteArray& png)
{
    // The chunks: length, type, data, checksum.
    PngParts parts;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const qsizetype length = qFromBigEndian<quint32>(png.constData() + at);
        const QByteArray chunk = png.mid(at, 12 + length);
        if (chunk.mid(4, 4) == "IDAT") parts.data += chunk.mid(8, length);
        else (parts.data.isEmpty() ? parts.before : parts.after) += chunk;
        at += 12 + length;
    }
    return parts;
}

// What the zlib stream `data` inflates to.
QByteArray Inflated(const QByteArray& data)
{
    z_stream in{};
    if (inflateInit(&in) != Z_OK) throw std::runtime_error("no zlib");
    in.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    in.avail_in = uInt(data.size());
    QByteArray out;
    std::array<Bytef, 64 * 1024> piece;
    int result = Z_OK;
    while (result == Z_OK) {
        in.next_out = piece.data();
        in.avail_out = uInt(piece.size());
        result = inflate(&in, Z_NO_FLUSH);
        out.append(reinterpret_cast<const char*>(piece.data()), qsizetype(piece.size() - in.avail_out));
    }
    inflateEnd(&in);
    if (result != Z_STREAM_END) throw std::runtime_error("not a whole zlib stream");
    return out;
}

}  // namespace

QByteArray RowFlushedPng(const QImage& picture) { return RowFlushed(picture, false); }

QByteArray RowFlushedInterlacedPng(const QImage& picture) { return RowFlushed(picture, true); }

QByteArray ZlibAfterEmptyBlocks(const QByteArray& raw, int emptyBlocks, bool ownCodes)
{
    DeflateBits out;
    for (int i = 0; i < emptyBlocks; ++i) {
        if (ownCodes) {
            EmptyBlockOfItsOwnCodes(out);
            continue;
        }
        // Stored: not the last, then its length (0) and that length's complement.
        out.put(0, 3);
        out.align();
        out.put(0, 16);
        out.put(0xFFFF, 16);
    }
    out.put(1, 1);  // the last block
    out.put(1, 2);  // fixed codes
    for (const char c : raw) {
        const quint32 literal = static_cast<unsigned char>(c);
        if (literal < 144) out.code(0x30 + literal, 8);
        else out.code(0x190 + literal - 144, 9);
    }
    out.code(0, 7);  // the end of the block
    const auto* bytes = reinterpret_cast<const Bytef*>(raw.constData());
    const uLong adler = adler32(adler32(0, nullptr, 0), bytes, uInt(raw.size()));
    return QByteArray("\x78\x01", 2) + out.bytes() + Big32(quint32(adler));
}

QByteArray WithPixelsAfterEmptyBlocks(const QByteArray& png, int emptyBlocks, bool ownCodes)
{
    const PngParts parts = PartsOf(png);
    return png.left(8) + parts.before +
           PngChunk("IDAT", ZlibAfterEmptyBlocks(Inflated(parts.data), emptyBlocks, ownCodes)) + parts.after;
}

QByteArray WithIdatPieces(const QByteArray& png, qsizetype piece)
{
    const PngParts parts = PartsOf(png);
    QByteArray pieces;
    for (qsizetype at = 0; at < parts.data.size(); at += piece) pieces += PngChunk("IDAT", parts.data.mid(at, piece));
    return png.left(8) + parts.before + pieces + parts.after;
}

namespace {

// `png` with its pixels' data in one stream that runs on past its rows,
// `extra` bytes of zeros more, in one IDAT chunk: the first `stored` bytes of
// its rows (all, and the zeros, where negative) in deflate's stored blocks,
// the rest deflated at zlib's best.
QByteArray WithPixelsDeflated(const QByteArray& png, qint64 stored, qint64 extra)
{
    const PngParts parts = PartsOf(png);
    QByteArray rows = Inflated(parts.data);
    const qint64 storedRows = stored < 0 ? rows.size() : std::min<qint64>(stored, rows.size());
    z_stream out{};
    if (deflateInit(&out, storedRows > 0 ? Z_NO_COMPRESSION : Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("no zlib");
    QByteArray deflated;
    std::array<Bytef, 64 * 1024> zeros{}, made;
    const auto taken = [&] {
        deflated.append(reinterpret_cast<const char*>(made.data()), qsizetype(made.size() - out.avail_out));
    };
    const auto deflateSome = [&](Bytef* from, uInt count, int flush) {
        out.next_in = from;
        out.avail_in = count;
        do {
            out.next_out = made.data();
            out.avail_out = uInt(made.size());
            deflate(&out, flush);
            taken();
        } while (out.avail_out == 0);
    };
    const auto rowsFrom = [&](qint64 at) { return reinterpret_cast<Bytef*>(rows.data() + at); };
    if (storedRows > 0) deflateSome(rowsFrom(0), uInt(storedRows), Z_NO_FLUSH);
    if (stored >= 0 && storedRows > 0) {
        // The rest deflated: what is stored so far is given first.
        int result;
        do {
            out.next_out = made.data();
            out.avail_out = uInt(made.size());
            result = deflateParams(&out, Z_BEST_COMPRESSION, Z_DEFAULT_STRATEGY);
            taken();
        } while (result == Z_BUF_ERROR);
    }
    if (storedRows < rows.size()) deflateSome(rowsFrom(storedRows), uInt(rows.size() - storedRows), Z_NO_FLUSH);
    for (qint64 left = extra; left > 0; left -= qint64(zeros.size()))
        deflateSome(zeros.data(), uInt(std::min<qint64>(left, qint64(zeros.size()))), Z_NO_FLUSH);
    deflateSome(nullptr, 0, Z_FINISH);
    deflateEnd(&out);
    return png.left(8) + parts.before + PngChunk("IDAT", deflated) + parts.after;
}

}  // namespace

QByteArray WithPixelsRunningOn(const QByteArray& png, qint64 extra) { return WithPixelsDeflated(png, 0, extra); }

QByteArray WithPixelsStored(const QByteArray& png, qint64 stored, qint64 extra)
{
    return WithPixelsDeflated(png, stored, extra);
}

QByteArray PixelsInflated(const QByteArray& png) { return Inflated(PartsOf(png).data); }

QByteArray StatingSize(const QByteArray& png, quint32 width, quint32 height)
{
    // IHDR's data is the first chunk's, 16 bytes in; width and height its first 8 bytes.
    return png.left(8) + PngChunk("IHDR", Big32(width) + Big32(height) + png.mid(24, 5)) + png.mid(33);
}

QByteArray IconFileOf(const std::vector<IconEntry>& pictures, int type)
{
    QByteArray list, bytes;
    QDataStream out(&list, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    int count = 0;
    for (const IconEntry& p : pictures) count += p.entries;
    out << quint16(0) << quint16(type) << quint16(count);
    for (const IconEntry& p : pictures) {
        const quint32 width = qFromBigEndian<quint32>(p.picture.constData() + 16);
        const quint32 height = qFromBigEndian<quint32>(p.picture.constData() + 20);
        const quint32 offset = quint32(6 + 16 * count + bytes.size());
        const quint32 stated = quint32(p.stated >= 0 ? p.stated : p.picture.size());
        // Each entry: size (0 for 256), colours, reserved, planes or hot spot, bit count or hot spot, bytes, offset.
        for (int e = 0; e < p.entries; ++e)
            out << quint8(width & 0xFF) << quint8(height & 0xFF) << quint8(0) << quint8(0)
                << quint16(type == 1 ? 1 : 8) << quint16(type == 1 ? 32 - e : 8 + e) << stated << offset;
        bytes += p.picture;
    }
    return list + bytes;
}

}  // namespace testenv
