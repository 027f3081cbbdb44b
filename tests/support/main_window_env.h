// A real main window on fake services, in a temporary data folder, for widget tests.
#pragma once

#include "core/picture_read.h"
#include "core/program.h"
#include "shell/frm_main.h"

#include "fake_services.h"
#include "test_env.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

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

// Whether a picture read of `window` (its snapshot, its cabinet icon) runs or waits to run.
inline bool pictureReading(QWidget* window)
{
    const QList<core::PictureRead*> reads = window->findChildren<core::PictureRead*>();
    return std::any_of(reads.begin(), reads.end(), [](const core::PictureRead* r) { return r->busy(); });
}

// Lets events through until the picture reads of `window` have ended and what
// they gave is shown; a minute at most, past which the test fails.
inline void picturesRead(QWidget* window)
{
    const QDeadlineTimer deadline(60000);
    while (pictureReading(window) && !deadline.hasExpired()) QTest::qWait(2);
    if (pictureReading(window)) ADD_FAILURE() << "the window's picture reads still run after a minute";
    QCoreApplication::processEvents();
}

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
