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
    // Adam7's passes: first column and row, and their steps.
    static constexpr std::array<std::array<int, 4>, 7> kPasses{
        {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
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

QByteArray RowFlushedPng(const QImage& picture)
{
    const bool grey = picture.format() == QImage::Format_Grayscale8, alpha = !grey && picture.hasAlphaChannel();
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    QByteArray ihdr = Big32(quint32(picture.width())) + Big32(quint32(picture.height()));
    ihdr += QByteArray(1, '\x08') + char(grey ? 0 : alpha ? 6 : 2) + QByteArray(3, '\0');
    QByteArray png = QByteArray("\x89PNG\r\n\x1a\n") + PngChunk("IHDR", ihdr);
    z_stream z{};
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) throw std::runtime_error("cannot deflate");
    QByteArray out(64 * 1024, '\0');
    for (int y = 0; y < picture.height(); ++y) {
        QByteArray row(1, '\0');
        const uchar* pixel = rgba.constScanLine(y);
        for (int x = 0; x < picture.width(); ++x, pixel += 4) {
            if (grey) row += char(picture.constScanLine(y)[x]);
            else row.append(reinterpret_cast<const char*>(pixel), alpha ? 4 : 3);
        }
        z.next_in = reinterpret_cast<Bytef*>(row.data());
        z.avail_in = uInt(row.size());
        QByteArray flushed;
        do {
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = uInt(out.size());
            deflate(&z, y + 1 == picture.height() ? Z_FINISH : Z_SYNC_FLUSH);
            flushed.append(out.constData(), out.size() - qsizetype(z.avail_out));
        } while (z.avail_out == 0);
        png += PngChunk("IDAT", flushed);
    }
    deflateEnd(&z);
    return png + PngChunk("IEND", {});
}

QByteArray WithIdatPieces(const QByteArray& png, qsizetype piece)
{
    // The chunks: length, type, data, checksum.
    QByteArray before, data, after;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const qsizetype length = qFromBigEndian<quint32>(png.constData() + at);
        const QByteArray chunk = png.mid(at, 12 + length);
        if (chunk.mid(4, 4) == "IDAT") data += chunk.mid(8, length);
        else (data.isEmpty() ? before : after) += chunk;
        at += 12 + length;
    }
    QByteArray pieces;
    for (qsizetype at = 0; at < data.size(); at += piece) pieces += PngChunk("IDAT", data.mid(at, piece));
    return png.left(8) + before + pieces + after;
}

QByteArray WithPixelsRunningOn(const QByteArray& png, qint64 extra)
{
    const QByteArray whole = WithIdatPieces(png, png.size());  // one IDAT chunk
    const qsizetype at = whole.indexOf("IDAT") - 4;
    const qsizetype length = qFromBigEndian<quint32>(whole.constData() + at);
    const QByteArray data = whole.mid(at + 8, length);
    // The rows, then the zeros, deflated as one stream.
    z_stream in{}, out{};
    if (inflateInit(&in) != Z_OK || deflateInit(&out, Z_BEST_COMPRESSION) != Z_OK) throw std::runtime_error("no zlib");
    in.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    in.avail_in = uInt(data.size());
    QByteArray deflated;
    std::array<Bytef, 64 * 1024> rows, zeros{}, made;
    const auto deflateSome = [&](Bytef* from, uInt count, int flush) {
        out.next_in = from;
        out.avail_in = count;
        do {
            out.next_out = made.data();
            out.avail_out = uInt(made.size());
            deflate(&out, flush);
            deflated.append(reinterpret_cast<const char*>(made.data()), qsizetype(made.size() - out.avail_out));
        } while (out.avail_out == 0);
    };
    int result = Z_OK;
    while (result == Z_OK) {
        in.next_out = rows.data();
        in.avail_out = uInt(rows.size());
        result = inflate(&in, Z_NO_FLUSH);
        deflateSome(rows.data(), uInt(rows.size() - in.avail_out), Z_NO_FLUSH);
    }
    for (qint64 left = extra; left > 0; left -= qint64(zeros.size()))
        deflateSome(zeros.data(), uInt(std::min<qint64>(left, qint64(zeros.size()))), Z_NO_FLUSH);
    deflateSome(nullptr, 0, Z_FINISH);
    inflateEnd(&in);
    deflateEnd(&out);
    return whole.left(at) + PngChunk("IDAT", deflated) + whole.mid(at + 12 + length);
}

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
