// The pages of the main window: the returns from the report and maintenance
// pages, the Please Wait frame, hiding the detail panel's texts, opening the
// Options dialog, unloading the other windows and the cover window.
#include "app/start_up.h"
#include "core/error_message.h"
#include "core/program.h"
#include "machines/machine_lists.h"
#include "options/options_dialog.h"
#include "platform/wait_cursor.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>

#include <stdexcept>

using core::Program;

namespace app {

// Leaves the report page for the list page in two guarded passes. The first takes the report down
// and sets intPageShown back to 0; the second restores the list page's buttons, detail panel and
// focus. An exception in either pass shows the step reached and closes the main window, and one in
// the first pass also skips the second.
void StartUp::ReturnList1()
{
    Program& prog = prog_;
    frmMain& f = prog.form();
    machines::MachineLists& lists = prog.lists();
    // Records the last step begun, so the error message can name where it failed.
    int line = 10;
    try {
        platform::WaitCursor wait;
        f.cmdGameList->setEnabled(false);
        f.lblBLinks[11]->setEnabled(false);
        line = 30;
        f.lstInfo->hide();
        f.lstInfo->clear();
        f.fraList->setEnabled(true);
        line = 50;
        static const QStringList kKeepPanel{QStringLiteral("Information"), QStringLiteral("MAME.Ini"),
                                            QStringLiteral("MAME Error Output"), QStringLiteral("Audit")};
        // The panel labels are reset unless the page being left carried one of these four titles,
        // so those pages leave the detail panel's labels as they were.
        if (!kKeepPanel.contains(f.fraVerify->title())) lists.ResetPanelLabels();
        line = 60;
        f.fraVerify->setTitle(QString());
        f.rtfVerify->clear();
        line = 70;
        prog.g.intPageShown = 0;
        prog_.shell().UpdateModeButtons();
        line = 80;
        f.fraVerify->lower();
        f.fraVerify->setEnabled(false);
        line = 90;
        f.rtfVerify->setReadOnly(true);
    } catch (const std::exception& e) {
        prog.MsgBox(core::ErrorMessage(u"ReturnList1", QString::fromUtf8(e.what()), line, u"\r", core::ErrorIn::Small),
                    platform::Icon::Critical);
        f.close();
        return;
    }
    try {
        line = 110;
        f.cmdGameList->setEnabled(true);
        f.lblBLinks[11]->setEnabled(true);
        line = 120;
        f.lblBLinks[2]->setText(QStringLiteral("MAME.Ini"));
        f.lblBLinks[2]->adjustSize();
        // Centres the link between the right edge of fraDefaults and the window's right edge, in
        // twips: with W = 12000, fraLeft + fraW = 4000 and linkW = 1000, the left edge is (12000 -
        // 1000 + 4000) / 2 = 7500, so the link spans 7500 to 8500 around the midpoint 8000.
        const int W = frmMain::twips(f.width());
        const int linkW = frmMain::twips(f.lblBLinks[2]->width());
        const int fraLeft = frmMain::twips(f.fraDefaults->x());
        const int fraW = frmMain::twips(f.fraDefaults->width());
        f.lblBLinks[2]->move(frmMain::tw((W - linkW + fraLeft + fraW) / 2), f.lblBLinks[2]->y());
        // cmdFind, the report page's action button, gets back its list-page role as the MAME.Ini
        // button.
        f.cmdFind->setText(QStringLiteral("&MAME.Ini"));
        f.cmdFind->setEnabled(true);
        f.lblBLinks[2]->setEnabled(true);
        f.cmdFind->setToolTip(QStringLiteral("The MAME.Ini File That Will Be Used For The Selected Game"));
        line = 130;
        f.lblBLinks[3]->setText(QStringLiteral("Exit"));
        f.cmdExit->setText(QStringLiteral("E&xit"));
        f.cmdExit->setToolTip(QStringLiteral("Closes Gallivex"));
        line = 140;
        QProgressBar* bar = f.ProgressBar.at(1);
        bar->setValue(0);
        bar->hide();
        line = 150;
        const QString& view = prog.g.strListView;
        // The detail panel is refilled only when the current view's list has items. An empty
        // unavailable-arcade list clears lblPanel[6] instead.
        if (view == QLatin1String("All Arcade Machines")) {
            if (f.lvAll->count() > 0) { lists.ShowPanelAll(); lists.LoadCabinetIcon(); }
        } else if (view == QLatin1String("Available Arcade Machines")) {
            if (f.lvAvailable->count() > 0) { lists.ShowPanelAvailable(); lists.LoadCabinetIcon(); }
        } else if (view == QLatin1String("Unavailable Arcade Machines")) {
            if (f.lvUnavailable->count() > 0) { lists.ShowPanelUnavailable(); lists.LoadCabinetIcon(); }
            else f.lblPanel[6]->setText(QString());
        } else {
            // Any other view is the other-machines software list. optMESSSoftware[0] picks the
            // available count and panel, otherwise the unavailable ones, and a panel is shown only
            // when a software item is selected.
            const bool selected = !f.lvMESSSoftware->selectedItem().key().isEmpty();
            if (f.optMESSSoftware[0]->isChecked()) {
                if (f.intAvailableSoftware > 0 && selected) lists.ShowPanelOther();
            } else if (f.intUnavailableSoftware > 0 && selected) {
                lists.ShowPanelOtherUnavailable();
            }
            if (!selected) f.lblScroll->setText(QString());
        }
        line = 160;
        lists.FocusList();
        line = 170;
        // The ticker restarts unless scrolling is switched off.
        if (!prog.g.blnNoScroll) f.tmrScroll->start();
        line = 180;
        f.cmdStart->setDefault(true);
    } catch (const std::exception& e) {
        prog.MsgBox(core::ErrorMessage(u"ReturnList1", QString::fromUtf8(e.what()), line, u"\r", core::ErrorIn::Small),
                    platform::Icon::Critical);
        f.close();
    }
}

// Leaves the maintenance page for the list page. The return buttons stay disabled until the panel
// labels and snapshot are reloaded and the frame is lowered. Unlike ReturnList1, nothing here
// catches an exception.
void StartUp::ReturnList2()
{
    Program& prog = prog_;
    frmMain& f = prog.form();
    machines::MachineLists& lists = prog.lists();
    platform::WaitCursor wait;
    f.cmdGameList2->setEnabled(false);
    f.lblBLinks[10]->setEnabled(false);
    f.fraList->setEnabled(true);
    lists.FocusList();
    lists.ResetPanelLabels();
    lists.LoadSnapshot();
    prog.g.intPageShown = 0;
    prog_.shell().UpdateModeButtons();
    f.fraMaintenance->lower();
    f.fraMaintenance->setEnabled(false);
    f.cmdGameList2->setEnabled(true);
    f.lblBLinks[10]->setEnabled(true);
}

void StartUp::UnloadAllForms(const QString& formToKeep)
{
    Program& prog = prog_;
    // The splash and cover windows go through their own unload procedures before the loop, so the
    // splash is also detached from the database builder's progress.
    if (splashIfLoaded() && formToKeep != QLatin1String("frmSplash")) UnloadSplash();
    if (prog_.shell().coverIfLoaded() && formToKeep != QLatin1String("frmCover")) prog_.shell().UnloadCover();
    // Only top-level windows whose names start with "frm" are closed; the kept window and the main
    // window are skipped.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == formToKeep || w == prog.mainWindow) continue;
        if (w->isWindow() && w->objectName().startsWith(QLatin1String("frm"))) w->close();
    }
}

// Closing the main window runs its query-unload and unload handlers, which carry out the close
// sequence.
void StartUp::cmdExit_Click() { prog_.form().close(); }

}  // namespace app
