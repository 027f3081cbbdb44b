#include "core/picture_file.h"

#include "core/jpeg_scans.h"
#include "core/whole_file.h"

#include <QFile>
#include <QImageReader>

#include <optional>

namespace core {

namespace {

// Opens a picture file for its decoder; false, with `error` as ReadPicture
// gives it, when it cannot be opened or its picture would cost far more work
// to decode than any real one.
bool OpenPicture(QFile& file, const QString& path, QString* error)
{
    QString why;
    if (!OpenRegularFile(file, path, QIODevice::ReadOnly, &why)) {
        if (error) *error = QStringLiteral("Cannot read %1: %2").arg(path, why);
        return false;
    }
    if (!JpegWorkBounded(file, &why)) {
        if (error) *error = QStringLiteral("Invalid picture: ") + why;
        return false;
    }
    if (!file.seek(0)) {
        if (error) *error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// The bits a pixel of `format` has: of pictures of one size, the most colours.
int ColourDepth(QImage::Format format)
{
    return format == QImage::Format_Invalid ? 0 : QImage::toPixelFormat(format).bitsPerPixel();
}

}  // namespace

QImage ReadPicture(const QString& path, QString* error)
{
    QFile file;
    if (!OpenPicture(file, path, error)) return {};
    QImageReader reader(&file);
    const QImage image = reader.read();
    if (image.isNull() && error) *error = QStringLiteral("Invalid picture: ") + reader.errorString();
    return image;
}

QImage ReadBestPicture(const QString& path, const std::function<int(QSize)>& rank)
{
    QFile file;
    if (!OpenPicture(file, path, nullptr)) return {};
    // Chosen by the sizes and formats the file states, none of its pictures decoded.
    int best = 0;
    {
        QImageReader list(&file);
        struct Choice {
            int rank, depth;
        };
        std::optional<Choice> chosen;
        for (int index = 0;; ++index) {
            if (const QSize size = list.size(); size.isValid()) {
                const Choice here{rank(size), ColourDepth(list.imageFormat())};
                if (!chosen || here.rank < chosen->rank || (here.rank == chosen->rank && here.depth > chosen->depth)) {
                    chosen = here;
                    best = index;
                }
            }
            if (!list.jumpToNextImage()) break;
        }
    }
    if (!file.seek(0)) return {};
    QImageReader reader(&file);
    if (best > 0 && !reader.jumpToImage(best)) return {};
    return reader.read();
}

}  // namespace core
