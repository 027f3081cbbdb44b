// The window's states that every page sets: the button-link pairs and the
// enabled states of the list page's commands, the Please Wait frame, the detail
// panel's hidden texts and the cover window.
#include "core/program.h"
#include "shell/frm_cover.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using core::Program;

namespace shell {

namespace {

// Keeps a command button and its link label in one enabled state, since either of them may be the
// visible one after ApplyLinkStyle.
void setBoth(QPushButton* b, QLabel* l, bool enabled)
{
    b->setEnabled(enabled);
    l->setEnabled(enabled);
}

}  // namespace

void MainShell::ApplyLinkStyle()
{
    Program& prog = prog_;
    // Returns at once while there is no main window.
    if (!prog.mainWindow) return;
    const bool links = prog.g.blnUseLinks;
    for (const auto& [button, link] : prog.form().buttonLinkPairs()) {
        // In each pair exactly one is visible: the link when blnUseLinks is set, the button
        // otherwise.
        button->setVisible(!links);
        link->setVisible(links);
    }
}

void MainShell::UpdateModeButtons()
{
    Program& prog = prog_;
    frmMain& f = prog.form();
    const bool other = prog.g.blnMESSView;
    // The two settings commands exclude each other: in the blnMESSView view only the second is
    // enabled, otherwise only the first.
    setBoth(f.cmdMAMESettings, f.lblBLinks[0], !other);
    setBoth(f.cmdMESSSettings, f.lblBLinks[1], other);
    // The two boxes are only shown here and never hidden; DisableFormButtons is what hides them
    // again.
    if (other) {
        f.picMESSStringEdit->show();
        f.picMESSSoftware->show();
    }
    setBoth(f.cmdFind, f.lblBLinks[2], true);
    const QString& view = prog.g.strListView;
    // The four launch options are enabled only for these two views; any other strListView value
    // disables them.
    const bool launch = view == QLatin1String("All Arcade Machines") || view == QLatin1String("Available Arcade Machines");
    for (QCheckBox* box : {f.chkAutoSave, f.chkAutoRun, f.chkRecord, f.chkPlayback}) box->setEnabled(launch);
}

void MainShell::DisableFormButtons()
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

void MainShell::ShowPleaseWait(const QString& message, const QString& heading)
{
    Program& prog = prog_;
    frmMain& f = prog.form();
    // Only the first (message) and fourth (heading) refresh labels get text. The others are
    // cleared so that no earlier progress line remains.
    f.lblRefresh[0]->setText(message);
    f.lblRefresh[1]->clear();
    f.lblRefresh[2]->clear();
    f.lblRefresh[3]->setText(heading);
    f.lblRefresh[4]->clear();
    f.fraPleaseWait->show();
    f.fraPleaseWait->raise();
    // raise lifts the frame above its siblings and repaint draws it at once, not at the next
    // event-loop turn.
    f.fraPleaseWait->repaint();
}

void MainShell::PanelTextHide()
{
    Program& prog = prog_;
    frmMain& f = prog.form();
    // Texts are hidden by painting them in the form's background colour, so each label keeps its
    // place and size. Its tooltip is cleared as well.
    const QColor back = f.palette().color(QPalette::Window);
    for (QLabel* l : f.lblPanel) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, back);
        l->setPalette(p);
        l->setToolTip(QString());
    }
}

frmCover* MainShell::cover()
{
    // Created on first use with the main window as parent, and kept until UnloadCover.
    if (!cover_) cover_ = new frmCover(prog_.mainWindow);
    return cover_;
}

void MainShell::UnloadCover()
{
    // Deleting a null cover does nothing. Resetting the pointer makes the next cover() call build
    // a fresh one.
    delete cover_;
    cover_ = nullptr;
}

void MainShell::ShowCover(long height, long width, long top, long left)
{
    Program& prog = prog_;
    frmMain& f = prog.form();
    frmCover* cover = this->cover();
    // The transparent request is one-shot: the flag is cleared here, so later calls paint the
    // cover in the form's background colour.
    if (f.blnCoverTransparent) {
        f.blnCoverTransparent = false;
        cover->lblPreparing->hide();
        cover->MakeFormTransparent(QColor(0x56, 0x34, 0x12));  // &H123456: red in the low byte
    } else {
        QPalette p = cover->palette();
        p.setColor(QPalette::Window, f.palette().color(QPalette::Window));
        cover->setPalette(p);
    }
    // The rectangle is the window's (or, maximised, the screen's) in screen
    // twips; the cover lies over the part of the main window inside it.
    const QRect onScreen(frmMain::tw(left), frmMain::tw(top), frmMain::tw(width), frmMain::tw(height));
    // mapFromGlobal turns the screen corner into form coordinates, and the & clips the rectangle
    // to the form. A rectangle wholly outside the form gives an empty intersection, and the cover
    // then spans the whole form.
    QRect inWindow = QRect(f.mapFromGlobal(onScreen.topLeft()), onScreen.size()) & f.rect();
    if (inWindow.isEmpty()) inWindow = f.rect();
    cover->setGeometry(inWindow);
    cover->show();
    cover->raise();
    cover->repaint();
}

}  // namespace shell
