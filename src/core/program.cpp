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
#include "shell/main_shell.h"
#include "shell/operations.h"
#include "tools/tools.h"

#include <QCoreApplication>
#include <QThread>

Program::Program(platform::Services& s)
    : services(s),
      runner_(std::make_unique<core::Runner>(*this)),
      startUp_(std::make_unique<app::StartUp>(*this)),
      shell_(std::make_unique<shell::MainShell>(*this)),
      operations_(std::make_unique<shell::Operations>(*this)),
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

Program::~Program() { ini.FlushAll(); }

void Program::Replace(std::unique_ptr<shell::MainShell> standIn) { shell_ = std::move(standIn); }
void Program::Replace(std::unique_ptr<shell::Operations> standIn) { operations_ = std::move(standIn); }
void Program::Replace(std::unique_ptr<settings::SettingsModel> standIn) { settings_ = std::move(standIn); }
void Program::Replace(std::unique_ptr<machines::DatabaseBuilder> standIn) { databases_ = std::move(standIn); }
void Program::Replace(std::unique_ptr<machines::MachineLists> standIn) { lists_ = std::move(standIn); }
void Program::Replace(std::unique_ptr<machines::SoftwareLists> standIn) { softwareLists_ = std::move(standIn); }
void Program::Replace(std::unique_ptr<options::OptionsDialog> standIn) { options_ = std::move(standIn); }

platform::Answer Program::MsgBox(const QString& text, platform::Icon icon, platform::Buttons buttons,
                                 int defaultButton, const QString& title)
{
    return services.prompter.message(
        {text, title.isEmpty() ? productName() : title, icon, buttons, defaultButton});
}

void Program::EndProgram()
{
    if (ended_) return;
    ended_ = true;
    ini.FlushAll();
    if (onEndProgram) onEndProgram();
    // Only a running event loop is told to end; outside one (start-up before the
    // loop, tests) the caller sees ended() and stops by itself.
    if (QCoreApplication::instance() && QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}
