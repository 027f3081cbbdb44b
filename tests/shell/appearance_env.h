// A main window on fake services for the appearance tests.
#pragma once

#include "app/services/program.h"
#include "shell/frm_main.h"

#include "fake_services.h"
#include "test_env.h"

#include <QDir>
#include <QTemporaryDir>

struct AppearanceEnv {
    AppearanceEnv()
    {
        testenv::ensureApp();
        prog.g.strDataPath = dir.path();
        prog.g.strOptionsIni = dir.path() + QStringLiteral("/options.ini");
        QDir(dir.path()).mkpath(QStringLiteral("settings"));
        frm = new frmMain(prog);
        prog.mainWindow = frm;
    }
    ~AppearanceEnv()
    {
        prog.mainWindow = nullptr;
        delete frm;
    }

    fakes::FakeServices fakes;
    platform::Services services = fakes.services();
    Program prog{services};
    QTemporaryDir dir;
    frmMain* frm = nullptr;
};

#include <QColor>
#include <ostream>

// Readable colours in failure messages.
inline void PrintTo(const QColor& c, std::ostream* os)
{
    *os << "rgb(" << c.red() << ", " << c.green() << ", " << c.blue() << ")";
}
