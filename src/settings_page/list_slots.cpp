// The slot list of an other machine: MAME's -listslots output, kept in temp
// for the rest of the run, shown on the settings page.
#include "settings_page/settings_page.h"

#include "core/exec_cmd.h"
#include "core/program.h"
#include "core/shared_procedures.h"
#include "core/whole_file.h"
#include "platform/wait_cursor.h"
#include "shell/frm_main.h"

#include <QFile>
#include <QTextEdit>

#include <stdexcept>

using core::FileExists;
using core::Folder;
using core::Globals;
using core::IsPathLikeName;

namespace settings_page {

void SettingsPage::ListSlots()
{
    if (!prog_.mainWindow) return;
    frmMain& f = prog_.form();
    Globals& g = prog_.g;
    const QString machine = f.strOtherMachine;
    // No machine's list loaded yet: there is no machine to ask MAME about.
    if (IsPathLikeName(machine)) return;
    const QString file = g.strDataPath + QStringLiteral("/temp/") + machine + QStringLiteral("_slots.txt");

    platform::WaitCursor wait;
    if (!FileExists(file)) {
        core::ExecRequest run;
        run.program = g.strPath[Folder::MAME] + QLatin1Char('/') + g.strExecutable;
        run.arguments = {machine, QStringLiteral("-listslots")};
        run.stdoutFile = file;
        run.windowStyle = 2;
        prog_.runner().ExecCmd(run);
        if (prog_.ended() || !prog_.mainWindow) return;
    }
    QString why;
    const std::optional<QByteArray> output = core::ReadWholeFile(file, &why);
    if (!output) throw std::runtime_error(QStringLiteral("Cannot read %1 (%2)").arg(file, why).toStdString());
    f.rtfListSlots->setPlainText(QString::fromUtf8(*output));
}

}  // namespace settings_page
