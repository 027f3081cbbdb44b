// The Record and Playback boxes after a run: an arcade start unticks them, a
// start of an other machine leaves them as the user set them (Playback there
// only gives MAME a normal window).
#include "launch_fixture.h"

#include "machines/software_lists.h"

namespace launchtest {
namespace {

class RecordPlaybackAfterRun : public LaunchTest {
protected:
    void SetUp() override
    {
        Make(false);
        fakes.runner.handler = [](const platform::ProcessRequest&) {
            return platform::ProcessResult{true, false, 0, {}};
        };
        machines::DesignOtherMachineColumns(*f().lvMESSMachine);
        platform::ListItem row = f().lvMESSMachine->add("k.plain", "Plain Machine");
        row.setSubItem(machines::other_col::ROM, "plain");
        row.setSubItem(machines::other_col::SoftwareLists, "N/A");
        row.setAvailability(platform::Availability::Available);
        f().lvMESSMachine->setSelectedItem(row);
    }
};

TEST_F(RecordPlaybackAfterRun, OnlyTheArcadeStartUnticksTheBoxes)
{
    const struct {
        const char* name;
        bool other;
        bool playback;  // the box ticked (else Record)
        bool tickedAfter;
        bool minimised;
    } cases[] = {
        {"other machine, Record", true, false, true, true},
        {"other machine, Playback", true, true, true, false},
        {"arcade machine, Record", false, false, false, true},
        {"arcade machine, Playback", false, true, false, false},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        f().chkRecord->setChecked(false);
        f().chkPlayback->setChecked(false);
        QCheckBox* box = t.playback ? f().chkPlayback : f().chkRecord;
        box->setChecked(true);
        g().blnMESSView = t.other;
        g().strListView = t.other ? QString("Plain Machine") : QString("All Arcade Machines");
        // Playing back needs a recording; recording asks before it replaces one.
        QFile::remove(mame + "/inp/pong.inp");
        if (t.playback) testenv::writeAll(mame + "/inp/pong.inp", "INP");
        fakes.runner.requests.clear();
        fakes.prompter.messages.clear();

        t.other ? prog->launcher().PlayOther() : prog->launcher().PlayArcade();
        ASSERT_EQ(fakes.runner.requests.size(), 1u) << fakes.prompter.texts().join(" | ").toStdString();
        EXPECT_EQ(fakes.runner.requests[0].arguments.mid(2, 1), QStringList{t.other ? "plain" : "pong"});
        EXPECT_EQ(fakes.runner.requests[0].minimised, t.minimised);
        EXPECT_TRUE(f().isVisible());
        EXPECT_EQ(box->isChecked(), t.tickedAfter);
        EXPECT_FALSE((t.playback ? f().chkRecord : f().chkPlayback)->isChecked());
        EXPECT_TRUE(fakes.prompter.messages.empty()) << fakes.prompter.texts().join(" | ").toStdString();
    }
}

}  // namespace
}  // namespace launchtest
