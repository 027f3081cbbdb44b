/*
 * Sets the Enabled state of each menu-bar menu's items from a MenuStateInput read just before the
 * pop-up, with one procedure per menu. SetMenuStates picks the procedure by label index 0 to 4,
 * the same indexes MenuOfLabel maps to top-menu names. When a page is shown (intPageShown not 0),
 * the list items are switched off. On the list page, the list-view name and the selected rows'
 * availability decide Play and Custom. Only the View procedure writes anything back, through
 * blnFavoriteOther.
 */
#include "shell/menu_states.h"

#include "shell/uc_menu.h"

#include <initializer_list>

namespace shell {

namespace {

// The list-view names strListView is compared with; any other value is taken as the other-machines
// list by the later branches.
const QString kAll = QStringLiteral("All Arcade Machines");
const QString kAvailable = QStringLiteral("Available Arcade Machines");
const QString kUnavailable = QStringLiteral("Unavailable Arcade Machines");

// Items not named here keep whatever state they had.
void enable(std::initializer_list<MenuItem*> items, bool on)
{
    for (MenuItem* m : items) m->setEnabled(on);
}


}  // namespace

void SetMainMenu(UCMenu& menu, const MenuStateInput& in)
{
    // start drives Play; rest drives Audit, Info and Export.
    bool start = true, rest = true;
    if (in.intPageShown != 0) {
        start = rest = false;
    } else if (in.strListView == kAll) {
        // The all-arcade list leaves rest on, and only an unavailable selected row turns Play off;
        // a list with no selected row (None) still allows Play.
        start = in.selectedAll != SelectedRow::Unavailable;
    } else if (in.strListView == kAvailable) {
        start = rest = in.availableCount >= 1;
    } else if (in.strListView == kUnavailable) {
        // Nothing in the unavailable list can be started, but the other items need at least one
        // row to act on.
        start = false;
        rest = in.unavailableCount >= 1;
    } else if (in.selectedOther == SelectedRow::None) {
        // No other machine selected: nothing to start, audit or show; the list can still be exported.
        enable({menu.MMainPlay(), menu.MMainAudit(), menu.MMainInfo()}, false);
        menu.MMainExport()->setEnabled(true);
        return;
    } else {
        // Other list with a selected machine: Play goes off if that machine or the selected
        // software is unavailable, while rest stays true.
        start = !(in.unavailableSoftwareSelected || in.selectedOther == SelectedRow::Unavailable);
    }
    menu.MMainPlay()->setEnabled(start);
    enable({menu.MMainAudit(), menu.MMainInfo(), menu.MMainExport()}, rest);
}

void SetViewMenu(UCMenu& menu, const MenuStateInput& in, bool& blnFavoriteOther)
{
    // Kept as a list so both branches below set the same five items.
    const auto lists = {menu.MViewAll(), menu.MViewAvailable(), menu.MViewUnavailable(), menu.MViewRefresh(),
                        menu.MViewShots()};
    if (in.intPageShown != 0) {
        enable(lists, false);
        enable({menu.MViewMAMEFavorites(), menu.MViewMESSMachines(), menu.MViewMESSFavorites()}, false);
        return;
    }
    enable(lists, true);
    // MViewMAMEFavorites is left as it was in this branch.
    if (in.blnMESSView) {
        // Favorite Arcade Machines keeps what switching to this list gave it.
        enable({menu.MViewMESSMachines(), menu.MViewMESSFavorites()}, true);
        return;
    }
    menu.MViewMAMEFavorites()->setEnabled(true);
    menu.MViewMESSFavorites()->setEnabled(false);
    if (!in.strMESSROMPath.isEmpty()) {
        menu.MViewMESSMachines()->setEnabled(true);
    } else {
        // Without an other-ROMs folder, the other-machines list cannot be shown, so its favourites
        // filter is unchecked and cleared for the caller.
        menu.MViewMESSMachines()->setEnabled(false);
        menu.MViewMESSFavorites()->setChecked(false);
        blnFavoriteOther = false;
    }
}

void SetToolsMenu(UCMenu& menu, const MenuStateInput& in)
{
    const auto always = {menu.MToolsRebuild(), menu.MToolsMaintenance(), menu.MToolsOptions(),
                         menu.MToolsOpenAppFolder(), menu.MToolsOpenDataFolder()};
    if (in.intPageShown != 0) {
        enable(always, false);
        enable({menu.MToolsArcade(), menu.MToolsOther(), menu.MToolsCustom()}, false);
        return;
    }
    enable(always, true);
    menu.MToolsArcade()->setEnabled(!in.blnMESSView);
    menu.MToolsOther()->setEnabled(in.blnMESSView);
    bool custom = true;
    if (in.strListView == kAll)
        custom = in.selectedAll != SelectedRow::Unavailable;
    else if (in.strListView == kAvailable)
        custom = in.availableCount >= 1;
    else if (in.strListView == kUnavailable)
        custom = false;
    else
        custom = in.selectedOther == SelectedRow::Startable;
    menu.MToolsCustom()->setEnabled(custom);
}

void SetReportsMenu(UCMenu& menu, const MenuStateInput& in)
{
    const auto common = {menu.MReportsROMs(),         menu.MReportsVerifyROMs(),
                         menu.MReportsLastROM(),      menu.MReportsVerifySamples(),
                         menu.MReportsLastSample(),   menu.MReportsWhatsChanged(),
                         menu.MReportsWhatROMsChanged(), menu.MReportsWhatROMsChangedReport(),
                         menu.MReportsRebuild(),      menu.MReportsFind()};
    const bool page = in.intPageShown != 0;
    // Both are false while a page is shown, so every item in this menu goes off then.
    const bool other = !page && in.blnMESSView;
    const bool arcade = !page && !in.blnMESSView;
    enable(common, !page);
    menu.MReportsSoftware()->setEnabled(other);
    // The machine's reports name the selected machine: without one they are off.
    const bool machine = other && in.selectedOther != SelectedRow::None;
    menu.MReportsVerifyMachinesSoftware()->setEnabled(machine && in.softwareCount >= 1);
    menu.MReportsLastMachinesSoftware()->setEnabled(machine);
    menu.MReportsSamples()->setEnabled(arcade);
    menu.MReportsFavoriteArcadeChanges()->setEnabled(arcade);
    menu.MReportsFavoriteOtherChanges()->setEnabled(other);
}

void SetHelpMenu(UCMenu& menu, const MenuStateInput& in)
{
    MenuItem* const docs[] = {menu.MHelpGallivex(), menu.MHelpCommandLines(), menu.MHelpDefaultKeys(),
                              menu.MHelpBGFX(),     menu.MHelpGLSL(),         menu.MHelpHLSL()};
    if (in.intPageShown == 0) {
        for (MenuItem* m : docs) m->setEnabled(true);
        enable({menu.MHelpNews(), menu.MHelpUpdates()}, true);
        return;
    }
    // The page shown on the report page is named by its heading.
    int match = -1;
    // Finds the first document item whose caption equals the report page's heading. For example, a
    // heading matching MHelpGLSL (index 4) enables the other five and disables GLSL; with no
    // match, all six are disabled.
    for (int i = 0; i < 6 && match < 0; ++i) {
        QString caption = docs[i]->Caption();
        if (in.fraVerifyCaption == caption) match = i;
    }
    for (int i = 0; i < 6; ++i) docs[i]->setEnabled(match >= 0 && i != match);
    enable({menu.MHelpNews(), menu.MHelpUpdates()}, false);
}

QPoint MenuPopupPoint(const Rect& label)
{
    // For example, a label at Left 120, Top 60, Height 240 gives (120, 310).
    return QPoint(label.Left, label.Top + label.Height + 10);
}

QString MenuOfLabel(int index)
{
    static const char* const menus[] = {"mnuMain", "mnuView", "mnuTools", "mnuReports", "mnuHelp"};
    // The range check keeps the index inside the five-entry table.
    if (index < 0 || index > 4) return QString();
    return QLatin1String(menus[index]);
}

bool SetMenuStates(int index, UCMenu& menu, const MenuStateInput& in, bool& blnFavoriteOther)
{
    switch (index) {
    case 0: SetMainMenu(menu, in); return true;
    case 1: SetViewMenu(menu, in, blnFavoriteOther); return true;
    case 2: SetToolsMenu(menu, in); return true;
    case 3: SetReportsMenu(menu, in); return true;
    case 4: SetHelpMenu(menu, in); return true;
    default: return false;
    }
}

}  // namespace shell
