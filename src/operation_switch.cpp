// The switch that runs each operation in the subsystem that owns it: one fixed
// table on the top floor, the only place that knows every subsystem.
#include "operation_switch.h"

#include "app/start_up.h"
#include "core/program.h"
#include "launch/favorites.h"
#include "launch/launcher.h"
#include "launch/viewers.h"
#include "machines/machine_lists.h"
#include "machines/software_lists.h"
#include "maintenance/maintenance.h"
#include "options/options_dialog.h"
#include "settings/settings_model.h"
#include "settings_page/settings_page.h"
#include "shell/main_shell.h"
#include "tools/tools.h"

#include <QScopedValueRollback>

using core::Globals;
using core::Op;
using core::OpCall;
using core::Program;

// Gets the caption from MachineCommandTitle, and only operations that have one can be blocked.
// With no main window nothing is blocked. Find is blocked only when the tools report
// FindShowsMameIni. When no machine is selected it shows an information box captioned with that
// title and returns true, and Run then does nothing more.
bool OperationSwitch::MachineMissing(const OpCall& call)
{
    // An empty optional means the operation works without a selected machine, so it passes
    // straight through.
    const std::optional<QString> title = MachineCommandTitle(call.op);
    // With no main window there is no list to select from, so the check is skipped and the
    // operation runs.
    if (!title || !prog_.mainWindow) return false;
    // Find without the ini view runs with no selection. Only the ini view needs a machine.
    if (call.op == Op::Find && !prog_.tools().FindShowsMameIni()) return false;
    // A selected machine lets the operation go ahead.
    if (!prog_.lists().SelectedMachine().isNull()) return false;
    prog_.MsgBox(QStringLiteral("Select a machine in the list first."), platform::Icon::Information,
                 platform::Buttons::Ok, 1, *title);
    return true;
}

// QScopedValueRollback sets the chosen Globals flag to true and puts back its earlier value when
// the scope ends, even if SetDefaults throws. So the group's flag is raised only for the length of
// that one call.
void OperationSwitch::SetDefaultsOf(bool Globals::*group)
{
    // The member pointer picks which Globals field is held. For example, &Globals::blnYIQDefaults
    // raises prog_.g.blnYIQDefaults.
    const QScopedValueRollback<bool> hold(prog_.g.*group, true);
    prog_.settingsPage().SetDefaults();
}

void OperationSwitch::Run(const OpCall& call)
{
    Program& p = prog_;
    // Comes before the switch, so a blocked operation touches no subsystem at all.
    if (MachineMissing(call)) return;
    // There is no default label. A value not listed below leaves the switch and does nothing, the
    // same as Op::None.
    switch (call.op) {
    case Op::None: return;
    // Main menu, list page
    case Op::PlayArcade: return p.launcher().PlayArcade();
    case Op::PlayOther: return p.launcher().PlayOther();
    case Op::AuditArcade: return p.tools().AuditArcade();
    case Op::AuditOther: return p.tools().AuditOther();
    case Op::Info: return p.viewers().Info();
    case Op::Export: return p.tools().Export();
    // Exit goes through the start-up object's exit handler rather than closing anything here.
    case Op::Exit: return p.startUp().cmdExit_Click();
    // View
    case Op::ViewAllArcade: return p.lists().ViewAllArcade();
    case Op::ViewAvailableArcade: return p.lists().ViewAvailableArcade();
    case Op::ViewUnavailableArcade: return p.lists().ViewUnavailableArcade();
    case Op::ViewFavoritesArcade: return p.favorites().ViewFavoritesArcade();
    case Op::ViewOther: return p.lists().ViewOther();
    case Op::ViewFavoritesOther: return p.favorites().ViewFavoritesOther();
    case Op::RefreshListsArcade: return p.lists().RefreshListsArcade();
    case Op::RefreshListsOther: return p.lists().RefreshListsOther();
    case Op::ViewShots: return p.lists().ViewShots();
    // Tools
    case Op::SettingsArcade: return p.settingsPage().SettingsArcade();
    case Op::SettingsOther: return p.settingsPage().SettingsOther();
    case Op::LCDSettings: return p.settingsPage().LCDSettings();
    case Op::CustomSettings: return p.settingsPage().CustomSettings();
    case Op::RebuildSettings: return p.settingsPage().RebuildSettings();
    case Op::Maintenance: return p.maintenance().OpenPage();
    case Op::Options: return p.options().Options();
    case Op::FixAllHidden: return p.lists().FixAllHidden();
    case Op::OpenAppFolder: return p.startUp().OpenAppFolder();
    case Op::OpenDataFolder: return p.startUp().OpenDataFolder();
    // Reports
    case Op::VerifyROMs: return p.tools().VerifyROMs();
    case Op::LastROM: return p.tools().LastROM();
    // The text carried by the call is passed through unchanged. This switch gives it no meaning.
    case Op::VerifySoftware: return p.tools().VerifySoftware(call.text);
    case Op::LastSoftware: return p.tools().LastSoftware(call.text);
    case Op::VerifySamples: return p.tools().VerifySamples();
    case Op::LastSample: return p.tools().LastSample();
    case Op::CompareCRCInfos: return p.tools().CompareCRCInfos();
    case Op::WhatROMsChangedReport: return p.tools().WhatROMsChangedReport();
    case Op::RebuildReport: return p.settingsPage().RebuildReport();
    case Op::FavoriteChangesArcade: return p.favorites().FavoriteChangesArcade();
    case Op::FavoriteChangesOther: return p.favorites().FavoriteChangesOther();
    case Op::Find: return p.tools().Find();
    // Help
    case Op::GallivexHelp: return p.viewers().GallivexHelp();
    case Op::MAMECommandLines: return p.viewers().MAMECommandLines();
    case Op::MAMEDefaultKeys: return p.viewers().MAMEDefaultKeys();
    case Op::MAMEBGFX: return p.viewers().MAMEBGFX();
    case Op::MAMEHLSL: return p.viewers().MAMEHLSL();
    case Op::MAMEGLSL: return p.viewers().MAMEGLSL();
    case Op::News: return p.startUp().News();
    case Op::Updates: return p.startUp().Updates();
    case Op::About: return p.options().ShowAbout();
    // Right-click menu
    case Op::AddFavoriteArcade: return p.favorites().AddFavoriteArcade();
    case Op::AddFavoriteOther: return p.favorites().AddFavoriteOther();
    case Op::RemoveFavoriteArcade: return p.favorites().RemoveFavoriteArcade();
    case Op::RemoveFavoriteOther: return p.favorites().RemoveFavoriteOther();
    // apply_options.cpp also calls KillSoftsOther, with an empty QString, when the Software folder
    // changes.
    case Op::KillSoftsOther: return p.softwareLists().KillSoftsOther(call.text);
    case Op::DeleteROM: return p.maintenance().DeleteROM();
    case Op::DeleteSamples: return p.maintenance().DeleteSamples();
    // Pages
    case Op::OK: return p.settingsPage().OK();
    case Op::Restore: return p.settingsPage().Restore();
    case Op::Cancel: return p.settingsPage().Cancel();
    case Op::ReturnList1: return p.startUp().ReturnList1();
    case Op::ReturnList2: return p.startUp().ReturnList2();
    // call.number goes through as given. Any range check is left to SelectAll.
    case Op::SelectAll: return p.maintenance().SelectAll(call.number);
    case Op::CleanOutputDirectories: return p.maintenance().CleanOutputDirectories();
    case Op::CleanReports: return p.maintenance().CleanReports();
    case Op::UnneededFileSearch: return p.maintenance().UnneededFileSearch();
    case Op::UnneededFileRemove: return p.maintenance().UnneededFileRemove();
    case Op::HLSLPath: return p.settingsPage().HLSLPath();
    case Op::BGFXPath: return p.settingsPage().BGFXPath();
    case Op::ListSlots: return p.settingsPage().ListSlots();
    // The plain Defaults link raises no group flag, unlike the four group links below.
    case Op::SetDefaults: return p.settingsPage().SetDefaults();
    // The Defaults links of one group hold its flag for the length of the call.
    case Op::SetDefaultsHLSL: return SetDefaultsOf(&Globals::blnHLSLDefaults);
    case Op::SetDefaultsYIQ: return SetDefaultsOf(&Globals::blnYIQDefaults);
    case Op::SetDefaultsVectorPost: return SetDefaultsOf(&Globals::blnVectorPostDefaults);
    case Op::SetDefaultsBloomPost: return SetDefaultsOf(&Globals::blnBloomPostDefaults);
    // The number from the call picks the shader entry that GLSLShader receives.
    case Op::GLSLShader: return p.settingsPage().GLSLShader(call.number);
    case Op::SelectControllerMap: return p.settingsPage().SelectControllerMap();
    case Op::GenerateClrMAMEFiles: return p.tools().GenerateClrMAMEFiles();
    // The gradient dialog is owned by the shell, not by the settings page.
    case Op::GradientDialog: return p.shell().ShowGradientDialog();
    }
}

