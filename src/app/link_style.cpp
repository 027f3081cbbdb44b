// The button-link pairs and the enabled states of the list page's commands.
#include "app/start_up.h"
#include "core/program.h"
#include "machines/list_columns.h"
#include "machines/machine_lists.h"
#include "shell/frm_main.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace app {

namespace {

// Gives a button and its link label the same state, so whichever of the two ApplyLinkStyle made
// visible shows it.
void setBoth(QPushButton* b, QLabel* l, bool enabled)
{
    b->setEnabled(enabled);
    l->setEnabled(enabled);
}

}  // namespace

void StartUp::ApplyLinkStyle()
{
    Program& prog = prog_;
    if (!prog.mainWindow) return;
    const bool links = prog.g.blnUseLinks;
    for (const auto& [button, link] : prog.form().buttonLinkPairs()) {
        button->setVisible(!links);
        link->setVisible(links);
    }
}

void StartUp::ClearMachinePanel()
{
    Program& prog = prog_;
    frmMain& f = prog.form();
    // Clears lblPanel entries 1 to 6 and leaves index 0 as it is.
    for (int i = 1; i <= 6; ++i) f.lblPanel[i]->setText(QString());
    if (prog.g.blnMESSView) {
        // In the other-machines view, a selected machine whose SoftwareLists column reads N/A gets
        // the other start controls and a notice in the first panel line. The arcade view instead
        // disables Start, Verify and Info.
        if (f.lvMESSMachine->selectedItem().subItem(machines::other_col::SoftwareLists) == QLatin1String("N/A")) {
            prog.lists().SetStartControlsOther();
            f.lblPanel[1]->setText(QStringLiteral(" *** This Machine Does Not Have Any Software Lists ***"));
        }
    } else {
        setBoth(f.cmdStart, f.lblBLinks[4], false);
        setBoth(f.cmdVerify, f.lblBLinks[5], false);
        setBoth(f.cmdInfo, f.lblBLinks[6], false);
    }
    // In both views the launch boxes are disabled, and AutoRun is also unchecked.
    f.chkAutoSave->setEnabled(false);
    f.chkAutoRun->setEnabled(false);
    f.chkAutoRun->setChecked(false);
    f.chkRecord->setEnabled(false);
    f.chkPlayback->setEnabled(false);
}

void StartUp::EnableMachineActions()
{
    Program& prog = prog_;
    frmMain& f = prog.form();
    setBoth(f.cmdStart, f.lblBLinks[4], true);
    setBoth(f.cmdVerify, f.lblBLinks[5], true);
    setBoth(f.cmdInfo, f.lblBLinks[6], true);
    // Re-enabling the actions also refreshes the mode buttons and launch boxes for the current
    // view.
    UpdateModeButtons();
}

void StartUp::UpdateModeButtons()
{
    Program& prog = prog_;
    frmMain& f = prog.form();
    const bool other = prog.g.blnMESSView;
    // Exactly one settings button is enabled: MAME in the arcade view, MESS in the other view. The
    // MESS panels are only shown here, never hidden; DisableFormButtons hides them.
    setBoth(f.cmdMAMESettings, f.lblBLinks[0], !other);
    setBoth(f.cmdMESSSettings, f.lblBLinks[1], other);
    if (other) {
        f.picMESSStringEdit->show();
        f.picMESSSoftware->show();
    }
    setBoth(f.cmdFind, f.lblBLinks[2], true);
    const QString& view = prog.g.strListView;
    // The launch boxes are enabled only for these two list views, matched by exact text; any other
    // strListView disables them.
    const bool launch = view == QLatin1String("All Arcade Machines") || view == QLatin1String("Available Arcade Machines");
    for (QCheckBox* box : {f.chkAutoSave, f.chkAutoRun, f.chkRecord, f.chkPlayback}) box->setEnabled(launch);
}

void StartUp::DisableFormButtons()
{
    Program& prog = prog_;
    frmMain& f = prog.form();
    setBoth(f.cmdMAMESettings, f.lblBLinks[0], false);
    setBoth(f.cmdMESSSettings, f.lblBLinks[1], false);
    setBoth(f.cmdFind, f.lblBLinks[2], false);
    f.picMESSStringEdit->hide();
    f.picMESSSoftware->hide();
    for (QCheckBox* box : {f.chkAutoSave, f.chkAutoRun, f.chkRecord, f.chkPlayback}) box->setEnabled(false);
}

}  // namespace app
