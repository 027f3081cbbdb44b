// The Audit command: MAME's verify and list commands for the selected machine,
// shown on the report page.
#include "tools/tools.h"

#include "core/exec_cmd.h"
#include "core/program.h"
#include "core/shared_procedures.h"
#include "core/text_lines.h"
#include "core/whole_file.h"
#include "machines/machine_lists.h"
#include "platform/wait_cursor.h"
#include "shell/frm_main.h"

#include <QFile>
#include <QScopeGuard>
#include <QTextEdit>
#include <QTimer>

using core::Globals;
using core::Program;

namespace tools {

namespace {

// One of the audit's outputs is missing.
struct MissingAuditFile {};

// An output of the audit, read whole and deleted.
QByteArray TakeOutput(const QString& path)
{
    QString why;
    std::optional<QByteArray> bytes = core::ReadWholeFile(path, &why);
    // A missing output becomes MissingAuditFile, which the audits show as kMissingOutputs. A file
    // that exists but cannot be read escapes as std::runtime_error.
    if (!bytes) {
        if (!QFile::exists(path)) throw MissingAuditFile{};
        throw std::runtime_error((path + QStringLiteral(": ") + why).toStdString());
    }
    // The file is deleted only after a successful read, so an unreadable output stays in temp.
    QFile::remove(path);
    return *std::move(bytes);
}

// Every line of MAME's output with the box's line break.
void AppendLines(QString& text, const QByteArray& output)
{
    // Each line is decoded from UTF-8 on its own and followed by one newline. Two lines of output
    // add both, each ending in a newline.
    core::ForEachLine(output, [&text](QByteArrayView line) {
        text += QString::fromUtf8(line);
        text += QLatin1Char('\n');
    });
}

int LineCount(const QByteArray& output)
{
    int lines = 0;
    // AuditArcade uses this count to tell a heading alone from a real sample list.
    core::ForEachLine(output, [&lines](QByteArrayView) { ++lines; });
    return lines;
}

const QString kMissingOutputs = QStringLiteral(
    "Unable to find audit file(s).  This may mean Gallivex's data folder cannot be written to.  Gallivex needs a "
    "data folder it can write to.");

}  // namespace

void Tools::OnAuditPage(const std::function<void()>& audit)
{
    Program& prog = prog_;
    frmMain& f = prog.form();
    const Globals& g = prog.g;
    // The ticker is stopped only when scrolling is on, matching the restart in the guard below.
    if (!g.blnNoScroll) f.tmrScroll->stop();
    platform::WaitCursor wait;
    OpenRunPage(QStringLiteral("Audit"));
    // The page is given back to the user whatever happens from here on.
    const auto done = qScopeGuard([&] {
        // The restore is skipped once the program has ended or no main window is set.
        if (prog.ended() || !prog.mainWindow) return;
        CloseRunPage();
        if (!g.blnNoScroll) f.tmrScroll->start();
    });
    // An exception the audit does not catch passes on, and the guard still gives the page back
    // first.
    audit();
}

void Tools::AuditArcade()
{
    Program& prog = prog_;
    // One MAME run at a time.
    if (prog.runner().running()) return;
    frmMain& f = prog.form();
    Globals& g = prog.g;
    machines::MachineLists& lists = prog.lists();

    // A failed update ends the audit, and its flag is reset so the next attempt starts clear.
    lists.AuditUpdateArcade();
    if (lists.blnAuditUpdateFailed) {
        lists.blnAuditUpdateFailed = false;
        return;
    }
    // This is a copy, because g.recMachine.ROM is cleared once the four runs finish.
    const QString rom = g.recMachine.ROM;
    // Without a name MAME would verify every set.
    if (rom.isEmpty()) return;

    // The lambda runs inside OnAuditPage, so each early return still reaches the page restore.
    OnAuditPage([&] {
        const QString temp = g.strDataPath + QStringLiteral("/temp/");
        const QString vroms = temp + QStringLiteral("vroms.txt");
        const QString lroms = temp + QStringLiteral("lroms.txt");
        const QString vsamples = temp + QStringLiteral("vsamples.txt");
        const QString lsamples = temp + QStringLiteral("lsamples.txt");
        // MAME prints a set it cannot find, and its summary, on its error output.
        RunMame({rom, QStringLiteral("-verifyroms")}, vroms, true);
        // If the program ends during a run, the audit stops and any outputs already written stay
        // in temp.
        if (prog.ended()) return;
        // The list commands run without error capture: only standard output goes to the file.
        RunMame({rom, QStringLiteral("-listroms")}, lroms, false);
        if (prog.ended()) return;
        RunMame({rom, QStringLiteral("-verifysamples")}, vsamples, true);
        if (prog.ended()) return;
        RunMame({rom, QStringLiteral("-listsamples")}, lsamples, false);
        if (prog.ended()) return;
        // The selected name is cleared only when all four runs completed.
        g.recMachine.ROM.clear();

        QTextEdit* box = f.rtfVerify;
        try {
            QString text = QStringLiteral("ROMs\n\n");
            AppendLines(text, TakeOutput(vroms));
            text += QLatin1Char('\n');
            AppendLines(text, TakeOutput(lroms));
            const QByteArray verified = TakeOutput(vsamples);
            text += QStringLiteral("\n\nSamples\n\n");
            // An empty verify output is shown as "Sample set not found.".
            if (!verified.isEmpty()) {
                AppendLines(text, verified);
                text += QLatin1Char('\n');
            } else {
                text += QStringLiteral("Sample set not found.\n\n");
            }
            const QByteArray listed = TakeOutput(lsamples);
            // A heading line alone lists no samples.
            if (LineCount(listed) > 1)
                AppendLines(text, listed);
            else
                text += QStringLiteral("Samples are not required with this driver.\n\n");
            box->setPlainText(text);
            // Bold is set after the text is in place. Searching from position 0 finds the heading
            // at the top first.
            Embolden(box, QStringLiteral("ROMs"), 0);
            Embolden(box, QStringLiteral("Samples"), 0);
            CaretToStart(box);
        } catch (const MissingAuditFile&) {
            box->setPlainText(kMissingOutputs);
        }
    });
}

void Tools::AuditOther()
{
    Program& prog = prog_;
    if (prog.runner().running()) return;
    frmMain& f = prog.form();
    Globals& g = prog.g;
    auto info = [&prog](const QString& text) {
        prog.MsgBox(text, platform::Icon::Information, platform::Buttons::Ok, 1, QStringLiteral("Audit"));
    };
    // An unavailable selection is refused before the machine name is looked at.
    if (f.lvMESSMachine->selectedItem().availability() == platform::Availability::Unavailable) {
        info(QStringLiteral("This ROM is unavailable."));
        return;
    }
    const QString machine = OtherMachine();
    // Without a name MAME would verify every set.
    if (machine.isEmpty()) {
        info(NoOtherMachineMessage());
        return;
    }

    OnAuditPage([&] {
        const QString messroms = g.strDataPath + QStringLiteral("/temp/messroms.txt");
        // Other machines get only the ROM verify, with its error output appended to the file.
        RunMame({machine, QStringLiteral("-verifyroms")}, messroms, true);
        if (prog.ended()) return;

        QTextEdit* box = f.rtfVerify;
        try {
            QString text = QStringLiteral("ROM\n\n");
            AppendLines(text, TakeOutput(messroms));
            text += QLatin1Char('\n');
            box->setPlainText(text);
            Embolden(box, QStringLiteral("ROM"), 0);
            CaretToStart(box);
        } catch (const MissingAuditFile&) {
            box->setPlainText(kMissingOutputs);
        }
    });
}

}  // namespace tools
