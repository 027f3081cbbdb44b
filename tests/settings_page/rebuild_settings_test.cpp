// Rebuild Settings over a folder of settings files, and its report.
#include "page_flow_env.h"

#include "test_env.h"

#include "app/start_up.h"
#include "shell/main_shell.h"
#include "core/operations.h"
#include "shell/uc_menu.h"

#include <QProgressBar>
#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Adds to the page environment the copying of fixture files, the running of an operation, and the
// path of the rebuild report.
struct RebuildEnv : PageFlowEnv {
    // Copies the fixture folder's settings and output files into the data folder.
    void copyFixture()
    {
        const QString from = testenv::fixture(QStringLiteral("settings/rebuild"));
        // Only plain files in the settings and output subfolders are copied, byte for byte.
        for (const char* sub : {"settings", "output"})
            for (const QString& name : QDir(from + '/' + sub).entryList(QDir::Files))
                testenv::writeAll(dir.path() + '/' + sub + '/' + name, testenv::readAll(from + '/' + sub + '/' + name));
    }
    void run(core::Op op) { prog.shell().Run({op, QString(), -1}); }
    // The report is written to output/rebuilt.txt and removed again when a run finds nothing.
    QString report() const { return dir.path() + QStringLiteral("/output/rebuilt.txt"); }
};

}  // namespace

TEST(RebuildSettings, RepairsEveryFileAndWritesTheReport)
{
    RebuildEnv e;
    e.copyFixture();
    // The queued Yes answers the confirmation question that comes before any file is touched.
    e.fakes.prompter.answers = {platform::Answer::Yes};
    e.run(core::Op::RebuildSettings);

    ASSERT_EQ(e.fakes.prompter.messages.size(), 1u);
    const platform::Message& ask = e.fakes.prompter.messages[0];
    EXPECT_EQ(ask.title, "Confirm Rebuild");
    EXPECT_EQ(ask.icon, platform::Icon::Question);
    EXPECT_EQ(ask.buttons, platform::Buttons::YesNo);
    EXPECT_EQ(ask.defaultButton, 1);
    EXPECT_TRUE(ask.text.startsWith("This will check the values in all your setting files to see if they are "
                                    "compatible with this version of Gallivex.  If any incompatible"));
    EXPECT_TRUE(ask.text.endsWith("re-save them to correct the name changes.  Do you want to continue?"));

    // The report file must match the fixture byte for byte.
    EXPECT_EQ(testenv::readAll(e.report()), testenv::readAll(testenv::fixture("settings/rebuild/rebuilt.txt")));
    // After a header and two blank lines, each file gives one line per refused setting in the form
    // "file<TAB>setting name", followed by a blank line. For example, lcd.cfg gives three lines.
    EXPECT_EQ(e.frm->rtfVerify->toPlainText(),
              "Filename\tSetting\n\n\nlcd.cfg\tFrame Skipping\nlcd.cfg\tThrottle\nlcd.cfg\tBIOS\n\n"
              "mslug.cfg\tBIOS\n\nvector06.cfg\tSample Rate\n\n");
    // The repaired files: each refused value replaced in place, nothing else touched.
    EXPECT_EQ(testenv::readAll(e.settingsFile("lcd")),
              "[Core Performance Options]\r\nFrame Skip=None\r\nThrottle=1\r\nOld Key=1\r\n\r\n"
              "[Core Misc Options]\r\nBIOS=Default\r\n");
    // In mslug.cfg only the BIOS is reset to Default, and its gamma is left alone.
    EXPECT_EQ(testenv::readAll(e.settingsFile("mslug")),
              "[Core Screen Options]\r\nGamma=0.90\r\n\r\n[Core Misc Options]\r\nBIOS=Default\r\n");
    // Nothing in raster.cfg was refused, so the file is unchanged.
    EXPECT_EQ(testenv::readAll(e.settingsFile("raster")),
              testenv::readAll(testenv::fixture("settings/rebuild/settings/raster.cfg")));
    // A machine named like a class keeps the BIOS its machine offers.
    EXPECT_EQ(testenv::readAll(e.settingsFile("vector06")),
              "[Core Sound Options]\r\nSample Rate=48000\r\n\r\n[Core Misc Options]\r\nBIOS=Boot Coman> coman\r\n");

    // The report page: its title, the bold header, the full bar, a way back.
    EXPECT_EQ(e.frm->fraVerify->title(), "Rebuild Settings");
    // The report takes page 1 and disables the list frame, while the list button, link 11 and Exit
    // stay enabled as ways back.
    EXPECT_EQ(e.prog.g.intPageShown, 1);
    EXPECT_FALSE(e.frm->fraList->isEnabled());
    EXPECT_TRUE(e.frm->cmdGameList->isEnabled());
    EXPECT_TRUE(e.frm->lblBLinks[11]->isEnabled());
    EXPECT_TRUE(e.frm->UCMenu1->MMainExit()->Enabled());
    EXPECT_FALSE(e.prog.g.blnLoadingSettings);
    EXPECT_FALSE(e.prog.g.blnSettingFixed);
    // The bar ends with its value equal to its maximum of 4, which the panel shows as 100%.
    EXPECT_EQ(e.frm->ProgressBar.at(1)->maximum(), 4);
    EXPECT_EQ(e.frm->ProgressBar.at(1)->value(), 4);
    EXPECT_EQ(e.frm->lblPanel[1]->text(), " Progress: 100%");
    const QTextBlock first = e.frm->rtfVerify->document()->firstBlock();
    ASSERT_FALSE(first.textFormats().isEmpty());
    // Only the first 8 characters, the word "Filename", are bold.
    EXPECT_EQ(first.textFormats()[0].length, 8);
    EXPECT_EQ(first.textFormats()[0].format.fontWeight(), QFont::Bold);
    // The cursor at position 0 shows the report from its top.
    EXPECT_EQ(e.frm->rtfVerify->textCursor().position(), 0);
    EXPECT_FALSE(e.frm->fraDefaults->isEnabled());  // the settings page stayed closed

    // The report again from the Reports menu, after returning to the lists.
    e.run(core::Op::ReturnList1);
    e.run(core::Op::RebuildReport);
    EXPECT_EQ(e.frm->fraVerify->title(), "Rebuilt Settings Report");
    EXPECT_TRUE(e.frm->rtfVerify->toPlainText().startsWith("Filename\tSetting\n\n\nlcd.cfg\tFrame Skipping\n"));

    // A second run finds nothing: the report file goes.
    e.run(core::Op::ReturnList1);
    e.fakes.prompter.answers = {platform::Answer::Yes};
    // The first run repaired every value, so the second run reports nothing and deletes the report
    // file.
    e.run(core::Op::RebuildSettings);
    EXPECT_EQ(e.frm->rtfVerify->toPlainText(), "No invalid values were detected in your setting files.");
    EXPECT_FALSE(QFile::exists(e.report()));
    e.run(core::Op::ReturnList1);
    // Clearing the messages lets the count check only the message from RebuildReport.
    e.fakes.prompter.messages.clear();
    e.run(core::Op::RebuildReport);
    ASSERT_EQ(e.fakes.prompter.messages.size(), 1u);
    EXPECT_EQ(e.fakes.prompter.messages[0].text,
              "Cannot find Rebuild Settings report.  You can run Rebuild Settings from the Tools pull-down menu "
              "above and if errors are found it will create one for you.");
    // With no report to show, the page stays at 0.
    EXPECT_EQ(e.prog.g.intPageShown, 0);
}

TEST(RebuildSettings, NoFilesOrNoAnswerChangesNothing)
{
    RebuildEnv e;
    // An empty settings folder gives one information message and no question.
    e.run(core::Op::RebuildSettings);
    ASSERT_EQ(e.fakes.prompter.messages.size(), 1u);
    EXPECT_EQ(e.fakes.prompter.messages[0].text, "There are no setting files.");
    EXPECT_EQ(e.fakes.prompter.messages[0].title, "Rebuild Settings");
    EXPECT_EQ(e.fakes.prompter.messages[0].icon, platform::Icon::Information);

    e.copyFixture();
    // Answering No writes nothing. The two messages are the earlier information and this question.
    e.fakes.prompter.answers = {platform::Answer::No};
    e.run(core::Op::RebuildSettings);
    EXPECT_EQ(e.fakes.prompter.messages.size(), 2u);
    EXPECT_EQ(testenv::readAll(e.settingsFile("lcd")),
              testenv::readAll(testenv::fixture("settings/rebuild/settings/lcd.cfg")));
    EXPECT_FALSE(QFile::exists(e.report()));
    EXPECT_EQ(e.prog.g.intPageShown, 0);
    EXPECT_TRUE(e.frm->fraList->isEnabled());
}

TEST(RebuildSettings, AValueThatCannotBeWrittenBackIsNotReportedAsRepaired)
{
    RebuildEnv e;
    // "Bogus" is refused for Frame Skip, so the file needs a repair.
    const QByteArray bad = "[Core Performance Options]\r\nFrame Skip=Bogus\r\n";
    e.writeSettings("bad", bad);
    e.fakes.prompter.answers = {platform::Answer::Yes};
    {
        // The limit lasts only to the closing brace, so the repaired file cannot be written during
        // the run, while the later reads are unaffected.
        const testenv::FileSizeLimit full(8);
        e.run(core::Op::RebuildSettings);
    }
    EXPECT_EQ(testenv::readAll(e.settingsFile("bad")), bad);
    EXPECT_EQ(e.frm->rtfVerify->toPlainText(),
              "These values could not be repaired because their setting files could not be written:\n"
              "bad.cfg\tFrame Skipping\n");
    EXPECT_FALSE(QFile::exists(e.report()));
    // unrepaired() holds the same entry that the page shows.
    EXPECT_EQ(e.page().unrepaired(), QStringList{"bad.cfg\tFrame Skipping"});
    // What the INI cache reads is the file on disk, not the failed repair.
    EXPECT_EQ(e.stored("bad", "Core Performance Options", "Frame Skip"), "Bogus");
    // The way back to the list stays enabled after the failed write.
    EXPECT_TRUE(e.frm->cmdGameList->isEnabled());
}

TEST(RebuildSettings, AFileThatCannotBeReadIsSetAsideAndListed)
{
    RebuildEnv e;
    const QByteArray good = "[Core Screen Options]\r\nGamma=1.10\r\n";
    // These are 16 bytes, including embedded nulls, that hold none of the settings' sections.
    const QByteArray broken("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    e.writeSettings("broken", broken);
    e.writeSettings("raster", good);
    e.fakes.prompter.answers = {platform::Answer::Yes};
    e.run(core::Op::RebuildSettings);

    // An unreadable file is reported on the page and adds no message of its own.
    EXPECT_EQ(e.fakes.prompter.messages.size(), 1u);  // the question alone
    EXPECT_EQ(e.frm->rtfVerify->toPlainText(),
              "These setting files could not be read and were left out:\n"
              "broken.cfg: it holds none of the settings' sections; set aside as broken.cfg.bad\n");
    EXPECT_EQ(e.page().setAside(),
              QStringList{"broken.cfg: it holds none of the settings' sections; set aside as broken.cfg.bad"});
    // The unreadable file is renamed to .cfg.bad with its bytes unchanged.
    EXPECT_FALSE(e.exists("broken"));
    EXPECT_EQ(testenv::readAll(e.settingsFile("broken") + ".bad"), broken);
    // The readable file beside it holds a valid value, so it is left as it was.
    EXPECT_EQ(testenv::readAll(e.settingsFile("raster")), good);
    // A run that only sets files aside writes no report file.
    EXPECT_FALSE(QFile::exists(e.report()));
}
