// Switching the list shown, the snapshot pane and the toggle label; and the
// header and row clicks of the lists with the focus rule.
#include "core/error_message.h"
#include "core/program.h"
#include "machines/list_columns.h"
#include "machines/list_sorting.h"
#include "machines/machine_lists.h"
#include "machines/software_lists.h"
#include "settings/settings_model.h"
#include "shell/frm_main.h"
#include "shell/snapshot_picture.h"
#include "shell/main_shell.h"
#include "shell/uc_menu.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using core::Globals;

namespace machines {

namespace {
// Enables the list and, only when on, shows it and raises it over the lists that share its place;
// with false it just disables, leaving the list visible or hidden as it was.
void Front(platform::ListView* lv, bool on)
{
    lv->setEnabled(on);
    if (on) {
        lv->show();
        lv->raise();
    }
}
}  // namespace

// Switches to one of the three arcade lists. On leaving the other-machines view the MAME ini is
// written again first, and a fatal error there stops before any control changes. Any exception is
// reported under the view's procedure name and ends the program.
void MachineLists::ViewArcade(ArcadeView view)
{
    frmMain& f = form();
    Globals& g = prog_.g;
    UCMenu& m = menu();
    static const char* const kNames[] = {"All Arcade Machines", "Available Arcade Machines",
                                         "Unavailable Arcade Machines"};
    // The enum's value indexes kNames, lists and kProcs alike, so ArcadeView must number All 0,
    // Available 1 and Unavailable 2.
    const int v = static_cast<int>(view);
    try {
        if (g.blnMESSView) {
            g.blnMESSView = false;
            prog_.settings().CreateMAMEIni();
            if (g.blnFatalError) return;
        }
        // ViewShots, lblToggle_Click, FocusList and the maintenance page compare strListView with
        // these exact captions, so the texts must stay the same in all of them.
        g.strListView = QString::fromLatin1(kNames[v]);
        // " *" in the frame title marks that filters are active.
        f.fraList->setTitle(g.strListView + (g.blnFilters ? QStringLiteral(" *") : QString()));

        m.MViewAll()->setChecked(view == ArcadeView::All);
        m.MViewAvailable()->setChecked(view == ArcadeView::Available);
        m.MViewUnavailable()->setChecked(view == ArcadeView::Unavailable);
        m.MViewMESSMachines()->setChecked(false);

        platform::ListView* lists[] = {f.lvAll, f.lvAvailable, f.lvUnavailable};
        platform::ListView* lv = lists[v];
        // The other two arcade lists stay visible but disabled; Front raises the chosen one over
        // them.
        for (platform::ListView* other : lists)
            if (other != lv) other->setEnabled(false);
        Front(lv, true);
        for (platform::ListView* o : {f.lvMESSSoftware, f.lvMESSMachine}) {
            o->hide();
            o->setEnabled(false);
        }
        f.picMESSStringEdit->hide();
        f.picMESSSoftware->hide();
        f.picMESSSoftware->setEnabled(false);

        // Unavailable machines cannot be started, so the run options, Start and its link twin
        // lblBLinks[4] are turned off and AutoRun is unticked.
        if (view == ArcadeView::Unavailable) {
            for (QCheckBox* b : {f.chkAutoSave, f.chkAutoRun, f.chkRecord, f.chkPlayback}) b->setEnabled(false);
            f.chkAutoRun->setChecked(false);
            f.cmdStart->setDefault(false);
            f.cmdStart->setEnabled(false);
            f.lblBLinks[4]->setEnabled(false);
        } else {
            f.cmdStart->setDefault(true);
        }
        // In links mode the Other Settings button is hidden and its link label shown instead.
        f.cmdMESSSettings->setVisible(!g.blnUseLinks);
        f.lblBLinks[1]->setVisible(g.blnUseLinks);
        // The Unavailable view sets the mode's commands too: after the other-machines
        // view it would otherwise offer Other Settings for an arcade machine.
        if (view != ArcadeView::Unavailable)
            prog_.lists().EnableMachineActions();
        else
            prog_.shell().UpdateModeButtons();

        f.lblPanel[0]->setText(QStringLiteral("Machines: ") + QString::number(lv->count()));

        if (lv->count() > 0) {
            if (view == ArcadeView::Unavailable) {
                f.cmdVerify->setEnabled(true);
                f.lblBLinks[5]->setEnabled(true);
                f.cmdInfo->setEnabled(true);
                f.lblBLinks[6]->setEnabled(true);
            }
            // These are references into Globals, so resetting a bad value also fixes the stored
            // one. For example, key 7 on a five-column list sets key and order both to 0.
            int& key = view == ArcadeView::All ? g.intAllSortKey
                       : view == ArcadeView::Available ? g.intAvailableSortKey
                                                       : g.intUnavailableSortKey;
            int& order = view == ArcadeView::All ? g.intAllSortOrder
                         : view == ArcadeView::Available ? g.intAvailableSortOrder
                                                         : g.intUnavailableSortOrder;
            // A stored sort column the list does not have, or an order other
            // than 0 and 1, is a bad value: the list sorts by Machine, ascending.
            if (key < 0 || key >= lv->columnCount() || order < 0 || order > 1) key = order = 0;
            lv->setSort(key, order);
            // Every header icon is cleared first, so only the sort column keeps its arrow.
            for (int i = 0; i < lv->columnCount(); ++i) SetColumnHeaderIcon(*lv, i, 0, 0);
            SetColumnHeaderIcon(*lv, lv->sortKey(), lv->sortOrder(), -1);
            // A list that lost its selection shows its first row.
            if (lv->selectedItem().isNull()) lv->setSelectedItem(lv->item(0));
            lv->ensureVisible(lv->selectedItem());
            // During start-up the focus is not moved.
            if (!g.blnStartUp) lv->setFocus();
            if (view == ArcadeView::All) ShowPanelAll();
            else if (view == ArcadeView::Available) ShowPanelAvailable();
            else ShowPanelUnavailable();
            LoadSnapshot();
            LoadCabinetIcon();
        } else {
            // Of the empty lists, only the Unavailable one takes the focus.
            if (view == ArcadeView::Unavailable && !g.blnStartUp) lv->setFocus();
            // Every empty arcade view clears alike.
            ShowNoMachine();
        }
    } catch (const std::exception& e) {
        // These names tell the error message which view failed.
        static const char* const kProcs[] = {"ViewAllArcade", "ViewAvailableArcade", "ViewUnavailableArcade"};
        prog_.MsgBox(core::ErrorMessage(QString::fromLatin1(kProcs[v]), QString::fromUtf8(e.what())),
                     platform::Icon::Critical);
        prog_.EndProgram();
    }
}

void MachineLists::ViewAllArcade() { ViewArcade(ArcadeView::All); }
void MachineLists::ViewAvailableArcade() { ViewArcade(ArcadeView::Available); }
void MachineLists::ViewUnavailableArcade() { ViewArcade(ArcadeView::Unavailable); }

// Switches to the other-machines view, where the machine list and its software list are shown
// together. `line` records the last step reached, and the error message reports it.
void MachineLists::ViewOther()
{
    frmMain& f = form();
    Globals& g = prog_.g;
    UCMenu& m = menu();
    // Only a progress marker for the error message; its values leave gaps and mean nothing more.
    int line = 20;
    try {
        // Set before anything else, because ViewArcade tests this flag to know that the ini must
        // be written again when the view is left.
        g.blnMESSView = true;
        line = 30;
        m.MViewAll()->setChecked(false);
        m.MViewAvailable()->setChecked(false);
        m.MViewUnavailable()->setChecked(false);
        m.MViewMAMEFavorites()->setEnabled(false);
        m.MViewMESSMachines()->setChecked(true);
        m.MViewMESSFavorites()->setEnabled(true);
        m.MToolsOther()->setEnabled(true);
        m.MReportsSamples()->setEnabled(false);
        m.MReportsRebuild()->setEnabled(false);
        m.MReportsFavoriteArcadeChanges()->setEnabled(false);
        line = 130;
        // An empty caption is how the other handlers recognise this view, since none of the three
        // arcade captions matches it.
        g.strListView.clear();
        line = 140;
        f.cmdMAMESettings->setEnabled(false);
        f.lblBLinks[0]->setEnabled(false);
        f.cmdMESSSettings->setEnabled(true);
        f.lblBLinks[1]->setEnabled(true);
        line = 180;
        f.lvMESSSoftware->setEnabled(true);
        f.lvMESSSoftware->raise();
        f.lvMESSMachine->setEnabled(true);
        f.lvMESSMachine->raise();
        line = 220;
        for (auto* lv : {f.lvAll, f.lvAvailable, f.lvUnavailable}) lv->setEnabled(false);
        line = 250;
        // Unlike the Unavailable arcade view, this view unticks all four run options, not only
        // AutoRun.
        for (QCheckBox* b : {f.chkAutoSave, f.chkAutoRun, f.chkRecord, f.chkPlayback}) {
            b->setEnabled(false);
            b->setChecked(false);
        }
        line = 330;
        prog_.lists().EnableMachineActions();
        line = 340;
        f.picMESSStringEdit->show();
        f.picMESSSoftware->show();
        f.picMESSSoftware->setEnabled(true);
        line = 370;
        f.lvMESSSoftware->show();
        f.lvMESSMachine->show();
        for (auto* lv : {f.lvAll, f.lvAvailable, f.lvUnavailable}) lv->hide();
        line = 390;
        if (!g.blnStartUp) f.lvMESSMachine->setFocus();
        line = 400;
        platform::ListView& lv = *f.lvMESSMachine;
        for (int i = 0; i < lv.columnCount(); ++i) SetColumnHeaderIcon(lv, i, 0, 0);
        // The arrow always shows ascending here, whatever the list's sortOrder is.
        SetColumnHeaderIcon(lv, lv.sortKey(), 0, -1);
        // With every other machine filtered out there is nothing to show.
        if (lv.count() == 0) {
            prog_.lists().ClearMachinePanel();
            prog_.softwareLists().ClearSoftwareStuff();
            return;
        }
        if (lv.selectedItem().isNull()) lv.setSelectedItem(lv.item(0));
        line = 410;
        lv.ensureVisible(lv.selectedItem());
        line = 420;
        prog_.softwareLists().MESSMachineSetIcon();
        line = 430;
        // The panel follows the availability kept on the selected row.
        if (lv.selectedItem().availability() == platform::Availability::Unavailable)
            ShowPanelOtherUnavailable();
        else
            ShowPanelOther();
        line = 480;
        // The software lists are cleared before they are loaded again.
        prog_.softwareLists().ClearSoftwareStuff();
        line = 490;
        prog_.softwareLists().LoadSoftwareLists();
        line = 500;
        // The cabinet icon and the ini are skipped when loading the software lists raised a fatal
        // error.
        if (!g.blnFatalError) {
            LoadCabinetIcon();
            prog_.settings().CreateMAMEIni();
        }
    } catch (const std::exception& e) {
        prog_.MsgBox(core::ErrorMessage(u"MESSMachines", QString::fromUtf8(e.what()), line),
                     platform::Icon::Critical);
        prog_.EndProgram();
    }
}

// Toggles the snapshot pane and resizes every list to the room that is left.
void MachineLists::ViewShots()
{
    frmMain& f = form();
    Globals& g = prog_.g;
    // The new state is the opposite of the current flag.
    const bool on = !g.blnSnapshots;
    // The snapshot shows the selected machine: a list that lost its selection
    // shows its first row, as the view switches do.
    if (on) {
        const QString& v = g.strListView;
        const bool all = v == QLatin1String("All Arcade Machines");
        const bool available = v == QLatin1String("Available Arcade Machines");
        const bool unavailable = v == QLatin1String("Unavailable Arcade Machines");
        // Any caption other than the three arcade ones means the other-machines list.
        platform::ListView* lv = all ? f.lvAll : available ? f.lvAvailable : unavailable ? f.lvUnavailable : f.lvMESSMachine;
        // Only a non-empty list without a selection gets its first row selected and its panel
        // refreshed.
        if (lv->count() > 0 && lv->selectedItem().isNull()) {
            lv->setSelectedItem(lv->item(0));
            lv->ensureVisible(lv->selectedItem());
            if (all) ShowPanelAll();
            else if (available) ShowPanelAvailable();
            else if (unavailable) ShowPanelUnavailable();
            else if (lv->selectedItem().availability() == platform::Availability::Unavailable) ShowPanelOtherUnavailable();
            else ShowPanelOther();
            LoadCabinetIcon();
        }
    }
    menu().MViewShots()->setChecked(on);
    g.blnSnapshots = on;
    // Both widths are taken from the frame's width, not from the lists' current width, so toggling
    // back and forth never makes the lists shrink further.
    const int width = on ? f.fraList->width() - (f.imgShots->width() + frmMain::tw(510))
                         : f.fraList->width() - frmMain::tw(360);
    // Hidden lists are resized as well, so a later view switch finds them at the right width.
    for (platform::ListView* lv : {f.lvAll, f.lvAvailable, f.lvUnavailable, f.lvMESSSoftware, f.lvMESSMachine})
        lv->resize(width, lv->height());
    if (!on) {
        // The lists cover the picture: none is read for them.
        shell::SnapshotPicture::Of(f.imgShots).Stop();
        return;
    }
    // Narrowing a list can push its selected row out of sight.
    for (platform::ListView* lv : {f.lvAll, f.lvAvailable, f.lvUnavailable})
        if (lv->count() > 0) lv->ensureVisible(lv->selectedItem());
    f.imgShots->show();
    LoadSnapshot();
}

// Cycles through All, Available, Unavailable, then Other when its menu item is enabled, otherwise
// back to All. The other-machines view, with its empty caption, returns to All.
void MachineLists::lblToggle_Click()
{
    const QString& v = prog_.g.strListView;
    if (v == QLatin1String("All Arcade Machines"))
        ViewAvailableArcade();
    else if (v == QLatin1String("Available Arcade Machines"))
        ViewUnavailableArcade();
    else if (v == QLatin1String("Unavailable Arcade Machines"))
        menu().MViewMESSMachines()->Enabled() ? ViewOther() : ViewAllArcade();
    else
        ViewAllArcade();
}

// --- Header and row clicks ---

void MachineLists::lvAll_ColumnClick(int column)
{
    // The stored key and order are passed by reference, so every header click is kept in Globals.
    ColumnClickSaved(*form().lvAll, column, prog_.g.intAllSortKey, prog_.g.intAllSortOrder);
}

void MachineLists::lvAvailable_ColumnClick(int column)
{
    ColumnClickSaved(*form().lvAvailable, column, prog_.g.intAvailableSortKey, prog_.g.intAvailableSortOrder);
}

void MachineLists::lvUnavailable_ColumnClick(int column)
{
    ColumnClickSaved(*form().lvUnavailable, column, prog_.g.intUnavailableSortKey, prog_.g.intUnavailableSortOrder);
}

void MachineLists::lvMESSMachine_ColumnClick(int column)
{
    platform::ListView& lv = *form().lvMESSMachine;
    // A list with one row or none is not sorted.
    if (lv.count() > 1) SortListView(lv, column);
}

void MachineLists::lvMESSSoftware_ColumnClick(int column)
{
    frmMain& f = form();
    // The count of the software shown depends on which option is ticked, Available or Unavailable.
    const int titles = f.optMESSSoftware[0]->isChecked() ? f.intAvailableSoftware : f.intUnavailableSoftware;
    if (titles > 1) SortListView(*f.lvMESSSoftware, column);
}

// Every arcade row click refreshes the panel, the snapshot and the cabinet icon.
void MachineLists::lvAll_ItemClick()
{
    ShowPanelAll();
    LoadSnapshot();
    LoadCabinetIcon();
}

void MachineLists::lvAvailable_ItemClick()
{
    ShowPanelAvailable();
    LoadSnapshot();
    LoadCabinetIcon();
}

void MachineLists::lvUnavailable_ItemClick()
{
    ShowPanelUnavailable();
    LoadSnapshot();
    LoadCabinetIcon();
}

void MachineLists::lvMESSSoftware_ItemClick()
{
    // A software click only updates the panel; the snapshot and icon stay as they are.
    if (form().optMESSSoftware[0]->isChecked())
        ShowPanelOther();
    else
        ShowPanelOtherUnavailable();
}

// Does nothing while the list frame is disabled, for example when the maintenance page is open.
void MachineLists::FocusList()
{
    try {
        frmMain& f = form();
        if (!f.fraList->isEnabled()) return;
        const QString& v = prog_.g.strListView;
        if (v == QLatin1String("All Arcade Machines"))
            f.lvAll->setFocus();
        else if (v == QLatin1String("Available Arcade Machines"))
            f.lvAvailable->setFocus();
        else if (v == QLatin1String("Unavailable Arcade Machines"))
            f.lvUnavailable->setFocus();
        else if (!f.lvMESSSoftware->selectedItem().isNull())
            f.lvMESSSoftware->setFocus();
        else
            f.lvMESSMachine->setFocus();
    } catch (...) {
    }
}

}  // namespace machines
