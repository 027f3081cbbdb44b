#include "core/picture_file.h"

#include "core/whole_file.h"

#include <QFile>
#include <QImageReader>

namespace core {

QImage ReadPicture(const QString& path, QString* error)
{
    QFile file;
    QString why;
    if (!OpenRegularFile(file, path, QIODevice::ReadOnly, &why)) {
        if (error) *error = QStringLiteral("Cannot read %1: %2").arg(path, why);
        return {};
    }
    QImageReader reader(&file);
    const QImage image = reader.read();
    if (image.isNull() && error) *error = QStringLiteral("Invalid picture: ") + reader.errorString();
    return image;
}

QList<QImage> ReadPictures(const QString& path)
{
    QList<QImage> pictures;
    QFile file;
    if (!OpenRegularFile(file, path, QIODevice::ReadOnly)) return pictures;
    QImageReader reader(&file);
    for (QImage image = reader.read(); !image.isNull(); image = reader.read()) {
        pictures << image;
        if (!reader.jumpToNextImage()) break;
    }
    return pictures;
}

}  // namespace core
