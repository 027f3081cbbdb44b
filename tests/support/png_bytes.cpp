#include "png_bytes.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>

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

QByteArray CompressedTexts(int count, qsizetype inflated)
{
    const QByteArray chunk = PngChunk("zTXt", QByteArray("Comment\0\0", 9) + Deflated(QByteArray(inflated, 'x')));
    return chunk.repeated(count);
}

}  // namespace testenv
