// How soon the window answers while the costliest picture files are read: the
// real program (build/gallivex) as a fresh process on an X server of the
// benchmark's own (Xvfb), pong selected at the start and its snapshot (or its
// cabinet icon) one of the files of costly_pictures.h. A second after the
// main window shows, a click on pong's row and Down are sent through the X
// server (XTest); the figure is how soon the screen changes after them (the
// X server's DAMAGE timestamps). SIGTERM follows a second later; the
// program's CPU from launch to exit is its rusage, and the view it saves must
// name the row after pong, or the key was lost. Each run is paired with its
// yardstick, the same run with pong's snapshot MAME's own small one. The row
// after pong has a 640x480 snapshot of many colours: how soon it is on the
// screen after the Down, and the program's CPU until then, tell whether the
// read left behind stops at once. The end runs send SIGTERM, or click the
// Exit link, a second after the main window shows, with no input before:
// how soon the program has ended.
//
//   picture_response_bench [listinfo.xml] [--runs N] [--data <folder>] [--program <gallivex>]
//                          [--case gif|jpeg|jpeg-seq|jpeg-cmyk|jpeg-huff|png|icon|held]...
//                          [--end input|term|exit]... [--load quiet|busy] [--limit S]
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
#include "core/picture_read.h"
#include "core/program.h"
#include "platform/application.h"
#include "platform/list_view.h"
#include "platform/qt_services.h"
#include "shell/frm_main.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <pthread.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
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
    // The snapshot label, and the Exit link (or its button, where links are off).
    const auto place = [window](const char* name, const QWidget* w) {
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        std::printf("%s_x=%d\n%s_y=%d\n%s_w=%d\n%s_h=%d\n", name, r.x(), name, r.y(), name, r.width(), name, r.height());
    };
    place("shots", f->imgShots);
    place("exit", f->lblBLinks[3]->isVisible() ? static_cast<const QWidget*>(f->lblBLinks[3])
                                               : static_cast<const QWidget*>(f->cmdExit));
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
    QRect pongRow, list, shots, exit;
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
    double next = -1;         // the input to the next row's picture on the screen
    double nextCpu = -1;      // the program's CPU from the input until then
    double ended = -1;        // SIGTERM, or the click on Exit, to the program's end (this process's clock)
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

    // How a run ends: SIGTERM after the input (a second after it, once the
    // next row's picture is shown where one is awaited; held, once all is
    // quiet), or, with no input, SIGTERM or a click on the Exit link a second
    // after the main window shows.
    enum class End { AfterInput, Term, Exit };

    // One run: `downs` presses of Down after the click, `kPressEvery` apart;
    // SIGTERM a second after the input, or, when `untilQuiet`, once the screen
    // has been quiet and the program idle for 1.5 s after the last press.
    // `awaitNext`: the row after pong has the colourful snapshot, awaited.
    Response Run(int downs, bool untilQuiet, End end = End::AfterInput, bool awaitNext = false);
};

// Whether `shown` (what the screen has in the snapshot label) is a picture of
// many colours, not a blank label.
bool Colourful(const QImage& shown)
{
    QSet<QRgb> colours;
    for (int y = 0; y < shown.height(); y += 7)
        for (int x = 0; x < shown.width(); x += 7) colours.insert(shown.pixel(x, y));
    return colours.size() > 100;
}

Response Bench::Run(int downs, bool untilQuiet, End end, bool awaitNext)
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
    double inputAt = -1, lastPressAt = -1, cpuAtInput = 0, endAskedLocal = -1;
    // When the program last worked (more than a tenth of a core over 0.2 s): a
    // window that takes no input draws nothing while it reads, which is no quiet.
    double workedAt = 0, cpuSampled = 0, cpuLast = 0;
    bool dialog = false;
    QRect band, list, shots;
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
            if (awaitNext && r.next < 0 && drawn->area.intersects(shots) && Colourful(watch->Grab(shots))) {
                r.next = drawn->at - inputAt;
                r.nextCpu = bench::CpuOf(pid) - cpuAtInput;
            }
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
            if (end != End::AfterInput) {
                r.peakMB = std::max(r.peakMB, bench::PeakMBOf(pid));
                dialog = t.dialog;
                endAskedLocal = now;
                if (end == End::Term) kill(pid, SIGTERM);
                else input->Click(place.exit.translated(t.window.topLeft()).center());
                phase = Phase::Ending;
                break;
            }
            band = place.pongRow.translated(t.window.topLeft());
            band.setHeight(2 * band.height());  // pong's row and the next
            list = place.list.translated(t.window.topLeft());
            shots = place.shots.translated(t.window.topLeft());
            cpuAtInput = bench::CpuOf(pid);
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
                                         : now - sentLocal >= 1.0 && (!awaitNext || r.next >= 0);
            if (!done) break;
            r.peakMB = std::max(r.peakMB, bench::PeakMBOf(pid));
            dialog = t.dialog;
            endAskedLocal = now;
            kill(pid, SIGTERM);
            phase = Phase::Ending;
            break;
        }
        case Phase::Ending:
            break;
        }
        return true;
    });
    if (seen.ended && endAskedLocal >= 0) r.ended = bench::Clock() - endAskedLocal;
    if (!seen.ended) kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    auto seconds = [](const timeval& tv) { return double(tv.tv_sec) + double(tv.tv_usec) / 1e6; };
    r.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    r.shown = seen.windowMapped;
    r.savedKey = SavedAllKey(d);
    // Ended with no input, pong is still the row saved.
    const QString expected = place.keys.value(end == End::AfterInput ? downs : 0);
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
    {"jpeg-seq", "arithmetic sequential JPEG of 5792x5792 noise, quality 100, colour whole", bench::kSequentialJpeg,
     Target::Snapshot},
    {"jpeg-cmyk", "CMYK progressive JPEG of 5792x5792 noise, quality 100", bench::kCmykJpeg, Target::Snapshot},
    {"jpeg-huff", "Huffman-coded progressive JPEG of 5792x5792 noise, quality 100, colour whole", bench::kHuffmanJpeg,
     Target::Snapshot},
    {"png", "8192x4096 RGBA PNG, noise on a gradient", bench::kLargePng, Target::Snapshot},
    {"icon", "pong.ico: four 8192x4096 PNGs failing at their last row", bench::kFailingIcon, Target::Icon},
    {"held", "Down held over the 50 rows after pong, each one's snapshot the 8192x4096 PNG", bench::kLargePng,
     Target::Following},
};

// What a series measures, by how its runs end.
enum class Measured { Input, Held, End };

// One run's line: after the input, its first drawing, pong's row redrawn, the
// next row's picture shown and the CPU until then; held, the list's last
// drawing and the last drawing after the last press; ended with no input, how
// soon the program ended.
void PrintRun(int i, const char* kind, const Response& r, Measured m)
{
    const char* taken = m == Measured::Held ? "50 rows down" : m == Measured::End ? "pong kept" : "key taken";
    if (m == Measured::End) {
        std::printf("%4d %-9s %8.3fs %9.3fs %8.2fs %8.1f  %s%s\n", i, kind, r.shown, r.ended, r.cpu, r.peakMB,
                    r.problem.isEmpty() ? taken : "", qPrintable(r.problem));
    } else {
        const bool held = m == Measured::Held;
        std::printf("%4d %-9s %8.3fs %9.3fs %9.3fs %9.3fs %8.3fs %8.3fs %8.2fs %8.1f  %s%s\n", i, kind, r.shown,
                    held ? r.caughtUp : r.first, held ? r.settled : r.onList, r.next, r.nextCpu, r.ended, r.cpu,
                    r.peakMB, r.problem.isEmpty() ? taken : "", qPrintable(r.problem));
    }
    std::fflush(stdout);
}

// The figures of a series of runs.
struct Series {
    bench::Figures shown, first, onList, caughtUp, settled, next, nextCpu, ended, cpu, peak;
    int taken = 0, runs = 0;
    void add(const Response& r)
    {
        shown.add(r.shown);
        first.add(r.first);
        onList.add(r.onList);
        caughtUp.add(r.caughtUp);
        settled.add(r.settled);
        next.add(r.next);
        nextCpu.add(r.nextCpu);
        ended.add(r.ended);
        cpu.add(r.cpu);
        peak.add(r.peakMB);
        taken += r.problem.isEmpty();
        ++runs;
    }
};

void PrintSeries(const char* who, const Series& s, Measured m)
{
    std::printf("  %s:\n", who);
    bench::Print("    launch to the main window's first drawing", s.shown, "s");
    if (m == Measured::Held) {
        bench::Print("    last press to the list's last drawing", s.caughtUp, "s");
        bench::Print("    last press to the last drawing", s.settled, "s");
    } else if (m == Measured::Input) {
        bench::Print("    click and Down to the first drawing", s.first, "s");
        bench::Print("    click and Down to pong's row redrawn", s.onList, "s");
        bench::Print("    click and Down to the next row's picture shown", s.next, "s");
        bench::Print("    CPU from the click and Down until then", s.nextCpu, "s");
        bench::Print("    SIGTERM to the end", s.ended, "s");
    } else {
        bench::Print("    the end asked to the end", s.ended, "s");
    }
    bench::Print("    CPU, launch to exit", s.cpu, "s");
    bench::Print("    peak memory", s.peak, "MB", 1);
    std::printf("    %s in %d of %d runs\n",
                m == Measured::Held ? "the 50th row after pong saved"
                : m == Measured::End ? "pong's row saved"
                                     : "the row after pong saved",
                s.taken, s.runs);
}

// The CPU seconds `thread` has taken; negative once it has ended.
double CpuOf(pthread_t thread)
{
    clockid_t clock{};
    timespec t{};
    if (pthread_getcpuclockid(thread, &clock) != 0 || clock_gettime(clock, &t) != 0) return -1;
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct MarkedRead {
    bool endedFirst = false;  // the read ended before it could be marked
    double marked = 0;        // the reading thread's CPU seconds at the mark
    double after = 0;         // what the thread took after the mark, to its end
};

// Reads `path` with the budget the window's reads have, on a thread of its
// own, and marks it no longer wanted once that thread has taken `markAt`
// seconds of CPU.
MarkedRead ReadMarked(const QString& path, double markAt)
{
    MarkedRead m;
    std::atomic<bool> unwanted{false}, done{false}, measured{false};
    const core::PictureBudget budget = core::PictureRead::BudgetFor(unwanted);
    // Joined however this ends; the thread's clock stays to be asked until
    // the mark's figures are taken.
    std::jthread reader([&] {
        core::ReadPicture(path, nullptr, {}, budget);
        done = true;
        while (!measured) std::this_thread::sleep_for(std::chrono::microseconds(200));
    });
    const struct Measured {
        std::atomic<bool>& measured;
        ~Measured() { measured = true; }
    } lets{measured};
    const pthread_t handle = reader.native_handle();
    while (!done && CpuOf(handle) < markAt) std::this_thread::sleep_for(std::chrono::microseconds(200));
    m.endedFirst = done;
    unwanted = true;
    m.marked = CpuOf(handle);
    double last = m.marked;
    while (!done) {
        last = std::max(last, CpuOf(handle));
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    m.after = last - m.marked;
    return m;
}

// A read of `path` as the window reads it, on a thread of its own, marked no
// longer wanted once it has taken `markAt` s of CPU: what it takes after the
// mark, against a whole read with no budget to stop it (`whole`, measured
// once a file).
void PrintMarkedRead(const QString& path, double markAt, double* whole)
{
    if (*whole < 0) {
        const double before = bench::CpuNow();
        core::ReadPicture(path, nullptr, {}, core::PictureBudget{1e9, 0});
        *whole = bench::CpuNow() - before;
    }
    const MarkedRead m = ReadMarked(path, markAt);
    if (m.endedFirst) std::printf("  the read ended before %.2f s of CPU\n", markAt);
    else
        std::printf("  a read marked no longer wanted after %.2f s of CPU takes %.4f s more: %.4f of a whole read of "
                    "%.2f s\n",
                    m.marked, m.after, m.after / *whole, *whole);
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
    QStringList cases, loads, ends;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--runs" && i + 1 < argc) runs = std::max(1, atoi(argv[++i]));
        else if (a == "--data" && i + 1 < argc) keep = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--program" && i + 1 < argc) program = QFileInfo(QString::fromLocal8Bit(argv[++i])).absoluteFilePath();
        else if (a == "--case" && i + 1 < argc) cases << QString::fromLocal8Bit(argv[++i]);
        else if (a == "--load" && i + 1 < argc) loads << QString::fromLocal8Bit(argv[++i]);
        else if (a == "--end" && i + 1 < argc) ends << QString::fromLocal8Bit(argv[++i]);
        else if (a == "--limit" && i + 1 < argc) limit = atof(argv[++i]);
    }
    if (cases.isEmpty()) cases = {"gif", "jpeg", "jpeg-seq", "jpeg-cmyk", "jpeg-huff", "png", "icon", "held"};
    if (ends.isEmpty()) ends = {"input", "term", "exit"};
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
    b.place.shots = QRect(value("shots_x"), value("shots_y"), value("shots_w"), value("shots_h"));
    b.place.exit = QRect(value("exit_x"), value("exit_y"), value("exit_w"), value("exit_h"));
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

    // Puts pong's snapshot and icon, and the snapshots of the 50 rows after it
    // (the first of them `next` where given), as a run wants them.
    auto arrange = [&](const QString& snapshot, const QString& icon, const QString& following, const QString& next = {}) {
        bool ok = WriteOptions(b.d) && Place(b.d.snap, "pong.png", snapshot) && Place(b.d.mame + "/icons", "pong.ico", icon);
        for (int i = 1; i <= kHeldRows; ++i)
            ok = ok && Place(b.d.snap, b.place.keys[i].mid(2) + ".png", i == 1 && !next.isEmpty() ? next : following);
        if (!ok) std::fprintf(stderr, "cannot place the pictures in %s\n", qPrintable(b.d.snap));
        return ok;
    };

    std::map<QString, double> wholeReads;
    for (const QString& load : loads) {
        const std::unique_ptr<BusyLoops> busy(load == "busy" ? new BusyLoops(8) : nullptr);
        for (const Case& c : kCases) {
            if (!cases.contains(c.name)) continue;
            const bool held = c.place == Target::Following;
            const bool snapshot = c.place == Target::Snapshot;
            const QString file = b.d.files + "/" + c.file;
            for (const QString& endName : ends) {
                const Bench::End end = endName == "term" ? Bench::End::Term
                                       : endName == "exit" ? Bench::End::Exit
                                                           : Bench::End::AfterInput;
                // The ends with no input are the snapshots' alone.
                if (end != Bench::End::AfterInput && !snapshot) continue;
                const Measured m = end != Bench::End::AfterInput ? Measured::End : held ? Measured::Held : Measured::Input;
                std::printf("\n== %s, %s, %s (load average %.1f)\n", c.what,
                            end == Bench::End::Term   ? "SIGTERM a second after the window shows"
                            : end == Bench::End::Exit ? "Exit clicked a second after the window shows"
                                                      : "input a second after the window shows",
                            qPrintable(load), bench::LoadAverage());
                if (m == Measured::End)
                    std::printf("%4s %-9s %9s %10s %9s %8s\n", "run", "", "shown", "to end", "CPU", "peak MB");
                else
                    std::printf("%4s %-9s %9s %10s %10s %10s %9s %9s %9s %8s\n", "run", "", "shown",
                                held ? "list done" : "1st draw", held ? "settled" : "pong row", "next pic", "next CPU",
                                "to end", "CPU", "peak MB");
                Series yard, costly;
                // The row after pong shows the colourful snapshot where it is awaited.
                const QString next = m == Measured::Input ? b.d.files + "/" + bench::kColourfulSnapshot : QString();
                for (int i = 1; i <= runs; ++i) {
                    if (!arrange(real, {}, held ? real : QString(), next)) return 1;
                    const Response y = b.Run(held ? kHeldRows : 1, held, end, !next.isEmpty());
                    PrintRun(i, "yardstick", y, m);
                    yard.add(y);
                    if (!arrange(snapshot ? file : real, c.place == Target::Icon ? file : QString(), held ? file : QString(),
                                 next))
                        return 1;
                    const Response r = b.Run(held ? kHeldRows : 1, held, end, !next.isEmpty());
                    PrintRun(i, c.name, r, m);
                    costly.add(r);
                }
                PrintSeries(held ? "yardstick (every row's snapshot pong's real one)" : "yardstick (pong's real snapshot)",
                            yard, m);
                PrintSeries(c.what, costly, m);
                if (held && load == loads.first()) {
                    const double one = OneReadCpu(file);
                    std::printf("  one read of the file in this process: %.3f s CPU; the held runs' CPU over their "
                                "yardstick's: %.3f s (medians)\n",
                                one, costly.cpu.median() - yard.cpu.median());
                }
            }
            if (snapshot) {
                auto [at, added] = wholeReads.try_emplace(c.name, -1.0);
                PrintMarkedRead(file, 1.0, &at->second);
            }
        }
    }
    arrange(real, {}, {});
    std::printf("\nload average %.1f at the end\n", bench::LoadAverage());
    return 0;
}
