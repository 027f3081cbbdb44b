/*
 * Tests ReadFrontEndOptions, which reads the options INI into the program's Globals and reports
 * whether the file is damaged and which key caused it. Each case writes a body to the options
 * file, makes the INI cache forget that file, then reads it. Absent keys give defaults, values
 * convert according to their stored form, and reading stops at the first value that does not
 * convert. The read also takes a callback saying whether a column is hidden in a given arcade
 * list, used to reset sort keys. HideColumnMarkers turns marker files into column numbers.
 */
#include "core/front_end_options.h"
#include "core/program.h"
#include "fake_services.h"
#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include "program_env.h"

#include <gtest/gtest.h>

using core::Folder;
using core::Globals;
using core::kFolderCount;

namespace {

// A program over fake services with an empty data folder.
struct Env : ProgramEnv {
    void write(const QByteArray& body)
    {
        testenv::writeAll(prog.g.strOptionsIni, body);
        // prog.ini keeps parsed files, so without Forget a second write in the same test would be
        // read from the stale copy.
        prog.ini.Forget(prog.g.strOptionsIni);
    }
    core::FrontEndOptionsRead read(const core::ColumnHidden& hidden = {})
    {
        return core::ReadFrontEndOptions(prog, hidden);
    }
};

// Prefixed to most bodies because a missing or zero "Mame.exe Size" marks the file as damaged.
const QByteArray kSize = "[MAME]\r\nMame.exe Size=1\r\n";

// The values a read leaves behind when keys are absent, checked both after a file without keys and
// when there is no file at all.
void expectDefaults(const Globals& g)
{
    EXPECT_FALSE(g.blnHideArcadeClones);
    EXPECT_FALSE(g.blnHideOtherClones);
    EXPECT_FALSE(g.blnHidePreliminary);
    EXPECT_FALSE(g.blnHideVs);
    EXPECT_FALSE(g.blnHideYear);
    EXPECT_FALSE(g.blnHideBootleg);
    EXPECT_FALSE(g.blnHideCHD);
    EXPECT_FALSE(g.blnHideImperfect);
    EXPECT_EQ(g.strHideYear, "");
    EXPECT_EQ(g.intSettingsLevel, 0);
    EXPECT_FALSE(g.blnCloneShots);
    EXPECT_TRUE(g.blnUseStarfield);
    EXPECT_EQ(g.lngListBackColor, -2147483643);
    EXPECT_EQ(g.lngListFontColor, 16777215);
    EXPECT_EQ(g.strListFontSize, "10");
    EXPECT_FALSE(g.blnListGridlines);
    EXPECT_EQ(g.strGUIFont, "Verdana");
    EXPECT_FALSE(g.blnMergedROMSets);
    EXPECT_FALSE(g.blnDeleteCFG);
    EXPECT_TRUE(g.blnUseLinks);
    EXPECT_EQ(g.strTheme, "Gallivex");
    EXPECT_EQ(g.lngGradientColor, -2147483632);
    EXPECT_EQ(g.strExecutable, "");
    // Every folder index from 0 up to kFolderCount is checked, so a folder added to the enum is
    // covered too.
    for (int f = 0; f < kFolderCount; ++f) EXPECT_EQ(g.strPath[Folder(f)], "") << f;
    for (const QString* s : {&g.strINIPath, &g.strAllKey, &g.strAvailableKey, &g.strUnavailableKey,
                             &g.strOtherMachineKey})
        EXPECT_EQ(*s, "");
    EXPECT_EQ(g.dteNews, QDate(2021, 12, 12));  // the fake clock's today less five years
    EXPECT_FALSE(g.blnAutoRun);
    EXPECT_EQ(g.lngOtherTxtSize, 0);
    EXPECT_EQ(g.lngCatverIniSize, 0);
    EXPECT_EQ(g.strListView, "All Arcade Machines");
    EXPECT_FALSE(g.blnFilters);
    EXPECT_FALSE(g.blnSnapshots);
    EXPECT_FALSE(g.blnFavoriteArcade);
    EXPECT_FALSE(g.blnFavoriteOther);
    for (int v : {g.intWindowState, g.intAllSortKey, g.intAllSortOrder, g.intAvailableSortKey,
                  g.intAvailableSortOrder, g.intUnavailableSortKey, g.intUnavailableSortOrder})
        EXPECT_EQ(v, 0);
}

TEST(FrontEndOptions, GoldenFileFillsEveryOption)
{
    Env env;
    // The fixture gives every key a value other than its default, so each expectation below proves
    // that key was read.
    env.write(testenv::readAll(testenv::fixture("options/options.ini")));
    const auto r = env.read();
    ASSERT_FALSE(r.damaged) << r.problem.toStdString();
    const Globals& g = env.prog.g;

    ASSERT_EQ(g.arrBIOSFilter.size(), 2u);
    EXPECT_EQ(g.arrBIOSFilter[0].Name, "Neo-Geo");
    EXPECT_EQ(g.arrBIOSFilter[1].Name, "PlayChoice-10");
    EXPECT_TRUE(g.arrBIOSFilter[0].Selected && g.arrBIOSFilter[1].Selected);
    ASSERT_EQ(g.arrCategoryFilter.size(), 1u);
    EXPECT_EQ(g.arrCategoryFilter[0].Name, "Sports / Ball");

    // All the flags are true here except the two whose default is true, which are checked to be
    // false just after.
    for (bool b : {g.blnHideArcadeClones, g.blnHideOtherClones, g.blnHidePreliminary, g.blnHideVs, g.blnHideYear,
                   g.blnHideBootleg, g.blnHideCHD, g.blnHideImperfect, g.blnCloneShots, g.blnListGridlines,
                   g.blnMergedROMSets, g.blnDeleteCFG, g.blnAutoRun, g.blnFilters, g.blnSnapshots,
                   g.blnFavoriteArcade, g.blnFavoriteOther})
        EXPECT_TRUE(b);
    EXPECT_FALSE(g.blnUseStarfield);
    EXPECT_FALSE(g.blnUseLinks);
    EXPECT_EQ(g.strHideYear, "1990");
    EXPECT_EQ(g.intSettingsLevel, 2);
    EXPECT_EQ(g.lngListBackColor, 255);
    EXPECT_EQ(g.lngListFontColor, -2147483640);
    EXPECT_EQ(g.strListFontSize, "12");
    EXPECT_EQ(g.strGUIFont, "Tahoma");
    EXPECT_EQ(g.strTheme, "Midnight");
    EXPECT_EQ(g.lngGradientColor, 8421504);
    EXPECT_EQ(g.strExecutable, "mame");
    EXPECT_EQ(g.lngMameExeSize, 356894752);

    EXPECT_EQ(g.strPath[Folder::MAME], "/usr/games");
    // A setting with several folders is kept as one semicolon-separated string, with its spaces.
    EXPECT_EQ(g.strPath[Folder::ArcadeROM], "/home/u/roms;/mnt/more roms");
    EXPECT_EQ(g.strPath[Folder::MESSROM], "/home/u/other");
    EXPECT_EQ(g.strPath[Folder::MESSHash], "/usr/share/games/mame/hash");
    EXPECT_EQ(g.strPath[Folder::MESSSoftware], "/home/u/software");
    EXPECT_EQ(g.strPath[Folder::Sam], "/home/u/samples");
    EXPECT_EQ(g.strPath[Folder::Artwork], "/home/u/artwork;/home/u/artwork/cabinet");
    EXPECT_EQ(g.strPath[Folder::Ctrlr], "/home/u/ctrlr");
    EXPECT_EQ(g.strINIPath, "/home/u/.local/share/gallivex/temp");
    EXPECT_EQ(g.strPath[Folder::Cheat], "/home/u/cheat");
    EXPECT_EQ(g.strPath[Folder::Crosshair], "/home/u/crosshair");
    EXPECT_EQ(g.strPath[Folder::Plugins], "/home/u/plugins");
    EXPECT_EQ(g.strPath[Folder::Language], "/home/u/language");
    EXPECT_EQ(g.strPath[Folder::Cfg], "/home/u/cfg");
    EXPECT_EQ(g.strPath[Folder::Nvram], "/home/u/nvram");
    EXPECT_EQ(g.strPath[Folder::Inp], "/home/u/inp");
    EXPECT_EQ(g.strPath[Folder::State], "/home/u/sta");
    EXPECT_EQ(g.strPath[Folder::Snap], "/home/u/snap");
    EXPECT_EQ(g.strPath[Folder::Diff], "/home/u/diff");

    EXPECT_EQ(g.dteNews, QDate(2026, 11, 30));
    EXPECT_EQ(g.lngOtherTxtSize, 12345);
    EXPECT_EQ(g.lngCatverIniSize, 2147483648LL);  // sizes above 2 GiB are not damage

    EXPECT_EQ(g.strListView, "Available Arcade Machines");
    EXPECT_EQ(g.intWindowState, 2);
    EXPECT_EQ(g.strAllKey, "k.pacman");
    EXPECT_EQ(g.intAllSortKey, 2);
    EXPECT_EQ(g.intAllSortOrder, 1);
    EXPECT_EQ(g.strAvailableKey, "k.galaga");
    EXPECT_EQ(g.intAvailableSortKey, 7);
    EXPECT_EQ(g.intAvailableSortOrder, 1);
    EXPECT_EQ(g.strUnavailableKey, "k.dkong");
    EXPECT_EQ(g.intUnavailableSortKey, 19);
    EXPECT_EQ(g.intUnavailableSortOrder, 1);
    EXPECT_EQ(g.strOtherMachineKey, "k.coco3");
}

TEST(FrontEndOptions, MissingKeysGiveTheirDefaults)
{
    Env env;
    // Every variable first holds a stored value, so a key that is not read shows.
    env.write(testenv::readAll(testenv::fixture("options/options.ini")));
    // Loading the full file first means a default seen below can only come from the key being
    // treated as absent, not from a field left untouched.
    ASSERT_FALSE(env.read().damaged);

    // The file holds only a version key and the size, so every other key is absent.
    env.write("[Miscellaneous]\r\nGallivex Version=10.4.0\r\n" + kSize);
    const auto r = env.read();
    EXPECT_FALSE(r.damaged) << r.problem.toStdString();
    expectDefaults(env.prog.g);
    // A "Total" of 0 leaves the filter lists as they were.
    EXPECT_EQ(env.prog.g.arrBIOSFilter.size(), 2u);
    EXPECT_EQ(env.prog.g.arrCategoryFilter.size(), 1u);
}

TEST(FrontEndOptions, MissingFileGivesDefaultsAndCountsAsDamaged)
{
    Env env;
    // No file is written at all.
    const auto r = env.read();
    expectDefaults(env.prog.g);
    EXPECT_TRUE(env.prog.g.arrBIOSFilter.empty());
    EXPECT_TRUE(r.damaged);
    // The problem names the required size key, the first that failed.
    EXPECT_TRUE(r.problem.contains("Mame.exe Size"));
}

TEST(FrontEndOptions, ValuesConvertAsStored)
{
    struct Case {
        QByteArray body;
        std::function<qint64(const Globals&)> field;
        qint64 expected;
    };
    const std::vector<Case> cases = {
        {"[Preferences Other]\r\nList Back Color=&H80000005\r\n", [](const Globals& g) { return g.lngListBackColor; }, -2147483643},
        {"[Preferences Other]\r\nList Back Color=-2147483643\r\n", [](const Globals& g) { return g.lngListBackColor; }, -2147483643},
        {"[Preferences Other]\r\nList Font Color=&hFF00\r\n", [](const Globals& g) { return g.lngListFontColor; }, 0xFF00},
        {"[preferences other]\r\nuse links=false\r\n", [](const Globals& g) { return qint64(g.blnUseLinks); }, 0},
        {"[Preferences Other]\r\nHide Vs=TRUE\r\n", [](const Globals& g) { return qint64(g.blnHideVs); }, 1},
        {"[Preferences Other]\r\nHide Vs=-1\r\n", [](const Globals& g) { return qint64(g.blnHideVs); }, 1},
        {"[Preferences Other]\r\nHide Vs=2\r\n", [](const Globals& g) { return qint64(g.blnHideVs); }, 1},
        {"[Preferences Other]\r\nUse Starfield=0\r\n", [](const Globals& g) { return qint64(g.blnUseStarfield); }, 0},
        {"[View]\r\nWindow State=&H2\r\n", [](const Globals& g) { return qint64(g.intWindowState); }, 2},
        {"[View]\r\nAll Sort Order=-1\r\n", [](const Globals& g) { return qint64(g.intAllSortOrder); }, -1},
        {"[Miscellaneous]\r\nNews=1899-12-30\r\n", [](const Globals& g) { return qint64(g.dteNews.toJulianDay()); },
         QDate(1899, 12, 30).toJulianDay()},
        {"[Preferences Other]\r\nYear=\r\n", [](const Globals& g) { return qint64(g.strHideYear.size()); }, 0},
    };
    for (const Case& c : cases) {
        Env env;
        env.write(kSize + c.body);
        const auto r = env.read();
        EXPECT_FALSE(r.damaged) << c.body.toStdString() << r.problem.toStdString();
        EXPECT_EQ(c.field(env.prog.g), c.expected) << c.body.toStdString();
    }
}

TEST(FrontEndOptions, ValueThatDoesNotConvertIsDamage)
{
    struct Case {
        QByteArray body;
        const char* problem;
    };
    const std::vector<Case> cases = {
        {"[Preferences Other]\r\nHide Year=\r\n", "Hide Year"},
        {"[Miscellaneous]\r\nAuto Run=yes\r\n", "Auto Run"},
        {"[Preferences Other]\r\nSettings Level=abc\r\n", "Settings Level"},
        {"[Preferences Other]\r\nSettings Level=1.5\r\n", "Settings Level"},
        {"[View]\r\nWindow State=70000\r\n", "Window State"},
        {"[Preferences Other]\r\nList Back Color=2147483648\r\n", "List Back Color"},
        {"[Preferences Other]\r\nGradientColor=&H123456789\r\n", "GradientColor"},
        {"[Miscellaneous]\r\nNews=someday\r\n", "News"},
        {"[Miscellaneous]\r\nOther.txt Size=\r\n", "Other.txt Size"},
        {"[Preferences BIOS]\r\nTotal=-1\r\n", "Preferences BIOS"},
        // The header line must match exactly, although the key lookup ignores case.
        {"[preferences bios]\r\nNeo-Geo=True\r\nTotal=1\r\n", "Preferences BIOS"},
        {"[Preferences BIOS]\r\nNeo-Geo\r\nTotal=1\r\n", "Neo-Geo"},
        {"[Preferences BIOS]\r\nNeo-Geo=maybe\r\nTotal=1\r\n", "Neo-Geo"},
        {"[Preferences Category]\r\nShooter=True\r\nTotal=3\r\n", "Preferences Category"},
        {"[MAME]\r\nMame.exe Size=0\r\n", "Mame.exe Size"},
    };
    for (const Case& c : cases) {
        Env env;
        // Bodies that set the size themselves are written as they are, so kSize cannot hide a bad
        // size.
        const QByteArray body = c.body.contains("Mame.exe Size") ? c.body : kSize + c.body;
        env.write(body);
        const auto r = env.read();
        EXPECT_TRUE(r.damaged) << body.toStdString();
        EXPECT_TRUE(r.problem.contains(QLatin1String(c.problem))) << r.problem.toStdString();
    }
}

TEST(FrontEndOptions, ReadingStopsAtTheFirstBadValue)
{
    Env env;
    env.prog.g.strTheme = "Before";
    env.write(kSize + "[Preferences Other]\r\nHide Arcade Clones=True\r\nSettings Level=x\r\nTheme=After\r\n");
    EXPECT_TRUE(env.read().damaged);
    // Values before the bad one are already stored in Globals.
    EXPECT_TRUE(env.prog.g.blnHideArcadeClones);
    // Values after it are never read, so Theme keeps what it held before.
    EXPECT_EQ(env.prog.g.strTheme, "Before");
}

TEST(FrontEndOptions, FilterSectionsTakeTotalLinesAfterTheHeader)
{
    Env env;
    // The BIOS section takes exactly the first two lines after its header, so PlayChoice-10 is
    // dropped; in the category entry, the text from a second '=' on is ignored.
    env.write(kSize +
              "[Preferences BIOS]\r\nNeo-Geo=True\r\nDECO Cassette=False\r\nPlayChoice-10=True\r\nTotal=2\r\n"
              "\r\n[Preferences Category]\r\nSports / Ball=True=x\r\nShooter=True\r\nTotal=3\r\n");
    const auto r = env.read();
    ASSERT_FALSE(r.damaged) << r.problem.toStdString();
    const Globals& g = env.prog.g;
    ASSERT_EQ(g.arrBIOSFilter.size(), 2u);
    EXPECT_EQ(g.arrBIOSFilter[1].Name, "DECO Cassette");
    EXPECT_FALSE(g.arrBIOSFilter[1].Selected);
    ASSERT_EQ(g.arrCategoryFilter.size(), 3u);
    EXPECT_EQ(g.arrCategoryFilter[0].Name, "Sports / Ball");
    EXPECT_TRUE(g.arrCategoryFilter[0].Selected);
    // Too large a Total runs into the Total line itself.
    EXPECT_EQ(g.arrCategoryFilter[2].Name, "Total");
    // The Total line's value 3 reads as true, like any nonzero number.
    EXPECT_TRUE(g.arrCategoryFilter[2].Selected);
}

TEST(FrontEndOptions, SortKeyOnAHiddenColumnFallsBackToMachine)
{
    struct Case {
        QSet<int> hidden;                 // columns hidden (counted from 1)
        core::ArcadeList hiddenIn;         // in this list only
        int allKey, availableKey;         // stored, both with sort order 1
        int allExpected, availableExpected;
    };
    using L = core::ArcadeList;
    // A stored key is the column number less one, so key 12 checks column 13. A key whose column
    // is hidden in that list is reset to 0, while the other list keeps its key; for example, key
    // 18 checks column 19 and resets, while key 14 checks column 15, which is not looked at, and
    // stays.
    const std::vector<Case> cases = {
        {{13}, L::All, 12, 12, 0, 12},
        {{13}, L::Available, 12, 12, 12, 0},
        {{13}, L::All, 11, 11, 11, 11},
        {{}, L::All, 12, 12, 12, 12},
        // Columns 15 to 19 are always hidden; only 18 and 19 are looked at.
        {{15, 16, 17, 18, 19}, L::All, 17, 17, 0, 17},
        {{15, 16, 17, 18, 19}, L::All, 18, 14, 0, 14},
        {{15, 16, 17, 18, 19}, L::All, 14, 0, 14, 0},
        {{21}, L::All, 20, 20, 20, 20},
    };
    for (const Case& c : cases) {
        Env env;
        env.write(kSize + QStringLiteral("[View]\r\nAll Sort Key=%1\r\nAll Sort Order=1\r\n"
                                         "Available Sort Key=%2\r\nAvailable Sort Order=1\r\n")
                              .arg(c.allKey)
                              .arg(c.availableKey)
                              .toUtf8());
        const auto r = env.read([&](core::ArcadeList list, int column) {
            return list == c.hiddenIn && c.hidden.contains(column);
        });
        ASSERT_FALSE(r.damaged);
        const Globals& g = env.prog.g;
        const std::string label = "all " + std::to_string(c.allKey) + " available " + std::to_string(c.availableKey);
        EXPECT_EQ(g.intAllSortKey, c.allExpected) << label;
        // A reset key also resets its sort order to 0, while a kept key keeps order 1.
        EXPECT_EQ(g.intAllSortOrder, c.allExpected == c.allKey ? 1 : 0) << label;
        EXPECT_EQ(g.intAvailableSortKey, c.availableExpected) << label;
        EXPECT_EQ(g.intAvailableSortOrder, c.availableExpected == c.availableKey ? 1 : 0) << label;
    }
}

TEST(FrontEndOptions, HideMarkersNameColumnsTwoToFourteen)
{
    Env env;
    // Numbers 1, 15 and 20 lie outside two to fourteen and must not be reported.
    for (int n : {1, 2, 13, 14, 15, 20})
        testenv::writeAll(QStringLiteral("%1/settings/!hide%2.txt").arg(env.dir.path()).arg(n), "");
    testenv::writeAll(env.dir.path() + "/settings/!hide05.txt", "");  // no leading zeros
    // Only the markers for 2, 13 and 14 count; the zero-padded name is not taken as 5.
    EXPECT_EQ(core::HideColumnMarkers(env.prog), (QList<int>{2, 13, 14}));
}

}  // namespace
