// The arcade start with the fake MAME script and the real MAME: arguments,
// lastrun.txt, refusals, record and playback, MAME.Ini mode, the after-run steps.
#include "launch_fixture.h"

#include "launch/command_line.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTextEdit>
#include <QTimer>

using core::Folder;

namespace launchtest {
namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

// Runs the production runner, so PlayArcade really starts the copied fake MAME script, which
// writes its arguments to argv.txt in the MAME folder.
class PlayArcadeTest : public LaunchTest {
protected:
    void SetUp() override
    {
        // The fake script reads this variable to choose its behaviour; it is unset in TearDown so
        // later tests do not inherit a mode.
        qputenv("FAKE_MAME_MODE", "ok");
        Make(true);
    }
    void TearDown() override { qunsetenv("FAKE_MAME_MODE"); }
};

// Checks the splitter alone, with no program or window.
TEST(CommandLine, OtherCommandsSplitLikeACommandLine)
{
    // Cases: blank text gives no arguments; runs of blanks separate words; everything is
    // lower-cased; a quoted part keeps its blanks and loses its quotes, even in mid-word as in a"b
    // c"d giving ab cd; shell symbols stay plain words; an unterminated quote runs to the end.
    struct Case {
        QString text;
        QStringList arguments;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"-video none   -sound  none", {"-video", "none", "-sound", "none"}},
        {"-VIDEO OpenGL", {"-video", "opengl"}},
        {"-artpath \"/My Art/Cab\" -ctrlr /Pads/Mine", {"-artpath", "/My Art/Cab", "-ctrlr", "/Pads/Mine"}},
        {"-language \"Chinese (Simplified)\"", {"-language", "Chinese (Simplified)"}},
        {"-x a\"b c\"d", {"-x", "ab cd"}},
        {"; touch /tmp/x $(id) `id` | cat", {";", "touch", "/tmp/x", "$(id)", "`id`", "|", "cat"}},
        {"-snapname \"unterminated", {"-snapname", "unterminated"}},
    };
    for (const Case& c : cases) EXPECT_EQ(launch::OtherCommandArguments(c.text), c.arguments) << c.text.toStdString();
}

TEST_F(PlayArcadeTest, ArgumentsReachMameWholeAndLastRunRendersThem)
{
    struct Case {
        QString other;  // nothing: no settings file at all
        bool withFile;
        QStringList extra;
        QString rendered;
    } cases[] = {
        {"", false, {}, ""},
        {"", true, {}, ""},
        {"-Video none  -sound   none -artpath \"/My Art/Dir\" ; $(touch pwned)", true,
         {"-video", "none", "-sound", "none", "-artpath", "/My Art/Dir", ";", "$(touch", "pwned)"},
         " -video none -sound none -artpath \"/My Art/Dir\" ; $(touch pwned)"},
    };
    // Each case removes argv.txt and the settings file first, so a leftover from the previous case
    // cannot pass for this one.
    for (const Case& c : cases) {
        QFile::remove(mame + "/argv.txt");
        QFile::remove(data + "/settings/raster.cfg");
        // Without the file (first case) and with an empty Other Commands (second case) the
        // arguments must be the same.
        if (c.withFile) writeSettings("raster", c.other);
        f().lblPanel[2]->setText("pong");
        prog->launcher().PlayArcade();

        const QString ini = data + "/temp";
        // MAME always receives -inipath, the temp folder and the machine name as its first three
        // arguments, followed by the split Other Commands, each as its own argument.
        QStringList expected{"-inipath", ini, "pong"};
        expected << c.extra;
        ASSERT_EQ(fakeArguments(), expected) << c.other.toStdString();
        // The rendered line quotes the ini path, rejoins the extra words with single blanks,
        // re-quotes only /My Art/Dir because it holds a blank, and adds the output and error
        // redirections and a CRLF.
        const QByteArray line = ("mame -inipath \"" + ini + "\" pong" + c.rendered + " > \"" + data +
                                 "/temp/results.txt\" 2> \"" + data + "/temp/error.txt\"\r\n")
                                    .toUtf8();
        EXPECT_EQ(testenv::readAll(data + "/output/lastrun.txt"), line);
        // strCommandLine holds the same text as lastrun.txt without the trailing CRLF.
        EXPECT_EQ(g().strCommandLine + "\r\n", QString::fromUtf8(line));
        // The $(touch pwned) words reach MAME only as arguments, so no shell runs them and no
        // pwned file appears.
        EXPECT_FALSE(QFileInfo::exists(mame + "/pwned"));
        EXPECT_TRUE(fakes.prompter.messages.empty());
    }
    // The data folder's letter case and blank survive; only the machine name is lower-cased.
    g().recMachine = {};
    f().lvAll->selectedItem().setSubItem(machines::arcade_col::ROM, "PONG");
    prog->launcher().PlayArcade();
    // Index 2 is the machine name after -inipath and its folder: PONG arrives as pong.
    EXPECT_EQ(fakeArguments()->at(2), "pong");
    // The quoted ini path keeps the data folder's capitals and the blank in "Data Folder".
    EXPECT_TRUE(g().strCommandLine.contains("\"" + data + "/temp\""));
}

TEST_F(PlayArcadeTest, RefusalsRunNothingAndLeaveMameIniAlone)
{
    const QString skip = "You are running with !skipsearch.txt which assumes all arcade machines are available.  This "
                         "list is still useful to see which arcade machines are unavailable but to start a game, use "
                         "the Available Arcade Machines view.";
    // The row's availability decides; what the status label reads does not.
    using platform::Availability;
    // Cases: in the All view an unavailable row is refused whatever the status label says; with
    // skipsearch the refusal text explains it; MAME.Ini mode changes nothing; the Unavailable view
    // refuses even an available row; the Available view starts even an unavailable row; an unknown
    // row starts.
    struct Case {
        QString view;
        Availability row;
        QString status;
        bool skipSearch;
        bool mameIniMode;
        QString message;  // empty: the machine starts
    } cases[] = {
        {"All Arcade Machines", Availability::Unavailable, "Unavailable", false, false, "This ROM is unavailable."},
        {"All Arcade Machines", Availability::Unavailable, "Raster Settings", false, false, "This ROM is unavailable."},
        {"All Arcade Machines", Availability::Unavailable, "Unavailable", true, false, skip},
        {"All Arcade Machines", Availability::Unavailable, "Unavailable", false, true, "This ROM is unavailable."},
        {"Unavailable Arcade Machines", Availability::Available, "Raster Settings", false, false, "This ROM is unavailable."},
        {"Unavailable Arcade Machines", Availability::Available, "Raster Settings", true, false, "This ROM is unavailable."},
        {"Available Arcade Machines", Availability::Unavailable, "Unavailable", true, false, ""},
        {"All Arcade Machines", Availability::Available, "Unavailable", false, false, ""},
        {"All Arcade Machines", Availability::Unknown, "Unavailable Settings", false, false, ""},
    };
    for (const Case& c : cases) {
        // The trace names the view and status of a failing case.
        SCOPED_TRACE(c.view.toStdString() + " / " + c.status.toStdString());
        QFile::remove(mame + "/argv.txt");
        // mame.ini is seeded so a refusal can be shown to leave it untouched.
        testenv::writeAll(mameIni(), "previous");
        fakes.prompter.messages.clear();
        g().strListView = c.view;
        g().blnSkipSearch = c.skipSearch;
        // Both lists get the case's availability, so the row read is the same whichever list the
        // view uses.
        for (ListViewControl* lv : {f().lvAll, f().lvAvailable}) lv->selectedItem().setAvailability(c.row);
        f().lblPanel[6]->setText(c.status);
        // Here MAME.Ini mode is set by disabling the Find button.
        f().cmdFind->setEnabled(!c.mameIniMode);
        prog->launcher().PlayArcade();
        // An empty message means the machine must start: argv.txt exists and no message was shown.
        if (c.message.isEmpty()) {
            EXPECT_TRUE(fakeArguments().has_value());
            EXPECT_TRUE(fakes.prompter.messages.empty());
            continue;
        }
        EXPECT_FALSE(fakeArguments().has_value());
        ASSERT_EQ(fakes.prompter.messages.size(), 1u);
        EXPECT_EQ(fakes.prompter.messages[0].text, c.message);
        EXPECT_EQ(fakes.prompter.messages[0].title, "Start");
        EXPECT_EQ(fakes.prompter.messages[0].icon, Icon::Information);
        // The refused start did not rewrite the seeded mame.ini.
        EXPECT_EQ(read(mameIni()), "previous");
    }
}

// The All list's panel finds the machine's files when a row is selected and
// keeps what it found on the row, where the start reads it.
TEST_F(PlayArcadeTest, TheAllListStartsWhatItsPanelFoundAvailable)
{
    // The ROM search path is the fixture's roms folder, which is still empty.
    g().arrArcadeROMPaths = {mame + "/roms"};
    // With no pong.zip the panel marks the machine unavailable; overwriting the label afterwards
    // shows the start reads the row, not the label.
    prog->lists().ShowPanelAll();
    EXPECT_EQ(f().lblPanel[6]->text(), "Unavailable");
    f().lblPanel[6]->setText("Raster Settings");
    prog->launcher().PlayArcade();
    EXPECT_FALSE(fakeArguments().has_value());
    EXPECT_EQ(fakes.prompter.texts(), QStringList{"This ROM is unavailable."});

    // Once pong.zip exists, the next panel refresh finds it and the start runs; the message list
    // still holds only the first refusal.
    testenv::writeAll(mame + "/roms/pong.zip", "x");
    prog->lists().ShowPanelAll();
    EXPECT_NE(f().lblPanel[6]->text(), "Unavailable");
    prog->launcher().PlayArcade();
    EXPECT_TRUE(fakeArguments().has_value());
    EXPECT_EQ(fakes.prompter.texts(), QStringList{"This ROM is unavailable."});
}

TEST_F(PlayArcadeTest, MameIniModeWritesOnlyMameIni)
{
    // This settings file gives the Other Commands that MAME.Ini mode reports in strCommandLine.
    writeSettings("pong", "-video none");
    // The data folder's entries are listed before the run so the test can show nothing was added.
    const QStringList before = QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // In this test, disabling this link label is what selects MAME.Ini mode.
    f().lblBLinks[2]->setEnabled(false);
    f().chkRecord->setChecked(true);
    // Record is ticked and an .inp exists, which would otherwise prompt before overwriting.
    testenv::writeAll(mame + "/inp/pong.inp", "x");
    prog->launcher().PlayArcade();

    EXPECT_FALSE(fakeArguments().has_value());
    EXPECT_TRUE(fakes.prompter.messages.empty());  // no record question either
    EXPECT_EQ(g().strCommandLine, "-video none");
    EXPECT_EQ(g().strSettingsFile, data + "/settings/pong.cfg");
    const QString ini = read(mameIni());
    // The ini holds the core section exactly once, at the start, followed by more than ten further
    // option blocks.
    EXPECT_TRUE(ini.startsWith("#\r\n# CORE CONFIGURATION OPTIONS"));
    EXPECT_EQ(ini.count("# CORE CONFIGURATION OPTIONS"), 1);
    EXPECT_GT(ini.count("\r\n#\r\n"), 10);  // the option blocks follow the core part
    // Only mame.ini is written: the temp folder holds nothing else and the output folder gets no
    // lastrun.txt.
    EXPECT_EQ(QDir(data + "/temp").entryList(QDir::Files), QStringList{"mame.ini"});
    EXPECT_TRUE(QDir(data + "/output").isEmpty());
    EXPECT_EQ(QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // Nothing ran, so the window was never hidden.
    EXPECT_TRUE(f().isVisible());
}

TEST_F(PlayArcadeTest, PlaybackWithoutInpIsRefusedAndUnticked)
{
    f().chkPlayback->setChecked(true);
    prog->launcher().PlayArcade();
    EXPECT_FALSE(fakeArguments().has_value());
    ASSERT_EQ(fakes.prompter.messages.size(), 1u);
    // The message separates its two lines with a carriage return.
    EXPECT_EQ(fakes.prompter.messages[0].text, "Cannot find the .inp file for this game.\rYou must record this game first.");
    EXPECT_EQ(fakes.prompter.messages[0].title, "Playback");
    EXPECT_EQ(fakes.prompter.messages[0].icon, Icon::Information);
    EXPECT_FALSE(f().chkPlayback->isChecked());
    // Unticking Playback rewrote mame.ini with a bare playback key; the refusal came before any
    // run, so there is no lastrun.txt.
    EXPECT_TRUE(read(mameIni()).contains("\r\nplayback\r\n"));
    EXPECT_FALSE(QFileInfo::exists(data + "/output/lastrun.txt"));
}

TEST_F(PlayArcadeTest, MultipleIniFilesWarnAndTheRunGoesOn)
{
    // A second .ini next to mame.ini makes the count 2, the number the warning names.
    testenv::writeAll(data + "/temp/vertical.ini", "x");
    prog->launcher().PlayArcade();
    ASSERT_EQ(fakes.prompter.messages.size(), 1u);
    EXPECT_EQ(fakes.prompter.messages[0].text,
              "There are 2 .ini files.  Settings in other .ini files (such as vertical.ini) will override settings in "
              "the mame.ini.  You should remove any .ini files from your Ini folder.  Gallivex will handle the .ini "
              "file.");
    EXPECT_EQ(fakes.prompter.messages[0].title, "Warning: Multiple Ini Files Found");
    EXPECT_EQ(fakes.prompter.messages[0].icon, Icon::Exclamation);
    // The warning does not stop the run.
    EXPECT_TRUE(fakeArguments().has_value());
}

TEST_F(PlayArcadeTest, AfterTheRunOutputsAreShownAndTheWindowComesBack)
{
    // With blnDeleteCFG the machine's own cfg file is removed after the run, while other machines'
    // files stay.
    g().blnDeleteCFG = true;
    testenv::writeAll(mame + "/cfg/pong.cfg", "<mameconfig/>");
    testenv::writeAll(mame + "/cfg/other.cfg", "<mameconfig/>");
    bool hiddenDuringRun = false;
    // The timer fires only while an event loop runs, so it records a hidden window only if events
    // are handled while MAME is running.
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] { hiddenDuringRun = hiddenDuringRun || !f().isVisible(); });
    probe.start(1);
    // The sleep mode keeps the fake script running long enough for the probe to fire.
    qputenv("FAKE_MAME_MODE", "sleep");
    f().chkPlayback->setChecked(false);
    prog->launcher().PlayArcade();
    probe.stop();

    EXPECT_TRUE(hiddenDuringRun);
    EXPECT_TRUE(f().isVisible());
    EXPECT_FALSE(QFileInfo::exists(mame + "/cfg/pong.cfg"));
    EXPECT_TRUE(QFileInfo::exists(mame + "/cfg/other.cfg"));
    // The ticker shows MAME's standard output in capitals; the fake's CWD line shows the process
    // ran in the MAME folder.
    EXPECT_EQ(f().lblScroll->text(), "CWD=" + mame.toUpper() + "\nFAKE MAME OK\n");
    EXPECT_EQ(f().fraScroll->toolTip(), "MAME Standard Output");
    // Both redirection files are deleted once their contents are shown.
    EXPECT_FALSE(QFileInfo::exists(data + "/temp/results.txt"));
    EXPECT_FALSE(QFileInfo::exists(data + "/temp/error.txt"));
    // No error output, so the report page was not taken over.
    EXPECT_NE(f().fraVerify->title(), "MAME Error Output");

    // Only error output: the report page opens with it; the ticker keeps its text.
    qputenv("FAKE_MAME_MODE", "fail");
    const QString ticker = f().lblScroll->text();
    // The script is replaced by one that writes only to standard error and exits with 2.
    testenv::writeAll(mame + "/mame", "#!/bin/sh\necho 'Error: no such thing' >&2\nexit 2\n");
    prog->launcher().PlayArcade();
    // Error output fills the report frame, shows page 1 and enables the game list button.
    EXPECT_EQ(f().fraVerify->title(), "MAME Error Output");
    EXPECT_EQ(f().rtfVerify->toPlainText(), "Error: no such thing\n");
    EXPECT_EQ(g().intPageShown, 1);
    EXPECT_TRUE(f().cmdGameList->isEnabled());
    // Empty standard output leaves the ticker's earlier text in place.
    EXPECT_EQ(f().lblScroll->text(), ticker);
    EXPECT_FALSE(QFileInfo::exists(data + "/temp/results.txt"));
    EXPECT_FALSE(QFileInfo::exists(data + "/temp/error.txt"));
    EXPECT_TRUE(f().isVisible());
}

TEST_F(PlayArcadeTest, RecordOverExistingInpAnsweredNoStartsWithSettingsButWithoutRecording)
{
    // The fake runner stands in for MAME here, to see mame.ini as MAME reads it.
    form.reset();
    prog.reset();
    Make(false);
    QString iniAtRun;
    // The handler copies mame.ini at the moment of the run, so the test sees the file as MAME
    // would read it.
    fakes.runner.handler = [&](const platform::ProcessRequest&) {
        iniAtRun = read(mameIni());
        return platform::ProcessResult{true, false, 0, {}};
    };
    writeSettings("pong", "-sound none");
    testenv::writeAll(mame + "/inp/pong.inp", "recorded");
    f().chkRecord->setChecked(true);
    ASSERT_TRUE(read(mameIni()).contains("record\tpong.inp"));
    // The prompter returns No to the overwrite question.
    fakes.prompter.answers = {Answer::No};
    prog->launcher().PlayArcade();

    ASSERT_EQ(fakes.prompter.messages.size(), 1u);
    const platform::Message& q = fakes.prompter.messages[0];
    EXPECT_EQ(q.text, "An .inp file for this game already exists.\rDo you want to overwrite it?");
    EXPECT_EQ(q.title, "Record");
    EXPECT_EQ(q.icon, Icon::Question);
    EXPECT_EQ(q.buttons, Buttons::YesNo);
    EXPECT_EQ(q.defaultButton, 2);
    ASSERT_EQ(fakes.runner.requests.size(), 1u);
    // Arguments after the first three come from the settings file's Other Commands.
    EXPECT_EQ(fakes.runner.requests[0].arguments.mid(3), QStringList({"-sound", "none"}));
    // Answering No still starts the machine, with a bare record key but the other option blocks
    // kept; the box is unticked and the existing .inp is left as it was.
    EXPECT_TRUE(iniAtRun.contains("\r\nrecord\r\n"));
    EXPECT_FALSE(iniAtRun.contains("record\tpong.inp"));
    EXPECT_GT(iniAtRun.count("\r\n#\r\n"), 10);  // the machine's option blocks are still there
    EXPECT_FALSE(f().chkRecord->isChecked());
    EXPECT_EQ(read(mame + "/inp/pong.inp"), "recorded");

    // Yes: the run records, shown normally only for Playback.
    f().chkRecord->setChecked(true);
    fakes.prompter.answers = {Answer::Yes};
    prog->launcher().PlayArcade();
    ASSERT_EQ(fakes.runner.requests.size(), 2u);
    // iniAtRun was replaced by the second run, which recorded to pong.inp.
    EXPECT_TRUE(iniAtRun.contains("record\tpong.inp"));
    EXPECT_TRUE(fakes.runner.requests[1].minimised);
    EXPECT_FALSE(f().chkRecord->isChecked());  // one run only
    // After the run the box is unticked and mame.ini rewritten with a bare record key.
    EXPECT_TRUE(read(mameIni()).contains("\r\nrecord\r\n"));
}

TEST_F(PlayArcadeTest, RealMameStartsPongFromTheAllList)
{
    // Skips when no MAME executable is found.
    if (testenv::realMame().isEmpty()) GTEST_SKIP() << "MAME is not installed";
    // SDL's dummy drivers let MAME run with no display or sound device.
    qputenv("SDL_VIDEODRIVER", "dummy");
    qputenv("SDL_AUDIODRIVER", "dummy");
    const testenv::RealMameFolder real;
    // Only the MAME folder moves to the real installation; the other paths still point into the
    // fixture's folder, where the cfg checks below look.
    g().strPath[Folder::MAME] = real.folder();
    g().strExecutable = "mame";
    g().blnDeleteCFG = true;
    writeSettings("raster", "-video none -sound none -seconds_to_run 1");
    bool hiddenDuringRun = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] { hiddenDuringRun = hiddenDuringRun || !f().isVisible(); });
    // Checks every 20 ms whether the window was hidden during the run.
    probe.start(20);
    prog->launcher().PlayArcade();
    probe.stop();

    EXPECT_TRUE(hiddenDuringRun);
    EXPECT_TRUE(f().isVisible());
    EXPECT_FALSE(prog->ended());
    EXPECT_EQ(testenv::readAll(data + "/output/lastrun.txt"),
              ("mame -inipath \"" + data + "/temp\" pong -video none -sound none -seconds_to_run 1 > \"" + data +
               "/temp/results.txt\" 2> \"" + data + "/temp/error.txt\"\r\n")
                  .toUtf8());
    // MAME wrote its cfg files into the folder mame.ini names; Delete CFG removed the machine's.
    EXPECT_TRUE(QFileInfo::exists(mame + "/cfg/default.cfg"));
    EXPECT_FALSE(QFileInfo::exists(mame + "/cfg/pong.cfg"));
    EXPECT_FALSE(QFileInfo::exists(data + "/temp/results.txt"));
    EXPECT_FALSE(QFileInfo::exists(data + "/temp/error.txt"));
}

// A real X display while it lives: xvfb-run starts a server and keeps it while
// its command waits on its input.
class XDisplay {
public:
    XDisplay()
    {
        // xvfb-run -a picks a free display number and starts a 640x480 24-bit server, then runs
        // sh, which prints DISPLAY and XAUTHORITY and blocks on read, keeping the server alive.
        xvfb_.start(QStringLiteral("xvfb-run"),
                    {"-a", "-s", "-screen 0 640x480x24", "sh", "-c",
                     "printf '%s\\n%s\\n' \"$DISPLAY\" \"$XAUTHORITY\"; read line"});
        QByteArray out;
        while (out.count('\n') < 2 && xvfb_.waitForReadyRead(20000)) out += xvfb_.readAllStandardOutput();
        const QList<QByteArray> lines = out.split('\n');
        // With fewer than two lines both fields stay empty, which the test asserts against.
        if (lines.size() >= 2) {
            display = QString::fromLocal8Bit(lines[0]);
            authority = QString::fromLocal8Bit(lines[1]);
        }
    }
    ~XDisplay()
    {
        // Closing stdin ends the read, so sh exits and xvfb-run stops its server; if that takes
        // longer than 10 seconds the process is killed.
        xvfb_.closeWriteChannel();
        if (!xvfb_.waitForFinished(10000)) xvfb_.kill();
    }
    QString display, authority;

private:
    QProcess xvfb_;
};

// Sets an environment variable (unsets it for a null value) until the end of the scope.
class EnvironmentVariable {
public:
    // The variable's earlier state is recorded before it is changed, so the destructor can restore
    // it.
    EnvironmentVariable(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        // A null QByteArray unsets the variable; an empty but non-null one sets it to an empty
        // value.
        if (value.isNull()) qunsetenv(name); else qputenv(name, value);
    }
    ~EnvironmentVariable()
    {
        // Restores the earlier value, or removes the variable if it was not set before.
        if (had_) qputenv(name_, old_); else qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

TEST_F(PlayArcadeTest, RealMameOnAnXDisplayFindsDebiansBgfxFolder)
{
    if (testenv::realMame().isEmpty()) GTEST_SKIP() << "MAME is not installed";
    if (QStandardPaths::findExecutable("xvfb-run").isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb): no X display for MAME";
    XDisplay x;
    ASSERT_FALSE(x.display.isEmpty()) << "xvfb-run gave no display";
    // MAME's normal SDL video driver on that display; only the sound is silent.
    EnvironmentVariable video("SDL_VIDEODRIVER", QByteArray());
    EnvironmentVariable audio("SDL_AUDIODRIVER", "dummy");
    // DISPLAY and XAUTHORITY point MAME at the server that xvfb-run started.
    EnvironmentVariable display("DISPLAY", x.display.toLocal8Bit());
    EnvironmentVariable authority("XAUTHORITY", x.authority.toLocal8Bit());
    const testenv::RealMameFolder real;
    g().strPath[Folder::MAME] = real.folder();
    g().strExecutable = "mame";
    writeSettings("raster", "-sound none -seconds_to_run 1");
    prog->launcher().PlayArcade();

    EXPECT_FALSE(prog->ended());
    // Delete CFG is not set here, so pong.cfg left in the cfg folder shows that MAME ran the
    // machine.
    EXPECT_TRUE(QFileInfo::exists(mame + "/cfg/pong.cfg"));  // MAME ran the machine
    // Errors are read only when the report page took MAME's error output; otherwise the text is
    // empty.
    const QString errors = f().fraVerify->title() == "MAME Error Output" ? f().rtfVerify->toPlainText() : QString();
    EXPECT_FALSE(errors.contains("BGFX")) << errors.toStdString();
}

}  // namespace
}  // namespace launchtest
