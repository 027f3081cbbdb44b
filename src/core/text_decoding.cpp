/*
 * Turns bytes from outside into text by trying decoders in turn: UTF-16 after a byte-order mark,
 * then UTF-8, then Windows-1252, then Latin-1.
 */
#include "core/text_decoding.h"

#include <QStringDecoder>

namespace core {

namespace {

bool startsWithUtf16Mark(QByteArrayView bytes) { return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"); }

}  // namespace

QString DecodeText(QByteArrayView bytes)
{
    if (startsWithUtf16Mark(bytes)) {
        // FF FE marks little-endian and FE FF big-endian; the two mark bytes are dropped before
        // decoding.
        QStringDecoder utf16(bytes.front() == '\xFF' ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        QString text = utf16.decode(bytes.sliced(2));
        if (!utf16.hasError()) return text;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    QStringDecoder cp1252("Windows-1252");
    // Latin-1 is the last resort when Qt offers no Windows-1252 codec.
    if (cp1252.isValid()) return cp1252.decode(bytes);
    return QString::fromLatin1(bytes);
}

QByteArray TextAsUtf8(const QByteArray& bytes)
{
    if (!startsWithUtf16Mark(bytes) && QByteArrayView(bytes).isValidUtf8()) return bytes;
    return DecodeText(bytes).toUtf8();
}

}  // namespace core
