/*
 * Turns the static kTree table into Qt pop-up menus and maps each chosen item to operation calls.
 * UCMenu::build walks kTree in order and creates one MenuItem per node: parentless nodes become
 * top QMenus owned by menus_, nodes with children become submenus, "-" captions become separators,
 * and the rest become actions whose triggered signal calls Click. Each MenuItem mirrors its
 * enabled, checked and visible state onto its QAction through sync. Click asks MenuItemChoice for
 * the menu-bar label to clear and the OpCall list, using the hooks for the view mode and the
 * selected other machine, then hands each call to hooks.run.
 */
#include "shell/uc_menu.h"

#include <QAction>
#include <QMenu>

namespace shell {

using core::Op;
using core::OpCall;

// visible_ starts false for an item hidden at design, so its first sync hides it.
MenuItem::MenuItem(QString name, QString caption, bool hiddenAtDesign)
    : name_(std::move(name)), caption_(std::move(caption)), hiddenAtDesign_(hiddenAtDesign),
      visible_(!hiddenAtDesign)
{
}

void MenuItem::setEnabled(bool on)
{
    enabled_ = on;
    sync();
}

void MenuItem::setChecked(bool on)
{
    checked_ = on;
    sync();
}

void MenuItem::setVisible(bool on)
{
    // Example: setVisible(true) on mnuToolsLCD leaves it hidden, since it is hidden at design.
    visible_ = on && !hiddenAtDesign_;
    sync();
}

void MenuItem::sync()
{
    // Does nothing until build has given the item its action; build calls sync right after.
    if (!action_) return;
    action_->setEnabled(enabled_);
    action_->setVisible(visible_);
    // Separators and (sub)menus take only enabled and visible; their check state is never pushed
    // to the action.
    if (IsSeparator() || menu_) return;
    // Only a checked item is checkable, so unchecked ones draw no empty box.
    action_->setCheckable(checked_);
    // setChecked follows setCheckable so the mark is only set on a checkable action.
    action_->setChecked(checked_);
}

namespace {

// The menu-bar label of each top menu (lblMLinks index).
int labelOfMenu(const QString& menu)
{
    // Indices 0 to 4 follow the menu-bar order; mnuRClick is absent, so right-click items clear no
    // label.
    static const std::map<QString, int> labels = {{QStringLiteral("mnuMain"), 0},    {QStringLiteral("mnuView"), 1},
                                                  {QStringLiteral("mnuTools"), 2},   {QStringLiteral("mnuReports"), 3},
                                                  {QStringLiteral("mnuHelp"), 4}};
    const auto it = labels.find(menu);
    return it == labels.end() ? -1 : it->second;
}

// One node of the tree: its name, caption, parent menu and whether it is hidden at design.
struct Node {
    const char* name;
    const char* caption;
    // nullptr marks a top menu, which build gives its own pop-up.
    const char* parent;
    // True keeps the item hidden whatever setVisible is later asked.
    bool hidden = false;
};

// The tree in menu order; a parent always comes before its children.
const Node kTree[] = {
    {"mnuMain", "&Main", nullptr},
    {"mnuMainPlay", "Start", "mnuMain"},
    {"mnuMainAudit", "Audit", "mnuMain"},
    {"mnuMainInfo", "Information", "mnuMain"},
    {"mnuFileHyphen1", "-", "mnuMain"},
    {"mnuMainExport", "Export List", "mnuMain"},
    {"mnuFileHyphen2", "-", "mnuMain"},
    {"mnuMainExit", "Exit", "mnuMain"},

    {"mnuView", "&View", nullptr},
    {"mnuViewAll", "All Arcade Machines", "mnuView"},
    {"mnuViewAvailable", "Available Arcade Machines", "mnuView"},
    {"mnuViewUnavailable", "Unavailable Arcade Machines", "mnuView"},
    {"mnuViewHyphen1", "-", "mnuView", true},
    {"mnuViewMAMEFavorites", "Favorite Arcade Machines", "mnuView"},
    {"mnuViewHyphen2", "-", "mnuView"},
    {"mnuViewMESSMachines", "Other Machines", "mnuView"},
    {"mnuViewHyphen3", "-", "mnuView", true},
    {"mnuViewMESSFavorites", "Favorite Other Machines", "mnuView"},
    {"mnuViewHyphen4", "-", "mnuView"},
    {"mnuViewRefresh", "Refresh", "mnuView"},
    {"mnuViewHyphen5", "-", "mnuView"},
    {"mnuViewShots", "Snapshots", "mnuView"},

    {"mnuTools", "&Tools", nullptr},
    {"mnuToolsArcade", "Arcade Settings...", "mnuTools"},
    {"mnuToolsOther", "Other Settings...", "mnuTools"},
    {"mnuToolsLCD", "LCD Settings...", "mnuTools", true},
    {"mnuToolsCustom", "Custom Settings...", "mnuTools"},
    {"mnuToolsHyphen1", "-", "mnuTools"},
    {"mnuToolsRebuild", "Rebuild Settings", "mnuTools"},
    {"mnuToolsHyphen2", "-", "mnuTools"},
    {"mnuToolsMaintenance", "Maintenance...", "mnuTools"},
    {"mnuToolsHyphen3", "-", "mnuTools"},
    {"mnuToolsOptions", "Options...", "mnuTools"},
    {"mnuToolsHyphen4", "-", "mnuTools"},
    {"mnuToolsOpenAppFolder", "Open Gallivex's App Folder", "mnuTools"},
    {"mnuToolsOpenDataFolder", "Open Gallivex's Data Folder", "mnuTools"},

    {"mnuReports", "&Reports", nullptr},
    {"mnuReportsROMs", "ROMs", "mnuReports"},
    {"mnuReportsVerifyROMs", "Verify All ROMs", "mnuReportsROMs"},
    {"mnuReportsLastROM", "Last ROMs Report", "mnuReportsROMs"},
    {"mnuReportsSoftware", "Software", "mnuReports"},
    {"mnuReportsVerifyAllSoftware", "Verify All Software", "mnuReportsSoftware"},
    {"mnuReportsLastAllSoftware", "Last All Software Report", "mnuReportsSoftware"},
    {"mnuReportsHyphen1", "-", "mnuReportsSoftware"},
    {"mnuReportsVerifyMachinesSoftware", "Verify Machine's Software", "mnuReportsSoftware"},
    {"mnuReportsLastMachinesSoftware", "Last Machine's Software Report (May Not Be Current Selected Machine)",
     "mnuReportsSoftware"},
    {"mnuReportsSamples", "Samples", "mnuReports"},
    {"mnuReportsVerifySamples", "Verify All Samples", "mnuReportsSamples"},
    {"mnuReportsLastSample", "Last Samples Report", "mnuReportsSamples"},
    {"mnuReportsSets", "Sets", "mnuReports", true},
    {"mnuReportsVerifySets", "Verify All Sets", "mnuReportsSets"},
    {"mnuReportsLastSets", "Last Sets Report", "mnuReportsSets"},
    {"mnuReportsHyphen2", "-", "mnuReports"},
    {"mnuReportsWhatsChanged", "What's Changed", "mnuReports"},
    {"mnuReportsWhatROMsChanged", "What ROMs Changed", "mnuReportsWhatsChanged"},
    {"mnuReportsWhatROMsChangedReport", "Last What ROMs Changed Report", "mnuReportsWhatsChanged"},
    {"mnuReportsHyphen3", "-", "mnuReports"},
    {"mnuReportsRebuild", "Rebuild Settings Report", "mnuReports"},
    {"mnuReportsFavoriteArcadeChanges", "Favorite Arcade Machine Changes", "mnuReports"},
    {"mnuReportsFavoriteOtherChanges", "Favorite Other Machine Changes", "mnuReports"},
    {"mnuReportsHyphen4", "-", "mnuReports"},
    {"mnuReportsFind", "MAME.Ini", "mnuReports"},

    {"mnuHelp", "&Help", nullptr},
    {"mnuHelpGallivex", "Gallivex Info", "mnuHelp"},
    {"mnuHelpCommandLines", "MAME Command-Line Options", "mnuHelp", true},
    {"mnuHelpDefaultKeys", "MAME Default Keys", "mnuHelp", true},
    {"mnuHelpBGFX", "MAME BGFX", "mnuHelp", true},
    {"mnuHelpHLSL", "MAME HLSL", "mnuHelp", true},
    {"mnuHelpGLSL", "MAME GLSL", "mnuHelp", true},
    {"mnuHelpHyphen1", "-", "mnuHelp", true},
    {"mnuHelpNews", "Gallivex News", "mnuHelp"},
    {"mnuHelpHyphen2", "-", "mnuHelp"},
    {"mnuHelpUpdates", "Check For Update", "mnuHelp"},
    {"mnuHelpHyphen3", "-", "mnuHelp"},
    {"mnuHelpAbout", "About Gallivex", "mnuHelp"},

    {"mnuRClick", "RClick", nullptr},
    {"mnuAddFavorite", "Add To Favorites", "mnuRClick"},
    {"mnuRemoveFavorite", "Remove From Favorites", "mnuRClick"},
    {"mnuRightClickHyphen1", "-", "mnuRClick"},
    {"mnuRefreshSoftware", "Refresh Software", "mnuRClick"},
    {"mnuRightClickHyphen2", "-", "mnuRClick"},
    {"mnuDeleteROM", "Delete ROM", "mnuRClick"},
    {"mnuDeleteSamples", "Delete &Samples", "mnuRClick"},
};

// Linear scan of kTree; build uses it to make a node a submenu rather than a plain action.
bool hasChildren(const char* name)
{
    for (const Node& n : kTree)
        if (n.parent && qstrcmp(n.parent, name) == 0) return true;
    return false;
}

// Top menu of a node (the menu whose label it clears).
QString topMenuOf(const QString& name)
{
    // Follows parent links until a node has none, e.g. mnuReportsVerifyROMs to mnuReportsROMs to
    // mnuReports; a name missing from kTree is returned as it is, so labelOfMenu later gives -1.
    QString current = name;
    for (;;) {
        const Node* found = nullptr;
        for (const Node& n : kTree)
            if (current == QLatin1String(n.name)) found = &n;
        if (!found || !found->parent) return current;
        current = QLatin1String(found->parent);
    }
}

}  // namespace

// Pure lookup with no widget access: the label comes from the item's top menu, and the calls come
// from the plain table or the cases below. An unknown name yields label -1 and no calls; a menu or
// submenu name yields its label but no calls.
MenuChoice MenuItemChoice(const QString& item, bool blnMESSView,
                          const std::function<std::optional<QString>(int)>& selectedOtherMachine)
{
    MenuChoice c;
    // The hidden Sets submenu's items have no handler at all.
    if (item == QLatin1String("mnuReportsVerifySets") || item == QLatin1String("mnuReportsLastSets")) return c;
    c.label = labelOfMenu(topMenuOf(item));
    // Calls built here carry a null text; only the column and All Software cases fill it.
    auto one = [&](Op op) { c.calls.push_back({op, QString(), -1}); };
    // The first op is used when blnMESSView is set and the arcade op otherwise; e.g. mnuMainPlay
    // gives PlayOther in the other-machine view.
    auto mode = [&](Op other, Op arcade) { one(blnMESSView ? other : arcade); };
    // A column of the selected other machine; nothing at all without a selected row.
    auto withColumn = [&](Op op, int column) {
        const std::optional<QString> text = selectedOtherMachine ? selectedOtherMachine(column) : std::nullopt;
        if (text) c.calls.push_back({op, *text, -1});
    };

    // Items whose single operation depends on neither the view nor the selection.
    static const std::map<QString, Op> plain = {
        {QStringLiteral("mnuMainInfo"), Op::Info},
        {QStringLiteral("mnuMainExport"), Op::Export},
        {QStringLiteral("mnuMainExit"), Op::Exit},
        {QStringLiteral("mnuViewAll"), Op::ViewAllArcade},
        {QStringLiteral("mnuViewAvailable"), Op::ViewAvailableArcade},
        {QStringLiteral("mnuViewUnavailable"), Op::ViewUnavailableArcade},
        {QStringLiteral("mnuViewMAMEFavorites"), Op::ViewFavoritesArcade},
        {QStringLiteral("mnuViewMESSMachines"), Op::ViewOther},
        {QStringLiteral("mnuViewMESSFavorites"), Op::ViewFavoritesOther},
        {QStringLiteral("mnuViewShots"), Op::ViewShots},
        {QStringLiteral("mnuToolsArcade"), Op::SettingsArcade},
        {QStringLiteral("mnuToolsOther"), Op::SettingsOther},
        {QStringLiteral("mnuToolsLCD"), Op::LCDSettings},
        {QStringLiteral("mnuToolsCustom"), Op::CustomSettings},
        {QStringLiteral("mnuToolsRebuild"), Op::RebuildSettings},
        {QStringLiteral("mnuToolsMaintenance"), Op::Maintenance},
        {QStringLiteral("mnuToolsOpenAppFolder"), Op::OpenAppFolder},
        {QStringLiteral("mnuToolsOpenDataFolder"), Op::OpenDataFolder},
        {QStringLiteral("mnuReportsVerifyROMs"), Op::VerifyROMs},
        {QStringLiteral("mnuReportsLastROM"), Op::LastROM},
        {QStringLiteral("mnuReportsVerifySamples"), Op::VerifySamples},
        {QStringLiteral("mnuReportsLastSample"), Op::LastSample},
        {QStringLiteral("mnuReportsWhatROMsChanged"), Op::CompareCRCInfos},
        {QStringLiteral("mnuReportsWhatROMsChangedReport"), Op::WhatROMsChangedReport},
        {QStringLiteral("mnuReportsRebuild"), Op::RebuildReport},
        {QStringLiteral("mnuReportsFavoriteArcadeChanges"), Op::FavoriteChangesArcade},
        {QStringLiteral("mnuReportsFavoriteOtherChanges"), Op::FavoriteChangesOther},
        {QStringLiteral("mnuReportsFind"), Op::Find},
        {QStringLiteral("mnuHelpGallivex"), Op::GallivexHelp},
        {QStringLiteral("mnuHelpCommandLines"), Op::MAMECommandLines},
        {QStringLiteral("mnuHelpDefaultKeys"), Op::MAMEDefaultKeys},
        {QStringLiteral("mnuHelpBGFX"), Op::MAMEBGFX},
        {QStringLiteral("mnuHelpHLSL"), Op::MAMEHLSL},
        {QStringLiteral("mnuHelpGLSL"), Op::MAMEGLSL},
        {QStringLiteral("mnuHelpNews"), Op::News},
        {QStringLiteral("mnuHelpUpdates"), Op::Updates},
        {QStringLiteral("mnuHelpAbout"), Op::About},
        {QStringLiteral("mnuDeleteROM"), Op::DeleteROM},
        {QStringLiteral("mnuDeleteSamples"), Op::DeleteSamples},
    };
    if (const auto it = plain.find(item); it != plain.end()) {
        one(it->second);
    } else if (item == QLatin1String("mnuMainPlay")) {
        mode(Op::PlayOther, Op::PlayArcade);
    } else if (item == QLatin1String("mnuMainAudit")) {
        mode(Op::AuditOther, Op::AuditArcade);
    } else if (item == QLatin1String("mnuViewRefresh")) {
        mode(Op::RefreshListsOther, Op::RefreshListsArcade);
    } else if (item == QLatin1String("mnuToolsOptions")) {
        // Options is followed by FixAllHidden, in that order.
        one(Op::Options);
        one(Op::FixAllHidden);
    } else if (item == QLatin1String("mnuReportsVerifyAllSoftware")) {
        // The All Software items pass an explicitly empty text rather than a machine column.
        c.calls.push_back({Op::VerifySoftware, QString(""), -1});
    } else if (item == QLatin1String("mnuReportsLastAllSoftware")) {
        c.calls.push_back({Op::LastSoftware, QString(""), -1});
    } else if (item == QLatin1String("mnuReportsVerifyMachinesSoftware")) {
        // Column 8 holds the machine's software lists (see MenuHooks); with no selected row no
        // call is added.
        withColumn(Op::VerifySoftware, 8);
    } else if (item == QLatin1String("mnuReportsLastMachinesSoftware")) {
        // Column 0, the description.
        withColumn(Op::LastSoftware, 0);
    } else if (item == QLatin1String("mnuAddFavorite")) {
        mode(Op::AddFavoriteOther, Op::AddFavoriteArcade);
    } else if (item == QLatin1String("mnuRemoveFavorite")) {
        mode(Op::RemoveFavoriteOther, Op::RemoveFavoriteArcade);
    } else if (item == QLatin1String("mnuRefreshSoftware")) {
        // Column 5, the short name.
        withColumn(Op::KillSoftsOther, 5);
    }
    return c;
}

}  // namespace shell

using shell::MenuItem;

// Builds the whole menu tree at construction, so item() and the M accessors work as soon as the
// object exists.
UCMenu::UCMenu(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("UCMenu1"));
    // It draws nothing: only its menus are ever seen.
    setFixedSize(0, 0);
    hide();
    build();
}

UCMenu::~UCMenu()
{
    // Top menus own their actions and submenus; drop them before the items.
    menus_.clear();
}

// Returns nullptr for a name that build did not create.
MenuItem* UCMenu::item(const QString& name) const
{
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

void UCMenu::build()
{
    // kTree lists each parent before its children, so the parent's QMenu is already in byName_
    // when a child looks it up with at().
    for (const shell::Node& n : shell::kTree) {
        const QString name = QLatin1String(n.name);
        auto mi = std::make_unique<MenuItem>(name, QString::fromUtf8(n.caption), n.hidden);
        MenuItem* m = mi.get();
        if (!n.parent) {
            // A top menu: a pop-up of its own.
            auto menu = std::make_unique<QMenu>(QString::fromUtf8(n.caption));
            menu->setObjectName(name);
            m->menu_ = menu.get();
            m->action_ = menu->menuAction();
            menus_.push_back(std::move(menu));
        } else {
            QMenu* parentMenu = byName_.at(QLatin1String(n.parent))->menu();
            if (m->IsSeparator()) {
                // Separators get no click handler.
                m->action_ = parentMenu->addSeparator();
            } else if (shell::hasChildren(n.name)) {
                // addMenu makes the submenu a child of parentMenu, so it is not kept in menus_.
                m->menu_ = parentMenu->addMenu(QString::fromUtf8(n.caption));
                m->menu_->setObjectName(name);
                m->action_ = m->menu_->menuAction();
            } else {
                m->action_ = parentMenu->addAction(QString::fromUtf8(n.caption));
                // name is captured by value so each connection keeps its own item name after the
                // loop moves on; the connection is tied to this UCMenu.
                connect(m->action_, &QAction::triggered, this, [this, name] { Click(name); });
            }
            // Only child nodes get the action's object name; a top menu's name is on its QMenu.
            m->action_->setObjectName(name);
        }
        // Applies the initial state now that the action exists, which hides items marked hidden at
        // design.
        m->sync();
        byName_[name] = m;
        order_.push_back(m);
        // owned_ holds the MenuItems; byName_ and order_ only point into it.
        owned_.push_back(std::move(mi));
    }
}

void UCMenu::Click(const QString& name)
{
    MenuItem* m = item(name);
    // Unknown names are ignored.
    if (!m) return;
    // A checkable action flips itself when chosen; the check mark is the operations' to set.
    m->sync();
    // Without a messView hook the arcade operation is chosen.
    const bool messView = hooks.messView ? hooks.messView() : false;
    const shell::MenuChoice choice = shell::MenuItemChoice(name, messView, hooks.selectedOtherMachine);
    // The label is cleared before any call runs, even when there is no run hook.
    if (choice.label >= 0 && hooks.clearMenuLabelHover) hooks.clearMenuLabelHover(choice.label);
    if (!hooks.run) return;
    // Calls run in the order MenuItemChoice listed them.
    for (const core::OpCall& c : choice.calls) hooks.run(c);
}
