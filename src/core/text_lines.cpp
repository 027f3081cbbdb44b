/*
 * Splits text by the header's line-end rules, bytes through ForEachLine and QString text by the
 * same scan, copying each line out.
 */
#include "core/text_lines.h"

namespace core {

QList<QByteArray> SplitLines(QByteArrayView text, EmptyLines empty)
{
    QList<QByteArray> lines;
    ForEachLine(text, [&](QByteArrayView line) {
        if (empty == EmptyLines::Keep || !line.isEmpty()) lines.append(line.toByteArray());
    });
    return lines;
}

QStringList SplitLines(QStringView text, EmptyLines empty)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    while (start < n) {
        qsizetype i = start;
        while (i < n && text[i] != u'\n' && text[i] != u'\r') ++i;
        if (empty == EmptyLines::Keep || i > start) lines.append(text.sliced(start, i - start).toString());
        // CR LF counts as one line end: the CR is stepped over so the LF does not start an empty
        // line.
        if (i < n && text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    return lines;
}

}  // namespace core
