/*
 * Starts an arcade machine and tidies up after it. PlayArcade takes the selected row of the
 * current list view and refuses unavailable machines. It picks a settings file, rebuilds mame.ini,
 * checks Playback and Record against the machine's .inp file, warns about extra .ini files and
 * builds the arguments. RunMachine hides the main window while the runner executes MAME, with
 * output going to the results and error files, then writes lastrun.txt. AfterRun restores the
 * boxes, scroll and snapshot, rewrites mame.ini, can delete the machine's cfg and shows the run's
 * output. `line` records the step reached, for the error message.
 */
#include "launch/launcher.h"

#include "core/error_message.h"
#include "core/exec_cmd.h"
#include "core/program.h"
#include "core/shared_procedures.h"
#include "machines/machine_lists.h"
#include "launch/command_line.h"
#include "machines/list_columns.h"
#include "platform/window_keys.h"
#include "settings/settings_model.h"
#include "shell/frm_main.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <stdexcept>

using core::FileExists;
using core::FileMissing;
using core::Folder;
using core::Globals;
using core::IsPathLikeName;
using core::Program;

namespace launch {

namespace {

// These are matched against strListView. Any other view leaves recMachine as it was.
const QString kAll = QStringLiteral("All Arcade Machines");
const QString kAvailable = QStringLiteral("Available Arcade Machines");
const QString kUnavailable = QStringLiteral("Unavailable Arcade Machines");

// Hides the main window for the length of a run and shows it again, with the
// keys, however the run ends (unless the program itself is ending).
class HiddenWhileRunning {
public:
    // Hiding starts in the constructor. The QPointer becomes null if the window is destroyed
    // during the run, and Show then skips it.
    HiddenWhileRunning(Program& prog, frmMain& f) : prog_(prog), f_(&f) { f.hide(); }
    ~HiddenWhileRunning() { Show(); }
    void Show()
    {
        // shown_ makes Show run once. RunMachine calls it after lastrun.txt, and the destructor
        // does nothing then. On an early return or an exception, the destructor shows the window.
        if (shown_) return;
        shown_ = true;
        if (!f_ || prog_.ended()) return;
        f_->show();
        platform::ActivateShown(*f_);
    }

private:
    Program& prog_;
    QPointer<frmMain> f_;
    bool shown_ = false;
};

}  // namespace

void Launcher::PlayArcade()
{
    // One start at a time: the runner is busy until MAME has ended.
    if (prog_.runner().running()) return;
    if (!prog_.mainWindow) return;
    frmMain& f = prog_.form();
    Globals& g = prog_.g;
    auto info = [this](const QString& text, const QString& title) {
        prog_.MsgBox(text, platform::Icon::Information, platform::Buttons::Ok, 1, title);
    };

    // The step numbers 10 to 150 go into the error message of the catch below.
    int line = 10;
    try {
        FocusList();
        g.strCommandLine.clear();

        line = 20;
        auto takeRow = [&g](const platform::ListItem& row) {
            if (row.isNull()) return false;
            // Only the first six characters of the Images column are kept.
            g.recMachine.Images = row.subItem(machines::arcade_col::Images).left(6);
            g.recMachine.ROM = row.subItem(machines::arcade_col::ROM);
            return true;
        };
        if (g.strListView == kAll) {
            const platform::ListItem row = f.lvAll->selectedItem();
            if (!takeRow(row)) return;
            // The detail panel marks the row when it finds the machine unavailable.
            if (row.availability() == platform::Availability::Unavailable) {
                info(g.blnSkipSearch
                         ? QStringLiteral("You are running with !skipsearch.txt which assumes all arcade machines are "
                                          "available.  This list is still useful to see which arcade machines are "
                                          "unavailable but to start a game, use the Available Arcade Machines view.")
                         : QStringLiteral("This ROM is unavailable."),
                     QStringLiteral("Start"));
                return;
            }
        } else if (g.strListView == kAvailable) {
            if (!takeRow(f.lvAvailable->selectedItem())) return;
        } else if (g.strListView == kUnavailable) {
            info(QStringLiteral("This ROM is unavailable."), QStringLiteral("Start"));
            return;
        }
        const QString rom = g.recMachine.ROM;
        // A file name built from the machine name must name one file.
        if (IsPathLikeName(rom)) return;

        line = 30;
        prog_.settings().SetSettingsType({g.recMachine.Images, rom, f.lblPanel[4]->text()}, f.strSettingsType);

        line = 40;
        const QString settingsFolder = g.strDataPath + QStringLiteral("/settings/");
        bool settingsChosen = false;
        // The machine's own file wins over the settings type's. With rom "pacman",
        // settings/pacman.cfg is used even when a file for the type exists. When neither file
        // exists, strSettingsFile is left unchanged and no option blocks are built.
        if (FileExists(settingsFolder + rom + QStringLiteral(".cfg"))) {
            g.strSettingsFile = settingsFolder + rom + QStringLiteral(".cfg");
            settingsChosen = true;
        } else if (!f.strSettingsType.isEmpty() && !IsPathLikeName(f.strSettingsType)
                   && FileExists(settingsFolder + f.strSettingsType + QStringLiteral(".cfg"))) {
            g.strSettingsFile = settingsFolder + f.strSettingsType + QStringLiteral(".cfg");
            settingsChosen = true;
        }
        // mame.ini starts from its core part every time, so blocks appended for
        // an earlier machine never reach this one.
        if (!RewriteMameIni(settingsChosen)) return;

        line = 50;
        // The run stops silently after mame.ini has been written when either control is disabled
        // in itself.
        if (!OwnEnabled(f.cmdFind) || !OwnEnabled(f.lblBLinks[2])) return;

        line = 60;
        const QString inp = MameFolder(g.strPath[Folder::Inp]) + QLatin1Char('/') + rom + QStringLiteral(".inp");
        // Unticking Playback already rewrites mame.ini through its toggled handler. The core-only
        // write drops the option blocks, but the run stops here anyway.
        if (f.chkPlayback->isChecked() && FileMissing(inp)) {
            info(QStringLiteral("Cannot find the .inp file for this game.\rYou must record this game first."),
                 QStringLiteral("Playback"));
            f.chkPlayback->setChecked(false);
            prog_.settings().CreateMAMEIni();
            return;
        }

        line = 70;
        if (f.chkRecord->isChecked() && FileExists(inp)) {
            const platform::Answer a =
                prog_.MsgBox(QStringLiteral("An .inp file for this game already exists.\rDo you want to overwrite it?"),
                             platform::Icon::Question, platform::Buttons::YesNo, 2, QStringLiteral("Record"));
            if (a == platform::Answer::No) {
                // Unticking runs chkRecord_Click, whose CreateMAMEIni writes only the core part;
                // that is why the rewrite follows.
                f.chkRecord->setChecked(false);
                // The option blocks must survive the rewrite: the machine still
                // starts with its settings, only without recording.
                if (!RewriteMameIni(settingsChosen)) return;
            }
        }

        line = 80;
        WarnMultipleInis();

        line = 90;
        // strCommandLine was cleared at the start. It is then replaced by the rendered line that
        // WriteLastRun stores.
        const QStringList arguments = ArcadeArguments(g.strINIPath, rom, g.strCommandLine);
        g.strCommandLine = RenderArcadeCommandLine(g.strExecutable, arguments, resultsFile(), errorFile());

        // No after-run steps follow when the program ended during the run.
        if (!RunMachine(arguments, line)) return;
        line = 150;
        AfterRun(rom, true);
    } catch (const std::exception& e) {
        // Any std::exception thrown by the steps lands here and is shown with the step number
        // reached.
        prog_.MsgBox(core::ErrorMessage(u"PlayArcade", QString::fromUtf8(e.what()), line, u"\r\r",
                                        core::ErrorIn::Small),
                     platform::Icon::Critical);
    }
}

void Launcher::WarnMultipleInis()
{
    // mame.ini counts as one of the files, so only a second .ini file in the folder causes the
    // warning.
    const int inis = QDir(prog_.g.strINIPath).entryList({QStringLiteral("*.ini")}, QDir::Files).size();
    if (inis <= 1) return;
    prog_.MsgBox(QStringLiteral("There are ") + QString::number(inis)
                     + QStringLiteral(" .ini files.  Settings in other .ini files (such as vertical.ini) will "
                                      "override settings in the mame.ini.  You should remove any .ini files "
                                      "from your Ini folder.  Gallivex will handle the .ini file."),
                 platform::Icon::Exclamation, platform::Buttons::Ok, 1,
                 QStringLiteral("Warning: Multiple Ini Files Found"));
}

void Launcher::AfterRun(const QString& machine, bool untickRecordAndPlayback)
{
    frmMain& f = prog_.form();
    Globals& g = prog_.g;
    if (untickRecordAndPlayback) {
        f.chkRecord->setChecked(false);
        f.chkPlayback->setChecked(false);
    }
    // RunMachine stopped the scroll timer. It restarts only when blnNoScroll is unset.
    if (!g.blnNoScroll) f.tmrScroll->start();
    prog_.lists().LoadSnapshot();

    // This core-only write removes the option blocks the run used. After a fatal error nothing
    // more is done.
    prog_.settings().CreateMAMEIni();
    if (g.blnFatalError) return;

    if (g.blnDeleteCFG && !IsPathLikeName(machine)) {
        const QString cfg = MameFolder(g.strPath[Folder::Cfg]) + QLatin1Char('/') + machine + QStringLiteral(".cfg");
        // A cfg that cannot be deleted throws and is reported at step 150. The run's output files
        // are then left unshown.
        if (FileExists(cfg) && !QFile::remove(cfg))
            throw std::runtime_error(QStringLiteral("cannot delete %1").arg(cfg).toStdString());
    }

    const QFileInfo results(resultsFile());
    if (results.exists()) {
        // An empty results file is deleted; a non-empty one goes to the ticker. The error file is
        // handled the same way.
        if (results.size() == 0) QFile::remove(resultsFile());
        else ShowStandardOutput();
    }
    const QFileInfo errors(errorFile());
    if (errors.exists()) {
        if (errors.size() != 0) ShowErrorOutput();
        else QFile::remove(errorFile());
    }
}

bool Launcher::RunMachine(const QStringList& arguments, int& line)
{
    frmMain& f = prog_.form();
    const Globals& g = prog_.g;
    // line is a reference, so PlayArcade's catch sees the step this function reached.
    line = 110;
    f.tmrScroll->stop();
    HiddenWhileRunning hidden(prog_, f);
    line = 120;
    core::ExecRequest run;
    run.program = g.strPath[Folder::MAME] + QLatin1Char('/') + g.strExecutable;
    run.arguments = arguments;
    run.stdoutFile = resultsFile();
    run.stderrFile = errorFile();
    // The style passed to the runner follows the Playback box.
    run.windowStyle = f.chkPlayback->isChecked() ? 1 : 2;
    prog_.runner().ExecCmd(run);
    // The runner ended the program: nothing is left to tidy.
    if (prog_.ended() || !prog_.mainWindow) return false;

    line = 130;
    WriteLastRun();
    line = 140;
    // The window is shown before returning. If ExecCmd throws, the destructor shows it instead.
    hidden.Show();
    return true;
}

bool Launcher::RewriteMameIni(bool settingsChosen)
{
    // The option blocks are appended only when a settings file was chosen. A fatal error after
    // either step stops the run.
    prog_.settings().CreateMAMEIni();
    if (prog_.g.blnFatalError) return false;
    if (!settingsChosen) return true;
    prog_.settings().BuildIni();
    return !prog_.g.blnFatalError;
}

}  // namespace launch
