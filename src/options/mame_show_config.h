// Asking the chosen MAME for its own settings (`-showconfig`), from which the
// Options dialog's MAME picker proposes folders. A MAME that cannot run on this
// system, or one that never ends, is reported to the picker, never fatal.
#pragma once

#include <QString>

class Program;

namespace options {

// Long enough for any MAME to print its settings; a program that ignores the
// option (and waits for input or opens a window) is stopped then.
inline constexpr int kShowConfigTimeLimitMs = 10000;

struct ShowConfigAnswer {
    QString text;     // the output of a run that ended with status 0
    QString failure;  // why MAME could not be run or did not end; empty otherwise
};

// Runs `executable -showconfig` in the folder `mameFolder` (MAME's own folder,
// not yet stored) through the runner, at most `timeLimitMs`. A path that is no
// executable file is not run: the answer is empty, without a failure.
ShowConfigAnswer MameShowConfig(Program& prog, const QString& executable, const QString& mameFolder,
                                int timeLimitMs = kShowConfigTimeLimitMs);

}  // namespace options
