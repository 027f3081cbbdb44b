// The composition root: the program's subsystems are made here, on the top
// floor, the only place that knows them all. Each is built from the program and
// reaches the others through its accessors.
#include "core/program.h"

#include "app/start_up.h"
#include "core/exec_cmd.h"
#include "launch/favorites.h"
#include "launch/launcher.h"
#include "launch/viewers.h"
#include "machines/database_builder.h"
#include "machines/list_clicks.h"
#include "machines/machine_lists.h"
#include "machines/software_lists.h"
#include "maintenance/maintenance.h"
#include "options/options_dialog.h"
#include "settings/settings_model.h"
#include "settings_page/settings_page.h"
#include "shell/appearance.h"
#include "shell/main_shell.h"
#include "tools/tools.h"
#include "operation_switch.h"

using core::Program;

// C++ builds these members in the order they are declared in Program, not in this list's order.
// Each constructor gets `*this` while the members after it are still unbuilt, so one that reaches
// another subsystem through its accessor may find that subsystem not yet made.
Program::Program(platform::Services& s)
    : services(s),
      runner_(std::make_unique<core::Runner>(*this)),
      startUp_(std::make_unique<app::StartUp>(*this)),
      shell_(std::make_unique<shell::MainShell>(*this)),
      operations_(std::make_unique<OperationSwitch>(*this)),
      settings_(std::make_unique<settings::SettingsModel>(*this)),
      databases_(std::make_unique<machines::DatabaseBuilder>(*this)),
      lists_(std::make_unique<machines::MachineLists>(*this)),
      listClicks_(std::make_unique<machines::ListClicks>(*this)),
      softwareLists_(std::make_unique<machines::SoftwareLists>(*this)),
      launcher_(std::make_unique<launch::Launcher>(*this)),
      favorites_(std::make_unique<launch::Favorites>(*this)),
      viewers_(std::make_unique<launch::Viewers>(*this)),
      settingsPage_(std::make_unique<settings_page::SettingsPage>(*this)),
      tools_(std::make_unique<tools::Tools>(*this)),
      maintenance_(std::make_unique<maintenance::Maintenance>(*this)),
      options_(std::make_unique<options::OptionsDialog>(*this))
{
}

// The body runs before any member is destroyed, so `ini` is flushed while every subsystem still
// exists.
Program::~Program() { ini.FlushAll(); }

// Each overload moves the given object into its slot and destroys the old one at once, so a
// reference taken earlier through the accessor no longer holds. The `core::Operations` overload
// accepts any Operations, not only the OperationSwitch built above. Runner, StartUp, ListClicks,
// Launcher, Favorites, Viewers, Tools and Maintenance have no overload.
void Program::Replace(std::unique_ptr<shell::MainShell> standIn) { shell_ = std::move(standIn); }
void Program::Replace(std::unique_ptr<core::Operations> standIn) { operations_ = std::move(standIn); }
void Program::Replace(std::unique_ptr<settings::SettingsModel> standIn) { settings_ = std::move(standIn); }
void Program::Replace(std::unique_ptr<machines::DatabaseBuilder> standIn) { databases_ = std::move(standIn); }
void Program::Replace(std::unique_ptr<machines::MachineLists> standIn) { lists_ = std::move(standIn); }
void Program::Replace(std::unique_ptr<machines::SoftwareLists> standIn) { softwareLists_ = std::move(standIn); }
void Program::Replace(std::unique_ptr<settings_page::SettingsPage> standIn) { settingsPage_ = std::move(standIn); }
void Program::Replace(std::unique_ptr<options::OptionsDialog> standIn) { options_ = std::move(standIn); }

// Hands the main window to the shell first, then to the appearance and six more subsystems, each
// through its own Attach. The settings model, databases, machine lists, favorites, tools and the
// options dialog are not given the window here.
void Program::AttachWindow(frmMain& window)
{
    shell().Attach(window);
    shell::AttachAppearance(*this, window);
    launcher().Attach(window);
    viewers().Attach(window);
    listClicks().Attach(window);
    softwareLists().Attach(window);
    settingsPage().Attach(window);
    maintenance().Attach(window);
}
