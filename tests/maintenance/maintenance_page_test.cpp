// Opening the maintenance page, Select All, and the page's buttons and links
// reaching their operations.
#include "maintenance_env.h"
#include "main_window_env.h"

#include "shell/main_shell.h"
#include "core/operations.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

namespace maintenancetest {
namespace {

// Each test gets its own MaintenanceEnv, so prompter messages, list rows and ticks never carry
// over from one test to the next.
class MaintenancePageTest : public ::testing::Test {
protected:
    MaintenanceEnv e;
    // Shorthand for the main window held by the environment; it dereferences e.frm, so it can only
    // be called while that pointer is set.
    frmMain& f() { return *e.frm; }
};

// Every part of the page is dirtied before opening (boxes ticked, a compression kind chosen, an
// orphan row listed and shown), so each later check proves that opening resets it.
TEST_F(MaintenancePageTest, OpensOverTheListsWithEveryBoxClear)
{
    e.prog.g.strListView = "All Arcade Machines";
    // The title holds spaces, parentheses and an ampersand, so the checks below show it reaches
    // recMachine and the panel label unchanged.
    f().lvAll->setSelectedItem(e.addArcade(*f().lvAll, "pong", "Pong (Rev E) & more"));
    for (QCheckBox* b : e.c().chkOutputDirectories) b->setChecked(true);
    e.c().chkDeleteRebuilt->setChecked(true);
    e.c().optCompression[1]->setChecked(true);
    e.c().lstOrphan->addItem("stale");
    e.c().lstOrphan->show();

    // Going through the shell rather than OpenPage also covers the switch of pages: the list frame
    // is disabled, intPageShown becomes 1 and the list page's buttons are turned off.
    e.prog.shell().Run({core::Op::Maintenance, QString(), -1});

    EXPECT_TRUE(f().fraMaintenance->isEnabled());
    EXPECT_FALSE(f().fraList->isEnabled());
    EXPECT_EQ(e.prog.g.intPageShown, 1);
    EXPECT_FALSE(f().cmdFind->isEnabled());  // the list page's buttons are off
    EXPECT_EQ(e.prog.g.recMachine.ROM, "pong");
    EXPECT_EQ(e.prog.g.recMachine.Machine, "Pong (Rev E) & more");
    // Panel 1 shows the title with one leading space, while panel 2 shows the ROM name as it is.
    EXPECT_EQ(f().lblPanel[1]->text(), " Pong (Rev E) & more");
    EXPECT_EQ(f().lblPanel[2]->text(), "pong");
    EXPECT_TRUE(e.c().optCurrent->isEnabled());
    // Nothing in this test checks optAll, so this is the state OpenPage itself sets.
    EXPECT_TRUE(e.c().optAll->isChecked());  // the choice at start
    for (QCheckBox* b : e.c().chkOutputDirectories) EXPECT_FALSE(b->isChecked());
    for (QCheckBox* b : e.c().reportBoxes()) EXPECT_FALSE(b->isChecked());
    EXPECT_FALSE(e.c().optCompression[0]->isChecked());
    EXPECT_FALSE(e.c().optCompression[1]->isChecked());
    // The orphan section is emptied and hidden, and its All box stays disabled until a search
    // lists something.
    EXPECT_EQ(e.c().lstOrphan->count(), 0);
    EXPECT_TRUE(e.c().lstOrphan->isHidden());
    EXPECT_FALSE(e.c().chkAllOrphans->isEnabled());
    EXPECT_FALSE(f().cmdRemove->isEnabled());
    EXPECT_FALSE(f().lblBLinks[26]->isEnabled());
    // The page's scroll bar starts at the top.
    EXPECT_EQ(f().VScroll[1]->value(), 0);
}

// Table-driven test of which list supplies the machine for Current Game Files, and when that
// choice is enabled.
TEST_F(MaintenancePageTest, WhichMachineCurrentGameFilesMeans)
{
    struct Case {
        const char* view;
        bool rows;           // the list shown has a selected row
        bool unavailable;    // the other machine selected is unavailable
        bool optCurrent;     // enabled afterwards
        const char* rom;     // recMachine.ROM afterwards ("-" untouched)
    } cases[] = {
        {"All Arcade Machines", true, false, true, "alpha"},
        {"All Arcade Machines", false, false, false, ""},
        {"Available Arcade Machines", true, false, true, "alpha"},
        {"Available Arcade Machines", false, false, false, ""},
        {"Unavailable Arcade Machines", false, false, false, ""},
        {"", true, false, true, "-"},
        {"", true, true, false, "-"},
        {"", false, false, false, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.view) + (c.rows ? " rows" : " empty") + (c.unavailable ? " unavailable" : ""));
        // All four lists are cleared so that a row selected by an earlier case cannot be read as
        // the current machine.
        f().lvAll->clear();
        f().lvAvailable->clear();
        f().lvUnavailable->clear();
        f().lvMESSMachine->clear();
        e.prog.g.strListView = c.view;
        // Only the case with an empty view name takes the other-machine path; every arcade view
        // name is non-empty.
        e.prog.g.blnMESSView = QString(c.view).isEmpty();
        e.prog.g.recMachine.ROM = "-";
        // A Current Game Files choice made earlier stays chosen, even when disabled.
        e.c().optCurrent->setChecked(true);
        if (c.rows) {
            if (e.prog.g.blnMESSView) {
                platform::ListItem row = e.addOther("a2600");
                row.setAvailability(c.unavailable ? platform::Availability::Unavailable : platform::Availability::Available);
                f().lvMESSMachine->setSelectedItem(row);
            } else {
                // Views that start with "All" use lvAll and the rest use lvAvailable; the
                // Unavailable view has no rows in the table, so it never gets here.
                platform::ListView& lv = QString(c.view).startsWith("All") ? *f().lvAll : *f().lvAvailable;
                lv.setSelectedItem(e.addArcade(lv, "alpha", "Alpha"));
            }
        }
        e.m().OpenPage();
        EXPECT_EQ(e.c().optCurrent->isEnabled(), c.optCurrent);
        EXPECT_TRUE(e.c().optCurrent->isChecked());
        EXPECT_EQ(e.prog.g.recMachine.ROM, c.rom);
    }
}

// Shows which SelectAll index ticks which group: 0 or 12 ticks every output box, 1 or 14 ticks
// every report box, and 2, 13 and -1 tick nothing.
TEST_F(MaintenancePageTest, SelectAllTicksOneGroupByIndex)
{
    e.m().OpenPage();
    for (int index : {0, 12, 1, 14, 2, 13, -1}) {
        SCOPED_TRACE(index);
        // Both groups are cleared before each index, so a tick left by an earlier index cannot
        // make a check pass.
        for (QCheckBox* b : e.c().chkOutputDirectories) b->setChecked(false);
        for (QCheckBox* b : e.c().reportBoxes()) b->setChecked(false);
        e.m().SelectAll(index);
        const bool output = index == 0 || index == 12, reports = index == 1 || index == 14;
        for (QCheckBox* b : e.c().chkOutputDirectories) EXPECT_EQ(b->isChecked(), output);
        for (QCheckBox* b : e.c().reportBoxes()) EXPECT_EQ(b->isChecked(), reports);
    }
}

TEST_F(MaintenancePageTest, ButtonsAndLinksReachTheirOperations)
{
    e.prog.g.strListView = "All Arcade Machines";
    e.m().OpenPage();
    f().show();
    // Select All of the output group by its button, of the reports by its link.
    f().cmdSelectAll[0]->click();
    for (QCheckBox* b : e.c().chkOutputDirectories) EXPECT_TRUE(b->isChecked());
    testenv::leftClick(f().lblBLinks[14]);
    for (QCheckBox* b : e.c().reportBoxes()) EXPECT_TRUE(b->isChecked());
    // The two Delete buttons (nothing in the folders: only notices).
    f().cmdOutputDirectories->click();
    f().cmdReports->click();
    // Two questions (the empty nvram and snap folders are there), No to both.
    EXPECT_EQ(e.texts().size(), 5 + 13);
    EXPECT_EQ(e.texts().first(), "There are no .cfg files to delete.");
    EXPECT_EQ(e.texts().last(), "There is no What ROMs Changed report to delete.");
    // A kind enables Search; Search and its link run the search.
    EXPECT_FALSE(f().cmdROMs->isEnabled());
    e.c().optCompression[1]->click();
    EXPECT_TRUE(f().cmdROMs->isEnabled());
    EXPECT_TRUE(f().lblBLinks[16]->isEnabled());
    f().cmdROMs->click();
    // With no ROM folders set, the result goes to lblFolder and no message is shown.
    EXPECT_EQ(e.c().lblFolder->text(), "No files found in your ROMs folder(s).");
    // Clearing the label means the next check can only pass if the link ran the search again.
    e.c().lblFolder->clear();
    testenv::leftClick(f().lblBLinks[16]);
    EXPECT_EQ(e.c().lblFolder->text(), "No files found in your ROMs folder(s).");
    // Remove with nothing listed.
    e.fakes.prompter.messages.clear();
    // Remove is disabled while nothing is listed, so it is enabled by hand to reach the handler's
    // own check for an empty selection.
    f().cmdRemove->setEnabled(true);
    f().cmdRemove->click();
    EXPECT_EQ(e.texts(), QStringList({"You must select at least 1 file to remove."}));
}

// Typing a file's name in the list of unneeded files goes to it and picks
// nothing, a space within the name too: only a click or Space on its own picks
// a file to remove.
TEST_F(MaintenancePageTest, TypingInTheUnneededFilesPicksNoFile)
{
    e.prog.shell().Run({core::Op::Maintenance, QString(), -1});
    QListWidget* files = e.c().lstOrphan;
    files->addItems({"galaga.zip", "pac man.zip", "pacman.zip", "pacmanf.zip", "puckman.zip"});
    files->show();
    files->setFocus();
    // galaga.zip is selected, and the current row is set with NoUpdate so that moving the current
    // item does not change the selection.
    files->item(0)->setSelected(true);
    files->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    // Collects the texts of the selected rows in row order.
    const auto picked = [files] {
        QStringList out;
        for (int i = 0; i < files->count(); ++i)
            if (files->item(i)->isSelected()) out << files->item(i)->text();
        return out;
    };
    // In MultiSelection mode a keyboard search moves the current item without selecting it, so
    // galaga.zip stays the only pick.
    QTest::keyClicks(files, "pu");
    ASSERT_TRUE(files->currentItem());
    EXPECT_EQ(files->currentItem()->text(), "puckman.zip");
    EXPECT_EQ(picked(), QStringList{"galaga.zip"});
    // Waiting longer than the keyboard input interval ends the typed search; otherwise the Space
    // would be added to the search string "pu" instead of toggling a row.
    const int pauseMs = QApplication::keyboardInputInterval() + 200;
    QTest::qWait(pauseMs);
    QTest::keyClick(files, Qt::Key_Space);
    EXPECT_EQ(picked(), (QStringList{"galaga.zip", "puckman.zip"}));
    QTest::qWait(pauseMs);  // a new search
    // Typed within one interval, the space stays part of the search string, so the current item
    // moves to "pac man.zip" and nothing new is picked.
    QTest::keyClicks(files, "pac m");
    EXPECT_EQ(files->currentItem()->text(), "pac man.zip");
    EXPECT_EQ(picked(), (QStringList{"galaga.zip", "puckman.zip"}));
}

TEST_F(MaintenancePageTest, TheUnneededSectionHasItsControlsAndTheProgressBarIsElementZero)
{
    // Element 0 of the window's ProgressBar array is the same widget as the section's progressBar.
    EXPECT_EQ(f().ProgressBar.at(0), e.c().progressBar);
    EXPECT_EQ(e.c().lblCompression->toolTip(), "ROM Set Compression");
    EXPECT_EQ(f().cmdROMs->toolTip(), "This Will Search Your ROM Folder(s) for Unneeded ROMs Or Files");
    EXPECT_EQ(f().cmdRemove->toolTip(),
              "This Will Move The Selected Files To An Unneeded Files Folder In Your MAME Directory");
    EXPECT_TRUE(e.c().lblUnneededInfo->text().startsWith(
        "This is a basic search for unneeded files in your ROM set folder(s).  Select 7z or zip, depending on your "
        "sets.  If you use both types, this search will identify the other type as unneeded.  It does not search the "
        "contents in each set."));
    // MultiSelection makes each click toggle one row, which is why typing must not pick anything.
    EXPECT_EQ(e.c().lstOrphan->selectionMode(), QAbstractItemView::MultiSelection);
    // Every control of the page can be named by assistive tools.
    for (QWidget* w : f().Frame.at(42)->findChildren<QWidget*>()) {
        if (qobject_cast<QScrollBar*>(w) || w->parentWidget() != f().Frame.at(42)) continue;
        const bool named = !w->accessibleName().isEmpty() || (qobject_cast<QAbstractButton*>(w) &&
                                                              !static_cast<QAbstractButton*>(w)->text().isEmpty()) ||
                           (qobject_cast<QLabel*>(w) && !static_cast<QLabel*>(w)->text().isEmpty());
        // On a failure the widget's object name is printed.
        EXPECT_TRUE(named) << w->objectName().toStdString();
    }
}

}  // namespace
}  // namespace maintenancetest
