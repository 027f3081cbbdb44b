// Starting an other machine: the refusals, the device the selected software
// goes into, the media argument (optionally edited by the user), the settings
// file, and the run as the arcade start does it.
#include "launch/launcher.h"

#include "core/error_message.h"
#include "core/exec_cmd.h"
#include "core/program.h"
#include "core/shared_procedures.h"
#include "launch/command_line.h"
#include "launch/media_argument.h"
#include "machines/list_clicks.h"
#include "machines/list_columns.h"
#include "settings/settings_model.h"
#include "shell/frm_main.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <stdexcept>

using core::FileExists;
using core::Globals;
using core::IsPathLikeName;

namespace launch {

// Starts the selected other machine in stages: refusals, the software's media arguments, the
// settings file and the mame.ini rewrite, and finally the run. Each stage sets `line` before it
// works, so an exception's message names the stage where it arose.
void Launcher::PlayOther()
{
    // A run already in progress, or a missing main window, makes Start do nothing and show
    // nothing.
    if (prog_.runner().running()) return;
    if (!prog_.mainWindow) return;
    frmMain& f = prog_.form();
    Globals& g = prog_.g;
    // Each refusal below shows one of these one-button boxes titled "Start" and then returns.
    auto info = [this](const QString& text) {
        prog_.MsgBox(text, platform::Icon::Information, platform::Buttons::Ok, 1, QStringLiteral("Start"));
    };

    // Only ever increases; a throw while the media are being chosen, for example, is reported as
    // 40.
    int line = 10;
    try {
        FocusList();
        // Cleared first, so that a start stopped by any refusal below does not keep the previous
        // start's command line.
        g.strCommandLine.clear();
        f.strSettingsType = QStringLiteral("other");

        line = 15;
        // The software shown must be the selected machine's: a machine chosen
        // less than a second ago has its list loaded now, so that no machine
        // starts with another's software.
        const platform::ListItem row = f.lvMESSMachine->selectedItem();
        // The software list is reloaded when its delayed load is still pending or was made for a
        // different ROM than the row's; the timer handler is called directly, and a fatal error or
        // program end during it stops the start.
        if (!row.isNull() && (f.tmrMESSSoftware->isActive() ||
                              row.subItem(machines::other_col::ROM) != f.strLoadedSoftwareMachine)) {
            prog_.listClicks().tmrMESSSoftware_Timer();
            if (g.blnFatalError || prog_.ended()) return;
        }

        line = 20;
        // Both controls enabled: a full start with checks. Both disabled: no refusals, only the
        // mame.ini rewrite. One of each: the refusals run, then the start stops after the mame.ini
        // rewrite.
        const bool mameIniMode = !OwnEnabled(f.cmdFind) || !OwnEnabled(f.lblBLinks[2]);
        const bool runChecks = OwnEnabled(f.cmdFind) || OwnEnabled(f.lblBLinks[2]);
        // A machine whose SoftwareLists column reads "N/A" has no software, so neither software
        // refusal applies to it.
        const bool hasLists =
            !row.isNull() && row.subItem(machines::other_col::SoftwareLists) != QLatin1String("N/A");
        const platform::ListItem software = f.lvMESSSoftware->selectedItem();
        const bool noSoftware = f.chkMESSRunNoSoftware->isChecked();
        // Refusals in order: no selected row (silently), an unavailable ROM, an empty software
        // list, no selected title; the last two are waived by ticking "Don't Start Software".
        if (runChecks) {
            if (row.isNull()) return;
            if (row.availability() == platform::Availability::Unavailable) {
                info(QStringLiteral("This ROM is unavailable."));
                return;
            }
            if (hasLists && f.lvMESSSoftware->count() == 0 && !noSoftware) {
                info(QStringLiteral("If you do not have any software selected, you must tick \"Don't Start Software\" "
                                    "when starting a machine which has software."));
                return;
            }
            if (hasLists && software.isNull() && !noSoftware) {
                info(QStringLiteral("You must tick \"Don't Start Software\" or select a software title when starting a "
                                    "machine which has software ."));
                return;
            }
        }

        line = 30;
        const QString machine = f.strOtherMachine;
        QStringList media;
        // Media are built only for a full start of a machine with software lists when a title is
        // selected and not waived; otherwise `media` stays empty and the machine starts without
        // software.
        if (!noSoftware && hasLists && !mameIniMode && !software.isNull()) {
            line = 35;
            // A title listed as not found cannot start, however Start was reached.
            if (software.availability() == platform::Availability::Unavailable) {
                info(QStringLiteral("This software is not available."));
                return;
            }
            line = 40;
            MediaInput in;
            in.briefNames = row.subItem(machines::other_col::BriefNames);
            in.parts = software.subItem(machines::soft_col::Parts);
            in.software = software.subItem(machines::soft_col::Software);
            in.requirement = software.subItem(machines::soft_col::Requirement);
            in.disk = software.subItem(machines::soft_col::Disk);
            in.commandLineEdit = f.chkMESSStringEdit->isChecked();
            // A non-empty result is shown as the refusal and nothing starts.
            if (const QString refusal = UnsafeNameMessage(in); !refusal.isEmpty()) {
                info(refusal);
                return;
            }
            // Several parts or an unknown device only inform; the start goes on with the computed
            // arguments. The unknown-device note is skipped when the line is edited, since the
            // edit prompt receives that flag itself.
            const MediaChoice choice = ChooseMedia(in);
            if (choice.partCount > 1) info(PartsMessage(choice.partCount, in.parts));
            if (choice.deviceUnknown && !in.commandLineEdit) info(UnknownDeviceMessage());
            media = choice.arguments;

            line = 50;
            // The prompt is pre-filled with the computed media; a cancelled or empty answer stops
            // the start, and any other answer replaces the computed arguments entirely.
            if (in.commandLineEdit) {
                // What the user typed is split like a command line.
                const std::optional<QString> answer = prog_.services.prompter.input(
                    CommandLineEditPrompt(choice.deviceUnknown, g.strExecutable, machine, choice.media),
                    QStringLiteral("Command Line Edit"), choice.media);
                if (!answer || answer->isEmpty()) return;
                media = OtherCommandArguments(*answer);
            }
        }

        line = 60;
        // <data>/settings/<machine>.cfg is preferred, then other.cfg; a path-like machine name
        // never builds a file name and falls to other.cfg. E.g. machine "abc" with abc.cfg present
        // uses it even when other.cfg exists.
        const QString settingsFolder = g.strDataPath + QStringLiteral("/settings/");
        bool settingsChosen = false;
        if (!IsPathLikeName(machine) && FileExists(settingsFolder + machine + QStringLiteral(".cfg"))) {
            g.strSettingsFile = settingsFolder + machine + QStringLiteral(".cfg");
            settingsChosen = true;
        } else if (FileExists(settingsFolder + QStringLiteral("other.cfg"))) {
            g.strSettingsFile = settingsFolder + QStringLiteral("other.cfg");
            settingsChosen = true;
        }
        // Without either file mame.ini keeps its core part: another machine's
        // settings file never reaches this machine.
        if (!RewriteMameIni(settingsChosen)) return;

        line = 70;
        // Both returns come after the rewrite, so mame.ini is updated even though nothing runs; a
        // path-like machine name never reaches the command line.
        if (mameIniMode) return;
        if (IsPathLikeName(machine)) return;

        line = 80;
        WarnMultipleInis();

        line = 90;
        const QStringList arguments = OtherArguments(g.strINIPath, machine, media, g.strCommandLine);
        // The rendered string records the command with the results and error files; RunMachine is
        // given the argument list itself.
        g.strCommandLine = RenderArcadeCommandLine(g.strExecutable, arguments, resultsFile(), errorFile());

        // AfterRun follows only when RunMachine reports success.
        if (!RunMachine(arguments, line)) return;
        line = 150;
        AfterRun(machine, false);
    } catch (const std::exception& e) {
        // Any std::exception from the stages becomes one critical box naming PlayOther and the
        // stage reached.
        prog_.MsgBox(core::ErrorMessage(u"PlayOther", QString::fromUtf8(e.what()), line, u"\r\r", core::ErrorIn::Small),
                     platform::Icon::Critical);
    }
}

}  // namespace launch
