/*
 * Tests the table that ties each stored option's section and key to a Globals field. The tests
 * cover how many rows it has and which keys each group write (kByOptionsOk, kByViewSave,
 * kByStartUp) stores, in table order. They also cover the defaults of a new Globals and what a
 * first run resets, how each option's text converts to and from its field, how CopyOptions moves
 * one group between two Globals, and the exact ini text a StartUp write leaves in a new file.
 * keysWrittenBy filters the table by its use bits, so each expected list checks membership and
 * order at once.
 */
#include "core/options_table.h"

#include "core/ini_file.h"
#include "test_env.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using core::Folder;
using core::Globals;
using core::IniFile;

namespace {

using core::OptionKind;

// The keys one group write stores, as "Section/Key", in table order.
QStringList keysWrittenBy(unsigned use)
{
    // A row's use is a set of bits, so one row can be written by several groups:
    // "Miscellaneous/Auto Run" appears in both the ViewSave and the StartUp lists below.
    QStringList keys;
    for (const core::OptionRow& row : core::OptionsTable())
        if (row.use & use) keys << QString::fromUtf8(row.section) + '/' + QString::fromUtf8(row.key);
    return keys;
}

TEST(OptionsTable, HoldsTheSixtyFiveOptionsStartUpReadsAndTheVersion)
{
    // Every row is either the single Version row or one of the options start-up reads, so the two
    // counts together cover the whole table.
    int read = 0, version = 0;
    for (const core::OptionRow& row : core::OptionsTable()) {
        if (row.kind == OptionKind::Version) ++version;
        else ++read;
    }
    EXPECT_EQ(read, 65);
    EXPECT_EQ(version, 1);
    // std::monostate is the member that names no Globals field; OptionOf maps it to the version
    // row, which sits under the "Gallivex Version" key.
    EXPECT_EQ(QString::fromUtf8(core::OptionOf(std::monostate{}).key), "Gallivex Version");
}

TEST(OptionsTable, EachGroupWriteStoresTheKeysItOwnsInItsOrder)
{
    const QStringList optionsOk{
        "Preferences BIOS/Total", "Preferences Category/Total",
        "Preferences Other/Hide Arcade Clones", "Preferences Other/Hide Other Clones",
        "Preferences Other/Hide Preliminary", "Preferences Other/Hide Vs", "Preferences Other/Hide Year",
        "Preferences Other/Hide Bootleg", "Preferences Other/Hide CHD", "Preferences Other/Hide Imperfect",
        "Preferences Other/Year", "Preferences Other/Settings Level", "Preferences Other/Clone Shots",
        "Preferences Other/Use Starfield", "Preferences Other/List Back Color", "Preferences Other/List Font Color",
        "Preferences Other/List Font Size", "Preferences Other/List Gridlines", "Preferences Other/GUI Font",
        "Preferences Other/Merged ROM Sets", "Preferences Other/Delete CFG", "Preferences Other/Use Links",
        "Preferences Other/Theme", "MAME/Executable",
        "Core Search Path Options/MAME", "Core Search Path Options/Arcade ROMs", "Core Search Path Options/Other ROMs",
        "Core Search Path Options/Hash", "Core Search Path Options/Software", "Core Search Path Options/Samples",
        "Core Search Path Options/Artwork", "Core Search Path Options/Controller", "Core Search Path Options/Ini",
        "Core Search Path Options/Cheat", "Core Search Path Options/Plugins", "Core Search Path Options/Language",
        "Core Output Directory Options/Cfg", "Core Output Directory Options/Nvram",
        "Core Output Directory Options/Input", "Core Output Directory Options/State",
        "Core Output Directory Options/Snapshot", "Core Output Directory Options/Diff", "View/Filters"};
    // Comparing whole lists checks the order of the writes too, not only which keys the group
    // owns.
    EXPECT_EQ(keysWrittenBy(core::kByOptionsOk), optionsOk);

    const QStringList viewSave{"Miscellaneous/Auto Run",    "View/List View",          "View/Snapshots",
                               "View/Favorite Arcade",      "View/Favorite Other",     "View/Window State",
                               "View/All Key",              "View/All Sort Key",       "View/All Sort Order",
                               "View/Available Key",        "View/Available Sort Key", "View/Available Sort Order",
                               "View/Unavailable Key",      "View/Unavailable Sort Key",
                               "View/Unavailable Sort Order", "View/Other Machine Key"};
    EXPECT_EQ(keysWrittenBy(core::kByViewSave), viewSave);

    EXPECT_EQ(keysWrittenBy(core::kByStartUp),
              (QStringList{"MAME/Mame.exe Size", "Miscellaneous/Other.txt Size", "Miscellaneous/Catver.ini Size",
                           "Miscellaneous/Gallivex Version", "Miscellaneous/Auto Run"}));
}

TEST(OptionsTable, ANewProgramStartsFromTheDefaultsAndAFirstRunResetsOnlyTheAppearance)
{
    Globals g;
    EXPECT_TRUE(g.blnUseStarfield);
    EXPECT_TRUE(g.blnUseLinks);
    // The same value as the text "&H80000005" further down: 0x80000005 read as a signed 32-bit
    // number is -2147483643.
    EXPECT_EQ(g.lngListBackColor, -2147483643);
    EXPECT_EQ(g.lngListFontColor, 16777215);
    EXPECT_EQ(g.lngGradientColor, -2147483632);
    EXPECT_EQ(g.strListFontSize, "10");
    EXPECT_EQ(g.strGUIFont, "Verdana");
    EXPECT_EQ(g.strTheme, "Gallivex");
    EXPECT_EQ(g.strListView, "All Arcade Machines");
    EXPECT_FALSE(g.blnHideVs);
    EXPECT_EQ(g.lngMameExeSize, 0);
    // No news date is set until SetFirstRunDefaults runs.
    EXPECT_FALSE(g.dteNews.isValid());

    // What a damaged file left behind: appearance and other options alike.
    g.blnUseStarfield = false;
    g.blnUseLinks = false;
    g.lngListBackColor = 1;
    g.lngListFontColor = 2;
    g.lngGradientColor = 3;
    g.strListFontSize = "8";
    g.strGUIFont = "Arial";
    g.strTheme = "Onyx";
    g.blnHideVs = true;
    g.strListView = "Available Arcade Machines";
    g.intSettingsLevel = 2;
    // The first-run reset restores only the appearance fields. It sets the news date five years
    // before the date given: 2025-03-01 gives 2020-03-01.
    core::SetFirstRunDefaults(g, QDate(2025, 3, 1));
    EXPECT_TRUE(g.blnUseStarfield);
    EXPECT_TRUE(g.blnUseLinks);
    EXPECT_EQ(g.lngListBackColor, -2147483643);
    EXPECT_EQ(g.lngListFontColor, 16777215);
    EXPECT_EQ(g.lngGradientColor, -2147483632);
    EXPECT_EQ(g.strListFontSize, "10");
    EXPECT_EQ(g.strGUIFont, "Verdana");
    EXPECT_EQ(g.strTheme, "Gallivex");
    EXPECT_EQ(g.dteNews, QDate(2020, 3, 1));
    // Hide options, the list view and the settings level keep what the damaged file left.
    EXPECT_TRUE(g.blnHideVs);
    EXPECT_EQ(g.strListView, "Available Arcade Machines");
    EXPECT_EQ(g.intSettingsLevel, 2);
}

TEST(OptionsTable, ValuesTakeTheirStoredFormAndBadTextIsRefused)
{
    Globals g;
    struct Case {
        core::OptionMember member;
        const char* text;
        bool converts;
        const char* stored;  // what is written back
    };
    // The cases run in order on one Globals, so a refused text leaves the field's previous value.
    // "soon" keeps 2026-01-02, "" keeps False after "0", and "70000" keeps 0. Booleans are written
    // back as True or False, and the colour is always written in decimal.
    const Case cases[] = {
        {&Globals::lngListBackColor, "&H80000005", true, "-2147483643"},
        {&Globals::lngListBackColor, "-2147483643", true, "-2147483643"},
        {&Globals::lngListFontColor, "16777215", true, "16777215"},
        {&Globals::blnHideYear, "true", true, "True"},
        {&Globals::blnHideYear, "0", true, "False"},
        {&Globals::blnHideYear, "", false, "False"},
        {&Globals::intWindowState, "70000", false, "0"},  // beyond 16 bits
        {&Globals::lngMameExeSize, "3000000000", true, "3000000000"},
        {&Globals::dteNews, "2026-01-02", true, "2026-01-02"},
        {&Globals::dteNews, "soon", false, "2026-01-02"},
        {Folder::Sam, "/roms #1/samples", true, "/roms #1/samples"},
        {&Globals::strListView, "", true, ""},
    };
    for (const Case& c : cases) {
        const core::OptionRow& row = core::OptionOf(c.member);
        SCOPED_TRACE(std::string(row.key) + " = " + c.text);
        EXPECT_EQ(core::SetOptionText(g, row, QString::fromUtf8(c.text)), c.converts);
        EXPECT_EQ(core::OptionText(g, row), QString::fromUtf8(c.stored));
    }
    EXPECT_EQ(g.strPath[Folder::Sam], "/roms #1/samples");
    // A field with no row in the table throws std::logic_error, not a default row.
    EXPECT_THROW(core::OptionOf(&Globals::blnCancel), std::logic_error);
}

TEST(OptionsTable, TheOptionsOkCopyTakesTheDialogsOptionsAndLeavesTheView)
{
    Globals from, to;
    from.blnHideCHD = true;
    from.strTheme = "Ruby";
    from.arrBIOSFilter = {{"Neo-Geo MV-6F Machines: Neogeo", true}};
    from.strPath[Folder::Diff] = "/diff";
    from.strPath[Folder::Crosshair] = "/crosshair";  // not the dialog's
    from.strINIPath = "/data/temp";
    from.blnFilters = true;
    from.strListView = "Unavailable Arcade Machines";
    from.lngGradientColor = 7;
    // Only fields whose rows carry kByOptionsOk are copied: lngGradientColor and strListView have
    // no such row and keep their defaults.
    core::CopyOptions(from, to, core::kByOptionsOk);
    EXPECT_TRUE(to.blnHideCHD);
    EXPECT_EQ(to.strTheme, "Ruby");
    ASSERT_EQ(to.arrBIOSFilter.size(), 1u);
    EXPECT_EQ(to.strPath[Folder::Diff], "/diff");
    EXPECT_EQ(to.strPath[Folder::Crosshair], "");
    EXPECT_EQ(to.strINIPath, "/data/temp");
    EXPECT_TRUE(to.blnFilters);
    EXPECT_EQ(to.strListView, "All Arcade Machines");
    EXPECT_EQ(to.lngGradientColor, -2147483632);
}

TEST(OptionsTable, StartUpsWritesLandInANewFileInTheirOrder)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("options.ini");
    Globals g;
    g.lngMameExeSize = 356894752;
    g.lngOtherTxtSize = 5;
    g.lngCatverIniSize = 0;
    {
        IniFile ini;
        core::WriteOptions(ini, file, g, core::kByStartUp);
        // WriteOptions only stages the keys in the IniFile; nothing reaches the file until Flush.
        ASSERT_TRUE(ini.Flush(file));
    }
    // The version is the running program's own; only its place is checked here.
    QString text = QString::fromUtf8(testenv::readAll(file));
    // The running program's version number is masked, so the expected text below does not change
    // between releases.
    text.replace(QRegularExpression("Gallivex Version=\\d+\\.\\d+\\.\\d+\r"), "Gallivex Version=<version>\r");
    // Sections follow the order of their first key in the table. Lines end in CRLF, and a false
    // boolean is stored as "False".
    EXPECT_EQ(text, "[MAME]\r\nMame.exe Size=356894752\r\n[Miscellaneous]\r\nOther.txt Size=5\r\nCatver.ini Size=0\r\n"
                    "Gallivex Version=<version>\r\nAuto Run=False\r\n");
}

}  // namespace
