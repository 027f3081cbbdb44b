// The MAME.Ini page: mame.ini as a start of the selected machine would use it,
// with its notes, without running MAME; only the core stays afterwards.
#include "launch/launch_fixture.h"

#include "machines/list_columns.h"
#include "tools/tools.h"

#include "pdf_text.h"

#include <QGroupBox>
#include <QPrinterInfo>
#include <QTextEdit>

using core::Program;

namespace launchtest {
namespace {

class FindTest : public LaunchTest {
protected:
    void SetUp() override
    {
        // FAKE_MAME_MODE is set before Make so that it is already in the environment for
        // everything Make builds. TearDown removes it so that tests in other fixtures do not
        // inherit it.
        qputenv("FAKE_MAME_MODE", "ok");
        Make(true);
    }
    void TearDown() override { qunsetenv("FAKE_MAME_MODE"); }
    // Every check of the shown page goes through this. It reads the verify text view as plain
    // text, so formatting does not count.
    QString page() const { return form->rtfVerify->toPlainText(); }
};

// The page starts with kIncomplete only when no settings file exists for the machine. kOther heads
// the Other Commands block, and that block is expected to end with the commands followed by a
// blank line.
const QString kIncomplete = "The mame.ini is incomplete because you have not made any option changes.";
const QString kOther = "The following other commands will run as command-line options and override settings in "
                       "the ini(s): \n";

TEST_F(FindTest, ShowsTheIniOfTheSelectedMachineWithItsNotesAndRunsNothing)
{
    // Each case picks the view and whether a settings file is written, and with what Other
    // Commands. An empty stem means no file is written, so only the core part can be shown.
    struct Case {
        bool other;        // other-machines view
        QString stem;      // settings file written ("" none)
        QString commands;  // its Other Commands
    } cases[] = {
        {false, "", ""},
        {false, "raster", "-nothrottle"},
        {false, "pong", "-cheat"},
        {true, "", ""},
        {true, "other", "-ramsize 64k"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem.toStdString());
        // All three settings files are removed at the start of each round, so a file written by an
        // earlier case cannot leak into this one.
        for (const char* stem : {"raster", "pong", "other"}) QFile::remove(data + "/settings/" + stem + ".cfg");
        if (!c.stem.isEmpty()) writeSettings(c.stem, c.commands);
        g().blnMESSView = c.other;
        // The other-machines list is filled only on the first case that needs it. The later
        // "other" case reuses the same selected a2600 row.
        if (c.other && f().lvMESSMachine->count() == 0) {
            machines::DesignOtherMachineColumns(*f().lvMESSMachine);
            platform::ListItem row = f().lvMESSMachine->add("k.a2600", "Atari 2600");
            row.setSubItem(machines::other_col::ROM, "a2600");
            f().lvMESSMachine->setSelectedItem(row);
        }
        // Find disables the button and link 2, as checked right after it. They are re-enabled
        // every round so that each case starts from the same state.
        f().cmdFind->setEnabled(true);
        f().lblBLinks[2]->setEnabled(true);

        prog->tools().Find();

        EXPECT_EQ(f().fraVerify->title(), "MAME.Ini");
        EXPECT_EQ(g().intPageShown, 1);
        EXPECT_FALSE(f().cmdFind->isEnabled());
        EXPECT_FALSE(f().lblBLinks[2]->isEnabled());
        // Without a settings file mame.ini is its short core part.
        EXPECT_EQ(page().startsWith(kIncomplete), c.stem.isEmpty());
        // The Other Commands block appears exactly when the case has commands. So the "pong" case
        // with "-cheat" must show "-cheat" followed by two newlines.
        EXPECT_EQ(page().contains(kOther), !c.commands.isEmpty());
        if (!c.commands.isEmpty()) {
            EXPECT_TRUE(page().contains(kOther + c.commands + "\n\n"));
        }
        // The option sections of the settings file are shown ...
        EXPECT_EQ(page().contains("# CORE PERFORMANCE OPTIONS"), !c.stem.isEmpty());
        // "inipath" is expected on the page in every case, with or without a settings file.
        EXPECT_TRUE(page().contains("inipath"));
        // ... but only the core stays for the next start.
        EXPECT_FALSE(read(mameIni()).contains("# CORE PERFORMANCE OPTIONS"));
        // Nothing is started: no command line is kept, the fake MAME wrote no arguments, and no
        // message box was shown.
        EXPECT_TRUE(g().strCommandLine.isEmpty());
        EXPECT_FALSE(fakeArguments().has_value());
        EXPECT_TRUE(fakes.prompter.messages.empty());
    }
}

TEST_F(FindTest, UnavailableMachineIsRefusedAndTheCoreIsShown)
{
    writeSettings("raster", "-nothrottle");
    // raster has settings with -nothrottle, but marking the selected row unavailable makes Find
    // refuse it with a prompt. The page then falls back to the core part, without the Other
    // Commands block.
    f().lvAll->selectedItem().setAvailability(platform::Availability::Unavailable);
    prog->tools().Find();
    EXPECT_EQ(fakes.prompter.texts(), QStringList{"This ROM is unavailable."});
    EXPECT_EQ(f().fraVerify->title(), "MAME.Ini");
    EXPECT_TRUE(page().startsWith(kIncomplete));
    EXPECT_FALSE(page().contains(kOther));
}

// The report page with a verify report on it and the button in its List Bad Sets mode.
void ShowBadSetReport(Program& prog, frmMain& f, const QString& text)
{
    // The report is put on the page first, and then the button and link 2 are switched into List
    // Bad Sets mode. The next Find acts on that mode.
    prog.tools().ShowReportPage("Verify All ROMs", text);
    f.cmdFind->setText("&List Bad Sets");
    f.lblBLinks[2]->setText("List Bad Sets");
    f.cmdFind->setEnabled(true);
    f.lblBLinks[2]->setEnabled(true);
}

TEST_F(FindTest, ListBadSetsKeepsTheLinesEndingInIsBadThenPrints)
{
    // Only lines ending exactly in lowercase "is bad" are kept. In the first report that is galaga
    // and pacman, a count of 2. "dkong is bad " (trailing space), "IS BAD", "this is bad news" and
    // the checksum line are all dropped. The second report has none, so its count is 0 and the
    // list between the blank lines is empty.
    struct Case {
        const char* what;
        QString report;
        QString page;
    } cases[] = {
        {"two bad sets among others",
         "romset 1942 is best available\nromset galaga is bad\npacman      : pacman.6e (4096 bytes) - INCORRECT "
         "CHECKSUM:\nromset pacman [puckman] is bad\nromset dkong is bad \nromset zaxxon IS BAD\nthis is bad news\n"
         "199 romsets found, 197 were OK.",
         "2 bad sets found.\n\nromset galaga is bad\nromset pacman [puckman] is bad\n\nEnd of report.\n\n"},
        {"none at the end of a line", "romset dkong is bad \nromset zaxxon IS BAD",
         "0 bad sets found.\n\n\nEnd of report.\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowBadSetReport(*prog, f(), c.report);
        prog->tools().Find();
        EXPECT_EQ(page(), c.page);
        EXPECT_EQ(f().fraVerify->title(), "List Bad Sets");
        EXPECT_EQ(f().cmdFind->text(), "&Print");
        EXPECT_EQ(f().lblBLinks[2]->text(), "Print");
        EXPECT_EQ(f().cmdFind->toolTip(), "Prints This List To Your Default Printer");
        EXPECT_TRUE(f().cmdFind->isEnabled());
        EXPECT_TRUE(f().lblBLinks[2]->isEnabled());
        // Building the list must leave neither temp/sets.txt nor temp/bad.txt behind.
        EXPECT_FALSE(QFile::exists(data + "/temp/sets.txt"));
        EXPECT_FALSE(QFile::exists(data + "/temp/bad.txt"));
        // Link 2 sits centred between the settings page and the window's right edge.
        const int right = f().fraDefaults->x() + f().fraDefaults->width();
        // The link's centre is x plus half its width, which must lie within one pixel of the
        // midpoint between the settings frame's right edge and the window width.
        EXPECT_NEAR(f().lblBLinks[2]->x() + f().lblBLinks[2]->width() / 2.0, (right + f().width()) / 2.0, 1.0);
    }
    EXPECT_FALSE(fakeArguments().has_value());
    EXPECT_TRUE(fakes.prompter.messages.empty());

    // A second click prints the page: the bad-set list with its count.
    prog->tools().Find();
    // After the loop the page holds the second report's list, so the printed text is the 0-count
    // page.
    EXPECT_EQ(fakes.printer.lastText, page());
    EXPECT_TRUE(page().startsWith("0 bad sets found."));
    // With the fake printer set to fail, the next Find shows the error. Both the success and the
    // error message use the information icon and the Gallivex title.
    fakes.printer.succeed = false;
    prog->tools().Find();
    EXPECT_EQ(fakes.prompter.texts(), QStringList({"List sent to default printer.", "Unknown printing error."}));
    for (const platform::Message& m : fakes.prompter.messages) {
        EXPECT_EQ(m.title, "Gallivex");
        EXPECT_EQ(m.icon, platform::Icon::Information);
    }
    EXPECT_EQ(f().cmdFind->text(), "&Print");  // it stays, so the page can be printed again
}

TEST_F(FindTest, PrintOnTheRealPrinterService)
{
    ShowBadSetReport(*prog, f(), "romset galaga is bad\nromset pacman [puckman] is bad\n");
    prog->tools().Find();

    // No printer installed: the print fails.
    if (QPrinterInfo::defaultPrinterName().isEmpty()) {
        // With no default printer, forwarding to a QtPrinter built without arguments must end in
        // the unknown printing error.
        platform::QtPrinter none;
        fakes.printer.forward = &none;
        prog->tools().Find();
        EXPECT_EQ(fakes.prompter.texts().last(), "Unknown printing error.");
    }

    // A PDF printer: the PDF holds the page's text.
    const QString pdf = tmp.path() + "/report.pdf";
    // The QtPrinter given a file path produces that PDF. testenv::PdfText then reads its text
    // back, so the check covers real output.
    platform::QtPrinter toPdf(pdf);
    fakes.printer.forward = &toPdf;
    prog->tools().Find();
    EXPECT_EQ(fakes.prompter.texts().last(), "List sent to default printer.");
    const QString text = testenv::PdfText(pdf);
    // Qt numbers the pages at their foot.
    EXPECT_EQ(text.split('\n', Qt::SkipEmptyParts),
              QStringList({"2 bad sets found.", "romset galaga is bad", "romset pacman [puckman] is bad",
                           "End of report.", "1"}));
}

TEST_F(FindTest, PlayOtherRefusesAnUnavailableMachineAndRunsNothing)
{
    machines::DesignOtherMachineColumns(*f().lvMESSMachine);
    platform::ListItem row = f().lvMESSMachine->add("k.a2600", "Atari 2600");
    row.setSubItem(machines::other_col::ROM, "a2600");
    // Software lists of "N/A" plus an empty strListView make PlayOther start the machine directly.
    row.setSubItem(machines::other_col::SoftwareLists, "N/A");
    f().lvMESSMachine->setSelectedItem(row);
    g().blnMESSView = true;
    g().strListView.clear();

    // An available machine without software lists starts alone.
    prog->launcher().PlayOther();
    EXPECT_TRUE(fakes.prompter.messages.empty());
    ASSERT_TRUE(fakeArguments().has_value());
    // Argument index 2 of the fake MAME's argv holds the ROM name.
    EXPECT_EQ(fakeArguments()->at(2), "a2600");
    // argv.txt is removed so that the check after the refused start cannot see the first start's
    // arguments.
    QFile::remove(mame + "/argv.txt");

    row.setAvailability(platform::Availability::Unavailable);
    prog->launcher().PlayOther();
    ASSERT_EQ(fakes.prompter.messages.size(), 1u);
    EXPECT_EQ(fakes.prompter.messages[0].text, "This ROM is unavailable.");
    EXPECT_EQ(fakes.prompter.messages[0].title, "Start");
    EXPECT_FALSE(fakeArguments().has_value());
    // The refused start still leaves strSettingsType at "other".
    EXPECT_EQ(f().strSettingsType, "other");
}

}  // namespace
}  // namespace launchtest
