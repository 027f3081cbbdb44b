// The checks made of a picture file before its decoder starts, on any bytes:
// the JPEG and PNG walks end, within the file, what the JPEG walk tells the
// budget holds (its coded data is no more than the file), a JPEG the walk
// passes is decoded by the program's own driving of libjpeg within a budget
// (whatever its bytes, it ends, within the sizes a JPEG may state), a PNG the
// walk passes is decoded alike from the file and from its pixels' data in
// pieces (the same picture, texts and error), and an icon file's pictures are
// one for each it lists (a cursor file's too), each of 0 to 64 bits with its
// entry as the file gives it, its offset and length as the entry gives them,
// whether it is a PNG and what the reader decodes it by, read without moving
// the file's position.
#include "core/icon_pictures.h"
#include "core/jpeg_decoder.h"
#include "core/jpeg_scans.h"
#include "core/picture_budget.h"
#include "core/png_chunks.h"
#include "core/png_pieces.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // A size bound of their own, so that the walks also meet pictures the reader refuses for their size.
    const auto readsWhole = [](QSize s, int bits) { return qint64(s.width()) * s.height() * bits <= (1 << 27); };
    core::JpegWalk walk;
    const bool bounded = core::JpegWorkBounded(buffer, nullptr, readsWhole, &walk);
    if (buffer.pos() > qint64(size)) std::abort();
    if (walk.arithmeticBytes < 0 || walk.huffmanBytes < 0 || walk.arithmeticBytes + walk.huffmanBytes > qint64(size) ||
        walk.profileBytes < 0 || walk.profileBytes > qint64(size))
        std::abort();
    if (bounded && size >= 2 && data[0] == 0xFF && data[1] == 0xD8) {
        core::BudgetClock clock(core::PictureBudget{0.5, 0});
        core::Budgeted<QBuffer> jpeg(clock);
        jpeg.setData(bytes);
        jpeg.open(QIODevice::ReadOnly);
        core::JpegDecoder decoder(jpeg, clock);
        const bool header = decoder.readHeader(walk.profileBytes);
        const QSize stated = decoder.size();
        if (header != stated.isValid()) std::abort();
        const QImage picture = header ? decoder.decode() : QImage();
        if (!picture.isNull() && (picture.width() > 65535 || picture.height() > 65535 || picture.size() != stated))
            std::abort();
    }
    buffer.seek(0);
    const bool pngBounded = core::PngWorkBounded(buffer, nullptr, readsWhole);
    if (buffer.pos() > qint64(size)) std::abort();
    if (pngBounded && size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) {
        QImageReader::setAllocationLimit(16);
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        QImageReader fromFile(&file, "png");
        const QImage expected = fromFile.read();
        core::BudgetClock clock(core::PictureBudget{1e9, 0});
        QBuffer source(&bytes);
        source.open(QIODevice::ReadOnly);
        core::PngPieces pieces(source, clock);
        QImageReader fromPieces(&pieces, "png");
        const QImage got = fromPieces.read();
        if (got != expected || got.text() != expected.text() ||
            (expected.isNull() && fromPieces.errorString() != fromFile.errorString()))
            std::abort();
    }

    static const QString file =
        QDir::tempPath() + QStringLiteral("/gx-picture-fuzz-") + QString::number(::getpid()) + QStringLiteral(".ico");
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        out.write(bytes);
    }
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) std::abort();
    const std::vector<core::IconPicture> pictures = core::IconPictures(in);
    const bool icon = size >= 6 && data[0] == 0 && data[1] == 0 && (data[2] == 1 || data[2] == 2) && data[3] == 0;
    const size_t listed = icon ? size_t(data[4] | data[5] << 8) : 0;
    if (pictures.size() != listed || in.pos() != 0) {
        std::fprintf(stderr, "%zu pictures for %zu listed, position %lld\n", pictures.size(), listed, in.pos());
        std::abort();
    }
    for (size_t i = 0; i < pictures.size(); ++i) {
        const core::IconPicture& p = pictures[i];
        if (p.depth < 0 || p.depth > 64) std::abort();
        // The entry as the file gives it, or none where the file ends within the list.
        const size_t at = 6 + 16 * i;
        const bool whole = at + 16 <= size;
        if (whole ? p.entry != QByteArray(reinterpret_cast<const char*>(data) + at, 16) : !p.entry.isEmpty())
            std::abort();
        const qint64 offset = whole ? qint64(qFromLittleEndian<quint32>(data + at + 12)) : -1;
        if (p.offset != offset) std::abort();
        if (p.bytes != (whole ? qint64(qFromLittleEndian<quint32>(data + at + 8)) : 0)) std::abort();
        // What the reader decodes it by: a PNG's length and offset, a bitmap's whole entry.
        const bool png = whole && offset + 8 <= qint64(size) && std::memcmp(data + offset, "\x89PNG\r\n\x1a\n", 8) == 0;
        if (p.png != png || p.decodedBy != (png ? p.entry.mid(8) : p.entry)) std::abort();
    }
    return 0;
}
