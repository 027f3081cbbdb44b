// What the user waits for at an ordinary start: from starting Gallivex to a
// filled, usable main window, with the databases already built from the full
// MAME listing (no first run, no rebuild). Every run is a fresh process of the
// program's own start-up (single instance, the main window's load with the
// splash, the lists, the saved view, the theme), interleaved with the `wc -l`
// yardstick over the databases the start reads.
//
//   warm_start_bench [listinfo.xml] [--runs N] [--data <folder>]
//
// Without a listing it uses /work/listinfo-0.251.xml or build/bench-data/listinfo.xml.
// --data keeps the program's data folder there (reused when it holds the
// databases). The news is skipped (settings/!skipnews.txt), so nothing waits
// for the network. Without a display the windows are drawn offscreen.
#include "bench_support.h"

#include "app/start_up.h"
#include "core/program.h"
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

namespace {

// The child: the program's start as main.cpp runs it, stopped when the window is usable.
int Child(int argc, char* argv[], const QString& root, double spawned)
{
    const double entered = bench::Now();
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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

bool WriteOptions(const QString& data)
{
    const QFileInfo mame(QStringLiteral("/usr/games/mame"));
    if (!mame.isFile()) {
        std::fprintf(stderr, "no /usr/games/mame\n");
        return false;
    }
    const QString ini = QStringLiteral(
                            "[MAME]\r\nExecutable=mame\r\nMame.exe Size=%1\r\n\r\n"
                            "[Core Search Path Options]\r\nMAME=/usr/games\r\nArcade ROMs=%2/roms\r\nOther ROMs=%2/otherroms\r\n\r\n"
                            "[Miscellaneous]\r\nGallivex Version=10.4.0\r\nNews=%3\r\nOther.txt Size=%4\r\nCatver.ini Size=0\r\n\r\n"
                            "[View]\r\nList View=All Arcade Machines\r\nSnapshots=True\r\n")
                            .arg(mame.size())
                            .arg(data)
                            .arg(QDate::currentDate().toString(Qt::ISODate))
                            .arg(QFileInfo(data + "/support/other.txt").size());
    QFile f(data + "/settings/options.ini");
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(ini.toUtf8());
    QFile(data + "/settings/!skipnews.txt").open(QIODevice::WriteOnly);
    return true;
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
    QString keep;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--runs" && i + 1 < argc) runs = std::max(1, atoi(argv[++i]));
        if (QByteArray(argv[i]) == "--data" && i + 1 < argc) keep = QString::fromLocal8Bit(argv[++i]);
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
    if (!QFileInfo(data + "/output/arcadeinfo.txt").isFile()) {
        std::printf("building the databases...\n");
        std::fflush(stdout);
        if (!bench::PrepareData(qt.services(), listing, data)) return 1;
    }
    if (!WriteOptions(data)) return 1;

    const QString self = QCoreApplication::applicationFilePath();
    const QStringList databases = {data + "/output/arcadeinfo.txt", data + "/output/otherinfo.txt"};
    bench::Figures whole, qtSetUp, start, exitTime, peak, wc;
    int rows = 0;
    for (int i = 0; i < runs; ++i) {
        wc.add(bench::WcSeconds(qt.services().runner, databases, dir.path() + "/wc.txt"));
        EmptyTemp(data);
        const double spawned = bench::Now();
        const bench::ChildRun run = bench::RunChild(
            qt.services().runner, self, {QStringLiteral("--child"), root, QString::number(spawned, 'f', 6)},
            dir.path() + "/child.txt");
        if (!run.ok) return 1;
        auto value = [&run](const char* k) {
            const auto it = run.values.find(k);
            return it == run.values.end() ? 0.0 : it->second;
        };
        whole.add(value("whole"));
        qtSetUp.add(value("qt"));
        start.add(value("main"));
        peak.add(value("peak"));
        rows = int(value("rows"));
    }

    std::printf("rows in All Arcade Machines: %d\n", rows);
    bench::Print("start to a filled, usable main window", whole, "s");
    bench::Print("  of which the program's start-up (Main)", start, "s");
    bench::Print("  of which Qt's set-up before it", qtSetUp, "s");
    bench::Print("yardstick: wc -l over both databases", wc, "s");
    bench::Print("peak memory", peak, "MB", 1);
    return 0;
}
