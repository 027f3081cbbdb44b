// What the user waits for at a first start: the real program (build/gallivex)
// as a fresh process on an X server of the benchmark's own (Xvfb), from its
// launch until its main window shows the filled lists and the screen stays
// quiet, each run paired with `mame -listxml -nodtd > file` run just before it.
//
//   first_start_bench [--runs N] [--quiet S] [--picture out.png]
//
// The data folder of each run is new: options.ini naming /usr/games/mame,
// support/other.txt, settings/!skipnews.txt and !noscroll.txt, and no databases
// but an empty output/listinfo.xml, so that start-up takes the path it takes
// after OK in the first run's Options dialog (MAME's listing built into the
// databases, then the lists loaded) without the dialog waiting for the user.
//
// "Painted" is the X server's timestamp of the last drawing to the screen
// (DAMAGE on the root window) before a quiet of --quiet seconds (1.5), counted
// from a server timestamp taken just before the launch. "Databases written"
// is when the last database file is renamed into output/ (inotify). The
// breakdown comes from outside the program too: MAME seen as its child
// (/proc, every 10 ms) and the files renamed into output/.
#include "bench_support.h"
#include "real_start.h"
#include "x_paint_watch.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const char* const kMame = "/usr/games/mame";
const QStringList kDatabases = {"arcadeinfo.txt", "otherinfo.txt", "crcinfo.txt",  "biosfilter.txt",
                                "arcadebios.txt", "otherbios.txt", "bios.ini",     "softfilter.ini"};

// MAME alone: its wall time in a fresh process, stdout to `out`.
double MameAlone(const std::string& out)
{
    const char* argv[] = {kMame, "-listxml", "-nodtd", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const double start = bench::Now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, kMame, &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    const double seconds = bench::Now() - start;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

// The first child process of `pid` (its main thread's), or 0.
pid_t ChildOf(pid_t pid)
{
    QFile f(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return pid_t(f.readAll().trimmed().split(' ').first().toInt());
}

// What happened in one first start, in seconds after the launch (-1: not seen).
struct Timeline {
    double mameStarted = -1, mameEnded = -1, listing = -1, databases = -1;
    pid_t mame = 0;
    std::set<QString> written;
};

// Reads the pending inotify events of output/.
void ReadEvents(int fd, double now, Timeline& t)
{
    alignas(inotify_event) char buf[8192];
    while (true) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) return;
        for (char* p = buf; p < buf + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            p += sizeof(inotify_event) + e->len;
            if (!e->len) continue;
            const QString name = QString::fromLocal8Bit(e->name);
            if (name == QLatin1String("listinfo.xml") && t.listing < 0) t.listing = now;
            if (kDatabases.contains(name)) {
                t.written.insert(name);
                if (t.written.size() == size_t(kDatabases.size()) && t.databases < 0) t.databases = now;
            }
        }
    }
}

void Prepare(const QString& data)
{
    for (const char* sub : {"output", "support"}) QDir().mkpath(data + "/" + sub);
    QFile::copy(QStringLiteral(GALLIVEX_SOURCE_DIR) + "/support/other.txt", data + "/support/other.txt");
    QFile(data + "/output/listinfo.xml").open(QIODevice::WriteOnly);
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    int runs = 7;
    double quiet = 1.5;
    QString picturePath = QStringLiteral(GALLIVEX_BINARY_DIR "/bench-data/first-start.png");
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--quiet") == 0 && i + 1 < argc) quiet = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--picture") == 0 && i + 1 < argc) picturePath = QString::fromLocal8Bit(argv[++i]);
    }
    const QString program = QStringLiteral(GALLIVEX_BINARY_DIR "/gallivex");
    if (!QFileInfo(program).isExecutable() || !QFileInfo(QString::fromLatin1(kMame)).isExecutable()) {
        std::fprintf(stderr, "needs %s and %s\n", qPrintable(program), kMame);
        return 1;
    }
    testenv::Xvfb xvfb;
    const std::unique_ptr<bench::PaintWatch> watch = bench::WatchOn(xvfb);
    if (!watch) return 1;
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;

    const QString runtime = bench::PrivateFolder(dir.path() + "/runtime");
    const double loadBefore = bench::LoadAverage();
    bench::Figures alone, painted, overPainted, written, overWritten, peak;
    bench::Figures beforeMame, mameInside, mameToListing, listingToDatabases, databasesToPainted;
    QImage first;
    long differing = 0;
    std::printf("first start, %d pairs, fresh processes, Xvfb %s\n", runs, qPrintable(xvfb.display()));
    std::printf("%4s %9s %9s %9s %9s %9s %8s\n", "pair", "MAME", "painted", "over", "written", "over", "peak MB");
    for (int i = 0; i < runs; ++i) {
        const QString alonePath = dir.path() + "/alone.xml";
        const double m = MameAlone(alonePath.toStdString());
        QFile::remove(alonePath);
        if (m < 0) {
            std::fprintf(stderr, "mame -listxml failed\n");
            return 1;
        }

        const QString home = dir.path() + QStringLiteral("/run%1").arg(i);
        const QString data = home + "/Gallivex";
        Prepare(data);
        if (!bench::WriteOptions(data)) return 1;
        const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        inotify_add_watch(fd, QFile::encodeName(data + "/output").constData(), IN_MOVED_TO);
        Timeline t;
        bench::WatchedStart s;
        s.program = program;
        s.display = xvfb.display();
        s.dataHome = home;
        s.runtimeDir = runtime;
        s.outputFile = dir.path() + "/gallivex.txt";
        s.quiet = quiet;
        s.fd = fd;
        s.tick = [&](double now, pid_t pid) {
            ReadEvents(fd, now, t);
            if (t.mameEnded >= 0) return;
            const pid_t child = ChildOf(pid);
            if (!t.mame && child) {
                t.mame = child;
                t.mameStarted = now;
            } else if (t.mame && child != t.mame) {
                t.mameEnded = now;
            }
        };
        const bench::WatchedRun run = bench::RunWatched(*watch, s);
        ReadEvents(fd, bench::Now(), t);
        close(fd);
        const bool filled = bench::TextRowsOnTheLeft(run.picture) >= bench::kFilledList;
        if (!run.ok || t.databases < 0 || !filled) {
            QFile out(s.outputFile);
            out.open(QIODevice::ReadOnly);
            const char* why = !run.ok ? "" : t.databases < 0 ? "the databases were not all written" : "the All list shows no rows";
            std::fprintf(stderr, "run %d: %s%s\n%s", i + 1, qPrintable(run.problem), why, out.readAll().constData());
            if (!run.picture.isNull()) bench::SavePicture(run.picture, picturePath);
            return 1;
        }
        if (first.isNull()) {
            first = run.picture;
            bench::SavePicture(first, picturePath);
        }
        differing = std::max(differing, bench::DifferingPixels(first, run.picture));
        const double p = run.paint.lastPaint;
        alone.add(m);
        painted.add(p);
        overPainted.add(p - m);
        written.add(t.databases);
        overWritten.add(t.databases - m);
        peak.add(run.peakMB);
        if (t.mameStarted >= 0 && t.mameEnded >= 0 && t.listing >= 0) {
            beforeMame.add(t.mameStarted);
            mameInside.add(t.mameEnded - t.mameStarted);
            mameToListing.add(t.listing - t.mameEnded);
            listingToDatabases.add(t.databases - t.listing);
        }
        databasesToPainted.add(p - t.databases);
        std::printf("%4d %8.3fs %8.3fs %+8.3fs %8.3fs %+8.3fs %8.1f\n", i + 1, m, p, p - m, t.databases,
                    t.databases - m, run.peakMB);
        std::fflush(stdout);
        QDir(home).removeRecursively();
    }
    std::printf("load average %.1f before, %.1f after\n", loadBefore, bench::LoadAverage());
    bench::Print("mame -listxml -nodtd > file (alone)", alone, "s");
    bench::Print("first start to the painted, filled window", painted, "s");
    bench::Print("  over MAME alone, per pair", overPainted, "s");
    bench::Print("first start until the databases are written", written, "s");
    bench::Print("  over MAME alone, per pair", overWritten, "s");
    bench::Print("peak memory of the program", peak, "MB", 1);
    std::printf("breakdown (seen from outside the program):\n");
    bench::Print("  launch to MAME started", beforeMame, "s");
    bench::Print("  MAME's run beside the program", mameInside, "s");
    bench::Print("  MAME's end to listinfo.xml in place", mameToListing, "s");
    bench::Print("  listinfo.xml to the databases written", listingToDatabases, "s");
    bench::Print("  databases written to the painted window", databasesToPainted, "s");
    bench::PrintPicture(picturePath, first, differing);
    return 0;
}
