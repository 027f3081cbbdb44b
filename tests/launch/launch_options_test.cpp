// The Start button and the launch boxes: what they write into mame.ini and
// how Record and Playback exclude each other.
#include "launch_fixture.h"

#include "platform/list_view.h"
#include "shell/main_shell.h"

namespace launchtest {
namespace {

// Builds the fixture with the fake runner, so no process starts and each box handler's effect
// shows only in the mame.ini file it rewrites.
class LaunchOptionsTest : public LaunchTest {
protected:
    void SetUp() override { Make(false); }
    // Reads the file again on each call, so every expectation sees what the latest handler wrote,
    // not a copy taken earlier.
    QString ini() { return read(mameIni()); }
};

TEST_F(LaunchOptionsTest, RecordAndPlaybackExcludeEachOtherAndMameIniFollowsTheBoxes)
{
    // Ticking Record writes a record line naming the machine's pong.inp and leaves playback as a
    // bare key with no value.
    f().chkRecord->setChecked(true);
    EXPECT_TRUE(ini().contains("\r\nrecord\tpong.inp\r\n"));
    EXPECT_TRUE(ini().contains("\r\nplayback\r\n"));

    // Ticking Playback unticks Record, so the two keys swap: playback gets pong.inp and record
    // goes back to bare.
    f().chkPlayback->setChecked(true);
    EXPECT_FALSE(f().chkRecord->isChecked());
    EXPECT_TRUE(ini().contains("\r\nplayback\tpong.inp\r\n"));
    EXPECT_TRUE(ini().contains("\r\nrecord\r\n"));

    // Unticking Playback leaves both keys bare; autosave is written as 0 or 1 from its box.
    f().chkPlayback->setChecked(false);
    EXPECT_TRUE(ini().contains("\r\nplayback\r\n"));
    EXPECT_TRUE(ini().contains("\r\nautosave\t0\r\n"));
    f().chkAutoSave->setChecked(true);
    EXPECT_TRUE(ini().contains("\r\nautosave\t1\r\n"));
    // Four setChecked calls each change a box's state, and Playback's handler also unticks Record,
    // so five handlers run.
    EXPECT_EQ(lists->focusCalls, 5);  // every handler gives the list the focus back
}

TEST_F(LaunchOptionsTest, StartButtonAndBoxesCarryTheirCaptionsAndTooltips)
{
    // One row per control, so a wrong caption or tooltip is reported per control; the caption
    // keeps the & that marks its keyboard accelerator, and an empty tooltip is checked as empty.
    struct Case {
        QAbstractButton* control;
        QString caption;
        QString tooltip;
    } cases[] = {
        {f().cmdStart, "&Start", "Starts The Selected Game"},
        {f().chkAutoRun, "Auto Run", "Check This Before Exiting To Run The Selected Game Automatically At Start Up"},
        {f().chkAutoSave, "Auto Save",
         "Check This To Create A Save State File When Exiting A Game And Automatically Attempt To Reload It When "
         "Later Starting The Same Game"},
        {f().chkRecord, "Record", "Check This To Record The Selected Game"},
        {f().chkPlayback, "Playback", "Check This To Playback The Selected Game If It Has An .Inp File"},
        {f().chkMESSRunNoSoftware, "Don't Start Software", ""},
        {f().chkMESSStringEdit, "Command Line Edit",
         "This Will AllowYou To Edit The String Passed To The Command-Line When Starting A MESS Machine"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.control->text(), c.caption);
        // The caption is streamed into the failure message so a tooltip mismatch names its
        // control.
        EXPECT_EQ(c.control->toolTip(), c.tooltip) << c.caption.toStdString();
    }
}

TEST_F(LaunchOptionsTest, AutoRunMirrorsTheBoxAndKeepsTheFocusDuringStartUp)
{
    // While blnStartUp is set the Auto Run handler copies the box into blnAutoRun but does not
    // give the focus back, which keeps focusCalls at 0.
    g().blnStartUp = true;
    f().chkAutoRun->setChecked(true);
    EXPECT_TRUE(g().blnAutoRun);
    EXPECT_EQ(lists->focusCalls, 0);
    g().blnStartUp = false;
    f().chkAutoRun->setChecked(false);
    EXPECT_FALSE(g().blnAutoRun);
    EXPECT_EQ(lists->focusCalls, 1);
    // Only Auto Run changed in this test, so no handler has written mame.ini at all.
    EXPECT_FALSE(QFileInfo::exists(mameIni()));  // Auto Run is not in mame.ini
}

TEST_F(LaunchOptionsTest, StartButtonStartsTheMachineOfTheViewShown)
{
    // The fake runner returns a fixed result without starting anything and records each request.
    fakes.runner.handler = [](const platform::ProcessRequest&) { return platform::ProcessResult{true, false, 0, {}}; };
    // The other machines' start is only counted; every other operation runs.
    struct OtherCounted : OperationSwitch {
        using OperationSwitch::OperationSwitch;
        // Only the start of other machines is intercepted and counted; every other operation goes
        // to the real switch.
        void Run(const core::OpCall& call) override
        {
            if (call.op == core::Op::PlayOther)
                ++other;
            else
                OperationSwitch::Run(call);
        }
        int other = 0;
    };
    const int& other = standin::Install<OtherCounted>(*prog).other;
    f().cmdStart->click();
    // In the arcade view, Start makes exactly one runner request, for the MAME executable in the
    // fixture's MAME folder.
    ASSERT_EQ(fakes.runner.requests.size(), 1u);
    EXPECT_EQ(fakes.runner.requests[0].program, mame + "/mame");
    EXPECT_EQ(other, 0);

    // With blnMESSView set, Start goes to PlayOther instead: the counter rises to 1 and no second
    // runner request is made.
    g().blnMESSView = true;
    f().cmdStart->click();
    EXPECT_EQ(other, 1);
    EXPECT_EQ(fakes.runner.requests.size(), 1u);
}

TEST_F(LaunchOptionsTest, DontStartSoftwareWithNoOtherMachineSelectedSaysNothingAndGoesOn)
{
    g().blnMESSView = true;
    platform::ListView& lv = *f().lvMESSMachine;
    // The MESS machine list starts with nothing selected, which is the case under test.
    ASSERT_TRUE(lv.selectedItem().isNull());
    // No machine: nothing to set Start from; Start says so when it is used.
    f().cmdStart->setEnabled(true);
    f().chkMESSRunNoSoftware->setChecked(true);
    EXPECT_TRUE(f().chkMESSRunNoSoftware->isChecked());
    // On failure the streamed prompter texts show which message appeared.
    EXPECT_TRUE(fakes.prompter.messages.empty()) << fakes.prompter.texts().join('\n').toStdString();
    EXPECT_TRUE(f().cmdStart->isEnabled());
    // Neither the program's end nor the fatal-error flag is set, showing the handler carried on
    // past the missing row.
    EXPECT_FALSE(prog->ended());
    EXPECT_FALSE(g().blnFatalError);

    // With a row selected the box sets Start from that machine.
    machines::DesignOtherMachineColumns(lv);
    // An unavailable row, once selected, makes the next box change disable both Start and Command
    // Line Edit, still without a message.
    platform::ListItem row = lv.add("k.a2600", "Atari 2600");
    row.setAvailability(platform::Availability::Unavailable);
    lv.setSelectedItem(row);
    f().chkMESSRunNoSoftware->setChecked(false);
    EXPECT_FALSE(f().cmdStart->isEnabled());
    EXPECT_FALSE(f().chkMESSStringEdit->isEnabled());
    EXPECT_TRUE(fakes.prompter.messages.empty());
}

}  // namespace
}  // namespace launchtest
