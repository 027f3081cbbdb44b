// The MAME.Ini page's notes at their edges (the line count of mame.ini, the
// number of .ini files in the ini folder) and the settings class it puts into
// the ticker.
#include "launch/launch_fixture.h"

#include "core/shared_procedures.h"
#include "machines/list_columns.h"
#include "settings/settings_model.h"
#include "tools/tools.h"

#include <QGroupBox>
#include <QTextEdit>
#include <QTimer>

using core::CountLines;

namespace launchtest {
namespace {

// The settings model with the core part of mame.ini made exactly `lines` long
// (0: as written), so the page can be shown a file of any length.
class SizedIni : public settings::SettingsModel {
public:
    using SettingsModel::SettingsModel;
    // The base class writes mame.ini first; filler lines are then appended until it has `lines`
    // newlines, and a file already that long is left alone.
    void CreateMAMEIni() override
    {
        SettingsModel::CreateMAMEIni();
        if (lines <= 0) return;
        QByteArray text = testenv::readAll(mameIniPath());
        // Counting '\n' also counts CRLF lines, each "\r\n" holding one; a 40-line file gets 59
        // fillers to reach 99.
        for (int have = int(text.count('\n')); have < lines; ++have) text += "# filler\r\n";
        testenv::writeAll(mameIniPath(), text);
    }
    int lines = 0;
};

class MameIniPageTest : public LaunchTest {
protected:
    void StandIns() override { sized = &standin::Install<SizedIni>(*prog); }
    void SetUp() override
    {
        // Set before Make and removed in TearDown so later tests do not inherit it.
        qputenv("FAKE_MAME_MODE", "ok");
        Make(true);
    }
    void TearDown() override { qunsetenv("FAKE_MAME_MODE"); }
    // Enables the action button and its link, then calls Find, which these tests expect to open
    // the MAME.Ini page.
    void openPage()
    {
        f().cmdFind->setEnabled(true);
        f().lblBLinks[2]->setEnabled(true);
        prog->tools().Find();
    }
    QString page() const { return form->rtfVerify->toPlainText(); }

    SizedIni* sized = nullptr;
};

const QString kIncompleteNote =
    "The mame.ini is incomplete because you have not made any option changes.  With the possible exception of Auto "
    "Save, Auto Run, Record & Playback, MAME defaults will be used.\n\n";

QString IniFilesNote(int count)
{
    // The count given includes mame.ini itself.
    return "There are " + QString::number(count) +
           " .ini files.  Settings in other .ini files (such as vertical.ini) will override settings in the mame.ini.  "
           "You should remove any .ini files from your Ini folder.  Gallivex will handle the .ini file.\n\n";
}

// Line edges: 99 lines bring the incomplete note, 100 and 101 do not. File edges: the note appears
// from two .ini files, and neither a folder named like an .ini file nor other files count.
TEST_F(MameIniPageTest, NotesAtTheEdgesOfTheLineCountAndTheIniFileCount)
{
    struct Case {
        const char* what;
        int lines;                // of mame.ini
        QStringList besideIt;     // further entries of the ini folder ("/" at the end: a folder)
        QString notes;
    } cases[] = {
        {"99 lines", 99, {}, kIncompleteNote},
        {"exactly 100 lines", 100, {}, ""},
        {"101 lines", 101, {}, ""},
        {"mame.ini the only .ini file", 100, {"readme.txt", "old.ini/"}, ""},
        {"two .ini files", 100, {"vertical.ini"}, IniFilesNote(2)},
        {"three .ini files, short", 99, {"vertical.ini", "pong.ini"}, kIncompleteNote + IniFilesNote(3)},
    };
    // The ini folder is emptied and recreated in each case so entries from one case do not reach
    // the next.
    const QString ini = g().strINIPath;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(ini).removeRecursively();
        QDir().mkpath(ini);
        for (const QString& entry : c.besideIt) {
            // A trailing slash marks a folder, so "old.ini/" is made as a directory, to check that
            // folders are not counted.
            if (entry.endsWith('/')) QDir().mkpath(ini + "/" + entry);
            else testenv::writeAll(ini + "/" + entry, "[core]\r\n");
        }
        sized->lines = c.lines;

        openPage();

        ASSERT_EQ(f().fraVerify->title(), "MAME.Ini");
        ASSERT_TRUE(fakes.prompter.messages.empty()) << fakes.prompter.texts().join('|').toStdString();
        // Confirms the padding reached exactly the case's line count before the page is judged.
        ASSERT_EQ(CountLines(mameIni()), c.lines);
        // The page is the notes followed by mame.ini's text with CRLF turned into LF.
        EXPECT_EQ(page(), c.notes + read(mameIni()).replace("\r\n", "\n"));
    }
}

TEST_F(MameIniPageTest, TheTickerShowsTheSettingsClassAndStops)
{
    struct Case {
        const char* what;
        bool other;  // other-machines view
        int level;   // Settings Level
        QString ticker;
    } cases[] = {
        {"raster, Basic", false, 0, "Raster"},
        {"monochrome horizontal raster, Advanced", false, 2, "Monochrome"},
        {"other machine", true, 0, "OTHER"},
    };
    // The Other Machines list gets a selected row for the other-machine case.
    machines::DesignOtherMachineColumns(*f().lvMESSMachine);
    platform::ListItem row = f().lvMESSMachine->add("k.a2600", "Atari 2600");
    row.setSubItem(machines::other_col::ROM, "a2600");
    f().lvMESSMachine->setSelectedItem(row);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g().blnMESSView = c.other;
        g().intSettingsLevel = c.level;
        // The ticker is put in a running state with text, tooltip and timer, so opening the page
        // can be seen to replace the text, clear the tooltip and stop the timer.
        g().blnNoScroll = false;
        f().lblScroll->setText("ATARI");
        f().fraScroll->setToolTip("Manufacturer");
        f().tmrScroll->start();

        openPage();

        ASSERT_EQ(f().fraVerify->title(), "MAME.Ini");
        ASSERT_TRUE(fakes.prompter.messages.empty()) << fakes.prompter.texts().join('|').toStdString();
        EXPECT_EQ(f().lblScroll->text(), c.ticker);
        EXPECT_TRUE(f().fraScroll->toolTip().isEmpty());
        EXPECT_FALSE(f().tmrScroll->isActive());
        // Stopping the timer does not set the no-scroll flag.
        EXPECT_FALSE(g().blnNoScroll);
    }
}

}  // namespace
}  // namespace launchtest
