// The program object: owns the program-wide variables, the platform seam and the
// subsystems. Subsystems are given the program and reach each other only
// through it.
#pragma once

#include "core/globals.h"
#include "core/ini_file.h"
#include "platform/services.h"

#include <functional>
#include <memory>

namespace core { class Runner; }
namespace settings { class SettingsModel; }
class frmMain;
namespace shell { class MainShell; }
namespace app { class StartUp; }
namespace machines { class DatabaseBuilder; class MachineLists; }
namespace launch { class Launcher; }
namespace machines { class ListClicks; }

class Program {
public:
    explicit Program(platform::Services& services);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Globals g;
    platform::Services& services;
    IniFile ini;

    core::Runner& runner() { return *runner_; }
    settings::SettingsModel& settings() { return *settings_; }

    // The main window, set by program start when it creates it (null before).
    frmMain* mainWindow = nullptr;
    frmMain& form() { return *mainWindow; }
    app::StartUp& startUp() { return *startUp_; }
    // Layout, menus, links and keys of the main window.
    shell::MainShell& shell() { return *shell_; }
    machines::DatabaseBuilder& databases() { return *databases_; }
    machines::MachineLists& lists() { return *lists_; }
    // Starting machines, the Start button and the launch boxes.
    launch::Launcher& launcher() { return *launcher_; }
    // Double-clicks, Shift and right-click menus of the machine lists.
    machines::ListClicks& listClicks() { return *listClicks_; }

    // A message box titled with the product name unless another title is given.
    platform::Answer MsgBox(const QString& text, platform::Icon icon = platform::Icon::None,
                            platform::Buttons buttons = platform::Buttons::Ok, int defaultButton = 1,
                            const QString& title = QString());

    // Ends the run at once (the paths that cannot go on): the main window is
    // unloaded through the hook the window installs, and the event loop ends.
    void EndProgram();
    bool ended() const { return ended_; }
    std::function<void()> onEndProgram;

    static QString productName() { return QStringLiteral("Gallivex"); }

private:
    std::unique_ptr<core::Runner> runner_;
    std::unique_ptr<app::StartUp> startUp_;
    std::unique_ptr<shell::MainShell> shell_;
    std::unique_ptr<machines::DatabaseBuilder> databases_;
    std::unique_ptr<machines::MachineLists> lists_;
    std::unique_ptr<settings::SettingsModel> settings_;
    std::unique_ptr<launch::Launcher> launcher_;
    std::unique_ptr<machines::ListClicks> listClicks_;
    bool ended_ = false;
};
