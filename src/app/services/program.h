// The program object: owns the program-wide variables, the platform seam and the
// subsystems. Subsystems are given the program and reach each other only
// through it.
#pragma once

#include "app/services/globals.h"
#include "app/services/ini_file.h"
#include "platform/services.h"

#include <functional>
#include <memory>

namespace app { class Runner; }

class Program {
public:
    explicit Program(platform::Services& services);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Globals g;
    platform::Services& services;
    IniFile ini;

    app::Runner& runner() { return *runner_; }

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
    std::unique_ptr<app::Runner> runner_;
    bool ended_ = false;
};
