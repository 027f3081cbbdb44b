// The menu control: every menu of the program (Main, View, Tools, Reports, Help
// and the lists' right-click menu) as pop-up menus, one click handler per item,
// and the M<item> accessors through which the main window sets Enabled and
// Checked. It draws nothing; the main window pops its menus up.
//
// Items hidden at design (the Sets submenu, LCD Settings..., the five MAME
// documentation items of Help and three separators) are never shown.
#pragma once

#include "core/operations.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class UCMenu;

namespace shell {

// One menu, submenu or item. Check marks are drawn only on checked items.
class MenuItem {
public:
    MenuItem(QString name, QString caption, bool hiddenAtDesign);

    const QString& Name() const { return name_; }
    // The caption as stored ("&" marks the access key; "-" is a separator).
    const QString& Caption() const { return caption_; }
    bool IsSeparator() const { return caption_ == QLatin1String("-"); }

    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool Checked() const { return checked_; }
    void setChecked(bool on);
    // Items hidden at design stay hidden whatever is asked.
    bool Visible() const { return visible_; }
    void setVisible(bool on);

    QAction* action() const { return action_; }
    QMenu* menu() const { return menu_; }  // set for menus and submenus

private:
    friend class ::UCMenu;
    void sync();

    QString name_;
    QString caption_;
    bool hiddenAtDesign_ = false;
    bool enabled_ = true;
    bool checked_ = false;
    bool visible_ = true;
    QAction* action_ = nullptr;
    QMenu* menu_ = nullptr;
};

// What a click handler needs of the main window.
struct MenuHooks {
    std::function<bool()> messView;  // blnMESSView
    // A column of the selected row of lvMESSMachine (0 the description, 5 the
    // short name, 8 the software lists); nothing when no row is selected.
    std::function<std::optional<QString>(int column)> selectedOtherMachine;
    std::function<void(int label)> clearMenuLabelHover;  // lblMLinks(label) upright
    core::OpRunner run;
};

// What choosing an item means: the menu-bar label it clears (-1: none) and the
// calls, in order. No calls: the item does nothing.
struct MenuChoice {
    int label = -1;
    std::vector<core::OpCall> calls;
};
MenuChoice MenuItemChoice(const QString& item, bool blnMESSView,
                          const std::function<std::optional<QString>(int)>& selectedOtherMachine);

}  // namespace shell

class UCMenu : public QWidget {
    Q_OBJECT
public:
    explicit UCMenu(QWidget* parent = nullptr);
    ~UCMenu() override;

    shell::MenuHooks hooks;

    // Every menu, submenu, item and separator by its name (mnuMainPlay, ...).
    shell::MenuItem* item(const QString& name) const;
    const std::vector<shell::MenuItem*>& items() const { return order_; }

    // Runs an item's click handler, as choosing it in the pop-up does.
    void Click(const QString& name);

    shell::MenuItem* MAddFavorite() const { return item(QStringLiteral("mnuAddFavorite")); }
    shell::MenuItem* MDeleteROM() const { return item(QStringLiteral("mnuDeleteROM")); }
    shell::MenuItem* MDeleteSamples() const { return item(QStringLiteral("mnuDeleteSamples")); }
    shell::MenuItem* MHelp() const { return item(QStringLiteral("mnuHelp")); }
    shell::MenuItem* MHelpAbout() const { return item(QStringLiteral("mnuHelpAbout")); }
    shell::MenuItem* MHelpBGFX() const { return item(QStringLiteral("mnuHelpBGFX")); }
    shell::MenuItem* MHelpGallivex() const { return item(QStringLiteral("mnuHelpGallivex")); }
    shell::MenuItem* MHelpCommandLines() const { return item(QStringLiteral("mnuHelpCommandLines")); }
    shell::MenuItem* MHelpDefaultKeys() const { return item(QStringLiteral("mnuHelpDefaultKeys")); }
    shell::MenuItem* MHelpGLSL() const { return item(QStringLiteral("mnuHelpGLSL")); }
    shell::MenuItem* MHelpHLSL() const { return item(QStringLiteral("mnuHelpHLSL")); }
    shell::MenuItem* MHelpNews() const { return item(QStringLiteral("mnuHelpNews")); }
    shell::MenuItem* MHelpUpdates() const { return item(QStringLiteral("mnuHelpUpdates")); }
    shell::MenuItem* MMain() const { return item(QStringLiteral("mnuMain")); }
    shell::MenuItem* MMainAudit() const { return item(QStringLiteral("mnuMainAudit")); }
    shell::MenuItem* MMainExit() const { return item(QStringLiteral("mnuMainExit")); }
    shell::MenuItem* MMainExport() const { return item(QStringLiteral("mnuMainExport")); }
    shell::MenuItem* MMainInfo() const { return item(QStringLiteral("mnuMainInfo")); }
    shell::MenuItem* MMainPlay() const { return item(QStringLiteral("mnuMainPlay")); }
    shell::MenuItem* MRClick() const { return item(QStringLiteral("mnuRClick")); }
    shell::MenuItem* MRemoveFavorite() const { return item(QStringLiteral("mnuRemoveFavorite")); }
    shell::MenuItem* MRefreshSoftware() const { return item(QStringLiteral("mnuRefreshSoftware")); }
    shell::MenuItem* MReports() const { return item(QStringLiteral("mnuReports")); }
    shell::MenuItem* MReportsFavoriteArcadeChanges() const { return item(QStringLiteral("mnuReportsFavoriteArcadeChanges")); }
    shell::MenuItem* MReportsFavoriteOtherChanges() const { return item(QStringLiteral("mnuReportsFavoriteOtherChanges")); }
    shell::MenuItem* MReportsFind() const { return item(QStringLiteral("mnuReportsFind")); }
    shell::MenuItem* MReportsLastROM() const { return item(QStringLiteral("mnuReportsLastROM")); }
    shell::MenuItem* MReportsLastSample() const { return item(QStringLiteral("mnuReportsLastSample")); }
    shell::MenuItem* MReportsLastMachinesSoftware() const { return item(QStringLiteral("mnuReportsLastMachinesSoftware")); }
    shell::MenuItem* MReportsRebuild() const { return item(QStringLiteral("mnuReportsRebuild")); }
    shell::MenuItem* MReportsROMs() const { return item(QStringLiteral("mnuReportsROMs")); }
    shell::MenuItem* MReportsSamples() const { return item(QStringLiteral("mnuReportsSamples")); }
    shell::MenuItem* MReportsSoftware() const { return item(QStringLiteral("mnuReportsSoftware")); }
    shell::MenuItem* MReportsVerifyROMs() const { return item(QStringLiteral("mnuReportsVerifyROMs")); }
    shell::MenuItem* MReportsVerifySamples() const { return item(QStringLiteral("mnuReportsVerifySamples")); }
    shell::MenuItem* MReportsVerifyMachinesSoftware() const { return item(QStringLiteral("mnuReportsVerifyMachinesSoftware")); }
    shell::MenuItem* MReportsWhatROMsChanged() const { return item(QStringLiteral("mnuReportsWhatROMsChanged")); }
    shell::MenuItem* MReportsWhatROMsChangedReport() const { return item(QStringLiteral("mnuReportsWhatROMsChangedReport")); }
    shell::MenuItem* MReportsWhatsChanged() const { return item(QStringLiteral("mnuReportsWhatsChanged")); }
    shell::MenuItem* MTools() const { return item(QStringLiteral("mnuTools")); }
    shell::MenuItem* MToolsCustom() const { return item(QStringLiteral("mnuToolsCustom")); }
    shell::MenuItem* MToolsLCD() const { return item(QStringLiteral("mnuToolsLCD")); }
    shell::MenuItem* MToolsMaintenance() const { return item(QStringLiteral("mnuToolsMaintenance")); }
    shell::MenuItem* MToolsArcade() const { return item(QStringLiteral("mnuToolsArcade")); }
    shell::MenuItem* MToolsOther() const { return item(QStringLiteral("mnuToolsOther")); }
    shell::MenuItem* MToolsOpenAppFolder() const { return item(QStringLiteral("mnuToolsOpenAppFolder")); }
    shell::MenuItem* MToolsOpenDataFolder() const { return item(QStringLiteral("mnuToolsOpenDataFolder")); }
    shell::MenuItem* MToolsOptions() const { return item(QStringLiteral("mnuToolsOptions")); }
    shell::MenuItem* MToolsRebuild() const { return item(QStringLiteral("mnuToolsRebuild")); }
    shell::MenuItem* MView() const { return item(QStringLiteral("mnuView")); }
    shell::MenuItem* MViewAll() const { return item(QStringLiteral("mnuViewAll")); }
    shell::MenuItem* MViewAvailable() const { return item(QStringLiteral("mnuViewAvailable")); }
    shell::MenuItem* MViewMAMEFavorites() const { return item(QStringLiteral("mnuViewMAMEFavorites")); }
    shell::MenuItem* MViewMESSFavorites() const { return item(QStringLiteral("mnuViewMESSFavorites")); }
    shell::MenuItem* MViewMESSMachines() const { return item(QStringLiteral("mnuViewMESSMachines")); }
    shell::MenuItem* MViewUnavailable() const { return item(QStringLiteral("mnuViewUnavailable")); }
    shell::MenuItem* MViewRefresh() const { return item(QStringLiteral("mnuViewRefresh")); }
    shell::MenuItem* MViewShots() const { return item(QStringLiteral("mnuViewShots")); }

private:
    void build();
    std::vector<std::unique_ptr<shell::MenuItem>> owned_;
    std::vector<shell::MenuItem*> order_;
    std::map<QString, shell::MenuItem*> byName_;
    std::vector<std::unique_ptr<QMenu>> menus_;
};
