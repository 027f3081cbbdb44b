// Activation, the mouse over the form, and the close: temp emptied, the view
// saved, the other windows unloaded.
#include "app/single_instance.h"
#include "app/start_up.h"
#include "core/exec_cmd.h"
#include "core/options_table.h"
#include "core/program.h"
#include "core/save_options.h"
#include "options/options_dialog.h"
#include "shell/cabinet_icon.h"
#include "shell/main_shell.h"
#include "shell/frm_main.h"
#include "shell/snapshot_picture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSysInfo>
#include <QTimer>
#include <QWindow>

using core::Globals;
using core::IniFile;

namespace app {

void StartUp::Form_Activate()
{
    frmMain& f = prog_.form();
    // A window whose close went through is freed at the next pass of events: a
    // dialog opened now, with the window as its owner, would be freed with it
    // while it runs. An activation the window system had queued before the
    // close (a first click on Exit activates the window) opens nothing.
    if (closing_) return;
    if (!blnActivated) {
        // Set first: the dialog below activates the window again when it closes.
        blnActivated = true;
        if (f.blnOpenOptions) {
            f.blnOpenOptions = false;
            prog_.options().Options();
        }
    }
    if (QSysInfo::machineHostName() == QLatin1String("WORKBOX220")) f.lblClrMAME->setEnabled(true);
}

void StartUp::Form_MouseMove(Qt::MouseButtons buttons, int /*xTwips*/, int yTwips)
{
    frmMain& f = prog_.form();
    const bool normal = !(f.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    if (normal && buttons == Qt::LeftButton && yTwips <= 900 && !f.blnDragAsked && f.windowHandle()) {
        // Once per press: the window system's move runs on its own, and a request
        // queued behind the release would start a move that follows the bare pointer.
        f.blnDragAsked = true;
        f.windowHandle()->startSystemMove();
    }
    prog_.shell().ClearMenuLinkHover();
    prog_.shell().ClearButtonLinkHover();
    prog_.shell().ClearGLSLLinkHover();
    const ImageList& images = f.imgList[0];
    auto set = [&](int i, const QString& key) {
        if (images.contains(key)) f.imgWindowState[i]->setPixmap(images.value(key));
    };
    set(0, QStringLiteral("MinN"));
    set(1, normal ? QStringLiteral("MaxN") : QStringLiteral("RestoreN"));
    set(2, QStringLiteral("CloseN"));
}

bool StartUp::Form_QueryUnload()
{
    // A dialog running modally lives on the stack of the code that opened it,
    // mostly as a child of this window: unloading the window now would free it
    // inside its own event loop. The user's close is refused, as the dialog
    // refuses the window's other input; the program's own end, and an end
    // asked for from outside (SIGTERM), are carried out once that dialog is gone.
    if (QWidget* dialog = QApplication::activeModalWidget()) {
        const bool ending = prog_.ended() || prog_.g.blnFatalError || endRequested_;
        // Asked to end, this copy ends once the dialog is gone: a start meanwhile waits for that end.
        if (ending) RetireInstance();
        if (ending && prog_.mainWindow && !closeAfterDialog_) {
            closeAfterDialog_ = true;
            QObject::connect(dialog, &QObject::destroyed, prog_.mainWindow, [this] {
                closeAfterDialog_ = false;
                if (prog_.mainWindow) prog_.mainWindow->close();
            });
        }
        return false;
    }
    // The close goes through, now or once MAME has ended: a later start no
    // longer hands over to this copy, it waits for its end (the view saved)
    // and starts on its own.
    RetireInstance();
    // MAME is still running: close once it has ended (and no dialog is open).
    if (prog_.runner().running()) {
        if (!closeWaiting_) {
            closeWaiting_ = true;
            auto* timer = new QTimer(prog_.mainWindow);
            timer->setInterval(200);
            QObject::connect(timer, &QTimer::timeout, timer, [this, timer] {
                if (prog_.runner().running() || QApplication::activeModalWidget()) return;
                timer->stop();
                timer->deleteLater();
                closeWaiting_ = false;
                if (prog_.mainWindow) prog_.mainWindow->close();
            });
            timer->start();
        }
        return false;
    }
    const QDir temp(prog_.g.strDataPath + QStringLiteral("/temp"));
    if (!prog_.g.strDataPath.isEmpty() && temp.exists())
        for (const QString& name : temp.entryList(QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(temp.filePath(name));
    if (!prog_.g.blnFatalError && !prog_.g.blnCancel) SaveViewSettings();
    closing_ = true;
    return true;
}

void StartUp::SaveViewSettings()
{
    Globals& g = prog_.g;
    frmMain& f = prog_.form();
    IniFile& ini = prog_.ini;
    const QString& opt = g.strOptionsIni;
    // The view as stored: the lists' selected rows, and the other-machines view
    // by a name of its own (start-up reads any name but the three arcade lists
    // as that view), so it comes back after a restart.
    Globals view = g;
    if (g.blnMESSView) view.strListView = QStringLiteral("Other Machines");
    view.strAllKey = f.lvAll->selectedItem().key();
    view.strAvailableKey = f.lvAvailable->selectedItem().key();
    view.strUnavailableKey = f.lvUnavailable->selectedItem().key();
    view.strOtherMachineKey = f.lvMESSMachine->selectedItem().key();
    core::WriteOptions(ini, opt, view, core::kByViewSave);
    core::SaveOptions(prog_);
}

void StartUp::RetireInstance()
{
    if (instance_) instance_->Retire();
}

bool StartUp::endAsked() const { return instance_ && instance_->retired(); }

void StartUp::Form_Unload()
{
    // Also where the close's checks failed and it closed all the same.
    RetireInstance();
    // The pictures still being read are no longer wanted: their reads stop as the window goes.
    frmMain& f = prog_.form();
    shell::SnapshotPicture::Of(f.imgShots).Stop();
    shell::CabinetIcon::Of(f.picIcon).Clear();
    UnloadAllForms(QStringLiteral("frmMain"));
}

}  // namespace app
