// Screenshots of the settings page at its top and scrolled to its end, taken
// when GX_SCREENSHOT_DIR names a folder and a real display is there (Xvfb):
//   GX_SCREENSHOT_DIR=docs/screenshots xvfb-run -a -s "-screen 0 1280x1024x24"
//     build/tests/settings_page_tests --gtest_filter='PageScreenshot.*'  (one line)
#include "settings_page_env.h"

#include "app/start_up.h"
#include "shell/main_shell.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QThread>
#include <gtest/gtest.h>

namespace {

void settle()
{
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
}

}  // namespace

TEST(PageScreenshot, TopAndEnd)
{
    const QString dir = qEnvironmentVariable("GX_SCREENSHOT_DIR");
    if (dir.isEmpty() || QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "set GX_SCREENSHOT_DIR and run on a display";
    SettingsPageEnv e;
    Program& prog = e.prog;
    prog.g.arrArtworkPaths = {};
    prog.shell().SetGUIFont();
    prog.startUp().ApplyLinkStyle();
    prog.shell().SetTheme();
    e.frm->resize(1024, 768);
    e.frm->move(0, 0);
    e.frm->show();
    settle();
    prog.shell().Form_Resize();
    testenv::OpenSettingsPage(prog, QStringLiteral("Vector Settings"), true);
    e.c().cboVideo->setText(QStringLiteral("D3D"));
    e.c().chkHLSL->setValue(1);
    settle();
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect r = e.frm->frameGeometry();
    ASSERT_TRUE(screen->grabWindow(0, r.x(), r.y(), r.width(), r.height())
                    .save(dir + QStringLiteral("/settings-page-top.png")));
    e.frm->VScroll[0]->setValue(e.frm->VScroll[0]->maximum());
    settle();
    ASSERT_TRUE(screen->grabWindow(0, r.x(), r.y(), r.width(), r.height())
                    .save(dir + QStringLiteral("/settings-page-end.png")));
}
