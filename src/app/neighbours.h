// What start-up and the common page operations call in the other subsystems.
// Each entry is wired to the subsystem's own procedure once it exists; until
// then it holds a minimal stand-in (neighbours.cpp) that does the least the
// caller needs. Tests replace entries to script a subsystem's outcome.
#pragma once

#include "shell/frm_main.h"

#include <QHash>
#include <QString>
#include <functional>

class Program;

namespace app {

struct Neighbours {
    using Op = std::function<void()>;

    // Machine database and lists.
    Op InstallBundledSupportFiles;  // copies the bundled support/other.txt into a new data folder
    Op CreateListInfoXml;
    Op BackupListInfoXml;
    Op CreateSupportFiles;
    Op AddCatverToArcadeInfo;
    Op AddCatverToOtherInfo;
    std::function<void(const QString& machine)> KillSoftsOther;
    Op LoadListsArcade;
    Op LoadListsOther;
    Op FixAllHidden;
    Op ViewAllArcade;
    Op ViewAvailableArcade;
    Op ViewUnavailableArcade;
    Op ViewOther;
    Op MESSMachineSetIcon;
    Op ShowPanelAll;
    Op ShowPanelAvailable;
    Op ShowPanelUnavailable;
    Op ShowPanelOther;
    Op ShowPanelOtherUnavailable;
    Op LoadCabinetIcon;
    Op ResetPanelLabels;
    Op FocusList;
    Op LoadSnapshot;
    Op SetStartControlsOther;

    // The list views as start-up and the close use them.
    std::function<int(ListViewControl*)> ItemCount;
    std::function<QString(ListViewControl*)> SelectedKey;  // "" without a selection
    // Selects the item with the key (the first item when the key is empty or
    // unknown) and scrolls it into view.
    std::function<void(ListViewControl*, const QString&)> SelectKey;
    std::function<void(ListViewControl*)> ClearList;
    std::function<int(ListViewControl*, int column)> ColumnWidth;  // column counted from 1
    std::function<void(ListViewControl*, int column, int width)> SetColumnWidth;
    std::function<void(ListViewControl*, bool)> SetSorted;
    // The list background (star field or back colour) and grid lines of the load.
    std::function<void(ListViewControl*)> ApplyListAppearance;
    // Text of a sub-item of the selected row of lvMESSMachine (8: Software List(s)).
    std::function<QString(int subItem)> SelectedOtherSubItem;

    // Launching.
    Op PlayArcade;

    // Settings model and settings pages.
    Op CreateMAMEIni;
    Op DefineCombos;
    Op LoadBiosLists;

    // Options dialog: shows frmOptions modally; its Cancel sets blnCancel.
    Op frmOptionsShow;
    // The main window's Options operation (keeps, shows, applies the changes).
    Op Options;

    // Appearance and menus.
    Op SetGUIFont;
    Op SetTheme;
    Op ClearMenuLinkHover;
    Op ClearButtonLinkHover;
    Op ClearGLSLLinkHover;
    std::function<void(const QString& item, bool)> SetMenuChecked;
    std::function<void(const QString& item, bool)> SetMenuEnabled;
    std::function<void(const QString& item, bool)> SetMenuVisible;
    std::function<bool(const QString& item)> MenuEnabled;
    std::function<bool(const QString& item)> MenuChecked;

    // Menu states kept by the stand-ins until the menu control lands.
    QHash<QString, bool> menuEnabled, menuChecked, menuVisible;
};

// Fills every entry with the subsystem's procedure or its stand-in.
void WireNeighbours(Program& prog, Neighbours& n);

}  // namespace app
