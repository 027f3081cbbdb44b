// The program object: owns the program-wide variables, the platform seam, the
// main window's address and one object per subsystem. Subsystems are given the
// program and reach each other only through the accessors below
// (prog.lists().ViewOther(), prog.settings().CreateMAMEIni(), ...): no
// subsystem calls another's free functions or keeps a table of its operations.
//
// A test stands in for a neighbouring subsystem by handing the program a
// subclass that overrides the virtual operations it scripts (Replace), before
// the main window is built.
#pragma once

#include "core/globals.h"
#include "core/ini_file.h"
#include "platform/services.h"

#include <functional>
#include <memory>

class frmMain;
namespace app { class StartUp; }
namespace shell { class MainShell; }
namespace settings { class SettingsModel; }
namespace machines { class DatabaseBuilder; class MachineLists; class ListClicks; class SoftwareLists; }
namespace launch { class Launcher; class Favorites; class Viewers; }
namespace settings_page { class SettingsPage; }
namespace tools { class Tools; }
namespace maintenance { class Maintenance; }
namespace options { class OptionsDialog; }

namespace core {

class Runner;
class Operations;

class Program {
public:
    explicit Program(platform::Services& services);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Globals g;
    platform::Services& services;
    IniFile ini;

    // The only way MAME is started.
    Runner& runner() { return *runner_; }

    // The main window, set by program start when it creates it (null before).
    frmMain* mainWindow = nullptr;
    frmMain& form() { return *mainWindow; }
    // Puts the layout, menus, links, keys and appearance on the main window and
    // connects the subsystems that own controls of it; the window calls it as
    // it is built, once its controls and menu control are there.
    void AttachWindow(frmMain& window);

    // --- The subsystems ---
    // 1 Start-up and shared services: program start, the load, change detection,
    // close, news, page switching, the Please Wait frame, link style and button states.
    app::StartUp& startUp() { return *startUp_; }
    // 2 Layout, appearance, menus, links and keys of the main window.
    shell::MainShell& shell() { return *shell_; }
    // What a menu item, link, button or the Enter key asks for, run in the
    // subsystem that owns the operation.
    Operations& operations() { return *operations_; }
    // 3 MAME settings model and the mame.ini writer.
    settings::SettingsModel& settings() { return *settings_; }
    // 4 Machine database and list views: the databases, the lists with their
    // views, detail panel and snapshot, the list clicks, the software lists.
    machines::DatabaseBuilder& databases() { return *databases_; }
    machines::MachineLists& lists() { return *lists_; }
    machines::ListClicks& listClicks() { return *listClicks_; }
    machines::SoftwareLists& softwareLists() { return *softwareLists_; }
    // 5 Launching, favourites and information viewers.
    launch::Launcher& launcher() { return *launcher_; }
    launch::Favorites& favorites() { return *favorites_; }
    launch::Viewers& viewers() { return *viewers_; }
    // 6 The settings page.
    settings_page::SettingsPage& settingsPage() { return *settingsPage_; }
    // 7 Audits, reports and maintenance, with the report page.
    tools::Tools& tools() { return *tools_; }
    // 7 The maintenance page and the deleting of a machine's files.
    maintenance::Maintenance& maintenance() { return *maintenance_; }
    // 8 The Options dialog and the About box.
    options::OptionsDialog& options() { return *options_; }

    // Tests: puts a stand-in in the subsystem's place. Call it before the main
    // window is built, which connects its controls to the subsystems.
    void Replace(std::unique_ptr<shell::MainShell> standIn);
    void Replace(std::unique_ptr<Operations> standIn);
    void Replace(std::unique_ptr<settings::SettingsModel> standIn);
    void Replace(std::unique_ptr<machines::DatabaseBuilder> standIn);
    void Replace(std::unique_ptr<machines::MachineLists> standIn);
    void Replace(std::unique_ptr<machines::SoftwareLists> standIn);
    void Replace(std::unique_ptr<settings_page::SettingsPage> standIn);
    void Replace(std::unique_ptr<options::OptionsDialog> standIn);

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
    // The program's version, major.minor.revision.
    static QString ProgramVersion() { return QStringLiteral(GALLIVEX_VERSION); }

private:
    std::unique_ptr<Runner> runner_;
    std::unique_ptr<app::StartUp> startUp_;
    std::unique_ptr<shell::MainShell> shell_;
    std::unique_ptr<Operations> operations_;
    std::unique_ptr<settings::SettingsModel> settings_;
    std::unique_ptr<machines::DatabaseBuilder> databases_;
    std::unique_ptr<machines::MachineLists> lists_;
    std::unique_ptr<machines::ListClicks> listClicks_;
    std::unique_ptr<machines::SoftwareLists> softwareLists_;
    std::unique_ptr<launch::Launcher> launcher_;
    std::unique_ptr<launch::Favorites> favorites_;
    std::unique_ptr<launch::Viewers> viewers_;
    std::unique_ptr<settings_page::SettingsPage> settingsPage_;
    std::unique_ptr<tools::Tools> tools_;
    std::unique_ptr<maintenance::Maintenance> maintenance_;
    std::unique_ptr<options::OptionsDialog> options_;
    bool ended_ = false;
};

}  // namespace core
