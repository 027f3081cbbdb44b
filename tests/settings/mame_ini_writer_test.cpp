/*
 * Tests that mame.ini is written in two stages: CreateMAMEIni writes a core part from the
 * program's globals and a CoreIniInput, and BuildIni appends option blocks converted from the
 * settings file that the globals point to. Each test sets globals on the fixture's program before
 * calling the model. It then compares the whole file with a golden fixture, or picks out single
 * MAME keys with linesFor, and counts lines: 54 for a core part and 481 for a complete file.
 * Failures are checked through the fatal-error flag, the ended program and the one message the
 * fake prompter records.
 */
#include "settings/mame_ini_writer.h"
#include "settings_fixture.h"
#include "shell/frm_main.h"

#include <QCheckBox>
#include <QLabel>

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <optional>

using core::Folder;

using namespace settings;
using settingstest::SettingsTest;

namespace {

// The lines of mame.ini for one MAME option: "key<TAB>value", the bare key, or
// nothing when the option is not written.
QStringList linesFor(const QStringList& lines, const QString& key)
{
    QStringList out;
    // Matching on the key plus a tab keeps "rompath" from also matching a longer key that starts
    // with it. A key written without a value matches only when the whole line equals it.
    for (const QString& l : lines)
        if (l == key || l.startsWith(key + "\t")) out << l;
    return out;
}

}  // namespace

TEST_F(SettingsTest, CorePartGoldenFiles)
{
    // One golden core part: the fixture file to compare with, the view mode, whether a crosshair
    // folder is set, and the input passed to CreateMAMEIni.
    struct Case {
        const char* golden;
        bool otherMode;
        bool crosshair;
        CoreIniInput in;
    };
    const Case cases[] = {
        {"core_arcade.ini", false, true, {}},
        {"core_arcade_record_playback.ini", false, false, {true, true, true, "pacman", 0, std::nullopt}},
        {"core_other_software.ini", true, true, {false, false, false, "nes", 12, QString("Cart;Flop1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        // otherMode switches the program to its other-software view, which changes the snapname
        // and rompath lines.
        prog->g.blnMESSView = c.otherMode;
        // An empty crosshair path is one of the variations the golden files cover.
        prog->g.strPath[Folder::Crosshair] = c.crosshair ? "/mame/crosshair" : "";
        model().CreateMAMEIni(c.in);
        EXPECT_EQ(testenv::readAll(mameIni()), golden(c.golden));
        // Every case keeps the 54-line count, so these inputs change values, not which lines are
        // written.
        EXPECT_EQ(mameIniLines().size(), 54);
    }
    // Checked once after all cases, because no case may raise the fatal flag.
    EXPECT_FALSE(prog->g.blnFatalError);
}

TEST_F(SettingsTest, CorePartSnapnameAndRomPathInOtherMode)
{
    prog->g.blnMESSView = true;

    // An empty software list: the machine's own snapshot name.
    model().CreateMAMEIni(CoreIniInput{});
    // With a default input in this view, the snapshot name uses the machine pattern "%g/%i".
    EXPECT_EQ(linesFor(mameIniLines(), "snapname"), QStringList{"snapname\t%g/%i"});

    // Rows but none selected: no snapname line at all.
    model().CreateMAMEIni({false, false, false, "nes", 3, std::nullopt});
    // One line fewer than the 54-line core part; the missing line is snapname.
    EXPECT_EQ(mameIniLines().size(), 53);
    EXPECT_TRUE(linesFor(mameIniLines(), "snapname").isEmpty());

    // The software part is lower-cased; the separator stays with an empty software folder.
    prog->g.strPath[Folder::MESSSoftware].clear();
    model().CreateMAMEIni({false, false, false, "nes", 3, QString("FLOP1")});
    // The selected part "FLOP1" is written as "%d_flop1".
    EXPECT_EQ(linesFor(mameIniLines(), "snapname"), QStringList{"snapname\t%g/%d_flop1"});
    // The other-software ROM folder is joined to the now-empty software folder, so the value is
    // "/mame/other" followed by a lone ";".
    EXPECT_EQ(linesFor(mameIniLines(), "rompath"), QStringList{"rompath\t/mame/other;"});
    // hashpath comes straight from the fixture's MESSHash folder.
    EXPECT_EQ(linesFor(mameIniLines(), "hashpath"), QStringList{"hashpath\t/usr/share/games/mame/hash"});
}

TEST_F(SettingsTest, FullMameIniFromAnEmptySettingsFile)
{
    // An empty settings file, so every option takes its default.
    prog->g.strSettingsFile = writeSettings("raster", "");
    model().CreateMAMEIni(CoreIniInput{});
    model().BuildIni(CoreIniInput{});
    EXPECT_EQ(testenv::readAll(mameIni()), golden("mame_ini_defaults.ini"));
    // 481 lines: the 54-line core part plus the appended option blocks.
    EXPECT_EQ(mameIniLines().size(), 481);
    // With no Other Commands stored, nothing goes to the command line.
    EXPECT_TRUE(prog->g.strCommandLine.isEmpty());

    // A missing mame.ini gets its core part first: the same complete file.
    QFile::remove(mameIni());
    // A settings file that does not exist still produces the all-defaults file, as the next check
    // shows.
    prog->g.strSettingsFile = settingsPath("no such file");
    model().BuildIni(CoreIniInput{});
    EXPECT_EQ(testenv::readAll(mameIni()), golden("mame_ini_defaults.ini"));

    // The next core part drops the option blocks again.
    model().CreateMAMEIni(CoreIniInput{});
    // CreateMAMEIni rewrites the file from scratch, so only the core part remains.
    EXPECT_EQ(testenv::readAll(mameIni()), golden("core_arcade.ini"));
    EXPECT_FALSE(prog->g.blnFatalError);
}

TEST_F(SettingsTest, ConversionRules)
{
    struct Case {
        const char* section;
        const char* key;
        const char* stored;
        QStringList mameKeys;
        QStringList expected;  // the lines of those keys, in file order
        // The total line count drops when a stored value matches none of a group's forms, because
        // the group's lines are then left out.
        int lineCount;
    };
    const QStringList roll = {"ror", "rol", "autoror", "autorol"};
    const QStringList flip = {"flipx", "flipy"};
    const QStringList frameSkip = {"autoframeskip", "frameskip"};
    const char* perf = "Core Performance Options";
    const char* rot = "Core Rotation Options";
    // Worked counts: "Roll" stored as lower-case "right" leaves out all four roll lines (481 − 4 =
    // 477), and "Flip" stored as "Upside Down" leaves out both flip lines (481 − 2 = 479).
    const Case cases[] = {
        {perf, "Frame Skip", "Auto", frameSkip, {"autoframeskip\t1", "frameskip\t0"}, 481},
        {perf, "Frame Skip", "None", frameSkip, {"autoframeskip\t0", "frameskip\t0"}, 481},
        {perf, "Frame Skip", "1 Of 12", frameSkip, {"autoframeskip\t0", "frameskip\t1"}, 481},
        {perf, "Frame Skip", "7 Of 12", frameSkip, {"autoframeskip\t0", "frameskip\t7"}, 481},
        {perf, "Frame Skip", "10 Of 12", frameSkip, {"autoframeskip\t0", "frameskip\t10"}, 481},
        {perf, "Speed", "100%", {"speed"}, {"speed\t1.00"}, 481},
        {perf, "Speed", "75%", {"speed"}, {"speed\t0.75"}, 481},
        {perf, "Speed", "250%", {"speed"}, {"speed\t2.50"}, 481},
        {perf, "Speed", "5%", {"speed"}, {"speed\t0.05"}, 481},
        {rot, "Roll", "None", roll, {"ror\t0", "rol\t0", "autoror\t0", "autorol\t0"}, 481},
        {rot, "Roll", "Right", roll, {"ror\t1", "rol\t0", "autoror\t0", "autorol\t0"}, 481},
        {rot, "Roll", "Left", roll, {"ror\t0", "rol\t1", "autoror\t0", "autorol\t0"}, 481},
        {rot, "Roll", "AutoRight", roll, {"ror\t0", "rol\t0", "autoror\t1", "autorol\t0"}, 481},
        {rot, "Roll", "AutoLeft", roll, {"ror\t0", "rol\t0", "autoror\t0", "autorol\t1"}, 481},
        {rot, "Roll", "right", roll, {}, 477},
        {rot, "Flip", "None", flip, {"flipx\t0", "flipy\t0"}, 481},
        {rot, "Flip", "Horizontally", flip, {"flipx\t0", "flipy\t1"}, 481},
        {rot, "Flip", "Vertically", flip, {"flipx\t1", "flipy\t0"}, 481},
        {rot, "Flip", "Both", flip, {"flipx\t1", "flipy\t1"}, 481},
        {rot, "Flip", "Upside Down", flip, {}, 479},
        {"Core Sound Options", "Volume", "-12dB", {"volume"}, {"volume\t-12"}, 481},
        {"Core Sound Options", "Volume", "0dB", {"volume"}, {"volume\t0"}, 481},
        {"Core Input Options", "Controller Config", "None", {"ctrlr"}, {"ctrlr"}, 481},
        // File names keep the case they have on disk.
        {"Core Input Options", "Controller Config", "Gamepad.cfg", {"ctrlr"}, {"ctrlr\tGamepad"}, 481},
        {"Core Misc Options", "BIOS", "Default", {"bios"}, {"bios"}, 481},
        {"Core Misc Options", "BIOS", "Europe> euro", {"bios"}, {"bios\teuro"}, 481},
        {"Core Misc Options", "BIOS", "Japan> JAPAN", {"bios"}, {"bios\tjapan"}, 481},
        {"Core Misc Options", "BIOS", "-Euro", {"bios"}, {"bios\teuro"}, 481},
        {"Core Misc Options", "Language", "Default", {"language"}, {"language"}, 481},
        {"Core Misc Options", "Language", "Chinese (Simplified)", {"language"},
         {"language\t\"Chinese (Simplified)\""}, 481},
        {"OSD Per-Window Video Options", "Screens", "Auto", {"screen"}, {"screen\tauto"}, 481},
        {"OSD Per-Window Video Options", "Screens", "\\\\.\\DISPLAY2", {"screen"}, {"screen\t\\\\.\\DISPLAY2"}, 481},
        {"OSD Per-Window Video Options", "Screen0", "\\\\.\\DISPLAY2", {"screen0"}, {"screen0\t\\\\.\\display2"}, 481},
        {"OSD Sound Options", "Audio Latency", "1/5 To 2/5", {"audio_latency"}, {"audio_latency\t1"}, 481},
        {"OSD Sound Options", "Audio Latency", "2/5 To 3/5", {"audio_latency"}, {"audio_latency\t2"}, 481},
        {"OSD Sound Options", "Audio Latency", "3/5 To 4/5", {"audio_latency"}, {"audio_latency\t3"}, 481},
        {"OSD Sound Options", "Audio Latency", "4/5 To 5/5", {"audio_latency"}, {"audio_latency\t4"}, 481},
        {"OSD Sound Options", "Audio Latency", "0.0", {"audio_latency"}, {"audio_latency\t0.0"}, 481},
        {"Direct3D Post-Processing Options", "HLSL Path", "/home/u/My Shaders", {"hlslpath"},
         {"hlslpath\t\"/home/u/My Shaders\""}, 481},
        {"BGFX Post-Processing Options", "BGFX Path", "bgfx", {"bgfx_path"}, {"bgfx_path\tbgfx"}, 481},
        // Plain rows: lower-cased, names of files, as read.
        {"OSD Video Options", "Video", "OpenGL", {"video"}, {"video\topengl"}, 481},
        {"Core Screen Options", "Effect", "Scanlines", {"effect"}, {"effect\tScanlines"}, 481},
        {"Core Screen Options", "Effect", "None", {"effect"}, {"effect\tnone"}, 481},
        {"Core Screen Options", "Effect", "", {"effect"}, {"effect\t"}, 481},  // present but empty: not the default
        {"OSD Input Mapping Options", "UI Mode Key", "Auto", {"uimodekey"}, {"uimodekey\tAuto"}, 481},
        {"OSD Input Mapping Options", "Controller Map", "None", {"controller_map"}, {"controller_map\tNone"}, 481},
        {"OpenGL-Specific Options", "GLSL Shader MAME 0", "/sh/CRT-geom", {"glsl_shader_mame0", "glsl_shader_mame4"},
         {"glsl_shader_mame0\t/sh/CRT-geom", "glsl_shader_mame4\tnone"}, 481},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " = " << c.stored);
        // Builds a one-key file, for example "[Core Performance Options]\r\nSpeed=75%\r\n" after
        // writeSettings turns line ends into CR LF.
        prog->g.strSettingsFile =
            writeSettings("case", QString("[%1]\n%2=%3\n").arg(c.section, c.key, c.stored));
        model().CreateMAMEIni(CoreIniInput{});
        model().BuildIni(CoreIniInput{});
        // ASSERT stops this case so the line checks never run on a file whose build failed.
        ASSERT_FALSE(prog->g.blnFatalError);
        const QStringList lines = mameIniLines();
        QStringList got;
        // Lines are gathered in the order of mameKeys, which the expected lists follow.
        for (const QString& k : c.mameKeys) got << linesFor(lines, k);
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(lines.size(), c.lineCount);
    }
}

TEST_F(SettingsTest, OtherCommandsGoToTheCommandLineOnly)
{
    prog->g.strSettingsFile = writeSettings("pacman", "[miscellaneous]\nother commands=-nvram_directory x\n");
    model().BuildIni(CoreIniInput{});
    // The stored text reaches strCommandLine unchanged.
    EXPECT_EQ(prog->g.strCommandLine, "-nvram_directory x");
    // mame.ini must not contain the text, so the option is not given to MAME twice.
    EXPECT_FALSE(QString::fromUtf8(testenv::readAll(mameIni())).contains("nvram_directory x"));
}

TEST_F(SettingsTest, ValuesMameWouldCutAreQuoted)
{
    // A value holding "#" or a blank is quoted as a whole, including any ";" separators; a ";"
    // list without either, and the empty string, are written as they are.
    const std::pair<QString, QString> cases[] = {
        {"/mame/roms #1", "\"/mame/roms #1\""},
        {"/mame/my roms;/mame/roms", "\"/mame/my roms;/mame/roms\""},
        {"/mame/roms;/more", "/mame/roms;/more"},
        {"", ""},
    };
    for (const auto& [value, written] : cases) EXPECT_EQ(IniValue(value), written) << value.toStdString();

    // The same quoting applies to a path from the globals when the core part writes rompath.
    prog->g.strPath[Folder::ArcadeROM] = "/mame/roms #1;/mame/my roms";
    model().CreateMAMEIni(CoreIniInput{});
    EXPECT_EQ(linesFor(mameIniLines(), "rompath"), QStringList{"rompath\t\"/mame/roms #1;/mame/my roms\""});
}

TEST_F(SettingsTest, FailuresAreFatalAndAppendNothing)
{
    // Each settings file holds one value the conversion rejects.
    const std::pair<const char*, const char*> cases[] = {
        {"[Core Performance Options]\nSpeed=fast\n", "Speed"},
        {"[Core Input Options]\nController Config=cfg\n", "Controller"},
        {"[Core Performance Options]\nSpeed=inf%\n", "Speed"},
    };
    for (const auto& [file, name] : cases) {
        SCOPED_TRACE(name);
        // A new Program is needed for each case, because the previous case ended the program and
        // left its fatal flag set. The temporary folder stays the same.
        SetUp();  // a fresh program
        fake.prompter.messages.clear();
        prog->g.strSettingsFile = writeSettings("bad", file);
        model().CreateMAMEIni(CoreIniInput{});
        model().BuildIni(CoreIniInput{});
        EXPECT_TRUE(prog->g.blnFatalError);
        EXPECT_TRUE(prog->ended());
        ASSERT_EQ(fake.prompter.messages.size(), 1u);
        EXPECT_TRUE(fake.prompter.messages[0].text.startsWith("Error In BuildIni: "));
        // The BuildIni message carries no "Line Number", unlike the CreateMAMEIni message tested
        // below.
        EXPECT_FALSE(fake.prompter.messages[0].text.contains("Line Number"));
        EXPECT_EQ(fake.prompter.messages[0].icon, platform::Icon::Critical);
        // The core part is left at 54 lines; nothing is appended after the failure.
        EXPECT_EQ(mameIniLines().size(), 54);
    }
}

TEST_F(SettingsTest, CreateMAMEIniInAMissingFolderIsFatal)
{
    // SetUp created only the "temp" folder, so this path cannot be written.
    prog->g.strINIPath = tmp.path() + "/no/such/folder";
    model().CreateMAMEIni(CoreIniInput{});
    EXPECT_TRUE(prog->g.blnFatalError);
    EXPECT_TRUE(prog->ended());
    ASSERT_EQ(fake.prompter.messages.size(), 1u);
    const platform::Message& m = fake.prompter.messages[0];
    EXPECT_TRUE(m.text.startsWith("Error In CreateMAMEIni: "));
    // The message ends with a carriage return and a fixed line number, 30.
    EXPECT_TRUE(m.text.endsWith("\rLine Number: 30"));
    EXPECT_EQ(m.icon, platform::Icon::Critical);
    EXPECT_EQ(m.title, "Gallivex");
}

TEST_F(SettingsTest, NoArgumentFormsReadTheMainWindow)
{
    // Without a main window nothing is ticked.
    model().CreateMAMEIni();
    // With no window, playback is written as a bare key.
    EXPECT_EQ(linesFor(mameIniLines(), "playback"), QStringList{"playback"});

    // An application object has to exist before the form's widgets can be created.
    testenv::ensureApp();
    frmMain form(*prog);
    prog->mainWindow = &form;
    // The text of panel 2 serves as the machine name, giving "galaga.inp".
    form.lblPanel[2]->setText("galaga");
    form.chkPlayback->setChecked(true);
    model().CreateMAMEIni();
    // Cleared before the form goes out of scope, so the program does not keep a pointer to a
    // destroyed window.
    prog->mainWindow = nullptr;
    EXPECT_EQ(linesFor(mameIniLines(), "playback"), QStringList{"playback\tgalaga.inp"});
}

TEST_F(SettingsTest, BuildIniThatCannotWriteTheWholeFileStopsTheRun)
{
    // A full disk (a file size limit stands in for it, whoever runs the test) and
    // a folder where mame.ini belongs.
    struct Case {
        const char* name;
        bool fullDisk;
        QString message;
    } cases[] = {{"full disk", true, "Error In BuildIni: "},
                 // Seen as missing, so the core part is written first, and fails.
                 {"folder in its place", false, "Error In CreateMAMEIni: "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();  // a fresh program
        fake.prompter.messages.clear();
        // Other Commands are stored so that a successful build would fill strCommandLine; the
        // check near the end shows that a failed build leaves it empty.
        prog->g.strSettingsFile = writeSettings("raster", "[Miscellaneous]\nOther Commands=-nothrottle\n");
        model().CreateMAMEIni(CoreIniInput{});
        // The core part's bytes are kept to compare with what survives the failed build.
        const QByteArray core = testenv::readAll(mameIni());
        if (!c.fullDisk) {
            QFile::remove(mameIni());
            // A directory at the mame.ini path makes the file count as missing, so BuildIni writes
            // the core part first, and that write fails.
            QDir().mkpath(mameIni());
        }
        {
            // The limit exists only for the full-disk case. The inner block ends it before the
            // checks read files.
            std::optional<testenv::FileSizeLimit> limit;
            // core.size() + 1000 bytes leaves room for the core part but not for the appended
            // blocks.
            if (c.fullDisk) limit.emplace(core.size() + 1000);  // the core part fits, the whole file does not
            model().BuildIni(CoreIniInput{});
        }
        EXPECT_TRUE(prog->g.blnFatalError);
        EXPECT_TRUE(prog->ended());
        ASSERT_EQ(fake.prompter.messages.size(), 1u);
        const QString& text = fake.prompter.messages[0].text;
        EXPECT_TRUE(text.startsWith(c.message)) << text.toStdString();
        EXPECT_EQ(fake.prompter.messages[0].icon, platform::Icon::Critical);
        EXPECT_TRUE(prog->g.strCommandLine.isEmpty());
        if (c.fullDisk) {
            // The core part is still there byte for byte after the failed write.
            EXPECT_EQ(testenv::readAll(mameIni()), core);  // the old file, whole
        }
        // No temporary file is left behind.
        const QStringList files = c.fullDisk ? QStringList{"mame.ini"} : QStringList{};
        EXPECT_EQ(QDir(prog->g.strINIPath).entryList(QDir::Files | QDir::Hidden), files);
    }
}
