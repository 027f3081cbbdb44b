// The image reader's own message for a picture it cannot read, which the
// walks give where the reader would, the message for a picture it refuses to
// make for its size, and the one for a picture whose read's budget ran out.
#pragma once

#include <QCoreApplication>
#include <QImageReader>
#include <QSize>
#include <QString>

#include <algorithm>

namespace core {

inline QString UnreadablePicture()
{
    return QCoreApplication::translate("QImageReader", "Unable to read image data");
}

// The bytes of a picture of `size` and `bits` a pixel as the reader counts
// them against its allocation limit: 32 bits a pixel at least (a grey one's
// too), each row a whole number of 32-bit words.
inline qint64 ReaderPictureBytes(QSize size, int bits)
{
    return (qint64(size.width()) * std::max(bits, 32) + 31) / 32 * 4 * size.height();
}

// What the reader refuses to make, with "Unable to read image data" as if
// the file were spoilt, said as it is: a picture of `size` and `bits` a pixel
// past the reader's limit.
inline QString TooLargePicture(QSize size, int bits)
{
    const qint64 megabyte = 1 << 20;
    return QStringLiteral("a picture of %1 x %2 pixels, too large to read: %3 MB at %4 bits a pixel, past the %5 MB limit")
        .arg(size.width())
        .arg(size.height())
        .arg((ReaderPictureBytes(size, bits) + megabyte - 1) / megabyte)
        .arg(std::max(bits, 32))
        .arg(QImageReader::allocationLimit());
}

// Why a file whose read's budget ran out (`seconds` of the reading thread's
// CPU time) gives no picture: no damage found, only far more work than a real
// picture of its size takes.
inline QString TooSlowPicture(double seconds)
{
    return QStringLiteral("Too slow to read: its decoding was stopped after %1 s of work, far longer than a real "
                          "picture of its size takes")
        .arg(seconds, 0, 'f', 1);
}

}  // namespace core
