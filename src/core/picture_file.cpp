#include "core/picture_file.h"

#include "core/whole_file.h"

#include <QFile>
#include <QImageReader>

#include <optional>

namespace core {

QImage ReadPicture(const QString& path, QString* error, const std::function<QSize(QSize)>& sizeFor)
{
    QFile file;
    QString why;
    if (!OpenRegularFile(file, path, QIODevice::ReadOnly, &why)) {
        if (error) *error = QStringLiteral("Cannot read %1: %2").arg(path, why);
        return {};
    }
    QImageReader reader(&file);
    // JPEG's decoder scales by a fraction of the work. The others decode whole
    // and scale after, PNG's less smoothly than QImage::scaled does (a
    // palette or an alpha channel shows it): theirs is left to the caller.
    if (const QSize stated = sizeFor && reader.format() == "jpeg" ? reader.size() : QSize(); stated.isValid()) {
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
