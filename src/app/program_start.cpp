// Program start: one copy per user, the main window's load, then the steps
// that need the finished window (Auto Run, the cover, the news, the ticker).
#include "app/frm_splash.h"
#include "app/single_instance.h"
#include "app/start_up.h"
#include "core/error_message.h"
#include "core/program.h"
#include "platform/application.h"
#include "platform/termination_signal.h"
#include "platform/window_keys.h"
#include "launch/launcher.h"
#include "machines/database_builder.h"
#include "machines/software_lists.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"
#include "tools/tools.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include <stdexcept>

using core::Globals;
using core::Program;

namespace app {

void StartUp::AttachWindow(frmMain& f)
{
    // The push buttons of the commands start-up owns run the same operations as their links.
    auto run = [this](core::Op op) { return [this, op] { prog_.shell().Run({op, QString(), -1}); }; };
    QObject::connect(f.cmdExit, &QPushButton::clicked, &f, run(core::Op::Exit));
    QObject::connect(f.cmdGameList, &QPushButton::clicked, &f, run(core::Op::ReturnList1));
    QObject::connect(f.cmdGameList2, &QPushButton::clicked, &f, run(core::Op::ReturnList2));
    // The report page's action button, also the list page's MAME.Ini button.
    QObject::connect(f.cmdFind, &QPushButton::clicked, &f, run(core::Op::Find));
    // Audit: the other machine in the other-machines view, the arcade machine otherwise.
    QObject::connect(f.cmdVerify, &QPushButton::clicked, &f, [this] {
        prog_.shell().Run({prog_.g.blnMESSView ? core::Op::AuditOther : core::Op::AuditArcade, QString(), -1});
    });
    QObject::connect(f.imgCabinet, &LinkLabel::clicked, &f,
                     core::Handler(prog_, "imgCabinet_Click", [this] { imgCabinet_Click(); }));
    QObject::connect(f.lblStartTime, &LinkLabel::clicked, &f,
                     core::Handler(prog_, "lblStartTime_Click", [this] { lblStartTime_Click(); }));
    // The developer-only buttons (shown in development mode only).
    QObject::connect(f.cmdArtSamDL, &QPushButton::clicked, &f,
                     core::Handler(prog_, "cmdArtSamDL_Click", [this] { prog_.tools().cmdArtSamDL_Click(); }));
    QObject::connect(f.cmdDebug, &QPushButton::clicked, &f,
                     core::Handler(prog_, "cmdDebug_Click", [this] { prog_.tools().cmdDebug_Click(); }));
}

StartUp::StartUp(Program& prog) : prog_(prog)
{
    appPath = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    appDataRoot = qEnvironmentVariable("XDG_DATA_HOME");
    if (appDataRoot.isEmpty()) appDataRoot = QDir::homePath() + QStringLiteral("/.local/share");
    instanceName = DefaultInstanceName();
    instanceFolder = UserRuntimeFolder();
}

StartUp::~StartUp()
{
    // The database builder is already gone here; only the windows are left to close.
    delete splash_;
}

double StartUp::clockSeconds() const
{
    return prog_.services.clock.now().time().msecsSinceStartOfDay() / 1000.0;
}

frmSplash* StartUp::splash()
{
    if (!splash_) {
        splash_ = new frmSplash(prog_.g.strAppPath.isEmpty() ? appPath : prog_.g.strAppPath, Program::ProgramVersion());
        splash_->show();
        splash_->repaint();
        prog_.databases().setProgress(splash_);
    }
    return splash_;
}

void StartUp::UnloadSplash()
{
    if (splash_ && prog_.databases().progress() == splash_.data()) prog_.databases().setProgress(nullptr);
    delete splash_;
    splash_ = nullptr;
}

void StartUp::ActivatePrevInstance()
{
    for (;;) {
        // The running copy shows its window, with the keys as of this start.
        switch (instance_->AskRunningCopyToShow(platform::UserTimeNow())) {
        case SingleInstance::Answer::Shown:
            handedOver_ = true;
            return;
        case SingleInstance::Answer::Ending:
            // However long its end takes, this start waits for it, then goes on
            // as the only copy, or asks the copy that started meanwhile.
            instance_->WaitForEndingCopy();
            if (instance_->TryBecomePrimary()) return;
            continue;
        case SingleInstance::Answer::None:
            // A copy still starting, too busy to answer (or one just gone):
            // once it is gone this start goes on as the only copy; beside one
            // that stays, it ends silently.
            handedOver_ = !instance_->WaitToBecomePrimary(unansweredCopyMs);
            return;
        }
    }
}

bool StartUp::Main()
{
    Globals& g = prog_.g;
    g.dblStartTime = clockSeconds();
    instance_ = std::make_unique<SingleInstance>(instanceName, instanceFolder);
    if (!instance_->TryBecomePrimary()) {
        ActivatePrevInstance();
        if (handedOver_) return false;
    }

    int line = 30;
    try {
        startListingAhead();
        if (!prog_.mainWindow) {
            auto* w = new frmMain(prog_);
            w->setAttribute(Qt::WA_DeleteOnClose);
            prog_.mainWindow = w;
            QObject::connect(w, &QObject::destroyed, [this] { prog_.mainWindow = nullptr; });
        }
        frmMain& f = prog_.form();
        AttachWindow(f);
        f.onFormActivate = core::Handler(prog_, "Form_Activate", [this] { Form_Activate(); });
        // A close whose checks fail still closes.
        f.onQueryUnload = [this] {
            return core::RunHandler(prog_, "Form_QueryUnload", [this] { return Form_QueryUnload(); }, true);
        };
        f.onFormUnload = core::Handler(prog_, "Form_Unload", [this] { Form_Unload(); });
        f.onFormMouseMove = core::Handler(prog_, "Form_MouseMove",
                                          [this](Qt::MouseButtons b, int x, int y) { Form_MouseMove(b, x, y); });
        prog_.onEndProgram = [this] {
            if (prog_.mainWindow) prog_.mainWindow->close();
        };
        instance_->onShowRequest = [this](quint32 userTime) {
            if (prog_.mainWindow) BringToFront(*prog_.mainWindow, userTime);
        };

        // Every listing start-up asks MAME for is followed by the databases at once.
        prog_.databases().setSupportFilesFollow(true);
        Form_Load();
        prog_.databases().setSupportFilesFollow(false);
        // A run started ahead that the load did not take is not wanted.
        prog_.databases().DropListInfoXmlAhead();
        line = 40;
        if (g.blnFatalError || g.blnCancel || prog_.ended()) {
            if (prog_.mainWindow) prog_.mainWindow->close();
            return false;
        }
        // Until the window is up SIGTERM ends the program where it stands (and
        // what it started with it); from then on it is a close of the window,
        // which waits for the start's last steps (Auto Run's MAME run, the
        // news and its message) as for any command.
        termination_.reset();  // one listens at a time
        termination_ = std::make_unique<platform::TerminationSignal>();
        // Asked to end, this copy takes no hand-over from then on, while it
        // still waits for a command (a dialog, a machine's run) to end.
        QObject::connect(termination_.get(), &platform::TerminationSignal::arrived, &f, [this] { RetireInstance(); });
        QObject::connect(termination_.get(), &platform::TerminationSignal::received, &f,
                         core::Handler(prog_, "cmdExit_Click", [this] {
                             endRequested_ = true;
                             cmdExit_Click();
                         }));
        const platform::CountedAsEvent lastSteps;
        if (g.intWindowState == 2)
            f.showMaximized();
        else
            f.show();
        platform::ActivateShown(f);

        line = 50;
        g.dblLoadedTime = clockSeconds();
        QCoreApplication::processEvents();

        line = 60;
        if (g.blnAutoRun) {
            f.chkAutoRun->setChecked(true);
            prog_.launcher().PlayArcade();
        }
        line = 70;
        prog_.shell().UnloadCover();
        line = 80;
        if (!g.blnSkipNews) NewsAtStart();
        line = 90;
        g.strNews.clear();
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        line = 100;
        // Closed during start-up (while the news was fetched): no event loop for a window that is gone.
        if (!prog_.mainWindow || closing_) return false;
        if (g.blnNoScroll)
            f.tmrScroll->stop();
        else
            f.tmrScroll->start();
        line = 110;
        if (g.blnMESSView) {
            prog_.softwareLists().MESSMachineSetIcon();
            f.lvMESSMachine->setFocus();
        }
        if (g.blnFatalError || prog_.ended() || !prog_.mainWindow) return false;
        return true;
    } catch (const std::exception& e) {
        if (!g.blnFatalError)
            prog_.MsgBox(core::ErrorMessage(u"Sub Main", QString::fromUtf8(e.what()), line),
                         platform::Icon::Critical);
        if (prog_.mainWindow) prog_.mainWindow->close();
        return false;
    }
}

}  // namespace app
