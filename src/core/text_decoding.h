// Decoding text files that come from outside the program (support files, the
// user's own settings, downloads): UTF-16 when they begin with its byte-order
// mark, otherwise UTF-8, or Windows-1252 when the bytes are no UTF-8.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace core {

QString DecodeText(QByteArrayView bytes);

// The same text as UTF-8 bytes; bytes that are UTF-8 already come back as they are.
QByteArray TextAsUtf8(const QByteArray& bytes);

}  // namespace core
