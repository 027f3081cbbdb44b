#include "launch/launcher.h"

#include "core/exec_cmd.h"
#include "core/program.h"
#include "core/shared_procedures.h"
#include "machines/list_columns.h"
#include "settings/settings_model.h"
#include "shell/frm_main.h"

#include <QLabel>
#include <QPushButton>

namespace launch {

void Launcher::PlayOther()
{
    if (prog_.runner().running()) return;
    if (!prog_.mainWindow) return;
    frmMain& f = prog_.form();
    Globals& g = prog_.g;

    FocusList();
    g.strCommandLine.clear();
    f.strSettingsType = QStringLiteral("other");
    const platform::ListItem row = f.lvMESSMachine->selectedItem();
    const bool runMode = OwnEnabled(f.cmdFind) || OwnEnabled(f.lblBLinks[2]);
    if (runMode) {
        if (!row.isNull() && row.availability() == platform::Availability::Unavailable)
            prog_.MsgBox(QStringLiteral("This ROM is unavailable."), platform::Icon::Information,
                         platform::Buttons::Ok, 1, QStringLiteral("Start"));
        return;
    }

    // The machine whose software list is shown; before any has been loaded, the
    // machine selected.
    QString machine = f.strLoadedSoftwareMachine;
    if (machine.isEmpty() && !row.isNull()) machine = row.subItem(machines::other_col::ROM);
    const QString settingsFolder = g.strDataPath + QStringLiteral("/settings/");
    bool settingsChosen = false;
    if (!machine.isEmpty() && !IsPathLikeName(machine) &&
        FileExists(settingsFolder + machine + QStringLiteral(".cfg"))) {
        g.strSettingsFile = settingsFolder + machine + QStringLiteral(".cfg");
        settingsChosen = true;
    } else if (FileExists(settingsFolder + QStringLiteral("other.cfg"))) {
        g.strSettingsFile = settingsFolder + QStringLiteral("other.cfg");
        settingsChosen = true;
    }
    RewriteMameIni(settingsChosen);
}

}  // namespace launch
