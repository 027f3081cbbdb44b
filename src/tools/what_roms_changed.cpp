/*
 * Compares the current checksum listing, crcinfo.txt, with the previous one, crcinfolast.txt, and
 * shows on the report page which sets were added, removed or changed. CompareCRCInfos reads both
 * files through ReadCrcFile into the shared crcs_ collection, new records first and previous ones
 * second. It then has crcs_ drop the unchanged records and pair the changed ones, builds the
 * report text from it, and saves that text as changedroms.txt when there is any difference.
 * WhatROMsChangedReport shows the saved file again. Both paths end in EmboldenChangeHeadings.
 */
#include "tools/tools.h"

#include "core/atomic_file.h"
#include "core/machine_record.h"
#include "core/program.h"
#include "core/shared_procedures.h"
#include "core/text_lines.h"
#include "core/whole_file.h"
#include "platform/wait_cursor.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"
#include "shell/uc_menu.h"
#include "tools/report_errors.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include <cmath>

using core::FileMissing;
using core::Globals;
using core::Program;
using core::WriteFileAtomically;

namespace tools {

namespace {

// Every record of a checksum side file, in file order. Empty lines are no records.
template <class Add>
void ReadCrcFile(const QString& path, Add add)
{
    // A failed read becomes kFileNotFound when the file is absent and kPathFileAccess when it
    // exists but cannot be read.
    QString why;
    const std::optional<QByteArray> read = core::ReadWholeFile(path, &why);
    if (!read) {
        const int number = QFile::exists(path) ? ReportError::kPathFileAccess : ReportError::kFileNotFound;
        throw ReportError(number, path + QStringLiteral(": ") + why);
    }
    const QByteArray& bytes = *read;
    std::vector<QByteArrayView> fields;
    // Counts every line, empty ones included and starting at 1, so the error names the line as an
    // editor numbers it.
    int number = 0;
    core::ForEachLine(bytes, [&](QByteArrayView line) {
        ++number;
        if (line.isEmpty()) return;
        // The same fields vector is filled again for each line.
        core::SplitQuotedRecordLine(line, fields);
        // Any line with a different field count stops the whole read, so no half-read file reaches
        // crcs_.
        if (fields.size() != size_t(core::kCrcFields))
            throw ReportError(ReportError::kInputPastEnd,
                              QStringLiteral("Input past end of file: %1, line %2 holds %3 fields where %4 belong")
                                  .arg(QFileInfo(path).fileName())
                                  .arg(number)
                                  .arg(fields.size())
                                  .arg(core::kCrcFields));
        // The views point into bytes, which dies when ReadCrcFile returns, so toByteArray copies
        // each field out before add keeps it.
        add(fields[0].toByteArray(), fields[1].toByteArray(), fields[2].toByteArray());
    });
}

}  // namespace

// Works on whatever rtfVerify holds, so it serves both a fresh comparison and a reloaded
// changedroms.txt.
void Tools::EmboldenChangeHeadings()
{
    QTextEdit* box = prog_.form().rtfVerify;
    Embolden(box, QStringLiteral("Added"), 0);
    Embolden(box, QStringLiteral("Removed"), 0);
    // Past both "changed" of the introduction.
    Embolden(box, QStringLiteral("Changed"), 150);
    CaretToStart(box);
}

void Tools::CompareCRCInfos()
{
    Program& prog = prog_;
    frmMain& f = prog.form();
    Globals& g = prog.g;
    const QString title = QStringLiteral("What ROMs Changed");
    const QString output = g.strDataPath + QStringLiteral("/output/");
    const QString crcInfo = output + QStringLiteral("crcinfo.txt");
    const QString crcInfoLast = output + QStringLiteral("crcinfolast.txt");
    auto info = [&](const QString& text) {
        prog.MsgBox(text, platform::Icon::Information, platform::Buttons::Ok, 1, title);
    };
    // Both checks come before any change to the window, so a missing file leaves the current page
    // as it was.
    if (FileMissing(crcInfo)) {
        info(QStringLiteral("Cannot find crcinfo.txt."));
        return;
    }
    if (FileMissing(crcInfoLast)) {
        info(QStringLiteral("Cannot find crcinfolast.txt.  Gallivex must first detect a new version of MAME before "
                            "it can create the crcinfolast.txt file."));
        return;
    }

    // Lives to the end of the method, so the wait cursor also covers the error path and the final
    // re-enabling.
    platform::WaitCursor wait;
    const qint64 started = prog.services.clock.msecsSinceStart();
    HidePanelForReport();
    f.fraList->setEnabled(false);
    f.fraVerify->setEnabled(true);
    SetReturnAndExit(false);
    f.UCMenu1->MMainExit()->setEnabled(false);
    g.intPageShown = 1;
    f.fraVerify->raise();
    f.fraVerify->setTitle(title);
    f.rtfVerify->setPlainText(QStringLiteral("Comparing new crcinfo.txt with previous crcinfo.txt."));
    // Paints now, so the "Comparing" text is visible before the long reads hold up the event loop.
    f.fraVerify->repaint();
    prog.shell().DisableFormButtons();

    // For example, 2,500 ms is 2.5 s, which rounds to 2. 59,600 ms rounds to 60 s, which is not
    // below 60, so the label shows nearbyint(0.993), which is "1 Minute(s)".
    auto showElapsed = [&] {
        const double seconds = double(prog.services.clock.msecsSinceStart() - started) / 1000.0;
        // Halves round to even, as the program has always rounded.
        const double whole = std::nearbyint(seconds);
        f.lblPanel[1]->setText(whole < 60
                                   ? QStringLiteral(" Elapsed Time: %1 Seconds").arg(whole)
                                   : QStringLiteral(" Elapsed Time: %1 Minute(s)").arg(std::nearbyint(seconds / 60)));
        QPalette p = f.lblPanel[1]->palette();
        // The label takes lblToggle's text colour.
        p.setColor(QPalette::WindowText, f.lblToggle->palette().color(QPalette::WindowText));
        f.lblPanel[1]->setPalette(p);
    };

    // Records the last step reached, and the error text prints it. A failure while reading
    // crcinfolast.txt shows 60.
    int line = 40;
    try {
        crcs_.Start();
        line = 50;
        // New records go to AddNew and previous ones to AddLast; reversing the two files would
        // swap the meaning of every change.
        ReadCrcFile(crcInfo, [this](QByteArray n, QByteArray d, QByteArray c) {
            crcs_.AddNew(std::move(n), std::move(d), std::move(c));
        });
        line = 60;
        ReadCrcFile(crcInfoLast, [this](QByteArray n, QByteArray d, QByteArray c) {
            crcs_.AddLast(std::move(n), std::move(d), std::move(c));
        });
        line = 70;
        // Dropping and pairing both run before ReportText builds the text from what remains.
        crcs_.DropUnchangedCrcRecords();
        crcs_.PairChangedCrcRecords();
        line = 80;
        const QString text = crcs_.ReportText();
        f.rtfVerify->setPlainText(text);
        line = 90;
        // Written only when something differs. With no difference, an older changedroms.txt stays
        // in place for the report command to show.
        if (crcs_.AnyDifference()) {
            QString saved = text;
            // The saved file gets CRLF line ends; the on-screen text keeps plain '\n'.
            saved.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
            QString why;
            if (!WriteFileAtomically(output + QStringLiteral("changedroms.txt"), saved.toUtf8(), &why))
                throw ReportError(ReportError::kPathFileAccess, output + QStringLiteral("changedroms.txt: ") + why);
        }
        line = 100;
        EmboldenChangeHeadings();
        line = 110;
        showElapsed();
    } catch (...) {
        showElapsed();
        f.rtfVerify->setPlainText(QStringLiteral("Error: ") + NumberedDescription(std::current_exception()) +
                                  QStringLiteral("\nLine Number: ") + QString::number(line));
    }

    // Runs after success and error alike, so exit is always enabled again. Focus returns to the
    // game list only when links are not in use.
    SetReturnAndExit(true);
    f.UCMenu1->MMainExit()->setEnabled(true);
    if (!g.blnUseLinks) f.cmdGameList->setFocus();
}

void Tools::WhatROMsChangedReport()
{
    Program& prog = prog_;
    frmMain& f = prog.form();
    const QString title = QString(f.UCMenu1->MReportsWhatROMsChangedReport()->Caption()).remove(QLatin1Char('&'));
    const QString report = prog.g.strDataPath + QStringLiteral("/output/changedroms.txt");
    // A missing report gives only an information box; the page stays as it was.
    if (FileMissing(report)) {
        prog.MsgBox(QStringLiteral("Cannot find What ROMs Changed report.  You can create one from the Reports "
                                   "pull-down menu above."),
                    platform::Icon::Information, platform::Buttons::Ok, 1, title);
        return;
    }
    HidePanelForReport();
    ShowReportPage(title, ReadReportFile(report));
    // Bolds the headings as after a fresh comparison and puts the caret back at the start.
    EmboldenChangeHeadings();
}

}  // namespace tools
