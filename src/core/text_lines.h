// Splitting a text into lines. A line ends at CR LF, LF or a lone CR; a line
// end at the very end of the text starts no further line, so "a\r\n" is one
// line and "a\r\n\r\n" two ("a" and an empty one).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>
#include <QStringView>

namespace core {

enum class EmptyLines { Keep, Skip };

// Calls f(QByteArrayView) for every line, empty ones included, without copying.
template <class F>
void ForEachLine(QByteArrayView text, F&& f)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char* q = p;
        while (q < end && *q != '\n' && *q != '\r') ++q;
        f(QByteArrayView(p, q - p));
        if (q < end && *q == '\r' && q + 1 < end && q[1] == '\n') ++q;
        p = q + 1;
    }
}

QList<QByteArray> SplitLines(QByteArrayView text, EmptyLines empty = EmptyLines::Keep);
QStringList SplitLines(QStringView text, EmptyLines empty = EmptyLines::Keep);

}  // namespace core
