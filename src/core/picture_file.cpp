#include "core/picture_file.h"

#include "core/whole_file.h"

#include <QFile>
#include <QImageReader>

#include <optional>

namespace core {

namespace {

// JPEG's decoder scales for a fraction of the work. PNG's scales row by row
// without the whole picture's memory, within two levels of QImage::scaled for
// an opaque true-colour picture; a palette or an alpha channel it scales
// visibly otherwise, so those, like other formats, come back whole.
bool DecoderScales(QImageReader& reader)
{
    if (reader.format() == "jpeg") return true;
    const QImage::Format f = reader.imageFormat();
    return reader.format() == "png" &&
           (f == QImage::Format_RGB32 || f == QImage::Format_RGBX64 || f == QImage::Format_RGB888);
}

}  // namespace

QImage ReadPicture(const QString& path, QString* error, const std::function<QSize(QSize)>& sizeFor)
{
    QFile file;
    QString why;
    if (!OpenRegularFile(file, path, QIODevice::ReadOnly, &why)) {
        if (error) *error = QStringLiteral("Cannot read %1: %2").arg(path, why);
        return {};
    }
    QImageReader reader(&file);
    if (const QSize stated = sizeFor && DecoderScales(reader) ? reader.size() : QSize(); stated.isValid()) {
        if (const QSize wanted = sizeFor(stated); wanted.isValid() && wanted != stated) reader.setScaledSize(wanted);
    }
    const QImage image = reader.read();
    if (image.isNull() && error) *error = QStringLiteral("Invalid picture: ") + reader.errorString();
    return image;
}

QImage ReadBestPicture(const QString& path, const std::function<int(QSize)>& rank)
{
    QFile file;
    if (!OpenRegularFile(file, path, QIODevice::ReadOnly)) return {};
    // Chosen by the sizes the file states, none of its pictures decoded.
    int best = 0;
    {
        QImageReader list(&file);
        std::optional<int> bestRank;
        for (int index = 0;; ++index) {
            if (const QSize size = list.size(); size.isValid() && (!bestRank || rank(size) < *bestRank)) {
                bestRank = rank(size);
                best = index;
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
