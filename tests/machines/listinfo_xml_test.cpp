// Line scanning of the listing: the text rules and the cases the golden build
// does not show.
#include "machines/listinfo_xml.h"

#include <gtest/gtest.h>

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

QByteArray machine(const char* name, const char* extra = "")
{
    return QByteArray("\t<machine name=\"") + name + "\" sourcefile=\"s.cpp\"" + extra + ">\n" +
           "\t\t<description>" + name + "</description>\n"
           "\t\t<display tag=\"screen\" type=\"raster\" rotate=\"0\" width=\"1\" height=\"1\" refresh=\"1\" />\n";
}

}  // namespace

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
    const std::vector<std::string> names = ReadOtherNames("# c\r\n[F]\r\nnes\r\n\r\nsnes \r\nmsx#2\nlast");
    EXPECT_EQ(names, (std::vector<std::string>{"nes", "snes ", "last"}));

    const CatverCategories c = CatverCategories::fromBytes(
        "[Other]\nnes=Wrong\n[category]\r\n NES = Console \"Home\" \r\nnes=Second\nempty=\n[Category]\nsnes=Late\n");
    ASSERT_NE(c.find("nes"), nullptr);
    EXPECT_EQ(*c.find("Nes"), "Console Home");
    EXPECT_EQ(*c.find("empty"), "");
    EXPECT_EQ(c.find("snes"), nullptr);  // only the first [Category] section counts
}

TEST(ListInfoXmlTest, AnyLineEndAndStrayTabsReadAlike)
{
    const QByteArray lf = "<mame>\n" + machine("a", " cloneof=\"p\" romof=\"p\"") +
                          "\t\t<rom name=\"r\" crc=\"01\"/>\n\t</machine>\n</mame>\n";
    const ListingBuild base = BuildFromListing(lf, {}, nullptr);
    ASSERT_EQ(base.arcadeCount, 1);

    QByteArray crlf = lf;
    crlf.replace("\n", "\r\n");
    QByteArray cr = lf;
    cr.replace("\n", "\r");
    QByteArray tabs = lf;
    tabs.replace("<rom name", "<ro\tm \tname").replace("<description>a", "<descr\tiption>a");
    for (const QByteArray& listing : {crlf, cr, tabs}) {
        const ListingBuild b = BuildFromListing(listing, {}, nullptr);
        EXPECT_EQ(b.arcadeInfo, base.arcadeInfo) << listing.data();
        EXPECT_EQ(b.crcInfo, base.crcInfo);
    }
}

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
    EXPECT_EQ(b.arcadeInfo, "\"next\",\"next\",\"Unknown\",\"\",\"Good\",\"Good\",\"Good\",\"N/A\",\"\",\"Raster\","
                            "\"1x1\",\"Horizontal\",\"1\",\"Parent\",\"s.cpp\",\"N/A\",\"No\",\"No\",\"No\","
                            "\"Catver.ini Not Found\"\r\n");
    EXPECT_EQ(b.crcInfo, QByteArray());
    EXPECT_EQ(b.biosFilter, "Hide  Machines: Bios\r\n");
}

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
        EXPECT_TRUE(b.arcadeInfo.endsWith(",\"No\",\"Yes\",\"No\",\"Catver.ini Not Found\"\r\n")) << b.arcadeInfo.data();
        EXPECT_TRUE(b.otherInfo.contains(",\"No\",\"No\",\"No\",\"Catver.ini Not Found\",")) << b.otherInfo.data();
    }
}
