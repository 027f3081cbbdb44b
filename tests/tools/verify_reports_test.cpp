// The verify-all reports (MAME scripted here, the real MAME at the end) and
// the Last ... Report commands that show them again; a report with a bad set
// offers List Bad Sets.
#include "launch/launch_fixture.h"

#include "core/shared_procedures.h"
#include "settings/settings_model.h"
#include "shell/uc_menu.h"
#include "tools/tools.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTextCursor>
#include <QTextEdit>

using core::CreateMultiplePathArray;
using core::Folder;
using core::Program;

namespace launchtest {
namespace {

using platform::Answer;

// Scripted runner: every run writes `out` to the standard output file and, when one is asked for,
// `err` to the error file; `crash` makes the result report a crash with exit code -1, otherwise
// the exit code is 2.
class VerifyTest : public LaunchTest {
protected:
    void SetUp() override
    {
        Make(false);
        fakes.runner.handler = [this](const platform::ProcessRequest& r) {
            testenv::writeAll(r.stdoutFile, out);
            if (!r.stderrFile.isEmpty()) testenv::writeAll(r.stderrFile, err);
            return platform::ProcessResult{true, crash, crash ? -1 : 2, QString()};
        };
        // The selected Other Machines row is coco, with software list coco_cart.
        machines::DesignOtherMachineColumns(*f().lvMESSMachine);
        platform::ListItem row = f().lvMESSMachine->add("k.coco", "Color Computer");
        row.setSubItem(machines::other_col::ROM, "coco");
        row.setSubItem(machines::other_col::SoftwareLists, "coco_cart");
        f().lvMESSMachine->setSelectedItem(row);
    }
    QString page() const { return form->rtfVerify->toPlainText(); }
    QString report(const QString& name) const { return data + "/output/" + name; }
    // When offered, the action button and its link read List Bad Sets, and the page cursor sits at
    // position 1 with nothing selected.
    void expectBadSetsOffered(bool offered)
    {
        EXPECT_EQ(f().cmdFind->isEnabled(), offered);
        EXPECT_EQ(f().lblBLinks[2]->isEnabled(), offered);
        if (offered) {
            EXPECT_EQ(f().cmdFind->text(), "&List Bad Sets");
            EXPECT_EQ(f().lblBLinks[2]->text(), "List Bad Sets");
            EXPECT_EQ(f().cmdFind->toolTip(), "Searches The Report And Lists The Bad Sets");
            EXPECT_EQ(f().rtfVerify->textCursor().position(), 1);
            EXPECT_FALSE(f().rtfVerify->textCursor().hasSelection());
        }
    }
    void expectPageGivenBack()
    {
        EXPECT_EQ(g().intPageShown, 1);
        EXPECT_FALSE(f().fraList->isEnabled());
        EXPECT_TRUE(f().cmdGameList->isEnabled());
        EXPECT_TRUE(f().lblBLinks[11]->isEnabled());
        EXPECT_TRUE(f().cmdExit->isEnabled());
        EXPECT_TRUE(f().lblBLinks[3]->isEnabled());
    }

    // The default report holds one bad set, so List Bad Sets is offered unless a test changes
    // `out`.
    QByteArray out = "romset galaga is bad\nromset pong is best available\n";
    // The summary goes to error output, as MAME prints it.
    QByteArray err = "2 romsets found, 1 were OK.\n";
    bool crash = false;
};

TEST_F(VerifyTest, EachVerifyRunsItsCommandIntoItsReport)
{
    // The loaded machine is coco2 while the selected row is coco.
    f().strOtherMachine = "coco2";
    struct Case {
        std::function<void(Program&)> op;
        bool other;
        QStringList arguments;  // after -inipath <ini>
        QString file;
        QString title;
    } cases[] = {
        {[](Program& p) { p.tools().VerifyROMs(); }, false, {"*", "-verifyroms"}, "arcadeauditroms.txt",
         "Verify All ROMs"},
        {[](Program& p) { p.tools().VerifyROMs(); }, true, {"*", "-verifyroms"}, "otherauditroms.txt",
         "Verify All ROMs"},
        {[](Program& p) { p.tools().VerifySamples(); }, false, {"*", "-verifysamples"}, "arcadeauditsamples.txt",
         "Verify All Samples"},
        {[](Program& p) { p.tools().VerifySoftware(""); }, true, {"-verifysoftware"}, "otherauditallsoftware.txt",
         "Verify All Software"},
        // Whatever the text, the machine verified is the one whose software list was loaded last.
        {[](Program& p) { p.tools().VerifySoftware("coco_cart"); }, true, {"coco2", "-verifysoftware"},
         "otherauditmachinessoftware.txt", "Verify Machine's Software"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        prog->startUp().ReturnList1();
        g().blnMESSView = c.other;
        fakes.runner.requests.clear();
        fakes.prompter.messages.clear();

        c.op(*prog);

        ASSERT_EQ(fakes.prompter.messages.size(), 1u);
        const platform::Message& ask = fakes.prompter.messages[0];
        EXPECT_EQ(ask.text, "This could take a very long time.  Do you want to continue?");
        EXPECT_EQ(ask.title, "Confirm Verify");
        EXPECT_EQ(ask.icon, platform::Icon::Question);
        EXPECT_EQ(ask.buttons, platform::Buttons::YesNo);
        EXPECT_EQ(ask.defaultButton, 1);

        // One MAME run per verify.
        ASSERT_EQ(fakes.runner.requests.size(), 1u);
        // "*" reaches MAME as it is, as one argument.
        EXPECT_EQ(fakes.runner.requests[0].arguments, QStringList({"-inipath", data + "/temp"}) + c.arguments);
        EXPECT_TRUE(fakes.runner.requests[0].minimised);
        // MAME's error output (the summary) follows its standard output in the report.
        EXPECT_EQ(testenv::readAll(report(c.file)), out + err);
        EXPECT_EQ(page(), QString::fromUtf8(out + err));
        EXPECT_EQ(f().fraVerify->title(), c.title);
        expectPageGivenBack();
        expectBadSetsOffered(true);
        // Only the report is left: no temporary output stays behind.
        EXPECT_EQ(QDir(data + "/output").entryList(QDir::Files | QDir::Hidden), QStringList{c.file});
        EXPECT_EQ(QDir(data + "/temp").entryList(QDir::Files | QDir::Hidden), QStringList());
        // Each report is deleted so the next case's folder listing shows only its own file.
        QFile::remove(report(c.file));
    }
}

// Answering No starts no run, shows no page, leaves the list usable and leaves no wait cursor
// behind.
TEST_F(VerifyTest, NoChangesNothing)
{
    fakes.prompter.answers = {Answer::No};
    prog->tools().VerifyROMs();
    EXPECT_TRUE(fakes.runner.requests.empty());
    EXPECT_EQ(g().intPageShown, 0);
    EXPECT_TRUE(f().fraList->isEnabled());
    EXPECT_TRUE(f().fraVerify->title().isEmpty());
    EXPECT_FALSE(QGuiApplication::overrideCursor());
}

// The offer depends on a case-insensitive "is bad" anywhere in the report: "IS BAD", "is badly"
// and "is bad" with no line end match, "was bad" does not.
TEST_F(VerifyTest, BadSetSearchIgnoresCaseAndWordBoundaries)
{
    struct Case {
        QByteArray report;
        bool offered;
    } cases[] = {
        {"romset pong is best available\n", false},
        {"romset galaga IS BAD\n", true},
        {"romset x is badly named\n", true},
        {"romset x is bad", true},
        {"romset x was bad\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report.toStdString());
        prog->startUp().ReturnList1();
        out = c.report;
        // err is emptied so the report holds only the case's text.
        err.clear();
        prog->tools().VerifySamples();
        expectBadSetsOffered(c.offered);
    }
}

TEST_F(VerifyTest, ACancelledRunKeepsTheLastReport)
{
    testenv::writeAll(report("arcadeauditroms.txt"), "the last full report\r\n");
    crash = true;  // ended from outside while it ran
    prog->tools().VerifyROMs();
    // The cancelled run's output replaces neither the page's note nor the last full report.
    EXPECT_EQ(page(), "Verify Cancelled");
    EXPECT_EQ(testenv::readAll(report("arcadeauditroms.txt")), "the last full report\r\n");
    expectPageGivenBack();
    expectBadSetsOffered(false);
    // No partial output is left in the output folder.
    EXPECT_EQ(QDir(data + "/output").entryList(QDir::Files | QDir::Hidden), QStringList{"arcadeauditroms.txt"});
}

TEST_F(VerifyTest, MachineSoftwareNeedsALoadedSoftwareList)
{
    // No other machine's software list has been loaded here, so the prompt comes instead of a run.
    prog->tools().VerifySoftware("coco_cart");
    EXPECT_EQ(fakes.prompter.texts(), QStringList{"No other machine's software list has been loaded yet.  Select a "
                                                  "machine in the Other Machines list first."});
    EXPECT_TRUE(fakes.runner.requests.empty());
    EXPECT_EQ(g().intPageShown, 0);
}

TEST_F(VerifyTest, LastReportsShowTheirFileOrSayItIsMissing)
{
    // The same hint ends every missing-report message.
    const QString missingHint = "  You can create one from the Reports pull-down menu above.";
    struct Case {
        std::function<void(Program&)> op;
        bool other;
        QString file;
        QString title;
        QString missing;
    } cases[] = {
        {[](Program& p) { p.tools().LastROM(); }, false, "arcadeauditroms.txt", "Last ROMs Report",
         "Cannot find ROMs report." + missingHint},
        // In the other-machines view the other machines' report, never the arcade one.
        {[](Program& p) { p.tools().LastROM(); }, true, "otherauditroms.txt", "Last ROMs Report",
         "Cannot find ROMs report." + missingHint},
        {[](Program& p) { p.tools().LastSample(); }, false, "arcadeauditsamples.txt", "Last Samples Report",
         "Cannot find Samples report." + missingHint},
        {[](Program& p) { p.tools().LastSoftware(""); }, true, "otherauditallsoftware.txt",
         "Last All Software Report", "Cannot find Software report." + missingHint},
        {[](Program& p) { p.tools().LastSoftware("Color Computer"); }, true, "otherauditmachinessoftware.txt",
         "Last Machine's Software Report", "Cannot find Software report." + missingHint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        prog->startUp().ReturnList1();
        // All five reports are deleted so no report left by an earlier case can be shown.
        for (const char* name : {"arcadeauditroms.txt", "otherauditroms.txt", "arcadeauditsamples.txt",
                                 "otherauditallsoftware.txt", "otherauditmachinessoftware.txt"})
            QFile::remove(report(name));
        g().blnMESSView = c.other;
        fakes.prompter.messages.clear();

        c.op(*prog);
        ASSERT_EQ(fakes.prompter.messages.size(), 1u);
        EXPECT_EQ(fakes.prompter.messages[0].text, c.missing);
        EXPECT_EQ(fakes.prompter.messages[0].title, c.title);
        EXPECT_EQ(fakes.prompter.messages[0].icon, platform::Icon::Information);
        EXPECT_EQ(g().intPageShown, 0);

        testenv::writeAll(report(c.file), "romset a is good\r\nromset b is bad\r\n");
        c.op(*prog);
        EXPECT_EQ(fakes.prompter.messages.size(), 1u);
        EXPECT_EQ(f().fraVerify->title(), c.title);
        EXPECT_EQ(page(), "romset a is good\nromset b is bad\n");
        EXPECT_EQ(g().intPageShown, 1);
        EXPECT_FALSE(f().fraList->isEnabled());
        expectBadSetsOffered(true);
        // Showing a last report never starts MAME.
        EXPECT_TRUE(fakes.runner.requests.empty());
    }
    // Without a bad set the action button stays disabled on the page.
    prog->startUp().ReturnList1();
    // A report without "is bad" leaves the action button off.
    testenv::writeAll(report("arcadeauditsamples.txt"), "sampleset zaxxon is good\r\n");
    prog->tools().LastSample();
    expectBadSetsOffered(false);
}

// The fake MAME script run for real on a full disk: its report is cut, yet it
// ends with status 0, as MAME does.
class FullDiskVerifyTest : public VerifyTest {
protected:
    void SetUp() override { Make(true); }
};

TEST_F(FullDiskVerifyTest, AReportThatCannotBeWrittenWholeKeepsTheLastOneAndSaysSo)
{
    // 8192 copies of a 30-byte line make 245760 bytes, well over the 64 KiB limit set below.
    const QByteArray whole = QByteArray("romset pong is best available\n").repeated(8192);
    // The file the fake MAME prints as its report; its path reaches the script through
    // FAKE_MAME_REPORT.
    const QString printed = tmp.path() + "/printed.txt";
    testenv::writeAll(printed, whole);
    qputenv("FAKE_MAME_MODE", "report");
    qputenv("FAKE_MAME_REPORT", QFile::encodeName(printed));
    // The scope guard unsets the variables even when an assertion ends the test early.
    const auto unset = qScopeGuard([] {
        qunsetenv("FAKE_MAME_MODE");
        qunsetenv("FAKE_MAME_REPORT");
    });
    const QString last = report("arcadeauditroms.txt");
    const struct {
        bool lastReport;
        const char* said;
    } cases[] = {{true, "so the last report is kept."}, {false, "so no report was saved."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        QFile::remove(last);
        if (c.lastReport) testenv::writeAll(last, "the last full report\r\n");
        {
            // The limit is held by an object scoped to this block, so writes over 64 KiB fail with
            // "File too large" only during this run.
            const testenv::FileSizeLimit full(64 * 1024);
            prog->tools().VerifyROMs();
        }
        // The system's own reason: a full disk says "No space left on device", this limit:
        EXPECT_EQ(page(), QString("Verify Cancelled\n\nMAME's report could not be written whole (File too large), ") +
                              c.said);
        // Without an earlier report, the cut output is not kept as one.
        EXPECT_EQ(QFileInfo::exists(last), c.lastReport);
        if (c.lastReport) {
            EXPECT_EQ(testenv::readAll(last), "the last full report\r\n");
        }
        EXPECT_EQ(QDir(data + "/output").entryList(QDir::Files | QDir::Hidden),
                  c.lastReport ? QStringList{"arcadeauditroms.txt"} : QStringList{});
        expectPageGivenBack();
        expectBadSetsOffered(false);
    }
    // With room on the disk the same run gives the whole report.
    prog->tools().VerifyROMs();
    EXPECT_EQ(testenv::readAll(last), whole);
    EXPECT_EQ(page(), QString::fromUtf8(whole));
}

// MAME's error output is part of the report: when it cannot be written whole
// the report is cut just the same.
TEST_F(FullDiskVerifyTest, AnErrorOutputThatCannotBeWrittenWholeIsSaidToo)
{
    const QString printed = tmp.path() + "/printed.txt";
    const QString errors = tmp.path() + "/errors.txt";
    testenv::writeAll(printed, "romset pong is best available\n");
    // 8192 copies of a 21-byte line make 172032 bytes of error output, over the limit, while the
    // standard output is small.
    testenv::writeAll(errors, QByteArray("romset zaxxon is bad\n").repeated(8192));
    qputenv("FAKE_MAME_MODE", "report");
    qputenv("FAKE_MAME_REPORT", QFile::encodeName(printed));
    qputenv("FAKE_MAME_ERRORS", QFile::encodeName(errors));
    const auto unset = qScopeGuard([] {
        qunsetenv("FAKE_MAME_MODE");
        qunsetenv("FAKE_MAME_REPORT");
        qunsetenv("FAKE_MAME_ERRORS");
    });
    const QString last = report("arcadeauditroms.txt");
    testenv::writeAll(last, "the last full report\r\n");
    {
        const testenv::FileSizeLimit full(64 * 1024);
        prog->tools().VerifyROMs();
    }
    EXPECT_EQ(page(), QString("Verify Cancelled\n\nMAME's report could not be written whole (File too large), "
                              "so the last report is kept."));
    // The earlier report survives a cut in the error output just as it does for standard output.
    EXPECT_EQ(testenv::readAll(last), "the last full report\r\n");
    EXPECT_EQ(QDir(data + "/output").entryList(QDir::Files | QDir::Hidden), QStringList{"arcadeauditroms.txt"});
    expectPageGivenBack();
}

class RealMameVerifyTest : public VerifyTest {
protected:
    void SetUp() override
    {
        Make(true);
        const QFileInfo real(testenv::realMame());
        g().strPath[Folder::MAME] = real.absolutePath();
        g().strExecutable = real.fileName();
        CreateMultiplePathArray(*prog, g().strPath[Folder::ArcadeROM], g().arrArcadeROMPaths);
        prog->settings().CreateMAMEIni();
    }
};

TEST_F(RealMameVerifyTest, RealMameVerifiesASmallRomFolderAndListsItsBadSets)
{
    if (testenv::realMame().isEmpty()) GTEST_SKIP() << "MAME is not installed";
    // Archives with a ROM of the right name and size but the wrong contents.
    testenv::writeZip(mame + "/roms/pacman.zip", {{"pacman.6e", QByteArray(4096, 'x')}});
    testenv::writeZip(mame + "/roms/galaga.zip", {{"gg1_1b.3p", QByteArray(4096, 'y')}});

    prog->tools().VerifyROMs();

    ASSERT_FALSE(prog->ended());
    // The report file is read as written, to compare with the page.
    const QString written = QString::fromUtf8(testenv::readAll(report("arcadeauditroms.txt")));
    EXPECT_TRUE(written.contains("\nromset galaga is bad\n"));
    EXPECT_TRUE(written.contains("\nromset pacman [puckman] is bad\n"));
    // The summary MAME prints on its error output is part of the report.
    EXPECT_TRUE(written.contains(QRegularExpression("\n\\d+ romsets found, \\d+ were OK.\n$")));
    EXPECT_EQ(page(), written);
    expectPageGivenBack();
    expectBadSetsOffered(true);

    // With bad sets offered, Find lists them: a count line, each bad line, then "End of report.";
    // the action button becomes Print.
    prog->tools().Find();
    EXPECT_EQ(page(), "2 bad sets found.\n\nromset galaga is bad\nromset pacman [puckman] is bad\n\nEnd of report.\n\n");
    EXPECT_EQ(f().cmdFind->text(), "&Print");
}

}  // namespace
}  // namespace launchtest
