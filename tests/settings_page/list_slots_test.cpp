// The slot list of an other machine: asked of MAME once per machine and run,
// shown on the settings page; never asked without a machine.
#include "settings_page/settings_page.h"

#include "main_window_env.h"

#include <QFileInfo>
#include <QTextEdit>
#include <gtest/gtest.h>

using core::Folder;
using core::Globals;
using core::Program;

namespace {

// Checks that the settings page's slot listing runs MAME with the machine name and -listslots, and
// sends its standard output to a file for that machine under temp. It also checks that the text is
// shown in the slots box. The fixture points the MAME folder and executable into the test
// directory and installs a fake runner that writes a header plus the joined arguments into the
// requested output file, so the box text shows exactly what was asked. Later calls for the same
// machine must read that file instead of running again, and empty or path-like names must not run
// at all. A last test repeats the a2600 case against an installed MAME when one is found.
class ListSlotsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Globals& g = env.prog.g;
        // Created up front so the output file under temp and the executable path under MAME have
        // folders to point into.
        QDir().mkpath(env.dir.path() + "/temp");
        QDir().mkpath(env.dir.path() + "/MAME");
        g.strPath[Folder::MAME] = env.dir.path() + "/MAME";
        g.strExecutable = "mame";
        // The handler writes the arguments into the output file and starts nothing, so a request
        // for a2600 leaves the header line followed by "a2600 -listslots".
        env.fakes.runner.handler = [](const platform::ProcessRequest& r) {
            testenv::writeAll(r.stdoutFile, "SYSTEM   SLOT NAME\n" + r.arguments.join(' ').toUtf8() + "\n");
            return platform::ProcessResult{true, false, 0, {}};
        };
    }
    QTextEdit& box() { return *env.frm->rtfListSlots; }
    MainWindowEnv env;
};

TEST_F(ListSlotsTest, MameIsAskedOncePerMachineAndTheFileAnswersAfterwards)
{
    env.frm->strOtherMachine = "a2600";
    env.prog.settingsPage().ListSlots();
    ASSERT_EQ(env.fakes.runner.requests.size(), 1u);
    const platform::ProcessRequest& r = env.fakes.runner.requests[0];
    // The executable path is the MAME folder joined with the executable name, here
    // <dir>/MAME/mame.
    EXPECT_EQ(r.program, env.dir.path() + "/MAME/mame");
    EXPECT_EQ(r.arguments, (QStringList{"a2600", "-listslots"}));
    // Output goes to temp/<machine>_slots.txt, the file that later calls read back.
    EXPECT_EQ(r.stdoutFile, env.dir.path() + "/temp/a2600_slots.txt");
    EXPECT_EQ(box().toPlainText(), "SYSTEM   SLOT NAME\na2600 -listslots\n");

    // The box emptied (the page opened again) and the link clicked twice more: the file answers.
    box().clear();
    env.prog.settingsPage().ListSlots();
    env.prog.settingsPage().ListSlots();
    // Still a single request: with the file present, the box is filled from it and no process is
    // started.
    EXPECT_EQ(env.fakes.runner.requests.size(), 1u);
    EXPECT_EQ(box().toPlainText(), "SYSTEM   SLOT NAME\na2600 -listslots\n");

    // Another machine is asked of MAME in turn.
    env.frm->strOtherMachine = "coco3";
    env.prog.settingsPage().ListSlots();
    // A new machine name means a new output file, so a second request is expected.
    ASSERT_EQ(env.fakes.runner.requests.size(), 2u);
    EXPECT_EQ(env.fakes.runner.requests[1].arguments, (QStringList{"coco3", "-listslots"}));
}

TEST_F(ListSlotsTest, NoMachineNoRun)
{
    // An empty name and names holding dots or a slash must each be refused before anything runs.
    for (const QString& name : {QString(), QString(".."), QString("a/b")}) {
        env.frm->strOtherMachine = name;
        env.prog.settingsPage().ListSlots();
    }
    EXPECT_TRUE(env.fakes.runner.requests.empty());
    EXPECT_TRUE(box().toPlainText().isEmpty());
    // With an empty name the output path would be temp/_slots.txt, and it must not have been
    // created.
    EXPECT_FALSE(QFileInfo::exists(env.dir.path() + "/temp/_slots.txt"));
}

TEST(ListSlotsRealMame, A2600SlotsAreShown)
{
    if (testenv::realMame().isEmpty()) GTEST_SKIP() << "MAME is not installed";
    testenv::ensureApp();
    fakes::FakeServices fakes;
    platform::Services services = fakes.services(true);
    Program prog{services};
    QTemporaryDir dir;
    // The data path decides where the temp folder, and with it the slots file, lives.
    prog.g.strDataPath = dir.path();
    QDir(dir.path()).mkpath("temp");
    prog.g.strPath[Folder::MAME] = QFileInfo(testenv::realMame()).absolutePath();
    prog.g.strExecutable = QFileInfo(testenv::realMame()).fileName();
    frmMain f(prog);
    // The page reaches the window through the program, so the pointer is set before listing and
    // cleared at the end, before f goes out of scope.
    prog.mainWindow = &f;
    f.strOtherMachine = "a2600";
    prog.settingsPage().ListSlots();
    const QString text = f.rtfListSlots->toPlainText();
    EXPECT_TRUE(text.startsWith("SYSTEM")) << text.toStdString();
    for (const char* slot : {"joyport1", "joyport2", "cartslot"}) EXPECT_TRUE(text.contains(slot)) << slot;
    // The box shows exactly the bytes that MAME wrote to the file.
    EXPECT_EQ(testenv::readAll(dir.path() + "/temp/a2600_slots.txt"), text.toUtf8());
    prog.mainWindow = nullptr;
}

}  // namespace
