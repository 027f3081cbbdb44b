// The machine lists on the main window: loading and refreshing them, sorting
// and selecting, switching the view, the detail panel, the snapshot and the
// cabinet icon. The operations act on the main window's controls; the pure
// parts (filters, availability, loaders, sorting, panel texts, snapshot
// candidates) live in their own files and are tested without the window.
#pragma once

#include "shell/count_painter.h"
#include "machines/list_loader.h"

#include <QPointer>
#include <QString>

namespace core { class Program; }
class frmMain;
class UCMenu;

namespace machines {

class MachineLists : public LoadProgress {
public:
    explicit MachineLists(core::Program& prog);
    ~MachineLists() override;

    ListLoader loader;

    // Main-window variable set by Options around its refresh: reload the lists
    // of the other mode as well.
    bool blnReloadOther = false;

    // Designs the list columns and connects the list events; once, when the
    // main window has been built.
    void Attach(frmMain& f);
    // Attaches to the current main window when that has not been done yet.
    void EnsureAttached();

    // --- Loading and refreshing ---
    virtual void LoadListsArcade();
    virtual void LoadListsOther();
    void SetArcadeSubItems() { loader.SetArcadeSubItems(); }
    void SetOtherSubItems() { loader.SetOtherSubItems(); }
    virtual void RefreshListsArcade();
    virtual void RefreshListsOther();
    virtual void FixAllHidden();

    // --- The arcade audit's first step (audit_update.cpp) ---
    // Puts the selected arcade machine's short name into recMachine (every
    // other field emptied); in the Unavailable list a machine whose archive
    // has appeared since the load moves to the Available list at once.
    void AuditUpdateArcade();
    // Set after AuditUpdateArcade failed (it has told the user and refreshed
    // the lists); the audit clears it and stops.
    bool blnAuditUpdateFailed = false;

    // --- Sorting and selecting ---
    void lvAll_ColumnClick(int column);
    void lvAvailable_ColumnClick(int column);
    void lvUnavailable_ColumnClick(int column);
    void lvMESSMachine_ColumnClick(int column);
    void lvMESSSoftware_ColumnClick(int column);
    void lvAll_ItemClick();
    void lvAvailable_ItemClick();
    void lvUnavailable_ItemClick();
    void lvMESSSoftware_ItemClick();
    virtual void FocusList();
    // Selects the row with the key (the first row when the key is empty or
    // unknown) and scrolls it into view.
    void SelectKey(platform::ListView& lv, const QString& key);
    // The machine the commands act on: the selected row of the arcade list
    // shown, or of the other-machines list in that view; null when the list
    // shown has no selected row.
    platform::ListItem SelectedMachine();
    // A column's width, counted from 1 (-1 for a column the list lacks), and
    // setting it; the lists' columns are designed first.
    int ColumnWidth(platform::ListView& lv, int column);
    void SetColumnWidth(platform::ListView& lv, int column, int width);

    // --- Views ---
    void ViewAllArcade();
    void ViewAvailableArcade();
    void ViewUnavailableArcade();
    void ViewOther();
    void ViewShots();
    void lblToggle_Click();

    // --- Detail panel ---
    void ShowPanelAll();
    void ShowPanelAvailable();
    void ShowPanelUnavailable();
    virtual void ShowPanelOther();
    virtual void ShowPanelOtherUnavailable();
    void SetStartControlsOther();
    void ResetPanelLabels();
    // Empties the panel and takes the machine's commands away (the other
    // machines' view keeps Start for a machine without software lists).
    void ClearMachinePanel();
    void EnableMachineActions();
    // No machine selected in the list shown (it is empty, or the user left it
    // without a selected row): the panel is cleared as for an empty list, the
    // arcade views take Start, Audit and Information away, and the
    // other-machines view empties the software list of the machine it showed.
    // The next machine shown gives back what was taken.
    void ShowNoMachine();

    // --- Snapshot and cabinet icon ---
    virtual void LoadSnapshot();
    void LoadCabinetIcon();

    // LoadProgress: the splash window during start-up, the please-wait frame otherwise.
    void LoadHeading(bool arcade) override;
    void LoadCount(bool arcade, int count) override;
    void LoadFinished(bool arcade, int count) override;
    void FavoritesUnticked(bool arcade) override;

private:
    enum class ArcadeView { All, Available, Unavailable };
    void ViewArcade(ArcadeView view);
    void ShowPanelArcadeCommon(const platform::ListItem& row);
    void ShowPanelOtherCommon();
    void MachineShownAgain(bool unavailableView);
    QString DisplayStatusOf(const QString& rom, const QString& images, const QString& current) const;
    void RefreshCommonStart();
    frmMain& form();
    UCMenu& menu();

    void ShowCount(bool arcade, int count, bool last);

    core::Program& prog_;
    QPointer<frmMain> attached_;
    bool noMachineShown_ = false;
    shell::CountPainter pleaseWaitCount_;
};

}  // namespace machines
