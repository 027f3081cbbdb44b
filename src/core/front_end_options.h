// Reading the program's own options from options.ini into the program-wide
// variables at start-up, with the two hide-filter sections and the check of the
// stored sort keys against hidden list columns.
#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace core {

class Program;

// The three arcade lists whose sort keys are checked against hidden columns.
enum class ArcadeList { All, Available, Unavailable };

// True when column `column` (counted from 1, "Machine" being 1) of the list has width 0.
using ColumnHidden = std::function<bool(ArcadeList list, int column)>;

struct FrontEndOptionsRead {
    // options.ini must be treated as damaged: a value that does not convert, a
    // broken filter section, or "Mame.exe Size" 0 or missing. Reading stops at the
    // first bad value; the options read before it keep their values.
    bool damaged = false;
    QString problem;  // what was wrong, e.g. `[View] Window State: "abc"`
};

// Reads every option of g.strOptionsIni into prog.g (missing keys give their
// defaults), then resets a stored sort key that points at a hidden column.
// The version gate and the "Gallivex Version" key are start-up's business.
FrontEndOptionsRead ReadFrontEndOptions(Program& prog, const ColumnHidden& columnHidden);

// The column numbers N (2 to 14) whose marker <data>/settings/!hide<N>.txt exists;
// start-up gives those columns of lvAll, lvAvailable and lvUnavailable width 0
// before it reads the options.
QList<int> HideColumnMarkers(const Program& prog);

// The web site ([Miscellaneous] "Web Site" of options.ini, or the default).
QString WebSite(Program& prog);
inline QString DefaultWebSite() { return QStringLiteral("http://www.gallivex.org"); }

}  // namespace core
