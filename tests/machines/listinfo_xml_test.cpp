// Line scanning of the listing: the text rules and the cases the golden build
// does not show.
#include "machines/listinfo_xml.h"

#include <QFile>
#include <gtest/gtest.h>
#include <cstring>
#include <stdexcept>
#include <string>

using namespace machines;

namespace {

std::string cleaned(std::string_view in)
{
    std::string out;
    CleanEntities(in, out);
    return out;
}

std::string proper(std::string_view in)
{
    std::string out;
    ProperCase(in, out);
    return out;
}

// Builds the opening of one machine element with a description equal to its name and a 1x1 raster
// display, but leaves it unclosed so callers can append children and the closing tag; for example,
// machine("a") yields three tab-indented lines that start with <machine name="a"
// sourcefile="s.cpp">.
QByteArray machine(const char* name, const char* extra = "")
{
    return QByteArray("\t<machine name=\"") + name + "\" sourcefile=\"s.cpp\"" + extra + ">\n" +
           "\t\t<description>" + name + "</description>\n"
           "\t\t<display tag=\"screen\" type=\"raster\" rotate=\"0\" width=\"1\" height=\"1\" refresh=\"1\" />\n";
}

}  // namespace

// Entity cleaning makes one pass: &amp;lt; becomes the literal &lt; and is not decoded again, and
// &apos; and &#39; pass through unchanged. ProperCase upper-cases the first byte of each
// space-separated word, lower-cases the rest and keeps runs of spaces; a word starting with a
// non-ASCII letter such as élan keeps its case.
TEST(ListInfoXmlTest, EntityCleaningAndProperCase)
{
    EXPECT_EQ(cleaned("A &amp; B"), "A & B");
    EXPECT_EQ(cleaned("&lt;x&gt; &quot;y&quot; \"z\""), "x y z");
    EXPECT_EQ(cleaned("&amp;lt; &apos; &#39;"), "&lt; &apos; &#39;");
    EXPECT_EQ(proper("raster"), "Raster");
    EXPECT_EQ(proper("LCD"), "Lcd");
    EXPECT_EQ(proper("only  TWO words"), "Only  Two Words");
    EXPECT_EQ(proper("élan vital"), "élan Vital");
}

TEST(ListInfoXmlTest, OtherTxtNamesAndCatverSection)
{
    // The lines starting with # or [ are dropped, and so are blank lines and a line holding a #
    // later on, as msx#2 shows. Trailing spaces are kept ("snes "), a carriage return is stripped,
    // and a last line with no newline still counts.
    const std::vector<std::string> names = ReadOtherNames("# c\r\n[F]\r\nnes\r\n\r\nsnes \r\nmsx#2\nlast");
    EXPECT_EQ(names, (std::vector<std::string>{"nes", "snes ", "last"}));

    // The section header and the keys are matched without regard to case, and keys are trimmed.
    // Values are trimmed with their quotes removed, and the first value for a key wins, so
    // nes=Second is ignored. An empty value is stored as an empty string rather than left absent.
    const CatverCategories c = CatverCategories::fromBytes(
        "[Other]\nnes=Wrong\n[category]\r\n NES = Console \"Home\" \r\nnes=Second\nempty=\n[Category]\nsnes=Late\n");
    ASSERT_NE(c.find("nes"), nullptr);
    EXPECT_EQ(*c.find("Nes"), "Console Home");
    EXPECT_EQ(*c.find("empty"), "");
    EXPECT_EQ(c.find("snes"), nullptr);  // only the first [Category] section counts
}

TEST(ListInfoXmlTest, AnyLineEndAndStrayTabsReadAlike)
{
    // One clone machine with a single ROM, in LF form, serves as the reference that every other
    // line ending and tab placement must reproduce byte for byte.
    const QByteArray lf = "<mame>\n" + machine("a", " cloneof=\"p\" romof=\"p\"") +
                          "\t\t<rom name=\"r\" crc=\"01\"/>\n\t</machine>\n</mame>\n";
    const ListingBuild base = BuildFromListing(lf, {}, nullptr);
    ASSERT_EQ(base.arcadeCount, 1);

    QByteArray crlf = lf;
    crlf.replace("\n", "\r\n");
    QByteArray cr = lf;
    cr.replace("\n", "\r");
    QByteArray tabs = lf;
    // Tabs inside tag names are expected to be ignored while the listing is read.
    tabs.replace("<rom name", "<ro\tm \tname").replace("<description>a", "<descr\tiption>a");
    for (const QByteArray& listing : {crlf, cr, tabs}) {
        const ListingBuild b = BuildFromListing(listing, {}, nullptr);
        EXPECT_EQ(b.arcadeInfo.joined(), base.arcadeInfo.joined()) << listing.data();
        EXPECT_EQ(b.crcInfo.joined(), base.crcInfo.joined());
    }
}

// Only "next" survives, and it comes out as a Parent with no driver status inherited. crcInfo is
// empty because the ROM of the MAME machine is never written, while the BIOS filter still gets its
// single Bios line.
TEST(ListInfoXmlTest, MachinesStartFromAnEmptyRecordAfterSkippedOnes)
{
    // A BIOS machine, a device and a machine by MAME are skipped; the next machine inherits nothing.
    const QByteArray listing = "<mame>\n" + machine("bios", " isbios=\"yes\" cloneof=\"z\"") +
                               "\t\t<year>1999</year>\n\t</machine>\n" +
                               machine("dev", " isdevice=\"yes\" romof=\"q\"") + "\t</machine>\n" +
                               machine("m", " cloneof=\"y\"") + "\t\t<year>2001</year>\n"
                               "\t\t<manufacturer>MAME</manufacturer>\n\t\t<rom name=\"r\" crc=\"1\"/>\n\t</machine>\n" +
                               machine("next") + "\t</machine>\n</mame>\n";
    const ListingBuild b = BuildFromListing(listing, {}, nullptr);
    EXPECT_EQ(b.arcadeCount, 1);
    EXPECT_EQ(b.arcadeInfo.joined(), "\"next\",\"next\",\"Unknown\",\"\",\"Good\",\"Good\",\"Good\",\"N/A\",\"\",\"Raster\","
                            "\"1x1\",\"Horizontal\",\"1\",\"Parent\",\"s.cpp\",\"N/A\",\"No\",\"No\",\"No\","
                            "\"Catver.ini Not Found\"\r\n");
    EXPECT_EQ(b.crcInfo.joined(), QByteArray());
    EXPECT_EQ(b.biosFilter.joined(), "Hide  Machines: Bios\r\n");
}

// d1 has a ROM and d2 has none. u1 refers to both devices and u2 only to d2, and u2 is named in
// the other list. The device ROM column therefore reads Yes for u1 in arcadeInfo and No for u2 in
// otherInfo, and this must hold whether the devices come before or after their users.
TEST(ListInfoXmlTest, DeviceROMsWhetherTheDeviceComesBeforeOrAfter)
{
    const QByteArray withRom = "\t<machine name=\"d1\" isdevice=\"yes\">\n\t\t<rom name=\"x\"/>\n\t</machine>\n";
    const QByteArray without = "\t<machine name=\"d2\" isdevice=\"yes\">\n\t\t<description>D</description>\n\t</machine>\n";
    const QByteArray uses1 = machine("u1") + "\t\t<device_ref name=\"d2\"/>\n\t\t<device_ref name=\"d1\"/>\n\t</machine>\n";
    const QByteArray uses2 = machine("u2") + "\t\t<device_ref name=\"d2\"/>\n\t</machine>\n";
    for (const QByteArray& listing : {"<mame>\n" + withRom + without + uses1 + uses2 + "</mame>\n",
                                      "<mame>\n" + uses1 + uses2 + withRom + without + "</mame>\n"}) {
        const ListingBuild b = BuildFromListing(listing, {"u2"}, nullptr);
        ASSERT_EQ(b.arcadeCount, 1);
        ASSERT_EQ(b.otherCount, 1);
        const QByteArray arcade = b.arcadeInfo.joined();
        const QByteArray other = b.otherInfo.joined();
        EXPECT_TRUE(arcade.endsWith(",\"No\",\"Yes\",\"No\",\"Catver.ini Not Found\"\r\n")) << arcade.data();
        EXPECT_TRUE(other.contains(",\"No\",\"No\",\"No\",\"Catver.ini Not Found\",")) << other.data();
    }
}

namespace {

// A missing fixture gives an empty array rather than an error, so callers check isEmpty before
// comparing against it.
QByteArray fixtureBytes(const char* name)
{
    QFile f(QStringLiteral(GX_FIXTURES "/machines/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The order matches the golden file names further down, so index i of this vector pairs with
// golden[i].
std::vector<QByteArray> filesOf(const ListingBuild& b)
{
    return {b.arcadeInfo.joined(), b.otherInfo.joined(),  b.crcInfo.joined(), b.biosFilter.joined(),
            b.arcadeBios.joined(), b.otherBios.joined(), b.biosIni,          b.softFilterIni};
}

// The listing as MAME prints it: given in slices as they arrive, not read whole.
ListingBuild BuildStreamed(QByteArrayView listing, const std::vector<std::string>& others,
                           const CatverCategories* catver, const ListingBuildOptions& options)
{
    // Feeds the listing in 777-byte slices and polls after each one. A 2000-byte listing, for
    // example, arrives as 777, 777 and 446 bytes, and finish then returns the assembled build.
    ListingBuilder builder(others, catver, {}, options);
    for (qsizetype at = 0; at < listing.size(); at += 777) {
        builder.add(listing.sliced(at, std::min<qsizetype>(777, listing.size() - at)));
        builder.poll();
    }
    return builder.finish();
}

// Turns a ListingError into its message plus its step, so the tests can compare the whole report
// as one string.
std::string failureOf(QByteArrayView listing, const ListingBuildOptions& options, bool streamed = false)
{
    try {
        if (streamed) BuildStreamed(listing, {}, nullptr, options);
        else BuildFromListing(listing, {}, nullptr, {}, options);
    } catch (const ListingError& e) {
        return e.what() + std::string(" at step ") + std::to_string(e.step);
    }
    return "no failure";
}

// Each entry is {threads, pieceBytes}. One-byte pieces split every line, and odd sizes such as 777
// bytes or 300 land at arbitrary points inside tags.
const ListingBuildOptions kCuts[] = {{2, 1}, {4, 64}, {8, 300}, {3, 1000}, {1, 1}};

}  // namespace

TEST(ListInfoXmlTest, PiecesAndThreadsGiveTheSameBytesAsOneReading)
{
    const QByteArray listing = fixtureBytes("listinfo.xml");
    ASSERT_FALSE(listing.isEmpty());
    const CatverCategories catver = CatverCategories::fromBytes(fixtureBytes("catver.ini"));
    const std::vector<std::string> others = ReadOtherNames(fixtureBytes("other.txt"));
    // The reference build uses one thread and pieces of 1 MiB. Its eight outputs must equal the
    // golden files byte for byte.
    const ListingBuild whole = BuildFromListing(listing, others, &catver, {}, {1, qsizetype(1) << 20});
    const char* golden[] = {"arcadeinfo.txt", "otherinfo.txt", "crcinfo.txt", "biosfilter.txt",
                            "arcadebios.txt", "otherbios.txt", "bios.ini",    "softfilter.ini"};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(filesOf(whole)[i], fixtureBytes((std::string("golden/") + golden[i]).c_str())) << golden[i];

    QByteArray crlf = listing;
    crlf.replace("\n", "\r\n");
    // The CRLF listing is compared against its own whole-read result, not the LF one.
    const ListingBuild wholeCrlf = BuildFromListing(crlf, others, &catver, {}, {1, qsizetype(1) << 20});
    for (const ListingBuildOptions& cut : kCuts) {
        SCOPED_TRACE(std::to_string(cut.threads) + " threads, pieces of " + std::to_string(cut.pieceBytes));
        const ListingBuild b = BuildFromListing(listing, others, &catver, {}, cut);
        EXPECT_EQ(filesOf(b), filesOf(whole));
        EXPECT_EQ(b.arcadeCount, whole.arcadeCount);
        EXPECT_EQ(b.otherCount, whole.otherCount);
        EXPECT_EQ(b.lastDescription, whole.lastDescription);
        EXPECT_EQ(filesOf(BuildFromListing(crlf, others, &catver, {}, cut)), filesOf(wholeCrlf));
        // Read whole or given as it arrives: the same bytes.
        const ListingBuild streamed = BuildStreamed(listing, others, &catver, cut);
        EXPECT_EQ(filesOf(streamed), filesOf(whole));
        EXPECT_EQ(streamed.lastDescription, whole.lastDescription);
        EXPECT_EQ(filesOf(BuildStreamed(crlf, others, &catver, cut)), filesOf(wholeCrlf));
    }
}

TEST(ListInfoXmlTest, TheFirstFailureInListingOrderIsReportedWhateverThePieces)
{
    const QByteArray listing = fixtureBytes("listinfo.xml");
    QByteArray damaged = listing;
    // Two damaged lines: the one nearer the top is the one reported.
    damaged.replace("<machine name=\"svgmach\" sourcefile=\"handheld/svg.cpp\">",
                    "<machine name=\"svgmach\" sourcefile=\"handheld/svg.cpp>");
    damaged.replace("<machine name=\"plain\" sourcefile=\"misc/plain.cpp\">",
                    "<machine name=\"plain\" sourcefile=\"misc/plain.cpp>");
    // The line number is 1-based: the count of newlines before the svgmach tag, plus one.
    const int line = int(listing.left(listing.indexOf("<machine name=\"svgmach\"")).count('\n')) + 1;
    const std::string expected = "Line " + std::to_string(line) + " of listinfo.xml is damaged at step 80";
    EXPECT_EQ(failureOf(damaged, {1, qsizetype(1) << 20}), expected);
    for (const ListingBuildOptions& cut : kCuts) {
        EXPECT_EQ(failureOf(damaged, cut), expected) << cut.pieceBytes;
        EXPECT_EQ(failureOf(damaged, cut, true), expected) << cut.pieceBytes << " streamed";
    }

    // A machine skipped to its end that never ends.
    const QByteArray unended = "<mame>\n\t<machine name=\"b\" isbios=\"yes\">\n\t\t<description>B BIOS</description>\n";
    // The listing is cut before </mame>, and then a BIOS machine is appended that has no closing
    // tag, so the skip to its end runs off the end of the input.
    EXPECT_EQ(failureOf(listing.left(listing.indexOf("</mame>")) + unended, {8, 64}),
              "listinfo.xml ends inside a machine at step 80");
}

// With 130 machines the hook should see 1, then 25, 50, 75, 100 and 125, strictly increasing. The
// total of 130 is not a multiple of 25, so it is never reported through the hook, though
// b.arcadeCount still holds it.
TEST(ListInfoXmlTest, CountsReachTheHooksAtTheFirstMachineAndEvery25th)
{
    QByteArray listing = "<mame>\n";
    for (int i = 0; i < 130; ++i)
        listing += machine(("m" + std::to_string(i)).c_str()) + "\t</machine>\n";
    listing += "</mame>\n";
    for (const ListingBuildOptions& cut : kCuts) {
        std::vector<int> counts;
        ListingHooks hooks;
        hooks.arcadeCount = [&](int n) { counts.push_back(n); };
        const ListingBuild b = BuildFromListing(listing, {}, nullptr, hooks, cut);
        EXPECT_EQ(b.arcadeCount, 130);
        ASSERT_FALSE(counts.empty());
        EXPECT_EQ(counts.front(), 1);
        for (size_t i = 0; i < counts.size(); ++i) {
            EXPECT_TRUE(counts[i] == 1 || counts[i] % 25 == 0) << counts[i];
            if (i) {
                EXPECT_GT(counts[i], counts[i - 1]);
            }
        }
        EXPECT_EQ(counts.back(), 125);
    }
}

TEST(ListInfoXmlTest, EmptyFieldsWithoutDefaultStayEmpty)
{
    // No driver and no manufacturer line: both fields have no default and are written empty.
    const QByteArray listing = "<mame>\n" + machine("bare") + "\t</machine>\n</mame>\n";
    // This expects the same row layout as the skipped-machines case, with empty quotes in the
    // fourth and ninth fields.
    const ListingBuild b = BuildFromListing(listing, {}, nullptr, {}, {1, 1024});
    EXPECT_EQ(b.arcadeInfo.joined(), "\"bare\",\"bare\",\"Unknown\",\"\",\"Good\",\"Good\",\"Good\",\"N/A\",\"\",\"Raster\","
                            "\"1x1\",\"Horizontal\",\"1\",\"Parent\",\"s.cpp\",\"N/A\",\"No\",\"No\",\"No\","
                            "\"Catver.ini Not Found\"\r\n");
}

// The reader passed to addWhole throws for any read whose range covers byte bad. finish must then
// rethrow that same runtime_error for one thread and for four.
TEST(ListInfoXmlTest, WhatTheReaderOfAWholeListingThrowsComesOutOfFinish)
{
    QByteArray listing = "<mame>\n";
    for (int i = 0; i < 1000; ++i) listing += machine(("m" + std::to_string(i)).c_str()) + "\t</machine>\n";
    listing += "</mame>\n";
    const qint64 bad = listing.size() * 3 / 4;
    // The bad byte must lie past the first 64 KiB (1 << 16), which the comment says is read before
    // the pieces, so the failure happens in the piece reading itself.
    ASSERT_GT(bad, qint64(1) << 16);  // past what is read before the pieces
    for (const ListingBuildOptions& cut : {ListingBuildOptions{1, 4096}, ListingBuildOptions{4, 4096}}) {
        ListingBuilder builder({}, nullptr, {}, cut);
        builder.addWhole(listing.size(), [&](qint64 offset, char* into, qsizetype size) -> qsizetype {
            if (offset <= bad && bad < offset + size) throw std::runtime_error("the disk went away");
            // Copies only up to the end of the listing, so a request for 4096 bytes near the end
            // returns fewer.
            const qsizetype n = std::min<qsizetype>(size, listing.size() - qsizetype(offset));
            std::memcpy(into, listing.constData() + offset, size_t(n));
            return n;
        });
        try {
            builder.finish();
            ADD_FAILURE() << "no error with " << cut.threads << " threads";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "the disk went away");
        }
    }
}
