// The checks made of a picture file before its decoder starts, on any bytes:
// the JPEG walk ends, within the file, and the depths of an icon file's
// pictures are one for each picture it lists, each 0 to 64 bits, read without
// moving the file's position.
#include "core/icon_depths.h"
#include "core/jpeg_scans.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // A size bound of its own, so that the walk also meets frames it refuses for their size.
    core::JpegWorkBounded(buffer, nullptr, [](QSize s) { return qint64(s.width()) * s.height() <= (1 << 22); });
    if (buffer.pos() > qint64(size)) std::abort();

    static const QString file =
        QDir::tempPath() + QStringLiteral("/gx-picture-fuzz-") + QString::number(::getpid()) + QStringLiteral(".ico");
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        out.write(bytes);
    }
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) std::abort();
    const std::vector<int> depths = core::IconPictureDepths(in);
    const bool icon = size >= 6 && data[0] == 0 && data[1] == 0 && data[2] == 1 && data[3] == 0;
    const size_t listed = icon ? size_t(data[4] | data[5] << 8) : 0;
    if (depths.size() != listed || in.pos() != 0) {
        std::fprintf(stderr, "%zu depths for %zu pictures listed, position %lld\n", depths.size(), listed, in.pos());
        std::abort();
    }
    for (const int d : depths)
        if (d < 0 || d > 64) std::abort();
    return 0;
}
