// The verify-all reports: MAME verifies every set into a report under output/,
// which the report page then shows; and the Last ... Report commands, which
// show the report file again.
#include "tools/tools.h"

#include "core/atomic_file.h"
#include "core/exec_cmd.h"
#include "core/program.h"
#include "core/shared_procedures.h"
#include "platform/wait_cursor.h"
#include "shell/frm_main.h"
#include "shell/uc_menu.h"
#include "tools/report_errors.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QTextEdit>

#include <optional>

using core::FileMissing;
using core::Globals;
using core::Program;

namespace tools {

namespace {

// Removes the '&' accelerator markers, so a caption such as "Verify &ROMs" becomes "Verify ROMs"
// for a title.
QString MenuCaption(const shell::MenuItem* item) { return QString(item->Caption()).remove(QLatin1Char('&')); }

QString RomsReport(const Globals& g)
{
    // The view picks the file, so Verify ROMs and Last ROM Report use the same report for the same
    // view.
    return g.blnMESSView ? QStringLiteral("otherauditroms.txt") : QStringLiteral("arcadeauditroms.txt");
}

QString SoftwareReport(const QString& machine)
{
    // Every named machine shares one report file, so verifying another machine replaces the
    // previous machine's report.
    return machine.isEmpty() ? QStringLiteral("otherauditallsoftware.txt")
                             : QStringLiteral("otherauditmachinessoftware.txt");
}

}  // namespace

QString Tools::NoOtherMachineMessage()
{
    return QStringLiteral("No other machine's software list has been loaded yet.  Select a machine in the Other "
                          "Machines list first.");
}

// The "*" before -verifyroms makes MAME check every set.
void Tools::VerifyROMs()
{
    // "*" reaches MAME as it is: no shell expands it.
    VerifyRun(MenuCaption(prog_.form().UCMenu1->MReportsVerifyROMs()), {QStringLiteral("*"), QStringLiteral("-verifyroms")},
              RomsReport(prog_.g));
}

void Tools::VerifySamples()
{
    // Samples always use the arcade samples report, whatever the view.
    VerifyRun(MenuCaption(prog_.form().UCMenu1->MReportsVerifySamples()),
              {QStringLiteral("*"), QStringLiteral("-verifysamples")}, QStringLiteral("arcadeauditsamples.txt"));
}

// The argument only decides between all software and one machine, and which report file is used.
// The machine actually verified comes from OtherMachine.
void Tools::VerifySoftware(const QString& machine)
{
    if (machine.isEmpty()) {
        VerifyRun(QStringLiteral("Verify All Software"), {QStringLiteral("-verifysoftware")}, SoftwareReport(machine));
        return;
    }
    // The machine verified is the one whose software list was loaded last.
    const QString other = OtherMachine();
    // Without a name MAME would verify all software into this machine's report.
    if (other.isEmpty()) {
        // Returns before the confirmation, so the window is left unchanged.
        prog_.MsgBox(NoOtherMachineMessage(), platform::Icon::Information, platform::Buttons::Ok, 1,
                     QStringLiteral("Verify Machine's Software"));
        return;
    }
    VerifyRun(QStringLiteral("Verify Machine's Software"), {other, QStringLiteral("-verifysoftware")},
              SoftwareReport(machine));
}

// Runs one MAME verify into a pending file, commits it only when MAME wrote it whole and ran, and
// shows the result on the run page.
void Tools::VerifyRun(const QString& title, const QStringList& arguments, const QString& reportName)
{
    Program& prog = prog_;
    // Only one MAME process runs at a time; a second request is dropped without a message.
    if (prog.runner().running()) return;
    frmMain& f = prog.form();
    const platform::Answer answer =
        prog.MsgBox(QStringLiteral("This could take a very long time.  Do you want to continue?"),
                    platform::Icon::Question, platform::Buttons::YesNo, 1, QStringLiteral("Confirm Verify"));
    // Any answer but Yes cancels before anything on the window changes.
    if (answer != platform::Answer::Yes) return;

    QTextEdit* box = f.rtfVerify;
    // Optional, so the wait cursor starts after the panel is hidden and is released only at the
    // end of the method, after CloseRunPage.
    std::optional<platform::WaitCursor> wait;
    try {
        HidePanelForReport();
        wait.emplace();
        OpenRunPage(title, QStringLiteral("To cancel this operation, end the running MAME process in your system "
                                          "monitor."));

        // For example, a data path of "/d" and "arcadeauditroms.txt" give
        // "/d/output/arcadeauditroms.txt".
        const QString report = prog.g.strDataPath + QStringLiteral("/output/") + reportName;
        // The last report stays until MAME has finished a new one.
        core::PendingFile pending(report);
        QString why;
        // A file-access error is caught below and shown only as "Verify Cancelled".
        if (!pending.Open(&why)) throw ReportError(ReportError::kPathFileAccess, report + QStringLiteral(": ") + why);
        // MAME prints a set it cannot find, and its summary, on its error output.
        QString notWritten;
        const int status = RunMame(arguments, pending.tempPath(), true, &notWritten);
        // If the program ended while MAME ran, returns without touching widgets or closing the run
        // page, and the pending file is never committed.
        if (prog.ended() || !prog.mainWindow) return;
        if (!notWritten.isEmpty()) {
            // A report cut short (a full disk) must not pass for a whole one.
            box->setPlainText(QStringLiteral("Verify Cancelled\n\nMAME's report could not be written whole (%1), ")
                                  .arg(notWritten) +
                              (QFileInfo::exists(report) ? QStringLiteral("so the last report is kept.")
                                                         : QStringLiteral("so no report was saved.")));
        } else {
            // Ended from outside (the way to cancel it), or it could not be run.
            if (status < 0) throw ReportError(ReportError::kPathFileAccess, prog.runner().lastFailure());
            // Reached only when the output was written whole and status is not negative.
            if (!pending.Commit(&why))
                throw ReportError(ReportError::kPathFileAccess, report + QStringLiteral(": ") + why);
            // Reads the committed file back, so the page shows exactly what the Last ... Report
            // commands would show.
            box->setPlainText(ReadReportFile(report));
            BadSetCheck();
        }
    } catch (const ReportError& e) {
        // File-access errors, including a MAME run ended from outside, read as a cancel; any other
        // ReportError shows its numbered description.
        box->setPlainText(e.isFileAccess() ? QStringLiteral("Verify Cancelled")
                                           : QStringLiteral("Error: ") + NumberedDescription(std::current_exception()));
    } catch (...) {
        box->setPlainText(QStringLiteral("Error: ") + NumberedDescription(std::current_exception()));
    }
    // Reached after success and after any caught error.
    CloseRunPage();
}

void Tools::LastROM()
{
    // Takes the title from the menu, so the page title matches the menu wording.
    const QString title = MenuCaption(prog_.form().UCMenu1->MReportsLastROM());
    LastReport(RomsReport(prog_.g), title,
               QStringLiteral("Cannot find ROMs report.  You can create one from the Reports pull-down menu above."));
}

void Tools::LastSample()
{
    const QString title = MenuCaption(prog_.form().UCMenu1->MReportsLastSample());
    LastReport(QStringLiteral("arcadeauditsamples.txt"), title,
               QStringLiteral("Cannot find Samples report.  You can create one from the Reports pull-down menu "
                              "above."));
}

void Tools::LastSoftware(const QString& machine)
{
    // Software reports use fixed titles, while ROMs and samples take theirs from the menu.
    LastReport(SoftwareReport(machine),
               machine.isEmpty() ? QStringLiteral("Last All Software Report")
                                 : QStringLiteral("Last Machine's Software Report"),
               QStringLiteral("Cannot find Software report.  You can create one from the Reports pull-down menu "
                              "above."));
}

void Tools::LastReport(const QString& reportName, const QString& title, const QString& missing)
{
    Program& prog = prog_;
    const QString report = prog.g.strDataPath + QStringLiteral("/output/") + reportName;
    // A missing report gives an information box and leaves the current page as it was.
    if (FileMissing(report)) {
        prog.MsgBox(missing, platform::Icon::Information, platform::Buttons::Ok, 1, title);
        return;
    }
    // Read before the panel is hidden, so a failed read leaves the window unchanged.
    const QString text = ReadReportFile(report);
    HidePanelForReport();
    ShowReportPage(title, text);
    BadSetCheck();
}

}  // namespace tools
