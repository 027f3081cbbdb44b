// What the user waits for at an ordinary start, with the databases already
// built from the full MAME listing (no first run, no rebuild): the real program
// (build/gallivex) as a fresh process on an X server of the benchmark's own
// (Xvfb), from its launch until its main window shows the filled lists and the
// screen stays quiet. Each run is paired with the yardstick, a minimal Qt
// window measured the same way just before it.
//
//   warm_start_bench [listinfo.xml] [--runs N] [--data <folder>] [--quiet S] [--picture out.png]
//
// Without a listing it uses /work/listinfo-0.251.xml or build/bench-data/listinfo.xml.
// --data keeps the program's data folder there (reused when it holds the
// databases). The news is skipped (settings/!skipnews.txt) and the ticker
// stands still (settings/!noscroll.txt), so nothing waits for the network and
// the screen goes quiet once the window is painted.
//
// "Painted" is the X server's timestamp of the last drawing to the screen
// (DAMAGE on the root window) before a quiet of --quiet seconds (1.5), counted
// from a server timestamp taken just before the launch. The breakdown is a
// third fresh process of each run: the program's start-up inside this
// benchmark (the child mode), timed around Qt's set-up and StartUp::Main.
#include "bench_support.h"
#include "real_start.h"
#include "x_paint_watch.h"

#include "app/start_up.h"
#include "core/program.h"
#include "platform/application.h"
#include "platform/list_view.h"
#include "platform/qt_services.h"
#include "shell/frm_main.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using core::Program;

namespace {

// The child: the program's start as main.cpp runs it, stopped when the window is usable.
int Child(int argc, char* argv[], const QString& root, double spawned)
{
    const double entered = bench::Now();
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Gallivex"));
    platform::QtServices services;
    Program program(services.services());
    app::StartUp& s = program.startUp();
    s.appPath = root + QStringLiteral("/app");
    s.appDataRoot = root;
    s.instanceName = QStringLiteral("gallivex-warm-start-bench-%1").arg(getpid());
    // A start that waits for the user (a question, a message) is no warm start.
    QTimer::singleShot(60000, [] {
        std::fprintf(stderr, "start-up waited a minute: a dialog?\n");
        std::_Exit(3);
    });
    const double beforeMain = bench::Now();
    if (!s.Main()) {
        std::fprintf(stderr, "start-up ended early\n");
        return 1;
    }
    QCoreApplication::processEvents();
    const double ready = bench::Now();
    frmMain* f = program.mainWindow;
    if (!f || !f->isVisible() || f->lvAll->count() == 0) {
        std::fprintf(stderr, "no filled main window\n");
        return 1;
    }
    std::printf("ready=%.6f\nwhole=%.6f\nqt=%.6f\nmain=%.6f\npeak=%.1f\nrows=%d\n", ready, ready - spawned,
                beforeMain - entered, ready - beforeMain, bench::PeakMB(), f->lvAll->count());
    std::fflush(stdout);
    // Closing is not what the user waits for; the parent empties temp/ as a close would.
    std::_Exit(0);
}

void EmptyTemp(const QString& data)
{
    QDir temp(data + "/temp");
    for (const QString& name : temp.entryList(QDir::Files)) temp.remove(name);
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc > 3 && QByteArray(argv[1]) == "--child")
        return Child(argc, argv, QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toDouble());

    int runs = 7;
    double quiet = 1.5;
    QString keep;
    QString picturePath = QStringLiteral(GALLIVEX_BINARY_DIR "/bench-data/warm-start.png");
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--runs" && i + 1 < argc) runs = std::max(1, atoi(argv[++i]));
        else if (QByteArray(argv[i]) == "--data" && i + 1 < argc) keep = QString::fromLocal8Bit(argv[++i]);
        else if (QByteArray(argv[i]) == "--quiet" && i + 1 < argc) quiet = atof(argv[++i]);
        else if (QByteArray(argv[i]) == "--picture" && i + 1 < argc) picturePath = QString::fromLocal8Bit(argv[++i]);
    }
    const QString listing = bench::ListingArgument(argc, argv);
    if (listing.isEmpty()) {
        std::fprintf(stderr, "usage: warm_start_bench <listinfo.xml from mame -listxml -nodtd> [--runs N] [--data <folder>]\n");
        return 1;
    }

    QCoreApplication app(argc, argv);
    platform::QtServices qt;
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    const QString root = keep.isEmpty() ? dir.path() : keep;
    const QString data = root + QStringLiteral("/Gallivex");
    QDir().mkpath(root + "/app");
    std::printf("listing: %s\n", qPrintable(listing));
    if (!bench::DatabasesReady(qt.services(), listing, data)) return 1;
    if (!bench::WriteOptions(data)) return 1;

    testenv::Xvfb xvfb;
    const std::unique_ptr<bench::PaintWatch> watch = bench::WatchOn(xvfb);
    if (!watch) return 1;
    // The in-process breakdown runs on the same server.
    qputenv("DISPLAY", xvfb.display().toLocal8Bit());
    qunsetenv("QT_QPA_PLATFORM");

    const QString self = QCoreApplication::applicationFilePath();
    const double loadBefore = bench::LoadAverage();
    bench::Figures minimal, painted, over, peak, firstPaint, mapped, whole, qtSetUp, start;
    QImage first;
    long differing = 0;
    int rows = 0;
    const QString runtime = bench::PrivateFolder(dir.path() + "/runtime");
    auto watched = [&](const QString& program, const QString& dataHome) {
        bench::WatchedStart s;
        s.runtimeDir = runtime;
        s.program = program;
        s.display = xvfb.display();
        s.dataHome = dataHome;
        s.outputFile = dir.path() + "/watched.txt";
        s.quiet = quiet;
        s.limit = 120;
        const bench::WatchedRun run = bench::RunWatched(*watch, s);
        if (!run.ok) {
            QFile out(s.outputFile);
            out.open(QIODevice::ReadOnly);
            std::fprintf(stderr, "%s: %s\n%s", qPrintable(program), qPrintable(run.problem), out.readAll().constData());
        }
        return run;
    };
    std::printf("warm start, %d runs, fresh processes, Xvfb %s\n", runs, qPrintable(xvfb.display()));
    std::printf("%4s %9s %9s %9s %8s\n", "run", "minimal", "painted", "over", "peak MB");
    for (int i = 0; i < runs; ++i) {
        const bench::WatchedRun yardstick = watched(QStringLiteral(GALLIVEX_BINARY_DIR "/bench/minimal_window"), {});
        if (!yardstick.ok) return 1;
        EmptyTemp(data);
        const bench::WatchedRun run = watched(QStringLiteral(GALLIVEX_BINARY_DIR "/gallivex"), root);
        if (!run.picture.isNull() && first.isNull()) {
            first = run.picture;
            bench::SavePicture(first, picturePath);
        }
        if (!run.ok) return 1;
        if (bench::TextRowsOnTheLeft(run.picture) < bench::kFilledList) {
            std::fprintf(stderr, "run %d: the All list shows no rows\n", i + 1);
            return 1;
        }
        differing = std::max(differing, bench::DifferingPixels(first, run.picture));
        const double m = yardstick.paint.lastPaint, p = run.paint.lastPaint;
        minimal.add(m);
        painted.add(p);
        over.add(p - m);
        peak.add(run.peakMB);
        firstPaint.add(run.paint.firstPaint);
        mapped.add(run.paint.windowMapped);
        std::printf("%4d %8.3fs %8.3fs %+8.3fs %8.1f\n", i + 1, m, p, p - m, run.peakMB);
        std::fflush(stdout);

        EmptyTemp(data);
        const double spawned = bench::Now();
        const bench::ChildRun child = bench::RunChild(
            qt.services().runner, self, {QStringLiteral("--child"), root, QString::number(spawned, 'f', 6)},
            dir.path() + "/child.txt");
        if (!child.ok) return 1;
        auto value = [&child](const char* k) {
            const auto it = child.values.find(k);
            return it == child.values.end() ? 0.0 : it->second;
        };
        whole.add(value("whole"));
        qtSetUp.add(value("qt"));
        start.add(value("main"));
        rows = int(value("rows"));
    }

    std::printf("load average %.1f before, %.1f after\n", loadBefore, bench::LoadAverage());
    std::printf("rows in All Arcade Machines: %d\n", rows);
    bench::Print("warm start to the painted, filled window", painted, "s");
    bench::Print("yardstick: a minimal Qt window painted", minimal, "s");
    bench::Print("  over the minimal window, per run", over, "s");
    bench::Print("peak memory of the program", peak, "MB", 1);
    std::printf("breakdown:\n");
    bench::Print("  first drawing (the splash)", firstPaint, "s");
    bench::Print("  first drawing of the main window", mapped, "s");
    bench::Print("  in-process: start to a usable window", whole, "s");
    bench::Print("    of which Qt's set-up", qtSetUp, "s");
    bench::Print("    of which StartUp::Main", start, "s");
    bench::PrintPicture(picturePath, first, differing);
    return 0;
}
