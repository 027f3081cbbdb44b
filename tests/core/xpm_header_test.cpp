#include "core/xpm_header.h"

#include "test_env.h"

#include <QBuffer>
#include <QImageReader>
#include <gtest/gtest.h>

#include <optional>

namespace {

std::optional<core::XpmHeader> HeaderOf(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return core::ReadXpmHeader(buffer);
}

// The size the image reader states for the XPM `bytes`; invalid where it refuses its header.
QSize ReaderSize(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, "xpm").size();
}

// The header is the file's first string, wherever it lies (in a comment too,
// past any comments however long), four numbers as scanf reads them (leading
// zeros, a plus sign) and anything after; a header read is the one the image
// reader reads, and one it reads otherwise (a minus sign, a number scanf wraps
// round past an int) is read as none.
TEST(ReadXpmHeader, ReadsTheFirstStringAsTheReaderDoes)
{
    testenv::ensureApp();
    const QByteArray start = "/* XPM */\nstatic char *pong[] = {\n";
    const QByteArray far = "/* " + QByteArray(5000, 'x') + " */\n";
    const struct {
        const char* file;
        QByteArray bytes;
        std::optional<core::XpmHeader> header;
        QSize reader;  // invalid where the reader refuses the header
    } cases[] = {
        {"a colour a pixel at 3 characters", start + "\"724 724 524176 3\",\n", core::XpmHeader{724, 724, 524176, 3},
         QSize(724, 724)},
        {"a hotspot", start + "\"16 16 4 1 8 8\",\n", core::XpmHeader{16, 16, 4, 1}, QSize(16, 16)},
        {"extensions", start + "\"16 16 4 1 XPMEXT\",\n", core::XpmHeader{16, 16, 4, 1}, QSize(16, 16)},
        {"a hotspot and extensions", start + "\"16 16 4 2 0 15 XPMEXT\",\n", core::XpmHeader{16, 16, 4, 2},
         QSize(16, 16)},
        {"white space of every kind", start + "\" \t16\v16\f4\r\n1\",\n", core::XpmHeader{16, 16, 4, 1},
         QSize(16, 16)},
        {"a comment before it", start + "/* columns rows colors chars-per-pixel */\n\"16 16 4 1\",\n",
         core::XpmHeader{16, 16, 4, 1}, QSize(16, 16)},
        {"a string in a comment before it, which the reader takes for the header",
         start + "/* \"1 1 1 1\" */\n\"16 16 4 1\",\n", core::XpmHeader{1, 1, 1, 1}, QSize(1, 1)},
        {"the largest the reader takes", start + "\"32767 32767 16777216 15\"", core::XpmHeader{32767, 32767, 16777216, 15},
         QSize(32767, 32767)},
        {"a fraction after the numbers", start + "\"16 16 4 1.5\"", core::XpmHeader{16, 16, 4, 1}, QSize(16, 16)},
        {"past a comment of 5,000 bytes", "/* XPM */\n" + far + "\"724 724 524176 3\"",
         core::XpmHeader{724, 724, 524176, 3}, QSize(724, 724)},
        {"past a megabyte of white space", start + QByteArray(1 << 20, '\n') + "\"16 16 4 1\"",
         core::XpmHeader{16, 16, 4, 1}, QSize(16, 16)},
        {"its numbers across 64 KB of the file", start + QByteArray(65534 - start.size(), '\n') + "\"16 16 4 1\"",
         core::XpmHeader{16, 16, 4, 1}, QSize(16, 16)},
        {"a first string ending past its first 4 KB", start + "\"16 16 4 1" + QByteArray(4096, ' ') + '"',
         core::XpmHeader{16, 16, 4, 1}, QSize(16, 16)},
        {"leading zeros", start + "\"0000000724 724 524176 3\"", core::XpmHeader{724, 724, 524176, 3},
         QSize(724, 724)},
        {"a thousand leading zeros", start + "\"16 16 " + QByteArray(1000, '0') + "4 1\"",
         core::XpmHeader{16, 16, 4, 1}, QSize(16, 16)},
        {"plus signs", start + "\"+16 16 +0004 +1\"", core::XpmHeader{16, 16, 4, 1}, QSize(16, 16)},
        {"a plus sign for the white space between", start + "\"16+16 4 1\"", core::XpmHeader{16, 16, 4, 1},
         QSize(16, 16)},
        {"a minus sign, which scanf wraps round", start + "\"-4294967280 16 4 1\"", std::nullopt, QSize(16, 16)},
        {"a number past an int, which scanf wraps round", start + "\"4294967312 16 4 1\"", std::nullopt,
         QSize(16, 16)},
        {"zeros before a number past an int", start + "\"16 16 000004294967300 4\"", std::nullopt, QSize(16, 16)},
        {"a number past a long", start + "\"99999999999999999999 16 4 1\"", std::nullopt, QSize()},
        {"a minus sign", start + "\"16 -16 4 1\"", std::nullopt, QSize()},
        {"a sign alone", start + "\"+ 16 16 4 1\"", std::nullopt, QSize()},
        {"two signs", start + "\"+-16 16 4 1\"", std::nullopt, QSize()},
        {"words", start + "\"sixteen 16 4 1\"", std::nullopt, QSize()},
        {"three numbers", start + "\"16 16 4\"", std::nullopt, QSize()},
        {"commas between", start + "\"16,16,4,1\"", std::nullopt, QSize()},
        {"a zero byte among them", start + QByteArray("\"16 16\0 4 1\"", 12), std::nullopt, QSize()},
        {"no width", start + "\"0 16 4 1\"", std::nullopt, QSize()},
        {"too wide", start + "\"32768 16 4 1\"", std::nullopt, QSize()},
        {"too high", start + "\"16 32768 4 1\"", std::nullopt, QSize()},
        {"no colours", start + "\"16 16 0 1\"", std::nullopt, QSize()},
        {"too many colours", start + "\"16 16 16777217 4\"", std::nullopt, QSize()},
        {"no characters a pixel", start + "\"16 16 4 0\"", std::nullopt, QSize()},
        {"too many characters a pixel", start + "\"16 16 4 16\"", std::nullopt, QSize()},
        {"no string", start + "};\n", std::nullopt, QSize()},
        {"a string never closed", start + "\"16 16 4 1", std::nullopt, QSize()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::optional<core::XpmHeader> header = HeaderOf(c.bytes);
        EXPECT_EQ(header.has_value(), c.header.has_value());
        EXPECT_EQ(ReaderSize(c.bytes), c.reader);
        if (!header || !c.header) continue;
        EXPECT_EQ(header->width, c.header->width);
        EXPECT_EQ(header->height, c.header->height);
        EXPECT_EQ(header->colours, c.header->colours);
        EXPECT_EQ(header->charsPerPixel, c.header->charsPerPixel);
        EXPECT_EQ(QSize(header->width, header->height), c.reader);
    }
}

// A file holds no more colours than entries of the least bytes the reader
// takes (`"<code>c #"`, black), nor more pixels than codes; no more distinct
// colours than its codes tell apart; and a colour table no larger than the
// file, nor than the longest entries of the colours it holds.
TEST(XpmHeader, CountsNoMoreThanTheFileCanHold)
{
    testenv::ensureApp();
    for (const int chars : {1, 2, 3, 4}) {
        SCOPED_TRACE(chars);
        // 200 colours in the least bytes, the last one's code in each pixel.
        const int colours = 200;
        QByteArray entries, code;
        for (int colour = 0; colour < colours; ++colour) {
            code = QByteArray::number(colour).rightJustified(chars, '0').right(chars);
            entries += '"' + code + "c #\"";
        }
        const QByteArray pixels = '"' + code.repeated(3) + "\"\n";
        const QByteArray file = "/* XPM */\n\"3 1 " + QByteArray::number(colours) + ' ' + QByteArray::number(chars) +
                                "\"\n" + entries + pixels;
        const std::optional<core::XpmHeader> header = HeaderOf(file);
        ASSERT_TRUE(header);
        QBuffer buffer;
        buffer.setData(file);
        buffer.open(QIODevice::ReadOnly);
        const QImage read = QImageReader(&buffer, "xpm").read();
        ASSERT_EQ(read.size(), QSize(3, 1));
        EXPECT_EQ(read.pixel(2, 0), qRgb(0, 0, 0));
        EXPECT_EQ(header->coloursIn(entries.size()), colours);
        EXPECT_EQ(header->coloursIn(entries.size() - 1), colours - 1);
        EXPECT_EQ(header->coloursIn(file.size() * 10), colours);
        EXPECT_EQ(header->distinctColoursIn(entries.size()), colours);
        EXPECT_EQ(header->pixelsIn(3 * chars), 3);
        EXPECT_EQ(header->pixelsIn(3 * chars - 1), 2);
        EXPECT_EQ(header->tableBytesIn(entries.size()), entries.size());
        EXPECT_EQ(header->tableBytesIn(qint64(1) << 40), colours * core::XpmHeader::kMostEntryBytes);
    }
    // Two colours, one of them named in 256 MB, count as two long entries.
    EXPECT_EQ((core::XpmHeader{2, 2, 2, 1}.tableBytesIn(256 << 20)), 2 * core::XpmHeader::kMostEntryBytes);
    // Codes of one character tell 256 colours apart at most, of two 65,536.
    EXPECT_EQ((core::XpmHeader{1, 1, 16777216, 1}.distinctColoursIn(1LL << 40)), 256);
    EXPECT_EQ((core::XpmHeader{1, 1, 16777216, 2}.distinctColoursIn(1LL << 40)), 65536);
    EXPECT_EQ((core::XpmHeader{1, 1, 16777216, 3}.distinctColoursIn(1LL << 40)), 16777216);
}

}  // namespace
