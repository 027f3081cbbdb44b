// What the user waits for when the machine databases are built, each run in a
// fresh process, interleaved with its yardstick in the same run:
//
//   database_build_bench [listinfo.xml] [--runs N] [--threads T]
//                                                         build from a stored listing vs `wc -l`, on T
//                                                         reading threads (one per core without it)
//   database_build_bench --first-start [--runs N]          MAME -listxml, build and list load vs MAME alone,
//                                                         in-process (the breakdown of first_start_bench)
//
// Without a listing it uses build/bench-data/listinfo.xml or /work/listinfo-0.251.xml.
// Each figure is min / median / max over the runs; peak memory is the largest
// resident size of a measured process. The child modes (--child-build,
// --child-first-start) are this program run by itself.
#include "core/program.h"
#include "machines/build_progress.h"
#include "machines/database_builder.h"
#include "machines/list_loader.h"
#include "platform/list_view.h"
#include "platform/qt_services.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

using core::Folder;
using core::Program;

// This is the process environment as POSIX declares it; it is handed to posix_spawn so that each
// child starts with this process's variables.
extern char** environ;

namespace {

const char* const kMame = "/usr/games/mame";

struct QuietProgress : machines::BuildProgress {
    void setCaption(machines::SplashLabel, const QString&) override {}
    void setVisible(machines::SplashLabel, bool) override {}
    void repaintWindow() override {}
};

double now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// seconds stays -1 when the run could not be started or did not exit with status 0, and
// Figures::add refuses such a sample.
struct Sample {
    double seconds = -1;
    double peakMB = 0;
    double cpu = 0;  // user and system time, which a loaded machine stretches less than the wall time
};

// Runs a program in a fresh process, stdout to `out` (or /dev/null), and measures its wall time and peak memory.
Sample spawnTimed(const std::vector<std::string>& args, const std::string& out = "/dev/null")
{
    // argv points into the caller's strings, which outlive the spawn. The child's standard output
    // is opened on `out` and truncated; standard error is left as it is.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const double start = now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return {};
    int status = 0;
    rusage usage{};
    // wait4 both reaps the child and returns its resource use. ru_maxrss is in kilobytes on Linux,
    // so dividing by 1024 gives MB. CPU time adds the user and system parts: 1 s 600000 us plus 0
    // s 700000 us makes 2.3 s. A signal or a nonzero exit yields the failed Sample.
    if (wait4(pid, &status, 0, &usage) != pid) return {};
    const double seconds = now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return {seconds, usage.ru_maxrss / 1024.0, cpu};
}

// Wall and CPU seconds are kept per run for min, median and max, while peakMB keeps only the
// largest peak of any run.
struct Figures {
    std::vector<double> seconds, cpu;
    double peakMB = 0;
    bool add(const Sample& s)
    {
        if (s.seconds < 0) return false;
        seconds.push_back(s.seconds);
        cpu.push_back(s.cpu);
        peakMB = std::max(peakMB, s.peakMB);
        return true;
    }
    // Takes the vector by value and sorts the copy. With an even count it averages the two middle
    // values, so 1, 2, 3, 4 gives 2.5.
    static double medianOf(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    double median() const { return medianOf(seconds); }
    void print(const char* what) const
    {
        const auto [lo, hi] = std::minmax_element(seconds.begin(), seconds.end());
        std::printf("%-34s %.3f / %.3f / %.3f s   cpu %.3f s   peak %.1f MB\n", what, *lo, median(), *hi,
                    medianOf(cpu), peakMB);
    }
};

// A data folder of the program with support/other.txt and, when given, the listing as output/listinfo.xml.
QString makeDataFolder(const QString& root, const QString& listing)
{
    // Only output, support and temp are made. The listing is linked, not copied; with no listing,
    // output/listinfo.xml is left for the first-start child to make with MAME.
    const QString data = root + QStringLiteral("/data");
    for (const char* sub : {"output", "support", "temp"}) QDir().mkpath(data + "/" + sub);
    QFile::copy(QStringLiteral(GALLIVEX_SOURCE_DIR) + "/support/other.txt", data + "/support/other.txt");
    if (!listing.isEmpty()) QFile::link(listing, data + "/output/listinfo.xml");
    return data;
}

void printDigests(const QString& data)
{
    // Prints the size and SHA-256 of each output database, so outputs from different thread counts
    // or runs can be checked against each other. A file that was not made prints as missing.
    for (const char* name : {"arcadeinfo.txt", "otherinfo.txt", "crcinfo.txt", "biosfilter.txt", "arcadebios.txt",
                             "otherbios.txt", "bios.ini", "softfilter.ini"}) {
        QFile f(data + "/output/" + name);
        if (!f.open(QIODevice::ReadOnly)) {
            std::printf("  %-16s missing\n", name);
            continue;
        }
        QCryptographicHash h(QCryptographicHash::Sha256);
        h.addData(&f);
        std::printf("  %-16s %10lld bytes  sha256 %s\n", name, qint64(f.size()), h.result().toHex().constData());
    }
}

// --- Child modes: one measured run each ---

int childBuild(int argc, char* argv[], const QString& data, int threads)
{
    // A QCoreApplication is enough for the build. A thread count of 0 keeps the program's own
    // build options. Exit status 1 on a fatal error is what makes spawnTimed count the run as
    // failed.
    QCoreApplication app(argc, argv);
    platform::QtServices qt;
    Program prog(qt.services());
    prog.g.strDataPath = data;
    QuietProgress quiet;
    prog.databases().setProgress(&quiet);
    if (threads > 0) {
        machines::ListingBuildOptions options;
        options.threads = threads;
        prog.databases().setBuildOptions(options);
    }
    prog.databases().CreateSupportFiles();
    return prog.g.blnFatalError ? 1 : 0;
}

int childFirstStart(int argc, char* argv[], const QString& data)
{
    // The offscreen platform is set before QApplication exists, so the list views need no display.
    // MAME's path is split into its folder and file name, as the program keeps them.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::QtServices qt;
    Program prog(qt.services());
    prog.g.strDataPath = data;
    prog.g.strPath[Folder::MAME] = QFileInfo(QString::fromLatin1(kMame)).absolutePath();
    prog.g.strExecutable = QFileInfo(QString::fromLatin1(kMame)).fileName();
    QuietProgress quiet;
    prog.databases().setProgress(&quiet);
    // Three marks split the run: start to listed is CreateListInfoXml running MAME, listed to
    // built is the database build, and built to loaded is the two list loads. The peak after the
    // build is taken before the lists are filled.
    const double start = now();
    prog.databases().CreateListInfoXml();
    if (prog.g.blnFatalError) return 1;
    const double listed = now();
    prog.databases().CreateSupportFiles();
    if (prog.g.blnFatalError) return 1;
    const double built = now();
    rusage afterBuild{};
    getrusage(RUSAGE_SELF, &afterBuild);
    platform::ListView all, available, unavailable, other;
    other.setObjectName(QStringLiteral("lvMESSMachine"));
    machines::ListLoader loader(prog);
    loader.LoadListsArcade({&all, &available, &unavailable});
    loader.LoadListsOther(other);
    if (prog.g.blnFatalError) return 1;
    const double loaded = now();
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    // The breakdown goes to stderr, which spawnTimed leaves on the console. stdout carries only
    // the peak figure, which the parent reads back from peak.txt.
    std::fprintf(stderr,
                 "inside: MAME run %.3f s, then build %.3f s (peak so far %.1f MB), list load %.3f s (%d arcade rows)\n",
                 listed - start, built - listed, afterBuild.ru_maxrss / 1024.0, loaded - built, all.count());
    // MAME is a child of this process: the parent's figure would be MAME's peak, so this one is reported apart.
    std::printf("%.1f\n", self.ru_maxrss / 1024.0);
    return 0;
}

QString defaultListing()
{
    for (const char* p : {"build/bench-data/listinfo.xml", "/work/listinfo-0.251.xml"})
        if (QFileInfo(QString::fromLatin1(p)).isFile()) return QFileInfo(QString::fromLatin1(p)).absoluteFilePath();
    return {};
}

}  // namespace

int main(int argc, char* argv[])
{
    // The child modes are tested before any application object is made, since each child makes its
    // own. A missing or non-numeric thread count becomes 0, which means the default options.
    if (argc >= 3 && std::strcmp(argv[1], "--child-build") == 0)
        return childBuild(argc, argv, QString::fromLocal8Bit(argv[2]), argc >= 4 ? std::atoi(argv[3]) : 0);
    if (argc >= 3 && std::strcmp(argv[1], "--child-first-start") == 0)
        return childFirstStart(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    int runs = 7;
    int threads = 0;
    bool firstStart = false;
    QString listing;
    for (int i = 1; i < argc; ++i) {
        // --runs and --threads are held to at least 1. Any other argument, an unknown flag
        // included, is taken as the listing and is then refused by the isFile check below.
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) threads = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--first-start") == 0) firstStart = true;
        else listing = QFileInfo(QString::fromLocal8Bit(argv[i])).absoluteFilePath();
    }
    // The children are this same executable. The temporary folder and everything in it are removed
    // when dir goes out of scope.
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;

    // Each pair first times MAME alone writing its listing to a file, which is then deleted. It
    // then times a child in a new run<i>/data folder with no listing, so the child runs MAME
    // itself.
    if (firstStart) {
        if (!QFileInfo(QString::fromLatin1(kMame)).isExecutable()) {
            std::fprintf(stderr, "%s is not installed\n", kMame);
            return 1;
        }
        Figures mame, start, over;
        QString lastData;
        for (int i = 0; i < runs; ++i) {
            const std::string alone = dir.path().toStdString() + "/alone.xml";
            if (!mame.add(spawnTimed({kMame, "-listxml", "-nodtd"}, alone))) {
                std::fprintf(stderr, "mame -listxml failed\n");
                return 1;
            }
            QFile::remove(QString::fromStdString(alone));
            const QString data = makeDataFolder(dir.path() + QStringLiteral("/run%1").arg(i), QString());
            const std::string peakFile = dir.path().toStdString() + "/peak.txt";
            // The peak comes from the number the child printed, and is 0 when peak.txt cannot be
            // read.
            Sample s = spawnTimed({self, "--child-first-start", data.toStdString()}, peakFile);
            QFile peak(QString::fromStdString(peakFile));
            s.peakMB = peak.open(QIODevice::ReadOnly) ? peak.readAll().trimmed().toDouble() : 0;
            if (!start.add(s)) {
                std::fprintf(stderr, "first start failed\n");
                return 1;
            }
            // mame.seconds.back() is this pair's MAME time, since mame.add succeeded above. A pair
            // whose difference is negative is dropped, because add takes a negative time as a
            // failed run.
            over.add({s.seconds - mame.seconds.back(), 0, s.cpu - mame.cpu.back()});
            // lastData is run<i>/data, so its parent folder is what gets removed. Each run's
            // folder lives until the next run has finished, and only the last one remains for
            // printDigests.
            if (!lastData.isEmpty()) QDir(QFileInfo(lastData).path()).removeRecursively();
            lastData = data;
        }
        // In-process, without the window: a breakdown of first_start_bench, which times the real program.
        std::printf("first start in-process, %d pairs, fresh processes (min / median / max):\n", runs);
        mame.print("mame -listxml -nodtd > file");
        start.print("MAME, build and list load (no window)");
        std::printf("(the first start's peak is the program's own, without MAME's)\n");
        over.print("more than MAME alone, per pair");
        printDigests(lastData);
        return 0;
    }

    if (listing.isEmpty()) listing = defaultListing();
    if (!QFileInfo(listing).isFile()) {
        std::fprintf(stderr, "usage: database_build_bench [listinfo.xml] [--runs N] [--threads T] | --first-start [--runs N]\n");
        return 1;
    }
    const QString data = makeDataFolder(dir.path(), listing);
    Figures wc, build;
    // wc and the build alternate within each iteration, so both see the same changes in machine
    // load over the runs.
    for (int i = 0; i < runs; ++i) {
        if (!wc.add(spawnTimed({"/usr/bin/wc", "-l", listing.toStdString()}))) {
            std::fprintf(stderr, "wc -l failed\n");
            return 1;
        }
        if (!build.add(spawnTimed({self, "--child-build", data.toStdString(), std::to_string(threads)}))) {
            std::fprintf(stderr, "build failed\n");
            return 1;
        }
    }
    std::printf("listing: %s (%.1f MB)\n", qPrintable(listing), QFileInfo(listing).size() / 1e6);
    std::printf("database build, %d runs each, fresh processes, %s (min / median / max):\n", runs,
                threads > 0 ? (std::to_string(threads) + " reading threads").c_str() : "a reading thread per core");
    wc.print("wc -l");
    build.print("build from the stored listing");
    // This is a ratio of medians: a build median of 4.2 s over a wc median of 0.35 s prints 12.0.
    std::printf("%-34s %.1f (median / median)\n", "build / wc -l", build.median() / wc.median());
    printDigests(data);
    return 0;
}
