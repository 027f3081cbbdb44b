// A real main window on fake services, in a temporary data folder, for widget tests.
#pragma once

#include "core/program.h"
#include "shell/frm_main.h"

#include "fake_services.h"
#include "test_env.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>

struct MainWindowEnv {
    MainWindowEnv()
    {
        testenv::ensureApp();
        prog.g.strDataPath = dir.path();
        prog.g.strOptionsIni = dir.path() + QStringLiteral("/options.ini");
        QDir(dir.path()).mkpath(QStringLiteral("settings"));
        frm = new frmMain(prog);
        prog.mainWindow = frm;
    }
    ~MainWindowEnv()
    {
        prog.mainWindow = nullptr;
        delete frm;
    }

    fakes::FakeServices fakes;
    platform::Services services = fakes.services();
    core::Program prog{services};
    QTemporaryDir dir;
    frmMain* frm = nullptr;
};

namespace testenv {

// The left button let go over `w` at `at`, delivered to it straight.
inline void leftRelease(QWidget* w, QPointF at = QPointF(1, 1))
{
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// A left click as the window system delivers it: press and release at `at`.
inline void leftClick(QWidget* w, QPointF at = QPointF(1, 1))
{
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    leftRelease(w, at);
}

}  // namespace testenv
