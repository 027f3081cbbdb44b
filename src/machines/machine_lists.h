// The machine lists on the main window: loading and refreshing them, sorting
// and selecting, switching the view, the detail panel, the snapshot and the
// cabinet icon. The operations act on the main window's controls; the pure
// parts (filters, availability, loaders, sorting, panel texts, snapshot
// candidates) live in their own files and are tested without the window.
#pragma once

#include "machines/list_loader.h"

#include <QPointer>
#include <QString>
#include <functional>

class Program;
class frmMain;

namespace machines {

class MachineLists : public LoadProgress {
public:
    explicit MachineLists(Program& prog);

    ListLoader loader;

    // Main-window variable set by Options around its refresh: reload the lists
    // of the other mode as well.
    bool blnReloadOther = false;

    // The software list of the other machines (wired by that subsystem; they do
    // nothing until then).
    std::function<void()> ClearSoftwareStuff;
    std::function<void()> LoadSoftwareLists;
    // The ticker text of the selected machine (wired by the layout subsystem).
    std::function<void()> SetScrollInfo;

    // Designs the list columns and connects the list events; once, when the
    // main window has been built.
    void Attach(frmMain& f);
    // Attaches to the current main window when that has not been done yet.
    void EnsureAttached();

    // --- Loading and refreshing ---
    void LoadListsArcade();
    void LoadListsOther();
    void SetArcadeSubItems() { loader.SetArcadeSubItems(); }
    void SetOtherSubItems() { loader.SetOtherSubItems(); }
    void RefreshListsArcade();
    void RefreshListsOther();
    void FixAllHidden();
    void CheckFilters();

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
    void FocusList();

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
    void ShowPanelOther();
    void ShowPanelOtherUnavailable();
    void SetStartControlsOther();
    void ResetPanelLabels();

    // --- Snapshot and cabinet icon ---
    void LoadSnapshot();
    void LoadCabinetIcon();

    // LoadProgress: the splash window during start-up, the please-wait frame otherwise.
    void LoadHeading(bool arcade) override;
    void LoadCount(bool arcade, int count) override;
    void FavoritesUnticked(bool arcade) override;

private:
    enum class ArcadeView { All, Available, Unavailable };
    void ViewArcade(ArcadeView view);
    void ShowPanelArcadeCommon(const platform::ListItem& row);
    void ShowPanelOtherCommon();
    QString DisplayStatusOf(const QString& rom, const QString& images, const QString& current) const;
    void RefreshCommonStart();
    void SetMenuChecked(const char* item, bool on);
    void SetMenuEnabled(const char* item, bool on);
    bool MenuEnabled(const char* item) const;
    frmMain& form();

    Program& prog_;
    QPointer<frmMain> attached_;
};

}  // namespace machines
