// Screenshots of the maintenance page, taken when GX_SCREENSHOT_DIR names a
// folder and a real display is there (Xvfb):
//   GX_SCREENSHOT_DIR=docs/screenshots xvfb-run -a -s "-screen 0 1280x1024x24"
//     build/tests/maintenance_tests --gtest_filter='MaintenanceScreenshot.*'  (one line)
// The second picture shows the unneeded-file section after a search over the
// fixture folders; the main window's load keeps that section hidden, so the
// picture shows it the way a window that counted it would.
#include "maintenance_env.h"

#include "app/start_up.h"
#include "settings_page/settings_page.h"
#include "shell/main_shell.h"
#include "shell/twips_geometry.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QThread>

namespace maintenancetest {
namespace {

void settle()
{
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
}

TEST(MaintenanceScreenshot, PageAndUnneededFiles)
{
    const QString dir = qEnvironmentVariable("GX_SCREENSHOT_DIR");
    if (dir.isEmpty() || QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "set GX_SCREENSHOT_DIR and run on a display";
    MaintenanceEnv e;
    Program& prog = e.prog;
    frmMain& f = *e.frm;
    prog.shell().SetGUIFont();
    prog.startUp().ApplyLinkStyle();
    prog.shell().SetTheme();
    f.resize(1024, 768);
    f.move(0, 0);
    f.show();
    settle();
    prog.shell().Form_Resize();
    prog.g.strListView = "All Arcade Machines";
    f.lvAll->setSelectedItem(e.addArcade(*f.lvAll, "pacman", "Pac-Man (Midway)", "puckman"));
    e.addArcade(*f.lvAll, "alpha", "Alpha");
    e.m().OpenPage();
    e.c().optCurrent->setChecked(true);
    e.m().SelectAll(0);
    e.c().chkDeleteROMs->setChecked(true);
    e.c().chkDeleteWhatROMsChanged->setChecked(true);
    settle();
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect r = f.frameGeometry();
    ASSERT_TRUE(screen->grabWindow(0, r.x(), r.y(), r.width(), r.height()).save(dir + "/maintenance-page.png"));

    // The section below the other two, counted in the page's height.
    QGroupBox* unneeded = f.Frame.at(42);
    const shell::Rect above = shell::GetTwips(f.Frame.at(41));
    unneeded->show();
    shell::SetTwips(unneeded, {0, above.bottom() + 360, above.Width, 6040});
    shell::Rect panel = shell::GetTwips(f.picMaintenanceInsert);
    panel.Height = shell::GetTwips(unneeded).bottom() + 180;
    shell::SetTwips(f.picMaintenanceInsert, panel);
    prog.settingsPage().ResetScroll(1);
    f.VScroll[1]->setEnabled(true);
    const QString arcade = e.path("sets/arcade"), other = e.path("sets/other");
    for (const QString& folder : {arcade, other}) {
        QDir().mkpath(folder);
        const QString from = testenv::fixture("maintenance/roms/" + QFileInfo(folder).fileName());
        for (const QString& name : QDir(from).entryList(QDir::Files)) QFile::copy(from + "/" + name, folder + "/" + name);
    }
    prog.g.arrArcadeROMPaths = {arcade};
    prog.g.arrMESSROMPaths = {other};
    e.c().optCompression[1]->click();
    e.m().UnneededFileSearch();
    e.c().lstOrphan->item(3)->setSelected(true);
    settle();
    ASSERT_TRUE(screen->grabWindow(0, r.x(), r.y(), r.width(), r.height()).save(dir + "/maintenance-unneeded-files.png"));
}

}  // namespace
}  // namespace maintenancetest
