#include "app/link_style.h"

#include "app/start_up.h"
#include "core/program.h"
#include "shell/frm_main.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace app {

namespace {

void setBoth(QPushButton* b, QLabel* l, bool enabled)
{
    b->setEnabled(enabled);
    l->setEnabled(enabled);
}

}  // namespace

void ApplyLinkStyle(Program& prog)
{
    const bool links = prog.g.blnUseLinks;
    for (const auto& [button, link] : prog.form().buttonLinkPairs()) {
        button->setVisible(!links);
        link->setVisible(links);
    }
}

void ClearMachinePanel(Program& prog)
{
    frmMain& f = prog.form();
    for (int i = 1; i <= 6; ++i) f.lblPanel[i]->setText(QString());
    if (prog.g.blnMESSView) {
        auto& n = prog.startUp().calls;
        if (n.SelectedOtherSubItem(8) == QLatin1String("N/A")) {
            n.SetStartControlsOther();
            f.lblPanel[1]->setText(QStringLiteral(" *** This Machine Does Not Have Any Software Lists ***"));
        }
    } else {
        setBoth(f.cmdStart, f.lblBLinks[4], false);
        setBoth(f.cmdVerify, f.lblBLinks[5], false);
        setBoth(f.cmdInfo, f.lblBLinks[6], false);
    }
    f.chkAutoSave->setEnabled(false);
    f.chkAutoRun->setEnabled(false);
    f.chkAutoRun->setChecked(false);
    f.chkRecord->setEnabled(false);
    f.chkPlayback->setEnabled(false);
}

void EnableMachineActions(Program& prog)
{
    frmMain& f = prog.form();
    setBoth(f.cmdStart, f.lblBLinks[4], true);
    setBoth(f.cmdVerify, f.lblBLinks[5], true);
    setBoth(f.cmdInfo, f.lblBLinks[6], true);
    UpdateModeButtons(prog);
}

void UpdateModeButtons(Program& prog)
{
    frmMain& f = prog.form();
    const bool other = prog.g.blnMESSView;
    setBoth(f.cmdMAMESettings, f.lblBLinks[0], !other);
    setBoth(f.cmdMESSSettings, f.lblBLinks[1], other);
    if (other) {
        f.picMESSStringEdit->show();
        f.picMESSSoftware->show();
    }
    setBoth(f.cmdFind, f.lblBLinks[2], true);
    const QString& view = prog.g.strListView;
    const bool launch = view == QLatin1String("All Arcade Machines") || view == QLatin1String("Available Arcade Machines");
    for (QCheckBox* box : {f.chkAutoSave, f.chkAutoRun, f.chkRecord, f.chkPlayback}) box->setEnabled(launch);
}

void DisableListSlots(Program& prog)
{
    frmMain& f = prog.form();
    f.lblBLinks[25]->setEnabled(false);
    f.lblListSlots->setEnabled(false);
    f.rtfListSlots->clear();
    f.rtfListSlots->setEnabled(false);
}

void EnableListSlots(Program& prog)
{
    frmMain& f = prog.form();
    f.lblBLinks[25]->setEnabled(true);
    f.lblListSlots->setEnabled(true);
    f.rtfListSlots->setEnabled(true);
    f.rtfListSlots->clear();
}

void DisableFormButtons(Program& prog)
{
    frmMain& f = prog.form();
    setBoth(f.cmdMAMESettings, f.lblBLinks[0], false);
    setBoth(f.cmdMESSSettings, f.lblBLinks[1], false);
    setBoth(f.cmdFind, f.lblBLinks[2], false);
    f.picMESSStringEdit->hide();
    f.picMESSSoftware->hide();
    for (QCheckBox* box : {f.chkAutoSave, f.chkAutoRun, f.chkRecord, f.chkPlayback}) box->setEnabled(false);
}

}  // namespace app
