// One start of a real program (build/gallivex, or the minimal Qt window of the
// yardstick) as a fresh process on the watched X server: until its main window
// is painted and the screen stays quiet, with its peak memory and a picture of
// the window as it then is.
#pragma once

#include "x_paint_watch.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <sys/types.h>

namespace bench {

struct WatchedStart {
    QString program;
    QStringList arguments;
    QString display;
    QString dataHome;     // XDG_DATA_HOME of the program; empty: left as it is
    // XDG_RUNTIME_DIR, where the single-instance lock lives: a folder of the
    // benchmark's own, so that a copy another user of this account runs
    // elsewhere neither takes the start over nor is asked to show itself.
    QString runtimeDir;
    QString outputFile;   // its stdout and stderr
    double quiet = 1.5;   // seconds without drawing that end the watch
    double limit = 300;   // seconds at most
    int fd = -1;          // also wakes the watch when readable
    // Called about every 10 ms and when `fd` is readable: seconds since the
    // launch (this process's clock) and the program's pid.
    std::function<void(double, pid_t)> tick;
};

struct WatchedRun {
    bool ok = false;  // the main window mapped and quiet, no other window left, the program still running
    QString problem;
    PaintTimes paint;
    double peakMB = 0;  // the program's own peak resident memory (VmHWM)
    QImage picture;     // the main window when the screen went quiet
};

// Makes the folder, readable and writable by its owner alone; returns its path.
QString PrivateFolder(const QString& path);

// Starts the program on the watched server; its pid, or -1 with the problem said.
pid_t Launch(const WatchedStart& start, QString* problem);

// Starts, watches and ends (SIGTERM) the program.
WatchedRun RunWatched(PaintWatch& watch, const WatchedStart& start);

// Peak resident memory of a running process in MB (VmHWM), 0 when unknown.
double PeakMBOf(pid_t pid);

// CPU seconds a running process has used (user and system, all its threads), -1 when unknown.
double CpuOf(pid_t pid);

// The system's load average over the last minute.
double LoadAverage();

// The share of the picture's pixel rows that carry text in its left fifth (ten
// or more sharp light-dark edges), where the program's lists are: about 0.54
// with the All list filled, 0.07 with it empty.
double TextRowsOnTheLeft(const QImage& picture);
// Below this the All list shows no rows.
constexpr double kFilledList = 0.3;

// Pixels that differ between two pictures of the same size (all of them when the sizes differ).
long DifferingPixels(const QImage& a, const QImage& b);

// Says where the first run's picture was saved, how filled its list is and how
// far the later runs' pictures differed from it.
// Saves a window's picture, its folder made first; says so on stderr when it cannot.
bool SavePicture(const QImage& picture, const QString& path);
void PrintPicture(const QString& path, const QImage& first, long differing);

}  // namespace bench
