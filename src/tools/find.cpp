#include "tools/tools.h"

#include "core/program.h"
#include "core/shared_procedures.h"
#include "launch/launcher.h"
#include "settings/settings_model.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace tools {

void Tools::Find()
{
    Program& prog = prog_;
    frmMain& f = prog.form();
    Globals& g = prog.g;
    const bool iniMode = f.cmdFind->text() == QLatin1String("&MAME.Ini") ||
                         f.lblBLinks[2]->text() == QLatin1String("MAME.Ini");
    if (!iniMode) return;

    prog.settings().CreateMAMEIni();
    if (g.blnFatalError) return;
    // With the button and its link disabled a start only prepares mame.ini.
    f.lblBLinks[2]->setEnabled(false);
    f.cmdFind->setEnabled(false);
    if (g.blnMESSView)
        prog.launcher().PlayOther();
    else
        prog.launcher().PlayArcade();
    if (g.blnFatalError) return;

    const QString iniFolder = g.strINIPath;
    const QString mameIni = iniFolder + QStringLiteral("/mame.ini");
    QString notes;
    const QString brk = QStringLiteral("\n\n");
    if (!FileExists(mameIni) || CountLines(mameIni) < 100)
        notes += QStringLiteral("The mame.ini is incomplete because you have not made any option changes.  With the "
                                "possible exception of Auto Save, Auto Run, Record & Playback, MAME defaults will "
                                "be used.") + brk;
    const int inis = QDir(iniFolder).entryList({QStringLiteral("*.ini")}, QDir::Files).size();
    if (inis > 1)
        notes += QStringLiteral("There are ") + QString::number(inis) +
                 QStringLiteral(" .ini files.  Settings in other .ini files (such as vertical.ini) will override "
                                "settings in the mame.ini.  You should remove any .ini files from your Ini folder.  "
                                "Gallivex will handle the .ini file.") + brk;
    if (!g.strCommandLine.isEmpty())
        notes += QStringLiteral("The following other commands will run as command-line options and override "
                                "settings in the ini(s): \n") + g.strCommandLine + brk;

    ShowReportPage(QStringLiteral("MAME.Ini"), notes + ReadReportText(mameIni));
    prog.shell().SetScrollSettingsName();

    // Only the core stays for the next start.
    prog.settings().CreateMAMEIni();
    if (!g.blnFatalError) g.strCommandLine.clear();
}

}  // namespace tools
