// MAME's own configuration as its `-showconfig` prints it: asking MAME and the
// one reader of that output, for the Options dialog's folder proposals and for
// the data folders written into mame.ini.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace core {

class Program;

// Option name to value ("name, blanks, value"; "#" starts a comment), the
// quotes MAME puts around a value with a blank removed. The first line of a
// name counts.
QHash<QString, QString> ParseShowConfig(const QString& text);

// The folders of one of MAME's path options, in order: "$HOME" expanded to
// `home`, a relative folder taken from the MAME folder `mame` (MAME runs there),
// empty elements dropped.
QStringList MameOptionFolders(const QString& value, const QString& mame, const QString& home);

// Long enough for any MAME to print its settings; a program that ignores the
// option (and waits for input or opens a window) is stopped then.
inline constexpr int kShowConfigTimeLimitMs = 10000;

struct ShowConfigAnswer {
    QString text;     // the output of a run that ended with status 0
    QString failure;  // why MAME could not be run or did not end; empty otherwise
};

// Runs `executable -showconfig` in the folder `mameFolder` (which need not be
// the stored MAME folder yet) through the runner, at most `timeLimitMs`, with
// the output in <data>/temp. A MAME that cannot run here, or one that never
// ends, is reported in the answer, never fatal. A path that is no executable
// file is not run: the answer is empty, without a failure.
ShowConfigAnswer MameShowConfig(Program& prog, const QString& executable, const QString& mameFolder,
                                int timeLimitMs = kShowConfigTimeLimitMs);

}  // namespace core
