// Audits, reports and maintenance, and the report page they show their results
// on. So far the report page, the MAME.Ini view of its action button and the
// last What ROMs Changed report exist; the other operations do nothing until
// the audits, reports and maintenance page are built.
#pragma once

#include <QString>

class Program;

namespace tools {

class Tools {
public:
    explicit Tools(Program& prog) : prog_(prog) {}

    // --- The report page ---
    // Covers the lists with the report page, titled `title`, holding `text`.
    void ShowReportPage(const QString& title, const QString& text);
    // A text file read whole, with any line end turned into the box's line break;
    // empty when it cannot be read.
    static QString ReadReportText(const QString& path);
    // The report page's action button. The MAME.Ini mode so far; the List Bad
    // Sets and Print modes arrive with the audit reports that switch the button to them.
    void Find();

    // --- Audits and verifies ---
    void AuditArcade() {}
    void AuditOther() {}
    void VerifyROMs() {}
    void VerifySamples() {}
    // An empty machine verifies all software.
    void VerifySoftware(const QString& /*machine*/) {}

    // --- Reports ---
    void LastROM() {}
    void LastSample() {}
    void LastSoftware(const QString& /*machine*/) {}
    void CompareCRCInfos() {}
    // Last What ROMs Changed Report: shows output/changedroms.txt.
    void WhatROMsChangedReport();
    void Export() {}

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

private:
    QString desktopFolder() const;
    QString clrMAMEFolder() const;
    void downloadStatus(const QString& text);

    Program& prog_;
    bool busy_ = false;  // a developer tool is running (they let input through)
};

}  // namespace tools
