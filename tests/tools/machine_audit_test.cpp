// The Audit command: MAME's verify and list commands for the selected machine
// (scripted here, the real MAME at the end), the report page they fill, and the
// audit's first step, which moves a machine whose archive has appeared from
// the Unavailable to the Available list.
#include "launch/launch_fixture.h"

#include "core/shared_procedures.h"
#include "machines/list_loader.h"
#include "settings/settings_model.h"
#include "tools/tools.h"

#include <QGroupBox>
#include <QTextCursor>
#include <QTextEdit>
#include <map>

using core::CreateMultiplePathArray;
using core::Folder;

namespace launchtest {
namespace {

using platform::Availability;

// The lists, with the arcade refresh counted instead of run.
class RefreshCountingLists : public FocusCountingLists {
public:
    using FocusCountingLists::FocusCountingLists;
    // Counts each arcade refresh instead of rebuilding the lists, so a test can check whether the
    // audit fell back to a full refresh.
    void RefreshListsArcade() override { ++refreshes; }
    // Counts from the moment the fixture is made and is never reset between loop cases, so a test
    // that reads it expects the running total (0 after every move, 1 after the one failed update).
    int refreshes = 0;
};

// What the scripted MAME prints for one command: standard output and error output.
struct Printed {
    QByteArray out;
    QByteArray err;
};

// Fixture with a scripted process runner: each MAME run gets the canned output stored in `printed`
// under its command switch, written into whichever output files the request names.
class AuditTest : public LaunchTest {
protected:
    // Both `lists`, which the program uses, and `counting`, which the tests read, end up pointing
    // at the one installed object.
    void StandIns() override { lists = counting = &standin::Install<RefreshCountingLists>(*prog); }
    void SetUp() override
    {
        Make(false);
        fakes.runner.handler = [this](const platform::ProcessRequest& r) {
            // The switch is always the last argument (for example "-verifyroms" after "-inipath
            // <ini> pacman"), so it selects the canned output; a command with no entry gets an
            // empty Printed, because std::map::operator[] inserts a default one.
            const Printed p = printed[r.arguments.last()];
            // noOutput suppresses only the standard output, leaving its file missing for the audit
            // to notice; error output is still written when a file is asked for.
            if (!r.stdoutFile.isEmpty() && !noOutput) testenv::writeAll(r.stdoutFile, p.out);
            if (!r.stderrFile.isEmpty()) testenv::writeAll(r.stderrFile, p.err);
            // The exit code is 2 whenever the script has error output and 0 otherwise, so a verify
            // run with a summary looks like a failed MAME run.
            return platform::ProcessResult{true, false, p.err.isEmpty() ? 0 : 2, QString()};
        };
    }
    // Plain text only; formatting such as bold headings is checked through boldAt.
    QString page() const { return form->rtfVerify->toPlainText(); }
    // QTextCursor::charFormat gives the format of the character before the cursor, so the cursor
    // goes to pos + 1 to read character pos; boldAt(0) reads the "R" of "ROMs".
    bool boldAt(int pos) const
    {
        QTextCursor c(form->rtfVerify->document());
        c.setPosition(pos + 1);
        return c.charFormat().fontWeight() >= QFont::Bold;
    }
    // The state every finished audit leaves, whether the page holds MAME's output or an error
    // note: Audit title, page 1 shown, the list frame disabled, the way back enabled.
    void expectPageAfterAudit()
    {
        EXPECT_EQ(f().fraVerify->title(), "Audit");
        EXPECT_EQ(g().intPageShown, 1);
        EXPECT_FALSE(f().fraList->isEnabled());
        EXPECT_TRUE(f().cmdGameList->isEnabled());
        EXPECT_TRUE(f().lblBLinks[11]->isEnabled());
        EXPECT_TRUE(f().cmdExit->isEnabled());
        EXPECT_TRUE(f().lblBLinks[3]->isEnabled());
        // The action button stays disabled on the audit page.
        EXPECT_FALSE(f().cmdFind->isEnabled());
        EXPECT_FALSE(f().lblBLinks[2]->isEnabled());
    }
    // The three arcade lists showing one record per machine, as the loader makes them.
    platform::ListItem addArcade(const QString& rom, const QString& description, bool available)
    {
        // The key is "k." plus the ROM name, the form the tests later look up, such as
        // containsKey("k.pacman").
        platform::ListItem row = f().lvAll->add("k." + rom, description);
        row.setSubItem(machines::arcade_col::ROM, rom);
        row.setSubItem(machines::arcade_col::Year, "1980");
        row.setSubItem(machines::arcade_col::Images, "Raster");
        row.setSubItem(machines::arcade_col::Category, "Maze");
        row.setAvailability(available ? Availability::Available : Availability::Unavailable);
        // The row goes into lvAll and is also placed in the Available or the Unavailable list; the
        // item returned belongs to that list, so callers can select it there.
        return (available ? f().lvAvailable : f().lvUnavailable)->addShared(row);
    }
    void shareArcadeLists()
    {
        // The lists are emptied and linked as the loader links them; the tests call this before
        // any addArcade so the rows added afterwards are shared.
        for (platform::ListView* lv : {f().lvAll, f().lvAvailable, f().lvUnavailable}) lv->clear();
        machines::ListLoader::ShareArcadeRows({f().lvAll, f().lvAvailable, f().lvUnavailable});
    }

    // Typed handle on the installed lists, kept only to read the refresh count.
    RefreshCountingLists* counting = nullptr;
    std::map<QString, Printed> printed;  // by the command's last argument
    // When true the scripted MAME writes no standard output, as happens when the output folder
    // cannot be written.
    bool noOutput = false;
};

// Canned -verifyroms result for a pacman set with one bad ROM: per-ROM detail and the "is bad"
// line on standard output, the summary on error output (so the run exits with 2).
const Printed kBadRoms{"pacman      : pacman.6e (4096 bytes) - INCORRECT CHECKSUM:\n"
                       "EXPECTED: CRC(c1e6ab10) SHA1(e87e059c5be45753f7e9f33dff851f16d6751181)\n"
                       "   FOUND: CRC(3b4f2812)\n"
                       "romset pacman [puckman] is bad\n",
                       "1 romsets found, 0 were OK.\n"};
// Canned -listroms result with standard output only, so the list run exits with 0.
const Printed kRomList{"ROMs required for driver \"pacman\".\n"
                       "Name                                   Size Checksum\n"
                       "pacman.6e                              4096 CRC(c1e6ab10) SHA1(e87e059c5be45753f7e9f33dff851f16d6751181)\n",
                       {}};

TEST_F(AuditTest, ReportOfTheFourRuns)
{
    // Only the samples runs vary; the cases pin down the fallbacks: a verify that prints nothing
    // gives "Sample set not found.", and a sample list of one line or none gives "Samples are not
    // required with this driver."
    struct Case {
        const char* what;
        Printed verifySamples, listSamples;
        QString samplesPart;  // the page from the "Samples" heading on
    } cases[] = {
        {"samples verified and listed",
         {"zaxxon      : 03 - NOT FOUND\nsampleset zaxxon is bad\n", "1 samplesets found, 0 were OK.\n"},
         {"Samples required for driver \"zaxxon\".\n03\n02\n", {}},
         "Samples\n\nzaxxon      : 03 - NOT FOUND\nsampleset zaxxon is bad\n1 samplesets found, 0 were OK.\n\n"
         "Samples required for driver \"zaxxon\".\n03\n02\n"},
        // MAME says a set needs no samples on its error output.
        {"no samples needed", {{}, "sampleset \"pacman\" not required!\n"}, {{}, {}},
         "Samples\n\nsampleset \"pacman\" not required!\n\nSamples are not required with this driver.\n\n"},
        {"nothing printed, a one-line list", {{}, {}}, {"Samples required for driver \"x\".\n", {}},
         "Samples\n\nSample set not found.\n\nSamples are not required with this driver.\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Requests pile up across cases, so they are cleared to count exactly this audit's runs.
        fakes.runner.requests.clear();
        printed = {{"-verifyroms", kBadRoms}, {"-listroms", kRomList}, {"-verifysamples", c.verifySamples},
                   {"-listsamples", c.listSamples}};
        prog->startUp().ReturnList1();
        g().strListView = "All Arcade Machines";
        // The row keyed k.pong gets the ROM name pacman, and the runs below carry pacman: the ROM
        // column, not the key, names the machine for MAME.
        f().lvAll->item("k.pong").setSubItem(machines::arcade_col::ROM, "pacman");
        // A year is stored only so the test can see the audit clear the machine record afterwards.
        g().recMachine.Year = "1980";

        prog->tools().AuditArcade();

        // Layout: "ROMs", a blank line, the verify output with its error output after it, a blank
        // line, the ROM list, two newlines, then the samples section given by the case.
        EXPECT_EQ(page(), "ROMs\n\n" + QString::fromUtf8(kBadRoms.out + kBadRoms.err) + "\n" +
                              QString::fromUtf8(kRomList.out) + "\n\n" + c.samplesPart);
        expectPageAfterAudit();
        // Positions 0 and 3 are the first and last letters of "ROMs"; position 4 is the newline
        // after the heading and must not be bold.
        EXPECT_TRUE(boldAt(0));
        EXPECT_TRUE(boldAt(3));
        EXPECT_FALSE(boldAt(4));
        // indexOf finds the newline before "Samples", so +1 lands on the heading's "S".
        EXPECT_TRUE(boldAt(int(page().indexOf("\nSamples\n")) + 1));
        EXPECT_TRUE(g().recMachine.ROM.isEmpty());
        EXPECT_TRUE(g().recMachine.Year.isEmpty());

        // Four runs in order, minimised, with the machine as its own argument; the
        // verify runs keep MAME's error output, the lists do not.
        ASSERT_EQ(fakes.runner.requests.size(), 4u);
        const char* commands[] = {"-verifyroms", "-listroms", "-verifysamples", "-listsamples"};
        const char* files[] = {"vroms.txt", "lroms.txt", "vsamples.txt", "lsamples.txt"};
        for (int i = 0; i < 4; ++i) {
            const platform::ProcessRequest& r = fakes.runner.requests[size_t(i)];
            EXPECT_EQ(r.program, mame + "/mame");
            // The machine name comes before the command, which keeps the command last for the
            // handler's lookup.
            EXPECT_EQ(r.arguments, QStringList({"-inipath", data + "/temp", "pacman", commands[i]}));
            // Each run writes its own file in the temp folder, named after its command.
            EXPECT_EQ(r.stdoutFile, data + "/temp/" + files[i]);
            EXPECT_EQ(r.stderrFile.isEmpty(), i % 2 == 1);
            EXPECT_TRUE(r.minimised);
        }
        // Every output is gone.
        EXPECT_EQ(QDir(data + "/temp").entryList(QDir::Files), QStringList());
    }
}

// From the arcade view the button starts the four-run arcade audit of the selected machine; from
// the other-machines view it starts the single-run audit that writes messroms.txt.
TEST_F(AuditTest, TheAuditButtonAuditsByTheView)
{
    prog->startUp().AttachWindow(f());
    printed = {{"-verifyroms", kBadRoms}};
    // QAbstractButton::click does nothing on a disabled button, so the button is enabled by hand
    // before each click.
    f().cmdVerify->setEnabled(true);
    f().cmdVerify->click();
    ASSERT_EQ(fakes.runner.requests.size(), 4u);
    // The third argument is the machine name; the arcade row selected here is pong.
    EXPECT_EQ(fakes.runner.requests[0].arguments.at(2), "pong");

    // Requests are not cleared, so the other-machine audit adds exactly one, the fifth.
    prog->startUp().ReturnList1();
    g().blnMESSView = true;
    f().strOtherMachine = "coco";
    f().cmdVerify->setEnabled(true);
    f().cmdVerify->click();
    ASSERT_EQ(fakes.runner.requests.size(), 5u);
    EXPECT_EQ(fakes.runner.requests[4].stdoutFile, data + "/temp/messroms.txt");
}

TEST_F(AuditTest, MissingOutputsAreReportedAndThePageIsGivenBack)
{
    printed = {{"-verifyroms", kBadRoms}};
    noOutput = true;
    // The replacement handler deletes the file the audit asked for and still returns exit code 0,
    // so only the missing file tells the audit that something went wrong.
    fakes.runner.handler = [this](const platform::ProcessRequest& r) {
        // The output never appears (a folder that cannot be written).
        QFile::remove(r.stdoutFile);
        return platform::ProcessResult{true, false, 0, QString()};
    };
    prog->tools().AuditArcade();
    // The whole page is this note; none of the audit's report sections appear.
    EXPECT_EQ(page(), "Unable to find audit file(s).  This may mean Gallivex's data folder cannot be written to.  "
                      "Gallivex needs a data folder it can write to.");
    expectPageAfterAudit();
}

// AuditOther in three situations in turn: no software list loaded yet, one loaded, and the
// selected row unavailable.
TEST_F(AuditTest, OtherMachineAudit)
{
    // The Other Machines list gets its columns first so the ROM sub-item has a column to go in.
    machines::DesignOtherMachineColumns(*f().lvMESSMachine);
    platform::ListItem row = f().lvMESSMachine->add("k.coco", "Color Computer");
    row.setSubItem(machines::other_col::ROM, "coco");
    f().lvMESSMachine->setSelectedItem(row);
    g().blnMESSView = true;
    g().strListView.clear();
    printed = {{"-verifyroms", {"romset coco is good\n", "1 romsets found, 1 were OK.\n"}}};

    // No software list loaded yet: there is no machine to audit.
    prog->tools().AuditOther();
    // This text is the only prompt, and the first MAME request below is counted as number one, so
    // nothing ran here.
    EXPECT_EQ(fakes.prompter.texts(), QStringList{"No other machine's software list has been loaded yet.  Select a "
                                                  "machine in the Other Machines list first."});

    // The machine audited is the one whose software list was loaded last.
    f().strOtherMachine = "coco2";
    prog->tools().AuditOther();
    ASSERT_EQ(fakes.runner.requests.size(), 1u);
    // coco2, not the selected row's coco, is what MAME is given.
    EXPECT_EQ(fakes.runner.requests[0].arguments, QStringList({"-inipath", data + "/temp", "coco2", "-verifyroms"}));
    EXPECT_EQ(fakes.runner.requests[0].stdoutFile, data + "/temp/messroms.txt");
    // The other-machine page has a single "ROM" section holding the verify output and its summary,
    // with no list or samples runs.
    EXPECT_EQ(page(), "ROM\n\nromset coco is good\n1 romsets found, 1 were OK.\n\n");
    // Position 2 is the "M" of "ROM" and is bold; position 5 is the first letter of MAME's output
    // and is not.
    EXPECT_TRUE(boldAt(2));
    EXPECT_FALSE(boldAt(5));
    expectPageAfterAudit();
    // The output file is deleted once its text is on the page.
    EXPECT_FALSE(QFile::exists(data + "/temp/messroms.txt"));

    // An unavailable machine is refused before any run.
    prog->startUp().ReturnList1();
    // The availability is changed through the item handle kept from above, and the audit then sees
    // the selected row as unavailable.
    row.setAvailability(Availability::Unavailable);
    prog->tools().AuditOther();
    EXPECT_EQ(fakes.prompter.messages.back().text, "This ROM is unavailable.");
    EXPECT_EQ(fakes.prompter.messages.back().title, "Audit");
    // Still only the one earlier run: the refusal comes before MAME is started.
    EXPECT_EQ(fakes.runner.requests.size(), 1u);
    // The refusal does not show the report page.
    EXPECT_EQ(g().intPageShown, 0);
}

// While MAME runs the page is not blank: it says what is going on, as the
// verify-all reports do.
TEST_F(AuditTest, ThePageSaysPleaseStandByWhileMameRuns)
{
    machines::DesignOtherMachineColumns(*f().lvMESSMachine);
    f().lvMESSMachine->setSelectedItem(f().lvMESSMachine->add("k.coco", "Color Computer"));
    f().strOtherMachine = "coco";
    printed = {{"-verifyroms", kBadRoms}, {"-listroms", kRomList}};
    // The fixture's scripted handler is kept so the wrapper can hand each run on to it after
    // recording the page.
    const auto scripted = fakes.runner.handler;
    QStringList seen;  // the page's title and text at each run
    // The frame title and page text are recorded at the moment each run starts, which is what the
    // user sees while MAME works.
    fakes.runner.handler = [&](const platform::ProcessRequest& r) {
        seen << f().fraVerify->title() + ": " + page();
        return scripted(r);
    };
    const QString standBy = "Verification in process.  Please stand by.";
    // The arcade audit runs MAME four times, so the stand-by text is seen four times; the
    // other-machine audit and Verify All ROMs each run once.
    struct Case {
        const char* command;
        std::function<void()> run;
        QStringList pageWhileRunning;
    } cases[] = {
        {"arcade audit", [&] { prog->tools().AuditArcade(); }, QStringList(4, "Audit: " + standBy)},
        {"other-machine audit",
         [&] {
             // The other-machines view is switched on only around this call, so the next case runs
             // in the arcade view again.
             g().blnMESSView = true;
             prog->tools().AuditOther();
             g().blnMESSView = false;
         },
         {"Audit: " + standBy}},
        // The verify-all reports also say how to cancel their long run.
        {"Verify All ROMs",
         [&] {
             // Queues the Yes answer for Verify All ROMs' confirmation prompt, without which no
             // run would start.
             fakes.prompter.answers = {platform::Answer::Yes};
             prog->tools().VerifyROMs();
         },
         {"Verify All ROMs: " + standBy +
          "\n\nTo cancel this operation, end the running MAME process in your system monitor."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        seen.clear();
        prog->startUp().ReturnList1();
        c.run();
        EXPECT_EQ(seen, c.pageWhileRunning);
        EXPECT_FALSE(page().contains(standBy)) << page().toStdString();  // the answer replaced it
    }
}

// Before MAME runs, an audit of a machine in the Unavailable list looks for its archive; a .zip or
// .7z moves the row to the Available list, except with merged sets on.
TEST_F(AuditTest, UnavailableMachineWhoseArchiveAppearedMovesToTheAvailableList)
{
    struct Case {
        const char* what;
        const char* archive;  // "" none
        bool merged;
        bool moves;
    } cases[] = {
        {"zip", "pacman.zip", false, true},
        {"7z", "pacman.7z", false, true},
        {"no archive", "", false, false},
        {"merged sets", "pacman.zip", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prog->startUp().ReturnList1();
        shareArcadeLists();
        // Archives from the previous case are deleted so only this case's archive can be found.
        for (const char* name : {"pacman.zip", "pacman.7z"}) QFile::remove(mame + "/roms/" + name);
        // galaga is available; dkong and pacman are unavailable with pacman selected, so after a
        // move dkong is the only unavailable row left.
        addArcade("galaga", "Galaga", true);
        addArcade("dkong", "Donkey Kong", false);
        f().lvUnavailable->setSelectedItem(addArcade("pacman", "Pac-Man", false));
        // Only the cases that name an archive get one written.
        if (*c.archive) testenv::writeAll(mame + "/roms/" + c.archive, "archive");
        // The update step works on the list named here.
        g().strListView = "Unavailable Arcade Machines";
        g().blnMergedROMSets = c.merged;
        // The ROM path array is rebuilt from the ROM folder setting so the archive search includes
        // the folder the archive was written to.
        CreateMultiplePathArray(*prog, g().strPath[Folder::ArcadeROM], g().arrArcadeROMPaths);
        // Panel 6 starts as "Unavailable" so a move can be seen to change it to "New ROM Found".
        f().lblPanel[6]->setText("Unavailable");
        printed = {{"-verifyroms", kBadRoms}};
        int clicks = 0;
        // Counts clicks on the Unavailable list; selecting dkong after the move must not pass
        // through a click.
        QMetaObject::Connection counter =
            QObject::connect(f().lvUnavailable, &platform::ListView::itemClick, [&clicks] { ++clicks; });

        prog->tools().AuditArcade();

        // Disconnected before `clicks` goes out of scope at the end of the iteration, since the
        // lambda holds a reference to it.
        QObject::disconnect(counter);
        // The panel keeps the moved machine: no other row was clicked on its behalf.
        EXPECT_EQ(clicks, 0);
        // The refresh count is cumulative, so 0 here means no case fell back to a refresh.
        EXPECT_EQ(counting->refreshes, 0);
        EXPECT_EQ(f().lvAvailable->containsKey("k.pacman"), c.moves);
        EXPECT_EQ(f().lvUnavailable->containsKey("k.pacman"), !c.moves);
        EXPECT_EQ(f().lblPanel[6]->text(), c.moves ? "New ROM Found" : "Unavailable");
        if (c.moves) {
            const platform::ListItem moved = f().lvAvailable->item("k.pacman");
            EXPECT_EQ(moved.text(), "Pac-Man");
            EXPECT_EQ(moved.subItem(machines::arcade_col::Category), "Maze");
            EXPECT_EQ(moved.availability(), Availability::Available);
            EXPECT_EQ(f().lvAll->item("k.pacman").availability(), Availability::Available);
            // Panel 0 counts the rows left in the shown Unavailable list: dkong alone.
            EXPECT_EQ(f().lblPanel[0]->text(), "Machines: 1");
            // The new selection in the Unavailable list is also recorded in strUnavailableKey.
            EXPECT_EQ(g().strUnavailableKey, "k.dkong");
            EXPECT_EQ(f().lvUnavailable->selectedItem().key(), "k.dkong");
        }
        // The audit ran for the machine either way.
        ASSERT_FALSE(fakes.runner.requests.empty());
        EXPECT_EQ(fakes.runner.requests.back().arguments.at(2), "pacman");
        EXPECT_TRUE(g().recMachine.Machine.isEmpty());
    }
}

// When the moved row was the only one, the list ends empty, the stored key is cleared and the
// count reads 0.
TEST_F(AuditTest, LastUnavailableRowMovingAwayEmptiesTheList)
{
    shareArcadeLists();
    f().lvUnavailable->setSelectedItem(addArcade("pacman", "Pac-Man", false));
    testenv::writeAll(mame + "/roms/pacman.zip", "archive");
    g().strListView = "Unavailable Arcade Machines";
    g().blnMergedROMSets = false;
    CreateMultiplePathArray(*prog, g().strPath[Folder::ArcadeROM], g().arrArcadeROMPaths);
    // The stored key names the row about to move.
    g().strUnavailableKey = "k.pacman";
    printed = {{"-verifyroms", kBadRoms}};

    // The update step is called on its own, without the MAME runs that follow it in a full audit,
    // so the machine record still holds pacman's ROM afterwards.
    prog->lists().AuditUpdateArcade();
    EXPECT_EQ(f().lvUnavailable->count(), 0);
    EXPECT_TRUE(g().strUnavailableKey.isEmpty());
    EXPECT_EQ(f().lblPanel[0]->text(), "Machines: 0");
    EXPECT_EQ(f().lblPanel[6]->text(), "New ROM Found");
    EXPECT_TRUE(f().lblPanel[1]->text().isEmpty());  // the panel was cleared first
    EXPECT_EQ(g().recMachine.ROM, "pacman");
    EXPECT_TRUE(f().lvAvailable->containsKey("k.pacman"));
}

// With nothing selected in the Unavailable list the update step fails; the audit reports it,
// refreshes the lists once and starts no MAME run.
TEST_F(AuditTest, FailedUpdateRefreshesTheListsAndAuditsNothing)
{
    g().strListView = "Unavailable Arcade Machines";  // nothing selected there
    g().recMachine.Year = "1980";
    prog->tools().AuditArcade();
    ASSERT_EQ(fakes.prompter.messages.size(), 1u);
    const platform::Message& m = fakes.prompter.messages[0];
    // The message lines are separated by carriage returns.
    EXPECT_EQ(m.text, "Error in AuditUpdateArcade: Object variable or With block variable not set\rLine Number: 30"
                      "\r\rGallivex will refresh the game lists to try to correct the error.");
    EXPECT_EQ(m.title, "Audit");
    EXPECT_EQ(m.icon, platform::Icon::Information);
    // Exactly one refresh, from the failure path.
    EXPECT_EQ(counting->refreshes, 1);
    EXPECT_FALSE(prog->lists().blnAuditUpdateFailed);  // the audit cleared it
    EXPECT_TRUE(fakes.runner.requests.empty());
    // The report page is not shown after the failure.
    EXPECT_EQ(g().intPageShown, 0);
    EXPECT_EQ(g().recMachine.Year, "1980");  // not cleared on this path
}

// Runs the installed MAME: SetUp points the program at the real executable and a samples folder
// under the test MAME folder, rebuilds the ROM paths, then writes mame.ini.
class RealMameAuditTest : public AuditTest {
protected:
    void SetUp() override
    {
        Make(true);
        const QFileInfo real(testenv::realMame());
        g().strPath[Folder::MAME] = real.absolutePath();
        g().strExecutable = real.fileName();
        // The samples folder is set and created so MAME has one to search; pacman needs no
        // samples.
        g().strPath[Folder::Sam] = mame + "/samples";
        QDir().mkpath(mame + "/samples");
        CreateMultiplePathArray(*prog, g().strPath[Folder::ArcadeROM], g().arrArcadeROMPaths);
        // Called last, after the MAME, samples and ROM folder settings are in place.
        prog->settings().CreateMAMEIni();
    }
};

TEST_F(RealMameAuditTest, RealMameAuditsACorruptPacmanThatAppearedSinceTheLoad)
{
    // Skipped where no MAME executable is found.
    if (testenv::realMame().isEmpty()) GTEST_SKIP() << "MAME is not installed";
    shareArcadeLists();
    f().lvUnavailable->setSelectedItem(addArcade("pacman", "Pac-Man (Midway)", false));
    // galaga has no archive and stays unavailable.
    addArcade("galaga", "Galaga (Namco rev. B)", false);
    g().strListView = "Unavailable Arcade Machines";
    g().blnMergedROMSets = false;
    // A ROM of the right name and size with the wrong contents.
    testenv::writeZip(mame + "/roms/pacman.zip", {{"pacman.6e", QByteArray(4096, 'x')}});

    prog->tools().AuditArcade();

    // The program is still running after the audit.
    EXPECT_FALSE(prog->ended());
    // The archive's contents are wrong, yet pacman still moves: the move depends on the archive
    // being found, while MAME's verify reports the bad set on the page.
    EXPECT_TRUE(f().lvAvailable->containsKey("k.pacman"));
    EXPECT_EQ(f().lblPanel[6]->text(), "New ROM Found");
    EXPECT_TRUE(page().startsWith("ROMs\n\npacman      : pacman.6e (4096 bytes) - INCORRECT CHECKSUM:\n"));
    EXPECT_TRUE(page().contains("\nromset pacman [puckman] is bad\n"));
    // MAME's summary comes from its error output.
    EXPECT_TRUE(page().contains("\n1 romsets found, 0 were OK.\n"));
    EXPECT_TRUE(page().contains("\nROMs required for driver \"pacman\".\n"));
    EXPECT_TRUE(page().contains("\n\nSamples\n\nsampleset \"pacman\" not required!\n\n"
                                "Samples are not required with this driver.\n\n"));
    expectPageAfterAudit();
}

}  // namespace
}  // namespace launchtest
