// The maintenance page, and its unneeded-file section after a search over the
// fixture folders. The main window's load keeps that section hidden, so the
// second picture shows it the way a window that counted it would.
#include "maintenance/maintenance_env.h"
#include "pictures.h"

#include "app/start_up.h"
#include "settings_page/settings_page.h"
#include "shell/main_shell.h"
#include "shell/twips_geometry.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>

using core::Program;

namespace maintenancetest {
namespace {

TEST(Pictures, MaintenancePageAndUnneededFiles)
{
    MaintenanceEnv e;
    Program& prog = e.prog;
    frmMain& f = *e.frm;
    prog.shell().SetGUIFont();
    prog.shell().ApplyLinkStyle();
    prog.shell().SetTheme();
    f.resize(1024, 768);
    f.move(0, 0);
    f.show();
    pictures::settle();
    prog.shell().Form_Resize();
    prog.g.strListView = "All Arcade Machines";
    f.lvAll->setSelectedItem(e.addArcade(*f.lvAll, "pacman", "Pac-Man (Midway)", "puckman"));
    e.addArcade(*f.lvAll, "alpha", "Alpha");
    e.m().OpenPage();
    e.c().optCurrent->setChecked(true);
    e.m().SelectAll(0);
    e.c().chkDeleteROMs->setChecked(true);
    e.c().chkDeleteWhatROMsChanged->setChecked(true);
    pictures::take(f, "maintenance-page.png");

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
    pictures::take(f, "maintenance-unneeded-files.png");
}

}  // namespace
}  // namespace maintenancetest
