#include "settings/settings_class.h"
#include "settings_fixture.h"

#include <gtest/gtest.h>

using namespace settings;
using settingstest::SettingsTest;

namespace {

struct ClassCase {
    const char* images;
    int level;
    bool mono;
    const char* orientation;
    const char* expected;  // nullptr: the previous class stays
};

}  // namespace

TEST(SettingsClassFor, LevelsDisplayKindsMonochromeAndOrientation)
{
    const ClassCase cases[] = {
        {"Raster", 0, true, "V", "raster"},
        {"N/A", 0, false, "N", "raster"},
        {"Vector", 0, true, "H", "vector"},
        {"LCD", 0, false, "H", "lcd"},
        {"Raster", 1, false, "H", "raster-c"},
        {"Raster", 1, true, "V", "raster-m"},
        {"Vector", 1, true, "H", "vector-m"},
        {"N/A", 1, false, "N", "raster-c"},
        {"LCD", 1, true, "V", "lcd"},
        {"Raster", 2, true, "V", "raster-mv"},
        {"Raster", 2, false, "H", "raster-ch"},
        {"Vector", 2, false, "V", "vector-cv"},
        {"Vector", 2, true, "H", "vector-mh"},
        {"N/A", 2, false, "N", "raster-cn"},  // names no class file of its own
        {"LCD", 2, true, "V", "lcd"},
        // Display kinds beyond the four: SVG and LCD-first combinations are LCD
        // screens, anything else the raster family, never the previous class.
        {"Svg", 0, false, "H", "lcd"},
        {"Svg", 2, true, "V", "lcd"},
        {"LCD, R", 1, false, "H", "lcd"},
        {"raster", 1, false, "H", "raster-c"},
        {"", 2, true, "V", "raster-mv"},
        {"Other", 0, false, "H", "raster"},
        // A level outside 0..2 keeps the previous class.
        {"Raster", 3, false, "H", nullptr},
        {"Vector", -1, false, "H", nullptr},
    };
    for (const ClassCase& c : cases) {
        int asked = 0;
        const auto got = SettingsClassFor(c.images, c.level, [&] { ++asked; return c.mono; }, c.orientation);
        SCOPED_TRACE(testing::Message() << c.images << " level " << c.level);
        if (c.expected) {
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(*got, c.expected);
        } else {
            EXPECT_FALSE(got.has_value());
        }
        // The monochrome list is consulted only where the class depends on it.
        const bool needsMono = (c.level == 1 || c.level == 2) && got && !got->startsWith("lcd");
        EXPECT_EQ(asked, needsMono ? 1 : 0);
    }
}

TEST_F(SettingsTest, SetSettingsTypeUsesTheMonochromeListAndKeepsClassForBadLevel)
{
    QString type = "previous";
    prog->g.intSettingsLevel = 2;
    // pong is in the built-in monochrome list; pacman is not.
    model().SetSettingsType({"Raster", "pong", "V"}, type);
    EXPECT_EQ(type, "raster-mv");
    model().SetSettingsType({"Raster", "pacman", "V"}, type);
    EXPECT_EQ(type, "raster-cv");
    prog->g.intSettingsLevel = 1;
    model().SetSettingsType({"Vector", "asteroid", "H"}, type);
    EXPECT_EQ(type, "vector-m");

    // A monochrome.ini of its own decides alone.
    testenv::writeAll(tmp.path() + "/support/monochrome.ini", "[ROOT_FOLDER]\r\npacman\r\n");
    model().SetSettingsType({"Raster", "pong", "H"}, type);
    EXPECT_EQ(type, "raster-c");
    model().SetSettingsType({"Raster", "pacman", "H"}, type);
    EXPECT_EQ(type, "raster-m");

    prog->g.intSettingsLevel = 5;
    model().SetSettingsType({"Vector", "asteroid", "H"}, type);
    EXPECT_EQ(type, "raster-m");
}

TEST(SettingsClassStems, EveryClassOfAMachineWithADisplayIsAStem)
{
    EXPECT_EQ(SettingsClassStems().size(), 16);
    for (const char* images : {"Raster", "Vector", "LCD"})
        for (int level = 0; level <= 2; ++level)
            for (bool mono : {false, true})
                for (const char* o : {"H", "V"}) {
                    const auto cls = SettingsClassFor(images, level, [&] { return mono; }, o);
                    EXPECT_TRUE(IsClassStem(*cls)) << cls->toStdString();
                }
    EXPECT_TRUE(IsClassStem("other"));
    // Only whole class names: a machine called "vectorbl" or the no-display
    // class "raster-cn" names no class file.
    for (const char* stem : {"vectorbl", "raster-cn", "lcdtest", "pacman", ""}) EXPECT_FALSE(IsClassStem(stem)) << stem;
}
