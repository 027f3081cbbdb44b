// The settings page at its top and scrolled to its end.
#include "pictures.h"
#include "settings_page_env.h"

#include "app/start_up.h"
#include "shell/main_shell.h"

#include <QScrollBar>

using core::Program;

TEST(Pictures, SettingsPageTopAndEnd)
{
    SettingsPageEnv e;
    Program& prog = e.prog;
    prog.g.arrArtworkPaths = {};
    prog.shell().SetGUIFont();
    prog.shell().ApplyLinkStyle();
    prog.shell().SetTheme();
    e.frm->resize(1024, 768);
    e.frm->move(0, 0);
    e.frm->show();
    // The window system paints the shown window before Form_Resize lays the form out at its size.
    pictures::settle();
    prog.shell().Form_Resize();
    testenv::OpenSettingsPage(prog, QStringLiteral("Vector Settings"), true);
    e.c().cboVideo->setText(QStringLiteral("D3D"));
    e.c().chkHLSL->setValue(1);
    pictures::take(*e.frm, QStringLiteral("settings-page-top.png"));
    // Moving the first vertical bar to its maximum brings the end of the page into view for the
    // second picture.
    e.frm->VScroll[0]->setValue(e.frm->VScroll[0]->maximum());
    pictures::take(*e.frm, QStringLiteral("settings-page-end.png"));
}
