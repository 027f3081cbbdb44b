/*
 * Reads the main window's launch boxes, shown short name and software list into a CoreIniInput,
 * which the no-argument CreateMAMEIni and BuildIni pass on.
 */
#include "settings/settings_model.h"

#include "core/program.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"

#include <QCheckBox>
#include <QLabel>

using core::Program;

namespace settings {

SettingsModel::SettingsModel(Program& prog) : prog_(prog), dataFolders_(prog) {}

SettingsModel::~SettingsModel() = default;

CoreIniInput SettingsModel::CurrentCoreInput() const
{
    CoreIniInput in;
    // The shell's form is preferred over mainWindow; with neither, every field keeps its default.
    frmMain* f = prog_.shell().form() ? prog_.shell().form() : prog_.mainWindow;
    if (!f) return in;
    in.chkAutoSave = f->chkAutoSave->isChecked();
    in.chkPlayback = f->chkPlayback->isChecked();
    in.chkRecord = f->chkRecord->isChecked();
    in.ShortName = f->lblPanel[2]->text();
    in.SoftwareRows = f->lvMESSSoftware->count();
    const platform::ListItem selected = f->lvMESSSoftware->selectedItem();
    // Without a selected row, SelectedSoftwareParts stays empty.
    if (!selected.isNull()) in.SelectedSoftwareParts = selected.subItem(4);  // the parts column
    return in;
}

}  // namespace settings
