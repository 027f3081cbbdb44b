#include "core/program.h"

#include "core/exec_cmd.h"
#include "app/start_up.h"
#include "launch/launcher.h"
#include "machines/database_builder.h"
#include "machines/list_clicks.h"
#include "machines/machine_lists.h"
#include "settings/settings_model.h"
#include "shell/main_shell.h"

#include <QCoreApplication>
#include <QThread>

Program::Program(platform::Services& s)
    : services(s),
      runner_(std::make_unique<core::Runner>(*this)),
      settings_(std::make_unique<settings::SettingsModel>(*this))
{
    startUp_ = std::make_unique<app::StartUp>(*this);
    shell_ = std::make_unique<shell::MainShell>(*this);
    databases_ = std::make_unique<machines::DatabaseBuilder>(*this);
    lists_ = std::make_unique<machines::MachineLists>(*this);
    launcher_ = std::make_unique<launch::Launcher>(*this);
    listClicks_ = std::make_unique<machines::ListClicks>(*this);
}

Program::~Program() { ini.FlushAll(); }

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
