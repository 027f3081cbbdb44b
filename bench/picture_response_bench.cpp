// How soon the window answers while the costliest picture files are read: the
// real program (build/gallivex) as a fresh process on an X server of the
// benchmark's own (Xvfb), pong selected at the start and its snapshot (or its
// cabinet icon) one of the files of costly_pictures.h. A second after the
// main window shows, a click on pong's row and Down are sent through the X
// server (XTest); the figure is how soon the screen changes after them (the
// X server's DAMAGE timestamps). SIGTERM follows a second later; the
// program's CPU from launch to exit is its rusage, and the view it saves must
// name the row after pong, or the key was lost. Each run is paired with its
// yardstick, the same run with pong's snapshot MAME's own small one.
//
//   picture_response_bench [listinfo.xml] [--runs N] [--data <folder>] [--program <gallivex>]
//                          [--case gif|jpeg|png|icon|held]... [--load quiet|busy] [--limit S]
//
// "busy" runs beside eight busy loops (`while :` in sh). The held case holds
// Down over the 50 rows after pong, every one's snapshot the 8192x4096 PNG
// (a press every 30 ms), and reports how soon the window caught up and the
// program's CPU against one read of that picture in this process.
#include "bench_support.h"
#include "costly_pictures.h"
#include "real_start.h"
#include "x_input.h"
#include "x_paint_watch.h"

#include "app/start_up.h"
#include "core/folder_table.h"
#include "core/ini_file.h"
#include "core/picture_file.h"
#include "core/program.h"
#include "platform/application.h"
#include "platform/list_view.h"
#include "platform/qt_services.h"
#include "shell/frm_main.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const QString kPong = QStringLiteral("k.pong");
constexpr int kHeldRows = 50;
constexpr double kPressEvery = 0.030;

// The child: the program's start-up in this process, on the benchmark's X
// server, as main.cpp runs it; it says where pong's row and the All list lie
// in the main window and writes the keys of pong's row and the rows after it.
int Child(int argc, char* argv[], const QString& root, const QString& keysFile)
{
    platform::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Gallivex"));
    platform::QtServices services;
    core::Program program(services.services());
    app::StartUp& s = program.startUp();
    s.appPath = root + QStringLiteral("/app");
    s.appDataRoot = root;
    s.instanceName = QStringLiteral("gallivex-picture-response-bench-%1").arg(getpid());
    QTimer::singleShot(60000, [] {
        std::fprintf(stderr, "start-up waited a minute: a dialog?\n");
        std::_Exit(3);
    });
    if (!s.Main()) return 1;
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const frmMain* f = program.mainWindow;
    platform::ListView* lv = f->lvAll;
    const platform::ListItem pong = lv->item(kPong);
    if (pong.isNull() || lv->selectedItem().key() != kPong) {
        std::fprintf(stderr, "pong is not the selected row of the All list\n");
        return 1;
    }
    const QWidget* window = f->window();
    const QWidget* view = lv->viewport();
    QRect row = lv->visualRect(lv->model()->index(pong.index(), 0));
    row.setLeft(0);
    row.setWidth(view->width());
    const QRect list(view->mapTo(window, QPoint(0, 0)), view->size());
    row.moveTopLeft(view->mapTo(window, row.topLeft()));
    std::printf("row_x=%d\nrow_y=%d\nrow_w=%d\nrow_h=%d\nlist_x=%d\nlist_y=%d\nlist_w=%d\nlist_h=%d\nwindow_w=%d\n",
                row.x(), row.y(), row.width(), row.height(), list.x(), list.y(), list.width(), list.height(),
                window->width());
    QFile keys(keysFile);
    if (!keys.open(QIODevice::WriteOnly)) return 1;
    for (int i = 0; i <= kHeldRows; ++i) keys.write(lv->item(pong.index() + i).key().toUtf8() + '\n');
    keys.close();
    std::fflush(stdout);
    std::_Exit(0);
}

// Where pong's row and the All list lie in the main window, and the keys of
// pong's row and the rows after it.
struct ListPlace {
    QRect pongRow, list;
    QStringList keys;
};

// Eight (or `count`) busy loops beside the runs, ended with the object.
class BusyLoops {
public:
    explicit BusyLoops(int count)
    {
        const char* argv[] = {"sh", "-c", "while :; do :; done", nullptr};
        for (int i = 0; i < count; ++i) {
            pid_t pid = 0;
            if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) == 0)
                pids_.push_back(pid);
        }
    }
    ~BusyLoops()
    {
        for (const pid_t pid : pids_) kill(pid, SIGTERM);
        for (const pid_t pid : pids_) waitpid(pid, nullptr, 0);
    }
    BusyLoops(const BusyLoops&) = delete;
    BusyLoops& operator=(const BusyLoops&) = delete;

private:
    std::vector<pid_t> pids_;
};

// What one run showed.
struct Response {
    QString problem;          // empty when the run went as it should
    double shown = -1;        // launch to the main window's first drawing (s, server clock)
    double first = -1;        // the input to the first drawing after it
    double onList = -1;       // the input to the first drawing over pong's row or the next
    double caughtUp = -1;     // held: the last press to the last drawing over the list
    double settled = -1;      // held: the last press to the last drawing
    double cpu = 0;           // launch to exit, user and system
    double peakMB = 0;
    QString savedKey;
};

// The folders of one data root: the program's data, the costly files, the
// MAME folder (a link to the installed MAME and an icons folder of its own)
// and the snapshot folder.
struct Folders {
    QString root, data, files, mame, snap;
};

// `source` under `name` in `folder` (a hard link: no copy of a large file per run); none when `source` is empty.
bool Place(const QString& folder, const QString& name, const QString& source)
{
    const QString target = folder + "/" + name;
    QFile::remove(target);
    if (source.isEmpty()) return true;
    return ::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0 ||
           QFile::copy(source, target);
}

// options.ini as bench::WriteOptions writes it, with the MAME folder and the
// snapshot folder of the benchmark and pong's row as the All list's stored one.
bool WriteOptions(const Folders& d)
{
    if (!bench::WriteOptions(d.data)) return false;
    const QString opt = d.data + "/settings/options.ini";
    core::IniFile ini;
    for (const auto& [folder, path] : {std::pair{core::Folder::MAME, d.mame}, std::pair{core::Folder::Snap, d.snap}}) {
        const core::FolderRow& row = core::FolderOf(folder);
        ini.WriteIni(opt, QString::fromLatin1(row.section), QString::fromLatin1(row.key), path);
    }
    ini.WriteIni(opt, QStringLiteral("View"), QStringLiteral("All Key"), kPong);
    return ini.Flush(opt);
}

QString SavedAllKey(const Folders& d)
{
    core::IniFile ini;
    return ini.ReadIni(d.data + "/settings/options.ini", QStringLiteral("View"), QStringLiteral("All Key"));
}

struct Bench {
    Folders d;
    QString program;
    QString display;
    QString runtime;
    QString output;
    ListPlace place;
    double limit = 300;
    bench::PaintWatch* watch = nullptr;
    bench::XInput* input = nullptr;

    // One run: `downs` presses of Down after the click, `kPressEvery` apart;
    // SIGTERM a second after the input, or, when `untilQuiet`, once the screen
    // has been quiet and the program idle for 1.5 s after the last press.
    Response Run(int downs, bool untilQuiet);
};

Response Bench::Run(int downs, bool untilQuiet)
{
    Response r;
    bench::WatchedStart s;
    s.program = program;
    s.display = display;
    s.dataHome = d.root;
    s.runtimeDir = runtime;
    s.outputFile = output;
    const uint32_t start = watch->ServerTime();
    const pid_t pid = bench::Launch(s, &r.problem);
    if (pid < 0) return r;

    enum class Phase { Showing, Pressing, Answering, Ending } phase = Phase::Showing;
    int presses = 0, stamps = 0;
    double sentLocal = 0, lastPressLocal = 0, peakPolled = 0;
    double inputAt = -1, lastPressAt = -1;
    // When the program last worked (more than a tenth of a core over 0.2 s): a
    // window that takes no input draws nothing while it reads, which is no quiet.
    double workedAt = 0, cpuSampled = 0, cpuLast = 0;
    bool dialog = false;
    QRect band, list;
    auto pollPeak = [&] {
        if (bench::Clock() - peakPolled < 0.05) return;
        peakPolled = bench::Clock();
        r.peakMB = std::max(r.peakMB, bench::PeakMBOf(pid));
    };
    const bench::PaintTimes seen = watch->Follow(pid, start, limit, -1, [&](const bench::PaintTimes& t, const bench::Drawing* drawn) {
        const double now = bench::Clock();
        if (t.stamp >= 0 && stamps == 0) inputAt = t.stamp, stamps = 1;
        if (stamps == 1 && t.stamp > inputAt) lastPressAt = t.stamp, stamps = 2;
        if (downs == 1) lastPressAt = inputAt;
        if (drawn) {
            if (inputAt < 0 || drawn->at < inputAt) return true;
            if (r.first < 0) r.first = drawn->at - inputAt;
            if (r.onList < 0 && drawn->area.intersects(band)) r.onList = drawn->at - inputAt;
            // Held, the close's own drawing is not the answer to the keys.
            if (untilQuiet && lastPressAt >= 0 && drawn->at >= lastPressAt && phase != Phase::Ending) {
                r.settled = drawn->at - lastPressAt;
                if (drawn->area.intersects(list)) r.caughtUp = drawn->at - lastPressAt;
            }
            return true;
        }
        pollPeak();
        if (now - cpuSampled >= 0.2) {
            const double cpu = bench::CpuOf(pid);
            if (cpu - cpuLast > 0.02) workedAt = now;
            cpuLast = cpu;
            cpuSampled = now;
        }
        switch (phase) {
        case Phase::Showing:
            if (!t.mapped || now - t.mainSince < 1.0) break;
            band = place.pongRow.translated(t.window.topLeft());
            band.setHeight(2 * band.height());  // pong's row and the next
            list = place.list.translated(t.window.topLeft());
            watch->Stamp();
            input->Click(band.topLeft() + QPoint(band.width() / 2, place.pongRow.height() / 2));
            input->Down();
            presses = 1;
            sentLocal = lastPressLocal = now;
            phase = Phase::Pressing;
            [[fallthrough]];
        case Phase::Pressing:
            while (presses < downs && now >= sentLocal + presses * kPressEvery) {
                if (presses + 1 == downs) watch->Stamp();
                input->Down();
                ++presses;
                lastPressLocal = now;
            }
            if (presses == downs) phase = Phase::Answering;
            break;
        case Phase::Answering: {
            const bool done = untilQuiet ? lastPressAt >= 0 && now - std::max({t.lastArrived, lastPressLocal, workedAt}) >= 1.5
                                         : now - sentLocal >= 1.0;
            if (!done) break;
            r.peakMB = std::max(r.peakMB, bench::PeakMBOf(pid));
            dialog = t.dialog;
            kill(pid, SIGTERM);
            phase = Phase::Ending;
            break;
        }
        case Phase::Ending:
            break;
        }
        return true;
    });
    if (!seen.ended) kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    auto seconds = [](const timeval& tv) { return double(tv.tv_sec) + double(tv.tv_usec) / 1e6; };
    r.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    r.shown = seen.windowMapped;
    r.savedKey = SavedAllKey(d);
    const QString expected = place.keys.value(downs);
    if (phase == Phase::Showing) r.problem = QStringLiteral("no main window within %1 s").arg(limit);
    else if (!seen.ended) r.problem = QStringLiteral("still running %1 s after its launch: killed").arg(limit);
    else if (WIFSIGNALED(status)) r.problem = QStringLiteral("ended by signal %1").arg(WTERMSIG(status));
    else if (dialog) r.problem = QStringLiteral("another window (a message?) was open at the end");
    else if (r.savedKey != expected) r.problem = QStringLiteral("saved key %1, not %2").arg(r.savedKey, expected);
    return r;
}

// The CPU seconds one read of `path` costs in this process, as the snapshot
// label reads it; says what it gave.
double OneReadCpu(const QString& path)
{
    const double before = bench::CpuNow();
    QString error;
    const QImage picture = core::ReadPicture(path, &error);
    const double cpu = bench::CpuNow() - before;
    if (picture.isNull()) std::printf("  %s refused: %s\n", qPrintable(QFileInfo(path).fileName()), qPrintable(error));
    else std::printf("  %s read: %dx%d\n", qPrintable(QFileInfo(path).fileName()), picture.width(), picture.height());
    return cpu;
}

// Where a case puts its costly file: as pong's snapshot, as pong's icon, or as
// the snapshot of each of the 50 rows after pong (Down held over them).
enum class Target { Snapshot, Icon, Following };
struct Case {
    const char* name;
    const char* what;
    const char* file;
    Target place;
};
constexpr Case kCases[] = {
    {"gif", "1 MB GIF of repeating LZW codes, stating 5792x5792, as pong.png", bench::kRepeatingGif, Target::Snapshot},
    {"jpeg", "arithmetic progressive JPEG of 5792x5792 noise, quality 100", bench::kNoiseJpeg, Target::Snapshot},
    {"png", "8192x4096 RGBA PNG, noise on a gradient", bench::kLargePng, Target::Snapshot},
    {"icon", "pong.ico: four 8192x4096 PNGs failing at their last row", bench::kFailingIcon, Target::Icon},
    {"held", "Down held over the 50 rows after pong, each one's snapshot the 8192x4096 PNG", bench::kLargePng,
     Target::Following},
};

// One run's line: after the input, its first drawing and pong's row redrawn;
// held, the list's last drawing and the last drawing after the last press.
void PrintRun(int i, const char* kind, const Response& r, bool held)
{
    std::printf("%4d %-9s %8.3fs %9.3fs %9.3fs %8.2fs %8.1f  %s%s\n", i, kind, r.shown, held ? r.caughtUp : r.first,
                held ? r.settled : r.onList, r.cpu, r.peakMB,
                !r.problem.isEmpty() ? "" : held ? "50 rows down" : "key taken", qPrintable(r.problem));
    std::fflush(stdout);
}

// The figures of a series of runs.
struct Series {
    bench::Figures shown, first, onList, caughtUp, settled, cpu, peak;
    int taken = 0, runs = 0;
    void add(const Response& r)
    {
        shown.add(r.shown);
        first.add(r.first);
        onList.add(r.onList);
        caughtUp.add(r.caughtUp);
        settled.add(r.settled);
        cpu.add(r.cpu);
        peak.add(r.peakMB);
        taken += r.problem.isEmpty();
        ++runs;
    }
};

void PrintSeries(const char* who, const Series& s, bool held)
{
    std::printf("  %s:\n", who);
    bench::Print("    launch to the main window's first drawing", s.shown, "s");
    if (held) {
        bench::Print("    last press to the list's last drawing", s.caughtUp, "s");
        bench::Print("    last press to the last drawing", s.settled, "s");
    } else {
        bench::Print("    click and Down to the first drawing", s.first, "s");
        bench::Print("    click and Down to pong's row redrawn", s.onList, "s");
    }
    bench::Print("    CPU, launch to exit", s.cpu, "s");
    bench::Print("    peak memory", s.peak, "MB", 1);
    std::printf("    %s in %d of %d runs\n", held ? "the 50th row after pong saved" : "the row after pong saved", s.taken,
                s.runs);
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc > 3 && QByteArray(argv[1]) == "--child")
        return Child(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));

    int runs = 5;
    double limit = 300;
    QString keep = QStringLiteral(GALLIVEX_BINARY_DIR "/bench-data/picture-response");
    QString program = QStringLiteral(GALLIVEX_BINARY_DIR "/gallivex");
    QStringList cases, loads;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--runs" && i + 1 < argc) runs = std::max(1, atoi(argv[++i]));
        else if (a == "--data" && i + 1 < argc) keep = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--program" && i + 1 < argc) program = QFileInfo(QString::fromLocal8Bit(argv[++i])).absoluteFilePath();
        else if (a == "--case" && i + 1 < argc) cases << QString::fromLocal8Bit(argv[++i]);
        else if (a == "--load" && i + 1 < argc) loads << QString::fromLocal8Bit(argv[++i]);
        else if (a == "--limit" && i + 1 < argc) limit = atof(argv[++i]);
    }
    if (cases.isEmpty()) cases = {"gif", "jpeg", "png", "icon", "held"};
    if (loads.isEmpty()) loads = {"quiet", "busy"};
    const QString listing = bench::ListingArgument(argc, argv);
    if (listing.isEmpty()) {
        std::fprintf(stderr, "usage: picture_response_bench <listinfo.xml from mame -listxml -nodtd> [--runs N] ...\n");
        return 1;
    }

    QCoreApplication app(argc, argv);
    platform::QtServices qt;
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    Bench b;
    b.program = program;
    b.limit = limit;
    b.d = {keep, keep + "/Gallivex", keep + "/files", keep + "/mame", keep + "/snap"};
    for (const QString& folder : {b.d.root + "/app", b.d.mame + "/icons", b.d.snap}) QDir().mkpath(folder);
    QFile::link(QStringLiteral("/usr/games/mame"), b.d.mame + "/mame");
    std::printf("listing: %s\nprogram: %s\n", qPrintable(listing), qPrintable(program));
    if (!bench::DatabasesReady(qt.services(), listing, b.d.data)) return 1;
    if (!bench::MakeCostlyPictures(qt.services().runner, b.d.files)) return 1;
    const QString real = b.d.files + "/" + bench::kRealSnapshot;
    const QString large = b.d.files + "/" + bench::kLargePng;

    testenv::Xvfb xvfb;
    const std::unique_ptr<bench::PaintWatch> watch = bench::WatchOn(xvfb);
    if (!watch) return 1;
    bench::XInput input(watch->connection(), watch->root());
    if (!input.ok()) {
        std::fprintf(stderr, "no XTest on %s\n", qPrintable(xvfb.display()));
        return 1;
    }
    b.watch = watch.get();
    b.input = &input;
    b.display = xvfb.display();
    b.runtime = bench::PrivateFolder(dir.path() + "/runtime");
    b.output = dir.path() + "/watched.txt";

    // Where the rows lie, from the program's own start-up with no snapshot to read.
    for (const QString& name : QDir(b.d.snap).entryList(QDir::Files)) QFile::remove(b.d.snap + "/" + name);
    Place(b.d.mame + "/icons", "pong.ico", {});
    if (!WriteOptions(b.d)) return 1;
    qputenv("DISPLAY", xvfb.display().toLocal8Bit());
    qunsetenv("QT_QPA_PLATFORM");
    qputenv("XDG_RUNTIME_DIR", b.runtime.toLocal8Bit());
    const QString keysFile = dir.path() + "/keys.txt";
    const bench::ChildRun child = bench::RunChild(qt.services().runner, QCoreApplication::applicationFilePath(),
                                                  {QStringLiteral("--child"), b.d.root, keysFile}, dir.path() + "/child.txt");
    if (!child.ok) return 1;
    auto value = [&child](const char* k) {
        const auto it = child.values.find(k);
        return it == child.values.end() ? 0 : int(it->second);
    };
    b.place.pongRow = QRect(value("row_x"), value("row_y"), value("row_w"), value("row_h"));
    b.place.list = QRect(value("list_x"), value("list_y"), value("list_w"), value("list_h"));
    QFile keys(keysFile);
    keys.open(QIODevice::ReadOnly);
    b.place.keys = QString::fromUtf8(keys.readAll()).split('\n', Qt::SkipEmptyParts);
    if (b.place.keys.size() != kHeldRows + 1 || b.place.pongRow.isEmpty()) {
        std::fprintf(stderr, "pong's row or the rows after it not found\n");
        return 1;
    }
    std::printf("pong's row at %d,%d (%dx%d) of the main window; the row after it %s, the %dth %s\n",
                b.place.pongRow.x(), b.place.pongRow.y(), b.place.pongRow.width(), b.place.pongRow.height(),
                qPrintable(b.place.keys[1]), kHeldRows, qPrintable(b.place.keys[kHeldRows]));
    std::printf("Xvfb %s, %d runs a series, load average %.1f\n", qPrintable(xvfb.display()), runs, bench::LoadAverage());

    // Puts pong's snapshot and icon, and the snapshots of the 50 rows after it, as a run wants them.
    auto arrange = [&](const QString& snapshot, const QString& icon, const QString& following) {
        bool ok = WriteOptions(b.d) && Place(b.d.snap, "pong.png", snapshot) && Place(b.d.mame + "/icons", "pong.ico", icon);
        for (int i = 1; i <= kHeldRows; ++i) ok = ok && Place(b.d.snap, b.place.keys[i].mid(2) + ".png", following);
        if (!ok) std::fprintf(stderr, "cannot place the pictures in %s\n", qPrintable(b.d.snap));
        return ok;
    };

    for (const QString& load : loads) {
        const std::unique_ptr<BusyLoops> busy(load == "busy" ? new BusyLoops(8) : nullptr);
        for (const Case& c : kCases) {
            if (!cases.contains(c.name)) continue;
            const bool held = c.place == Target::Following;
            std::printf("\n== %s, %s (load average %.1f)\n", c.what, qPrintable(load), bench::LoadAverage());
            std::printf("%4s %-9s %9s %10s %10s %9s %8s\n", "run", "", "shown", held ? "list done" : "1st draw",
                        held ? "settled" : "pong row", "CPU", "peak MB");
            Series yard, costly;
            const QString file = b.d.files + "/" + c.file;
            for (int i = 1; i <= runs; ++i) {
                if (!arrange(real, {}, held ? real : QString())) return 1;
                const Response y = b.Run(held ? kHeldRows : 1, held);
                PrintRun(i, "yardstick", y, held);
                yard.add(y);
                if (!arrange(c.place == Target::Snapshot ? file : real, c.place == Target::Icon ? file : QString(),
                             held ? file : QString()))
                    return 1;
                const Response r = b.Run(held ? kHeldRows : 1, held);
                PrintRun(i, c.name, r, held);
                costly.add(r);
            }
            PrintSeries(held ? "yardstick (every row's snapshot pong's real one)" : "yardstick (pong's real snapshot)",
                        yard, held);
            PrintSeries(c.what, costly, held);
            if (c.place != Target::Icon && load == loads.first()) {
                const double one = OneReadCpu(file);
                std::printf("  one read of the file in this process: %.3f s CPU", one);
                if (held) std::printf("; the held runs' CPU over their yardstick's: %.3f s (medians)", costly.cpu.median() - yard.cpu.median());
                std::printf("\n");
            }
        }
    }
    arrange(real, {}, {});
    std::printf("\nload average %.1f at the end\n", bench::LoadAverage());
    return 0;
}
