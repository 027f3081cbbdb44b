// The image reader's own message for a picture it cannot read, which the
// walks and the read's budget give where the reader would give it.
#pragma once

#include <QCoreApplication>
#include <QString>

namespace core {

inline QString UnreadablePicture()
{
    return QCoreApplication::translate("QImageReader", "Unable to read image data");
}

}  // namespace core
