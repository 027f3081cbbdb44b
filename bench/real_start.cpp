/*
 * Starts a program as a fresh process on a watched X server and reads what it costs from /proc,
 * and compares and measures the window pictures it leaves. Launch builds the child's environment
 * and arguments and spawns it with its output sent to a file. RunWatched hands the pid to the
 * PaintWatch, then reads the peak memory and grabs the window before ending the process with
 * SIGTERM and reaping it. The /proc figures can only be read while the process still runs.
 */
#include "real_start.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {

QString PrivateFolder(const QString& path)
{
    QDir().mkpath(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

double PeakMBOf(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

double CpuOf(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    // The fields after the command, which ends with the last ')': state is the third field, utime the 14th.
    const QByteArray line = stat.readAll();
    // Splitting from the field after the last ')' makes the state index 0, so utime (field 14) is
    // index 11 and stime index 12. The sum is in clock ticks: for example, 250 ticks at 100 a
    // second is 2.5 s.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return -1;
    return (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}

double LoadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').first().toDouble() : -1;
}

long DifferingPixels(const QImage& a, const QImage& b)
{
    // For example, 800x600 against 1024x768 gives 786432, the larger count. Two null pictures give
    // 0.
    if (a.size() != b.size() || a.isNull()) return long(std::max(a.width() * a.height(), b.width() * b.height()));
    long n = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        // Only the low 24 bits, the colour, are compared, so alpha differences are not counted.
        for (int x = 0; x < a.width(); ++x) n += (pa[x] & 0xffffff) != (pb[x] & 0xffffff);
    }
    return n;
}

bool SavePicture(const QImage& picture, const QString& path)
{
    if (QDir().mkpath(QFileInfo(path).absolutePath()) && picture.save(path)) return true;
    std::fprintf(stderr, "could not save the window picture as %s\n", qPrintable(path));
    return false;
}

void PrintPicture(const QString& path, const QImage& first, long differing)
{
    std::printf("window picture: %s (text on %.0f %% of the rows on its left; later runs differ from it in at most %ld pixels)\n",
                qPrintable(path), 100 * TextRowsOnTheLeft(first), differing);
}

double TextRowsOnTheLeft(const QImage& picture)
{
    if (picture.isNull()) return 0;
    const QImage im = picture.convertToFormat(QImage::Format_RGB32);
    const int width = im.width() / 5;
    int rows = 0;
    for (int y = 0; y < im.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(im.constScanLine(y));
        int edges = 0;
        // An edge is a step of more than 80 in gray between neighbouring pixels. A row counts as
        // text at ten or more edges.
        for (int x = 1; x < width; ++x) edges += std::abs(qGray(p[x]) - qGray(p[x - 1])) > 80;
        rows += edges >= 10;
    }
    return double(rows) / im.height();
}

pid_t Launch(const WatchedStart& s, QString* problem)
{
    // The program sees the watched server and no offscreen platform the benchmark itself may run under.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v(*e);
        if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("QT_QPA_PLATFORM=", 0) == 0 ||
            (!s.dataHome.isEmpty() && v.rfind("XDG_DATA_HOME=", 0) == 0) ||
            (!s.runtimeDir.isEmpty() && v.rfind("XDG_RUNTIME_DIR=", 0) == 0))
            continue;
        env.push_back(v);
    }
    // The inherited DISPLAY and QT_QPA_PLATFORM were dropped above, so each variable appears once,
    // with the watched value. The XDG folders are replaced only when set, and are otherwise
    // inherited.
    env.push_back("DISPLAY=" + s.display.toStdString());
    if (!s.dataHome.isEmpty()) env.push_back("XDG_DATA_HOME=" + s.dataHome.toStdString());
    if (!s.runtimeDir.isEmpty()) env.push_back("XDG_RUNTIME_DIR=" + s.runtimeDir.toStdString());
    std::vector<char*> envp;
    // The pointers point into the strings of env and args. Neither vector may grow after this, and
    // both must live until posix_spawn returns.
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<std::string> args{s.program.toStdString()};
    for (const QString& a : s.arguments) args.push_back(a.toStdString());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const std::string out = s.outputFile.isEmpty() ? std::string("/dev/null") : s.outputFile.toStdString();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Stdout is truncated at each launch. Stderr is then made a copy of it, so both streams land
    // in the same file, or in /dev/null when none is given.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    // posix_spawn returns its error number rather than setting errno, which is why rc goes to
    // strerror.
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc == 0) return pid;
    *problem = QStringLiteral("cannot start %1: %2").arg(s.program, QString::fromLocal8Bit(std::strerror(rc)));
    return -1;
}

WatchedRun RunWatched(PaintWatch& watch, const WatchedStart& s)
{
    WatchedRun run;
    // The server time is taken before the launch, so no paint of the program can come before it.
    const uint32_t start = watch.ServerTime();
    const double launched = Clock();
    const pid_t pid = Launch(s, &run.problem);
    if (pid < 0) return run;
    std::function<void()> tick;
    if (s.tick) tick = [&] { s.tick(Clock() - launched, pid); };
    run.paint = watch.Watch(pid, start, s.quiet, s.limit, s.fd, tick);
    // The memory and the picture are read before the kill, because the /proc entry and the window
    // are gone after waitpid.
    run.peakMB = PeakMBOf(pid);
    if (run.paint.mapped) run.picture = watch.Grab(run.paint.window);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);

    // The first matching problem is the one reported. An ended program outranks a missing window.
    if (run.paint.ended) run.problem = QStringLiteral("the program ended");
    else if (!run.paint.mapped) run.problem = QStringLiteral("no main window within %1 s").arg(s.limit);
    else if (!run.paint.quiet) run.problem = QStringLiteral("the screen did not go quiet within %1 s").arg(s.limit);
    else if (run.paint.dialog) run.problem = QStringLiteral("another window (a message?) was left open");
    run.ok = run.problem.isEmpty();
    return run;
}

}  // namespace bench
