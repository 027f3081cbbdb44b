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

    // --- Maintenance ---
    void Maintenance() {}
    void SelectAll(int /*index*/) {}
    void CleanOutputDirectories() {}
    void CleanReports() {}
    void UnneededFileSearch() {}
    void UnneededFileRemove() {}
    void DeleteROM() {}
    void DeleteSamples() {}

    // --- Developer-only ---
    void GenerateClrMAMEFiles() {}

private:
    Program& prog_;
};

}  // namespace tools
