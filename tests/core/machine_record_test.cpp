// The quoted record lines of the machine databases.
#include "core/machine_record.h"

#include <gtest/gtest.h>

using namespace core;

TEST(MachineRecordTest, LinesRoundTripThroughTheirLayouts)
{
    core::MachineRecord rec;
    rec.ROM = "pacman";
    rec.Machine = "Pac-Man (Midway, \"set 1\")";
    rec.Year = "1980";
    rec.Category = "Maze / Collect";
    rec.BriefNames = "cart";
    rec.CrcList = "a.bin=12345678;";
    const QByteArray line = core::ArcadeInfoLine(rec);
    // Every field is quoted and the double quotes inside Machine are dropped. The fourth field is
    // empty and Category comes last.
    EXPECT_TRUE(line.startsWith("\"pacman\",\"Pac-Man (Midway, set 1)\",\"1980\",\"\","));
    EXPECT_TRUE(line.endsWith(",\"Maze / Collect\"\r\n"));

    core::MachineRecord back;
    back.BriefNames = "untouched";
    ASSERT_TRUE(core::ReadArcadeInfoLine(line, back));
    EXPECT_EQ(back.Machine, "Pac-Man (Midway, set 1)");
    EXPECT_EQ(back.Category, "Maze / Collect");
    EXPECT_EQ(back.BriefNames, "untouched");  // not an arcade field

    core::MachineRecord other;
    ASSERT_TRUE(core::ReadOtherInfoLine(core::OtherInfoLine(rec), other));
    EXPECT_EQ(other.BriefNames, "cart");
    EXPECT_EQ(other.Year, "1980");
    core::MachineRecord crc;
    ASSERT_TRUE(core::ReadCrcLine(core::CrcLine(rec), crc));
    EXPECT_EQ(crc.CrcList, "a.bin=12345678;");

    EXPECT_FALSE(core::ReadOtherInfoLine(line, back));  // 20 fields are not 17
}

TEST(MachineRecordTest, SplitReadsQuotedAndBareFields)
{
    // A quoted field keeps its commas, a bare field is trimmed of spaces, a trailing comma gives
    // an empty last field, and an empty line gives no fields.
    const struct {
        QByteArray line;
        std::vector<QByteArray> fields;
    } cases[] = {
        {"\"a, b\",\"\",\"c\"\r\n", {"a, b", "", "c"}},
        {"\"a\",  7 , x y\n", {"a", "7", "x y"}},
        {"\"a\",", {"a", ""}},
        {"", {}},
    };
    for (const auto& c : cases) {
        std::vector<QByteArray> got;
        // Each view is copied into its own byte array so the vector can be compared with the
        // expected fields.
        for (QByteArrayView v : core::SplitQuotedRecordLine(c.line)) got.emplace_back(v.toByteArray());
        EXPECT_EQ(got, c.fields) << c.line.data();
    }
}
