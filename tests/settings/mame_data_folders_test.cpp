// A MAME that keeps its data folders away from its executable (Debian's): the
// folders mame.ini names come from MAME's own configuration where ours name
// nothing MAME can use.
#include "settings/mame_data_folders.h"
#include "settings_fixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using core::Folder;
using core::Globals;
using core::kFolderCount;

using settingstest::SettingsTest;

namespace {

TEST(MameDataFolders, WhichValuesNameNoFolderForMame)
{
    QTemporaryDir dir;
    const QString mame = dir.path();
    QDir(mame).mkpath("bgfx");
    struct Case {
        QString value;
        bool emptyToo;
        bool none;
    } cases[] = {
        {"bgfx", false, false},          // beside MAME
        {"hlsl", false, true},           // relative, nothing there
        {"./hlsl", false, true},
        {"hlsl;bgfx", false, false},     // one of them is there
        {"hlsl;/nowhere", false, false}, // an absolute folder is the user's own
        {"/nowhere", false, false},
        {"$HOME/mame/plugins", false, false},  // MAME expands it
        {"", false, false},
        {"", true, true},
        {";", true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settings::NamesNoMameFolder(c.value, mame, c.emptyToo), c.none)
            << c.value.toStdString() << " " << c.emptyToo;
    // Without a MAME folder a relative value cannot be judged: it stays.
    EXPECT_FALSE(settings::NamesNoMameFolder("hlsl", QString(), false));
}

class MameDataFoldersTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        fake.runner.requests.clear();
        fake.prompter.messages.clear();
        mame = tmp.path() + "/games";
        QDir().mkpath(mame);
        exe = mame + "/mame";
        testenv::writeAll(exe, "#!/bin/sh\n");
        QFile(exe).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        prog->g.strPath[Folder::MAME] = mame;
        prog->g.strExecutable = "mame";
        fake.runner.handler = [](const platform::ProcessRequest& r) {
            testenv::writeAll(r.stdoutFile, testenv::readAll(testenv::fixture("options/showconfig-0.251.txt")));
            return platform::ProcessResult{true, false, 0, {}};
        };
    }
    QStringList lines(const QString& key) const
    {
        QStringList out;
        for (const QString& l : mameIniLines())
            if (l == key || l.startsWith(key + "\t")) out << l;
        return out;
    }
    QString mame, exe;
};

TEST_F(MameDataFoldersTest, DebiansMameGetsItsOwnDataFoldersAskedOnce)
{
    Globals& g = prog->g;
    g.strPath[Folder::Plugins].clear();         // not set
    g.strPath[Folder::Language] = "language";   // names nothing beside MAME
    g.strPath[Folder::Artwork] = "artwork";
    g.strPath[Folder::Ctrlr] = "/mame/ctrlr";   // the user's own, kept even where it is missing
    g.strPath[Folder::Crosshair].clear();
    g.strPath[Folder::Cfg] = "cfg";             // MAME makes its output folders itself
    g.strSettingsFile = writeSettings("raster", "[OSD Video Options]\nHLSL Path=hlsl\n");

    model().CreateMAMEIni(settings::CoreIniInput{});
    model().BuildIni(settings::CoreIniInput{});
    ASSERT_FALSE(g.blnFatalError);
    ASSERT_EQ(fake.runner.requests.size(), 1u);
    EXPECT_EQ(fake.runner.requests[0].program, exe);
    EXPECT_EQ(fake.runner.requests[0].arguments, QStringList{"-showconfig"});
    EXPECT_EQ(fake.runner.requests[0].workingFolder, mame);

    const std::pair<const char*, QStringList> expected[] = {
        {"pluginspath", {"pluginspath\t/usr/share/games/mame/plugins"}},
        {"languagepath", {"languagepath\t/usr/share/games/mame/language"}},
        {"artpath",
         {"artpath\t$HOME/mame/artwork;/usr/local/share/games/mame/artwork;/usr/share/games/mame/artwork"}},
        {"ctrlrpath", {"ctrlrpath\t/mame/ctrlr"}},
        {"crosshairpath", {"crosshairpath"}},
        {"cfg_directory", {"cfg_directory\tcfg"}},
        {"rompath", {"rompath\t/mame/roms"}},
        {"fontpath", {"fontpath\t."}},
        // In the core part for a start without settings, and in its block.
        {"bgfx_path", {"bgfx_path\t/usr/share/games/mame/bgfx", "bgfx_path\t/usr/share/games/mame/bgfx"}},
        {"hlslpath", {"hlslpath\thlsl"}},  // MAME on Linux has none
    };
    for (const auto& [key, want] : expected) EXPECT_EQ(lines(key), want) << key;

    // Once per executable: the next files ask nothing ...
    model().CreateMAMEIni(settings::CoreIniInput{});
    EXPECT_EQ(lines("bgfx_path"), QStringList{"bgfx_path\t/usr/share/games/mame/bgfx"});
    EXPECT_EQ(mameIniLines().size(), 55);
    model().BuildIni(settings::CoreIniInput{});
    EXPECT_EQ(fake.runner.requests.size(), 1u);
    // ... until the executable changes.
    testenv::writeAll(exe, "#!/bin/sh\n# a newer MAME\n");
    model().CreateMAMEIni(settings::CoreIniInput{});
    EXPECT_EQ(fake.runner.requests.size(), 2u);
    EXPECT_TRUE(fake.prompter.messages.empty());
}

TEST_F(MameDataFoldersTest, StartUpWritesMameIniWithoutStartingMame)
{
    // A start writes mame.ini without a MAME start of its own; the core part
    // written before a run asks MAME then, and an answer at hand is used.
    model().CreateMAMEIniAtStart();
    ASSERT_FALSE(prog->g.blnFatalError);
    EXPECT_TRUE(fake.runner.requests.empty());
    EXPECT_TRUE(lines("bgfx_path").isEmpty());
    model().CreateMAMEIni(settings::CoreIniInput{});
    EXPECT_EQ(fake.runner.requests.size(), 1u);
    model().CreateMAMEIniAtStart();
    EXPECT_EQ(fake.runner.requests.size(), 1u);
    EXPECT_EQ(lines("bgfx_path"), QStringList{"bgfx_path\t/usr/share/games/mame/bgfx"});
}

TEST_F(MameDataFoldersTest, SelfContainedMameFolderIsNeverAsked)
{
    for (const char* sub : {"bgfx", "hlsl", "plugins", "language"}) QDir(mame).mkpath(sub);
    Globals& g = prog->g;
    g.strPath[Folder::Plugins] = "plugins";
    g.strPath[Folder::Language] = mame + "/language";
    g.strSettingsFile = writeSettings("raster", "");
    model().CreateMAMEIni(settings::CoreIniInput{});
    EXPECT_EQ(mameIniLines().size(), 54);
    EXPECT_TRUE(lines("bgfx_path").isEmpty());
    model().BuildIni(settings::CoreIniInput{});
    EXPECT_EQ(lines("bgfx_path"), QStringList{"bgfx_path\tbgfx"});
    EXPECT_EQ(lines("pluginspath"), QStringList{"pluginspath\tplugins"});
    EXPECT_TRUE(fake.runner.requests.empty());
}

TEST_F(MameDataFoldersTest, MameThatCannotBeAskedLeavesTheValues)
{
    // A failed -showconfig, or an executable that is no runnable file: the values stay.
    for (const bool runnable : {true, false}) {
        SCOPED_TRACE(runnable);
        SetUp();
        if (runnable)
            fake.runner.handler = [](const platform::ProcessRequest&) {
                return platform::ProcessResult{true, false, 1, {}};
            };
        else
            QFile(exe).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        prog->g.strSettingsFile = writeSettings("raster", "");
        model().CreateMAMEIni(settings::CoreIniInput{});
        model().BuildIni(settings::CoreIniInput{});
        EXPECT_FALSE(prog->g.blnFatalError);
        EXPECT_EQ(lines("bgfx_path"), QStringList{"bgfx_path\tbgfx"});
        EXPECT_EQ(lines("pluginspath"), QStringList{"pluginspath\t/mame/plugins"});
        EXPECT_EQ(fake.runner.requests.size(), runnable ? 1u : 0u);
        EXPECT_TRUE(fake.prompter.messages.empty());
    }
}

// Every folder option empty, or naming nothing beside MAME: each folder line
// shows whether it takes MAME's own value, and when.
TEST_F(MameDataFoldersTest, EachFolderLineTakesMamesOwnValueByItsRule)
{
    const struct {
        const char* golden;
        bool otherMode;
        QString value;
    } cases[] = {
        {"core_folders_empty.ini", false, ""},
        {"core_folders_naming_nothing.ini", true, "nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        Globals& g = prog->g;
        g.blnMESSView = c.otherMode;
        for (int f = 0; f < kFolderCount; ++f)
            if (Folder(f) != Folder::MAME) g.strPath[Folder(f)] = c.value;
        model().CreateMAMEIni(settings::CoreIniInput{});
        EXPECT_FALSE(g.blnFatalError);
        EXPECT_EQ(testenv::readAll(mameIni()), golden(c.golden));
    }
}

}  // namespace
