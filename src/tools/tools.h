// Audits and reports, and the report page they show their results on: the
// machine audit (machine_audit.cpp), the verify-all and last reports
// (verify_reports.cpp), the report page's action button (find.cpp), the list
// export (list_export.cpp), What ROMs Changed (what_roms_changed.cpp) and the
// developer-only tools. The maintenance page lives in src/maintenance/.
#pragma once

#include "core/size_limits.h"
#include "tools/crc_compare.h"

#include <functional>

#include <QString>
#include <QStringList>

namespace core { class Program; }
class QTextEdit;

namespace tools {

class Tools {
public:
    explicit Tools(core::Program& prog) : prog_(prog) {}

    // --- The report page ---
    // Covers the lists with the report page, titled `title`, holding `text`.
    void ShowReportPage(const QString& title, const QString& text);
    // The detail panel's texts, icon, artwork label and ticker text hidden, as
    // every page that covers the lists does.
    void HidePanelForReport();
    // The first `word` at or after `from` (any letter case) set in bold.
    static void Embolden(QTextEdit* box, const QString& word, int from);
    // The characters from `from` up to `to` set in bold.
    static void EmboldenRange(QTextEdit* box, int from, int to);
    // The caret to the start with an empty selection, bold off.
    static void CaretToStart(QTextEdit* box);
    // A text file read whole, with any line end turned into the box's line break;
    // empty when it cannot be read.
    static QString ReadReportText(const QString& path);
    // The same for a report the page must show: a file that cannot be read throws.
    static QString ReadReportFile(const QString& path);
    // UTF-8 text with any line end turned into the box's line break.
    static QString BoxText(const QByteArray& bytes);
    // The report page's action button, by its caption: MAME.Ini (the mame.ini a
    // start of the selected machine would use), List Bad Sets (a report cut
    // down to its bad sets), Print (the page on the default printer).
    void Find();
    // The action button is in its MAME.Ini mode (the only one that needs a machine).
    bool FindShowsMameIni() const;

    // --- The machine audit: MAME's verify and list commands for one machine ---
    void AuditArcade();
    void AuditOther();

    // --- Verify-all reports, written under output/, and the last of each ---
    void VerifyROMs();
    void VerifySamples();
    // An empty machine verifies all software; any other text the software of
    // the machine whose software list was loaded last.
    void VerifySoftware(const QString& machine);
    void LastROM();
    void LastSample();
    void LastSoftware(const QString& machine);

    // --- What ROMs Changed: crcinfo.txt against crcinfolast.txt ---
    void CompareCRCInfos();
    // Last What ROMs Changed Report: shows output/changedroms.txt.
    void WhatROMsChangedReport();

    // Export List: the list shown as a text file under output/.
    void Export();

    // --- Developer-only (developer_tools.cpp) ---
    // The main window offers them in development mode (the download and the
    // category-file builder) or on the developer's computer (the ClrMAME export).
    // Download: every machine of the All Arcade Machines list, its artwork
    // archive or (when MAME lists samples for it) its samples archive.
    void cmdArtSamDL_Click();
    // Debug: a new catver.ini on the desktop from listinfo.xml, the previous
    // support/catver.ini and support/other.txt.
    void cmdDebug_Click();
    // machine.txt and software.txt for ClrMAME, with the All Arcade Machines list shown.
    void GenerateClrMAMEFiles();
    // Where the tools write; empty: the desktop and ~/Portable Programs/ClrMAME.
    QString strDesktopPath;
    QString strClrMAMEPath;
    // The largest archive the download takes (tests make it small).
    qint64 downloadLimitBytes = core::kDownloadLimitBytes;

private:
    // --- The report page while a MAME run or a comparison fills it ---
    // The Return and Exit buttons with their links.
    void SetReturnAndExit(bool enabled);
    // Covers the lists with the report page for a run, Return and Exit disabled;
    // the page says "Verification in process.  Please stand by." and `note`.
    void OpenRunPage(const QString& title, const QString& note = QString());
    // Runs `audit` on the report page titled "Audit": the ticker stopped and the
    // busy pointer shown for its length, the page given back however it ends.
    void OnAuditPage(const std::function<void()>& audit);
    // After the run: Return and Exit back, the window to the front, the focus.
    void CloseRunPage();
    // "Added", "Removed" and "Changed" of a What ROMs Changed report in bold.
    void EmboldenChangeHeadings();
    // A report with " is bad" in it switches the action button to List Bad Sets.
    void BadSetCheck();
    // The action button's captions and tooltip, link 2 re-centred.
    void SetFindMode(const QString& linkCaption, const QString& buttonCaption, const QString& toolTip);
    void ListBadSets();
    void PrintReport();
    // The verify run of VerifyROMs, VerifySamples and VerifySoftware.
    void VerifyRun(const QString& title, const QStringList& arguments, const QString& reportName);
    // The Last ... Report commands.
    void LastReport(const QString& reportName, const QString& title, const QString& missing);
    // The short name of the other machine whose software list was loaded last,
    // and what the user is told while there is none.
    QString OtherMachine() const;
    static QString NoOtherMachineMessage();
    // Runs MAME with the arguments; its standard output goes to `stdoutFile`,
    // and with `withErrors` its error output is added at the end (MAME prints
    // some verify messages there). The exit status, -1 when nothing ran.
    // `notWritten` (optional) gets why the file does not hold all MAME printed.
    int RunMame(const QStringList& arguments, const QString& stdoutFile, bool withErrors,
                QString* notWritten = nullptr);

    QString desktopFolder() const;
    QString clrMAMEFolder() const;
    void downloadStatus(const QString& text);

    core::Program& prog_;
    bool busy_ = false;  // a developer tool is running (they let input through)
    // The records of the last What ROMs Changed comparison.
    CrcComparison crcs_;
};

}  // namespace tools
