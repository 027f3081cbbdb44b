/*
 * Checks SplitLines on bytes and on text, and ForEachLine, against one table. CR LF, a lone CR and
 * a lone LF each end a line, and nothing follows the last line end. EmptyLines::Skip drops only
 * lines with no characters at all.
 */
#include "core/text_lines.h"

#include <gtest/gtest.h>

namespace {

using core::EmptyLines;

TEST(SplitLines, AnyLineEndAndNoLineAfterTheLastEnd)
{
    struct Case {
        QByteArray text;
        QList<QByteArray> kept;
        QList<QByteArray> skipped;
    };
    // In "\r\n\r\nx\n\n" the two leading line ends give two empty lines, "x" ends at the first LF,
    // and the last LF ends an empty line. With Skip, only "x" is left.
    const Case cases[] = {
        {"", {}, {}},
        {"a", {"a"}, {"a"}},
        {"a\r\n", {"a"}, {"a"}},
        {"a\r\n\r\n", {"a", ""}, {"a"}},
        {"\n", {""}, {}},
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}, {"a", "b", "c", "d"}},
        {"a\r\r\nb", {"a", "", "b"}, {"a", "b"}},  // a lone CR, then CR LF
        {"a\n\rb", {"a", "", "b"}, {"a", "b"}},     // LF CR is two line ends
        {"\r\n\r\nx\n\n", {"", "", "x", ""}, {"x"}},
        {QByteArray("a\0b\nc", 5), {QByteArray("a\0b", 3), "c"}, {QByteArray("a\0b", 3), "c"}},
        {" \t\n", {" \t"}, {" \t"}},  // blanks make no empty line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toPercentEncoding().toStdString());
        EXPECT_EQ(core::SplitLines(c.text), c.kept);
        EXPECT_EQ(core::SplitLines(c.text, EmptyLines::Skip), c.skipped);

        QStringList keptText, skippedText;
        for (const QByteArray& l : c.kept) keptText << QString::fromUtf8(l);
        for (const QByteArray& l : c.skipped) skippedText << QString::fromUtf8(l);
        // The text form decodes the same bytes as UTF-8 and must split exactly as the byte form
        // does, the zero byte included.
        EXPECT_EQ(core::SplitLines(QString::fromUtf8(c.text)), keptText);
        EXPECT_EQ(core::SplitLines(QString::fromUtf8(c.text), EmptyLines::Skip), skippedText);

        QList<QByteArray> viewed;
        // ForEachLine must hand over the same lines as the kept split, in order.
        core::ForEachLine(c.text, [&](QByteArrayView line) { viewed << line.toByteArray(); });
        EXPECT_EQ(viewed, c.kept);
    }
}

TEST(SplitLines, TextKeepsItsCharacters)
{
    // Characters outside ASCII pass through the text split unchanged.
    EXPECT_EQ(core::SplitLines(QStringLiteral("Ünïcode\r\nπ")), (QStringList{"Ünïcode", "π"}));
}

}  // namespace
