#include "app/page_switching.h"

#include "app/frm_cover.h"
#include "app/link_style.h"
#include "app/start_up.h"
#include "core/program.h"
#include "shell/frm_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>

#include <stdexcept>

namespace app {

namespace {

struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

void ReturnList1(Program& prog)
{
    frmMain& f = prog.form();
    auto& n = prog.startUp().calls;
    int line = 10;
    try {
        WaitCursor wait;
        f.cmdGameList->setEnabled(false);
        f.lblBLinks[11]->setEnabled(false);
        line = 30;
        f.lstInfo->hide();
        f.lstInfo->clear();
        f.fraList->setEnabled(true);
        line = 50;
        static const QStringList kKeepPanel{QStringLiteral("Information"), QStringLiteral("MAME.Ini"),
                                            QStringLiteral("MAME Error Output"), QStringLiteral("Audit")};
        if (!kKeepPanel.contains(f.fraVerify->title())) n.ResetPanelLabels();
        line = 60;
        f.fraVerify->setTitle(QString());
        f.rtfVerify->clear();
        line = 70;
        prog.g.intPageShown = 0;
        UpdateModeButtons(prog);
        line = 80;
        f.fraVerify->lower();
        f.fraVerify->setEnabled(false);
        line = 90;
        f.rtfVerify->setReadOnly(true);
    } catch (const std::exception& e) {
        prog.MsgBox(QStringLiteral("Error in ReturnList1: ") + QString::fromUtf8(e.what()) +
                        QStringLiteral("\rLine Number: ") + QString::number(line),
                    platform::Icon::Critical);
        f.close();
        return;
    }
    try {
        line = 110;
        f.cmdGameList->setEnabled(true);
        f.lblBLinks[11]->setEnabled(true);
        line = 120;
        f.lblBLinks[2]->setText(QStringLiteral("MAME.Ini"));
        f.lblBLinks[2]->adjustSize();
        const int W = frmMain::twips(f.width());
        const int linkW = frmMain::twips(f.lblBLinks[2]->width());
        const int fraLeft = frmMain::twips(f.fraDefaults->x());
        const int fraW = frmMain::twips(f.fraDefaults->width());
        f.lblBLinks[2]->move(frmMain::tw((W - linkW + fraLeft + fraW) / 2), f.lblBLinks[2]->y());
        f.cmdFind->setText(QStringLiteral("&MAME.Ini"));
        f.cmdFind->setEnabled(true);
        f.lblBLinks[2]->setEnabled(true);
        f.cmdFind->setToolTip(QStringLiteral("The MAME.Ini File That Will Be Used For The Selected Game"));
        line = 130;
        f.lblBLinks[3]->setText(QStringLiteral("Exit"));
        f.cmdExit->setText(QStringLiteral("E&xit"));
        f.cmdExit->setToolTip(QStringLiteral("Closes Gallivex"));
        line = 140;
        QProgressBar* bar = f.ProgressBar.at(1);
        bar->setValue(0);
        bar->hide();
        line = 150;
        const QString& view = prog.g.strListView;
        if (view == QLatin1String("All Arcade Machines")) {
            if (n.ItemCount(f.lvAll) > 0) { n.ShowPanelAll(); n.LoadCabinetIcon(); }
        } else if (view == QLatin1String("Available Arcade Machines")) {
            if (n.ItemCount(f.lvAvailable) > 0) { n.ShowPanelAvailable(); n.LoadCabinetIcon(); }
        } else if (view == QLatin1String("Unavailable Arcade Machines")) {
            if (n.ItemCount(f.lvUnavailable) > 0) { n.ShowPanelUnavailable(); n.LoadCabinetIcon(); }
            else f.lblPanel[6]->setText(QString());
        } else {
            const bool selected = !n.SelectedKey(f.lvMESSSoftware).isEmpty();
            if (f.optMESSSoftware[0]->isChecked()) {
                if (f.intAvailableSoftware > 0 && selected) n.ShowPanelOther();
            } else if (f.intUnavailableSoftware > 0 && selected) {
                n.ShowPanelOtherUnavailable();
            }
            if (!selected) f.lblScroll->setText(QString());
        }
        line = 160;
        n.FocusList();
        line = 170;
        if (!prog.g.blnNoScroll) f.tmrScroll->start();
        line = 180;
        f.cmdStart->setDefault(true);
    } catch (const std::exception& e) {
        prog.MsgBox(QStringLiteral("Error in ReturnList1: ") + QString::fromUtf8(e.what()) +
                        QStringLiteral("\rLine Number: ") + QString::number(line),
                    platform::Icon::Critical);
        f.close();
    }
}

void ReturnList2(Program& prog)
{
    frmMain& f = prog.form();
    auto& n = prog.startUp().calls;
    WaitCursor wait;
    f.cmdGameList2->setEnabled(false);
    f.lblBLinks[10]->setEnabled(false);
    f.fraList->setEnabled(true);
    n.FocusList();
    n.ResetPanelLabels();
    n.LoadSnapshot();
    prog.g.intPageShown = 0;
    UpdateModeButtons(prog);
    f.fraMaintenance->lower();
    f.fraMaintenance->setEnabled(false);
    f.cmdGameList2->setEnabled(true);
    f.lblBLinks[10]->setEnabled(true);
}

void ShowPleaseWait(Program& prog, const QString& message, const QString& heading)
{
    frmMain& f = prog.form();
    f.lblRefresh[0]->setText(message);
    f.lblRefresh[1]->clear();
    f.lblRefresh[2]->clear();
    f.lblRefresh[3]->setText(heading);
    f.lblRefresh[4]->clear();
    f.fraPleaseWait->show();
    f.fraPleaseWait->raise();
    f.fraPleaseWait->repaint();
}

void PanelTextHide(Program& prog)
{
    frmMain& f = prog.form();
    const QColor back = f.palette().color(QPalette::Window);
    for (QLabel* l : f.lblPanel) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, back);
        l->setPalette(p);
        l->setToolTip(QString());
    }
}

void ShowOptions(Program& prog)
{
    ShowPleaseWait(prog, QStringLiteral("Please wait while Gallivex loads the Options form."), QString());
    prog.startUp().calls.frmOptionsShow();
}

void UnloadAllForms(Program& prog, const QString& formToKeep)
{
    auto& s = prog.startUp();
    if (s.splashIfLoaded() && formToKeep != QLatin1String("frmSplash")) s.UnloadSplash();
    if (s.coverIfLoaded() && formToKeep != QLatin1String("frmCover")) s.UnloadCover();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == formToKeep || w == prog.mainWindow) continue;
        if (w->isWindow() && w->objectName().startsWith(QLatin1String("frm"))) w->close();
    }
}

void ShowCover(Program& prog, long height, long width, long top, long left)
{
    frmMain& f = prog.form();
    frmCover* cover = prog.startUp().cover();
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
    QRect inWindow = QRect(f.mapFromGlobal(onScreen.topLeft()), onScreen.size()) & f.rect();
    if (inWindow.isEmpty()) inWindow = f.rect();
    cover->setGeometry(inWindow);
    cover->show();
    cover->raise();
    cover->repaint();
}

void cmdExit_Click(Program& prog) { prog.form().close(); }

}  // namespace app
