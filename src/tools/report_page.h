// The report page: a page over the lists that shows one text under a title
// until the user returns to the lists.
#pragma once

#include <QString>

class Program;

namespace tools {

// Covers the lists with the report page, titled `title`, holding `text`.
void ShowReportPage(Program& prog, const QString& title, const QString& text);

// A text file read whole, with any line end turned into the box's line break;
// empty when it cannot be read.
QString ReadReportText(const QString& path);

// Last What ROMs Changed Report: shows output/changedroms.txt.
void WhatROMsChangedReport(Program& prog);

}  // namespace tools
