// The states of the menu-bar menus, brought up to date just before each pop-up
// from the window's state and its lists' rows at that moment. Each procedure sets only the
// Enabled state of its menu's items (the View menu also unchecks Favorite Other
// Machines and switches that filter off when no other-ROMs folder is set); an
// item a procedure does not name keeps its state.
#pragma once

#include "shell/layout.h"

#include <QPoint>
#include <QString>

class UCMenu;

namespace shell {

// A list's selected row as the menus see it: none, or the availability the
// list keeps on the row (a row not known to be unavailable can be started).
enum class SelectedRow { None, Startable, Unavailable };

// What the procedures read of the main window.
struct MenuStateInput {
    int intPageShown = 0;
    QString strListView;  // "All Arcade Machines", "Available Arcade Machines", "Unavailable Arcade Machines", or other
    bool blnMESSView = false;
    SelectedRow selectedAll = SelectedRow::None;  // lvAll
    int availableCount = 0;
    int unavailableCount = 0;
    SelectedRow selectedOther = SelectedRow::None;  // lvMESSMachine
    bool unavailableSoftwareSelected = false;  // optMESSSoftware(1)
    int softwareCount = 0;                     // rows of lvMESSSoftware
    QString strMESSROMPath;
    QString fraVerifyCaption;
};

void SetMainMenu(UCMenu& menu, const MenuStateInput& in);
// May switch the favourite-other-machines filter off (blnFavoriteOther).
void SetViewMenu(UCMenu& menu, const MenuStateInput& in, bool& blnFavoriteOther);
void SetToolsMenu(UCMenu& menu, const MenuStateInput& in);
void SetReportsMenu(UCMenu& menu, const MenuStateInput& in);
void SetHelpMenu(UCMenu& menu, const MenuStateInput& in);

// Where a menu pops up under its menu-bar label (window twips): the label's
// left edge, 10 below its bottom edge.
QPoint MenuPopupPoint(const Rect& label);

// The top menu of a menu-bar label (0 Main .. 4 Help); empty for any other index.
QString MenuOfLabel(int index);

// Runs the state procedure of a menu-bar label's menu; false for an index outside 0 to 4.
bool SetMenuStates(int index, UCMenu& menu, const MenuStateInput& in, bool& blnFavoriteOther);

}  // namespace shell
