// Pictures read from files (snapshots, cabinet icons, the splash picture):
// the file is opened through the one open (core/whole_file.h), so a FIFO or a
// device is never opened, and the decoder reads from it only as far as the
// picture needs: a file of gigabytes that holds no picture costs its first bytes.
// A JPEG or a PNG whose decoding would cost far more work than any real
// picture's is refused before its decoder starts (core/jpeg_scans.h,
// core/png_chunks.h), wherever it lies: an icon or cursor file's PNG is walked
// at its entry, and one whose entry states far more bytes than the PNG takes
// (the reader would read them all) is refused unread.
#pragma once

#include "core/picture_budget.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

namespace core {

// The file's first picture (an icon or cursor file's first entry); a null
// image when there is none, `error` then saying why: "Cannot read <path>:
// <reason>" or "Invalid picture: <reason>".
// `sizeFor`, given the size the file states, says the size to read the picture
// at where the decoder scales while it decodes (JPEG; PNG without a palette or
// an alpha channel; never a picture too large to read whole); other pictures
// come back whole, for the caller to scale.
QImage ReadPicture(const QString& path, QString* error = nullptr, const std::function<QSize(QSize)>& sizeFor = {},
                   const PictureBudget& budget = PictureBudget::OfThisMachine());

// Of the pictures the file holds (an icon or cursor file holds several), those
// `rank` puts lowest by the size the file states for each, and of them the one
// of the most colours, by the depth its own header gives (core/icon_pictures.h;
// the format stated for other files), the first of equals; null when none can
// be read. Only that one is decoded, so a file that lists thousands costs one
// picture's memory and time; when it cannot be, the next best in the same
// order, each picture tried once however many entries list it (a PNG's
// entries may differ but for where it lies and its length), four at most.
// A bitmap with the old 12-byte header, which the reader misreads, is passed
// over without being tried.
QImage ReadBestPicture(const QString& path, const std::function<int(QSize)>& rank,
                       const PictureBudget& budget = PictureBudget::OfThisMachine());

}  // namespace core
