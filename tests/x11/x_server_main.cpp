// The tests of what the window system does run on an X server of their own,
// with no window manager, as a cabinet's keyboard-only session often runs the
// program: Qt's xcb platform, never the offscreen one CTest names for the
// other tests.
#include "xvfb.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const testenv::Xvfb server;
    if (!server.ok()) {
        std::fprintf(stderr, "cannot start Xvfb\n");
        return 1;
    }
    qputenv("DISPLAY", server.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    const int status = RUN_ALL_TESTS();
    // The application's connection goes before its server.
    delete QCoreApplication::instance();
    return status;
}
