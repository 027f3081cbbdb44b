// Pictures read from files (snapshots, cabinet icons, the splash picture):
// the file is opened through the one open (core/whole_file.h), so a FIFO or a
// device is never opened, and the decoder reads from it only as far as the
// picture needs: a file of gigabytes that holds no picture costs its first bytes.
#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace core {

// The file's first picture; a null image when there is none, `error` then
// saying why: "Cannot read <path>: <reason>" or "Invalid picture: <reason>".
QImage ReadPicture(const QString& path, QString* error = nullptr);

// Every picture the file holds, in its order (an icon file holds several);
// none when it cannot be read.
QList<QImage> ReadPictures(const QString& path);

}  // namespace core
