// Reloading the lists after start-up, the empty-list check and the filter flag.
#include "machines/machine_lists.h"

#include "core/operations.h"
#include "core/program.h"
#include "machines/database_builder.h"
#include "machines/software_lists.h"
#include "shell/cabinet_icon.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

using core::Folder;
using core::Globals;

namespace machines {

namespace {
const QString kPleaseWait = QStringLiteral("Please wait while Gallivex refreshes the lists.");

// One step of the arcade refresh: a failing step is passed over.
void Step(const std::function<void()>& f)
{
    // Any exception the step throws is swallowed, so the refresh goes on to its later steps. The
    // loads run outside Step and report failure through blnFatalError.
    try {
        f();
    } catch (...) {
    }
}

void SetMenuBarEnabled(frmMain& f, bool on)
{
    // Null entries in either label array are passed over.
    for (QLabel* l : f.imgWindowState)
        if (l) l->setEnabled(on);
    for (QLabel* l : f.lblMLinks)
        if (l) l->setEnabled(on);
}

void EmptyPanel(frmMain& f)
{
    for (QLabel* l : f.lblPanel) {
        // Each panel label is cleared and repainted straight away, so the empty panel shows before
        // the load that follows starts.
        l->clear();
        l->repaint();
    }
}
}  // namespace

void MachineLists::RefreshCommonStart()
{
    frmMain& f = form();
    f.lblScroll->clear();
    // The whole form is repainted now, so the cleared scroll text is seen while the load runs.
    f.repaint();
    shell::CabinetIcon::Of(f.picIcon).Clear();
}

void MachineLists::RefreshListsArcade()
{
    frmMain& f = form();
    Globals& g = prog_.g;
    shell::MainShell& window = prog_.shell();
    // The screen work goes through Step, so one failing widget call cannot stop the reload.
    Step([&] { RefreshCommonStart(); });
    Step([&] {
        // Start, Verify and Info and their links are disabled during the reload. Only link 3 and
        // Exit are enabled again directly, at the end.
        for (auto [button, link] : {std::pair{f.cmdStart, f.lblBLinks[4]}, std::pair{f.cmdVerify, f.lblBLinks[5]},
                                    std::pair{f.cmdInfo, f.lblBLinks[6]}}) {
            button->setEnabled(false);
            link->setEnabled(false);
        }
        f.lblBLinks[3]->setEnabled(false);
        f.cmdExit->setEnabled(false);
        window.DisableFormButtons();
    });
    Step([&] {
        for (auto* lv : {f.lvAll, f.lvAvailable, f.lvUnavailable}) lv->hide();
        f.lblToggle->hide();
        f.lblShots->hide();
        f.imgShots->hide();
        SetMenuBarEnabled(f, false);
        EmptyPanel(f);
    });
    // The other-machines list is reloaded first only when a MESSROM path is set and blnReloadOther
    // asks for it. The flag is cleared before that load, so the request is used once.
    if (!g.strPath[Folder::MESSROM].isEmpty() && blnReloadOther) {
        blnReloadOther = false;
        Step([&] { window.ShowPleaseWait(kPleaseWait, QStringLiteral("Other Machines:")); });
        f.lvMESSMachine->clear();
        LoadListsOther();
        // After a fatal load the program ends at once. The later steps, including enabling Exit
        // again, do not run.
        if (g.blnFatalError) return prog_.EndProgram();
    }
    Step([&] { window.ShowPleaseWait(kPleaseWait, QStringLiteral("Arcade Machines:")); });
    // When blnOpenOptions is set, all four lists are cleared and both loaders run. Otherwise only
    // the three arcade lists are reloaded.
    if (f.blnOpenOptions) {
        for (auto* lv : {f.lvAll, f.lvAvailable, f.lvUnavailable, f.lvMESSMachine}) lv->clear();
        LoadListsArcade();
        if (g.blnFatalError) return prog_.EndProgram();
        LoadListsOther();
        if (g.blnFatalError) return prog_.EndProgram();
    } else {
        for (auto* lv : {f.lvAll, f.lvAvailable, f.lvUnavailable}) lv->clear();
        LoadListsArcade();
        if (g.blnFatalError) return prog_.EndProgram();
    }
    // The flag is reset only after the loads get through, so the next refresh goes back to
    // reloading just its own lists.
    f.blnOpenOptions = false;
    Step([&] { prog_.shell().SetTheme(); });
    if (g.blnFatalError) return prog_.EndProgram();
    Step([&] {
        SetMenuBarEnabled(f, true);
        f.lblToggle->show();
        f.lblShots->show();
        f.imgShots->show();
    });
    // The saved list name picks which arcade list is shown. A name matching none of the three
    // shows no view here.
    Step([&] {
        if (g.strListView == QLatin1String("All Arcade Machines"))
            ViewAllArcade();
        else if (g.strListView == QLatin1String("Available Arcade Machines"))
            ViewAvailableArcade();
        else if (g.strListView == QLatin1String("Unavailable Arcade Machines"))
            ViewUnavailableArcade();
    });
    Step([&] {
        // The please-wait frame is lowered behind the lists rather than hidden.
        f.fraPleaseWait->lower();
        window.UpdateModeButtons();
        f.lblBLinks[3]->setEnabled(true);
        f.cmdExit->setEnabled(true);
    });
}

void MachineLists::RefreshListsOther()
{
    frmMain& f = form();
    Globals& g = prog_.g;
    shell::MainShell& window = prog_.shell();
    RefreshCommonStart();
    // Unlike the arcade refresh, this refresh calls no Step, so an exception here ends the
    // refresh. The Start controls are set for a selected machine, not disabled.
    if (!f.lvMESSMachine->selectedItem().isNull()) SetStartControlsOther();
    for (auto [button, link] : {std::pair{f.cmdVerify, f.lblBLinks[5]}, std::pair{f.cmdInfo, f.lblBLinks[6]}}) {
        button->setEnabled(false);
        link->setEnabled(false);
    }
    f.lblBLinks[3]->setEnabled(false);
    f.cmdExit->setEnabled(false);
    window.DisableFormButtons();
    f.lblToggle->hide();
    SetMenuBarEnabled(f, false);
    EmptyPanel(f);

    // Here blnReloadOther works the other way round: it reloads the arcade lists before the
    // other-machines list.
    if (blnReloadOther) {
        blnReloadOther = false;
        window.ShowPleaseWait(kPleaseWait, QStringLiteral("Arcade Machines:"));
        for (auto* lv : {f.lvAll, f.lvAvailable, f.lvUnavailable}) lv->clear();
        LoadListsArcade();
        if (g.blnFatalError) return prog_.EndProgram();
    }
    window.ShowPleaseWait(kPleaseWait, QStringLiteral("Other Machines:"));
    // With blnOpenOptions set, the arcade lists are reloaded as well and all four lists are
    // cleared first. LoadListsOther runs in both cases.
    if (f.blnOpenOptions) {
        for (auto* lv : {f.lvAll, f.lvAvailable, f.lvUnavailable, f.lvMESSMachine}) lv->clear();
        LoadListsArcade();
        if (g.blnFatalError) return prog_.EndProgram();
    } else {
        f.lvMESSMachine->clear();
    }
    LoadListsOther();
    if (g.blnFatalError) return prog_.EndProgram();
    f.blnOpenOptions = false;
    prog_.shell().SetTheme();
    if (g.blnFatalError) return prog_.EndProgram();
    SetMenuBarEnabled(f, true);
    f.lblToggle->show();
    f.lblShots->show();
    f.imgShots->show();

    platform::ListView& lv = *f.lvMESSMachine;
    // The first row is selected so that ViewOther and the frame caption have a machine. An empty
    // list leaves no selection.
    if (lv.count() > 0) lv.setSelectedItem(lv.item(0));
    ViewOther();
    // An empty list leaves no machine to caption the frame with.
    QString caption = platform::ShownText(lv.selectedItem().text());
    // " *" marks active filters and is added only to a caption that is not empty.
    if (!caption.isEmpty() && g.blnFilters) caption += QStringLiteral(" *");
    // Each '&' is doubled so that the group box title shows it literally rather than as a mnemonic
    // marker.
    f.fraList->setTitle(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
    if (!lv.selectedItem().isNull()) prog_.softwareLists().MESSMachineSetIcon();

    // This is true only when the software list exists and has a selected row.
    const bool software = f.lvMESSSoftware && !f.lvMESSSoftware->selectedItem().isNull();
    // The first option button picks between the "Other Settings" heading with the
    // available-software panel and a cleared heading with the unavailable one. Either panel needs
    // at least one software item and a selection.
    if (f.optMESSSoftware[0]->isChecked()) {
        f.lblPanel[6]->setText(QStringLiteral("Other Settings"));
        if (f.intAvailableSoftware >= 1 && software) ShowPanelOther();
    } else {
        f.lblPanel[6]->clear();
        if (f.intUnavailableSoftware >= 1 && software) ShowPanelOtherUnavailable();
    }
    f.fraPleaseWait->lower();
    window.UpdateModeButtons();
    f.lblBLinks[3]->setEnabled(true);
    f.cmdExit->setEnabled(true);
}

void MachineLists::FixAllHidden()
{
    frmMain& f = form();
    // A non-empty All list means there is nothing to fix. An empty one is taken as filters hiding
    // every machine.
    if (f.lvAll->count() > 0) return;
    prog_.MsgBox(QStringLiteral("Looks like you may have the filters set to hide everything.  Gallivex will open "
                                "Options so you can correct this."),
                 platform::Icon::None, platform::Buttons::Ok);
    f.lblRefresh[2]->clear();
    f.lblRefresh[4]->clear();
    // The splash counts are blanked only while a build progress window exists.
    if (BuildProgress* s = prog_.databases().progress()) {
        s->setCaption(SplashLabel::OtherCount, QString());
        s->setCaption(SplashLabel::ArcadeCount, QString());
        s->repaintWindow();
    }
    prog_.operations().Run({core::Op::Options, QString(), -1});
}

}  // namespace machines
