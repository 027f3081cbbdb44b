// Taking a picture of the main window for docs/screenshots: on a real display
// (Xvfb), into the folder GX_SCREENSHOT_DIR names. scripts/screenshots.sh
// builds and runs these; they are pictures, not tests, and CTest never runs them.
#pragma once

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

namespace pictures {

// Lets the window system paint what the last steps changed.
inline void settle()
{
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
}

// The folder the pictures go to; empty (and the picture fails) without a display.
inline QString folder()
{
    const QString dir = qEnvironmentVariable("GX_SCREENSHOT_DIR");
    if (dir.isEmpty()) ADD_FAILURE() << "GX_SCREENSHOT_DIR names no folder";
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        ADD_FAILURE() << "a picture needs a display (run scripts/screenshots.sh)";
        return QString();
    }
    return dir;
}

// Saves the window with its frame as <folder>/<name>.
inline void take(const QWidget& window, const QString& name)
{
    const QString dir = folder();
    if (dir.isEmpty()) return;
    settle();
    const QRect r = window.frameGeometry();
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height())
                    .save(dir + QLatin1Char('/') + name))
        << name.toStdString();
}

}  // namespace pictures
