#include "core/whole_file.h"

#include <QFile>

namespace core {

std::optional<QByteArray> ReadWholeFile(const QString& path, QString* error)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError) return bytes;
    }
    if (error) *error = file.errorString();
    return std::nullopt;
}

}  // namespace core
