// What the user waits for when the machine lists load: all four lists (All,
// Available, Unavailable and the other machines) filled from the databases
// built from the full MAME listing, each run in a fresh process, with the
// `wc -l` yardstick over the same database files run as a fresh process too,
// interleaved. A later load in the same process and a sort of the All list by
// another column are reported apart, with the peak memory of each run.
//
//   list_load_bench [listinfo.xml] [--runs N] [--data <folder>] [--screenshot <out.png> <snapshot folder>]
//
// --data keeps the data folder (databases and ROM folders) there and reuses it
// when it already holds the databases.
// Without a listing it uses /work/listinfo-0.251.xml or build/bench-data/listinfo.xml.
// With --screenshot it also shows the main window with the All Arcade Machines
// list, Pong selected and the snapshot pane on, and saves a picture of it.
#include "bench_support.h"

#include "core/program.h"
#include "machines/list_columns.h"
#include "machines/list_loader.h"
#include "machines/list_sorting.h"
#include "machines/machine_lists.h"
#include "platform/list_view.h"
#include "platform/qt_services.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

using core::Folder;
using core::Program;

namespace {

void UseOffscreenWithoutDisplay()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void PointAtData(Program& prog, const QString& data)
{
    prog.g.strDataPath = data;
    prog.g.arrArcadeROMPaths = {data + "/roms"};
    prog.g.arrMESSROMPaths = {data + "/otherroms"};
    prog.g.strPath[Folder::MESSROM] = data + "/otherroms";
}

// The child: one fresh process loads the four lists twice and sorts once.
int Child(int argc, char* argv[], const QString& data)
{
    const double entered = bench::Now();
    UseOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    platform::QtServices qt;
    Program prog(qt.services());
    PointAtData(prog, data);

    // As in the program, where the main window has them from the start: the
    // columns are designed and sorting is on before a load.
    platform::ListView all, available, unavailable, other;
    other.setObjectName(QStringLiteral("lvMESSMachine"));
    for (auto* lv : {&all, &available, &unavailable}) machines::DesignArcadeColumns(*lv);
    machines::DesignOtherMachineColumns(other);
    for (auto* lv : {&all, &available, &unavailable, &other}) lv->setSorted(true);
    machines::ListLoader loader(prog);

    const double t0 = bench::Now();
    const double c0 = bench::CpuNow();
    const long f0 = bench::MinorFaults();
    loader.LoadListsArcade({&all, &available, &unavailable});
    loader.LoadListsOther(other);
    const double first = bench::Now() - t0;
    const double firstCpu = bench::CpuNow() - c0;
    const long firstFaults = bench::MinorFaults() - f0;
    if (prog.g.blnFatalError) return 1;
    const double firstPeak = bench::PeakMB();

    // The order the user sees: every row after the one before it (untimed).
    int outOfOrder = 0;
    for (auto* lv : {&all, &available, &unavailable, &other})
        for (int i = 0; i + 1 < lv->count(); ++i)
            if (lv->item(i).text().compare(lv->item(i + 1).text(), Qt::CaseInsensitive) > 0) ++outOfOrder;

    for (auto* lv : {&all, &available, &unavailable, &other}) lv->clear();
    const double t1 = bench::Now();
    loader.LoadListsArcade({&all, &available, &unavailable});
    loader.LoadListsOther(other);
    const double later = bench::Now() - t1;

    const double t2 = bench::Now();
    machines::SortListView(all, machines::arcade_col::Manufacturer + 1);
    const double sort = bench::Now() - t2;

    std::printf("first_cpu=%.6f\nfirst_faults=%ld\n", firstCpu, firstFaults);
    std::printf("first=%.6f\nlater=%.6f\nsort=%.6f\nstartup=%.6f\nfirst_peak=%.1f\npeak=%.1f\n", first, later, sort,
                t0 - entered, firstPeak, bench::PeakMB());
    std::printf("out_of_order=%d\n", outOfOrder);
    std::printf("all=%d\navailable=%d\nunavailable=%d\nother=%d\n", all.count(), available.count(),
                unavailable.count(), other.count());
    return 0;
}

// The real main window: load the lists through it and show Pong with its snapshot.
int Screenshot(int argc, char* argv[], const QString& data, const QString& png, const QString& snaps)
{
    UseOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    platform::QtServices qt;
    Program prog(qt.services());
    PointAtData(prog, data);
    prog.g.strPath[Folder::Snap] = snaps;
    prog.g.blnSnapshots = false;
    prog.g.strListView = QStringLiteral("All Arcade Machines");
    auto* f = new frmMain(prog);
    prog.mainWindow = f;
    prog.shell().Attach(*f);
    f->resize(1400, 860);
    for (auto* lv : {f->lvAll, f->lvAvailable, f->lvUnavailable}) lv->setSorted(true);
    f->show();
    prog.lists().LoadListsArcade();
    prog.lists().ViewAllArcade();
    f->lvAll->setSelectedItem(f->lvAll->item(QStringLiteral("k.pong")));
    prog.lists().ViewShots();
    prog.lists().ViewAllArcade();
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    const bool ok = f->grab().save(png);
    std::printf("screenshot:       %s %s\n", qPrintable(png), ok ? "saved" : "NOT saved");
    prog.mainWindow = nullptr;
    delete f;
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc > 2 && QByteArray(argv[1]) == "--child") return Child(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc > 4 && QByteArray(argv[1]) == "--screenshot-child")
        return Screenshot(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                          QString::fromLocal8Bit(argv[4]));

    int runs = 7;
    QString png, snaps, keep;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--runs" && i + 1 < argc) runs = std::max(1, atoi(argv[++i]));
        if (QByteArray(argv[i]) == "--data" && i + 1 < argc) keep = QString::fromLocal8Bit(argv[++i]);
        if (QByteArray(argv[i]) == "--screenshot" && i + 2 < argc) {
            png = QString::fromLocal8Bit(argv[++i]);
            snaps = QString::fromLocal8Bit(argv[++i]);
        }
    }
    const QString listing = bench::ListingArgument(argc, argv);
    if (listing.isEmpty()) {
        std::fprintf(stderr, "usage: list_load_bench <listinfo.xml from mame -listxml -nodtd> [--runs N] "
                             "[--screenshot <png> <snap folder>]\n");
        return 1;
    }

    QCoreApplication app(argc, argv);
    platform::QtServices qt;
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    const QString data = keep.isEmpty() ? dir.path() + QStringLiteral("/data") : keep;
    std::printf("listing: %s\n", qPrintable(listing));
    if (!bench::DatabasesReady(qt.services(), listing, data)) return 1;

    const QString self = QCoreApplication::applicationFilePath();
    const QStringList databases = {data + "/output/arcadeinfo.txt", data + "/output/otherinfo.txt"};
    bench::Figures first, firstCpu, firstFaults, later, sort, whole, startup, peak, firstPeak, wc;
    bench::ChildRun last;
    for (int i = 0; i < runs; ++i) {
        wc.add(bench::WcSeconds(qt.services().runner, databases, dir.path() + "/wc.txt"));
        last = bench::RunChild(qt.services().runner, self, {QStringLiteral("--child"), data}, dir.path() + "/child.txt");
        if (!last.ok) return 1;
        if (last.values["out_of_order"] != 0) {
            std::fprintf(stderr, "%d rows out of order after the load\n", int(last.values["out_of_order"]));
            return 1;
        }
        first.add(last.values["first"]);
        firstCpu.add(last.values["first_cpu"]);
        firstFaults.add(last.values["first_faults"]);
        later.add(last.values["later"]);
        sort.add(last.values["sort"]);
        startup.add(last.values["startup"]);
        peak.add(last.values["peak"]);
        firstPeak.add(last.values["first_peak"]);
        whole.add(last.seconds);
    }

    const double mb = (QFileInfo(databases[0]).size() + QFileInfo(databases[1]).size()) / 1e6;
    std::printf("databases: arcadeinfo.txt + otherinfo.txt, %.1f MB\n", mb);
    std::printf("rows: All %d, Available %d, Unavailable %d, Other %d\n", int(last.values["all"]),
                int(last.values["available"]), int(last.values["unavailable"]), int(last.values["other"]));
    bench::Print("first load of the four lists (fresh process)", first, "s");
    bench::Print("  its CPU time (the machine's load left out)", firstCpu, "s");
    bench::Print("  its page faults", firstFaults, "", 0);
    bench::Print("later load in the same process", later, "s");
    bench::Print("sort All by Manufacturer", sort, "s");
    bench::Print("process start to the first load (Qt set-up)", startup, "s");
    bench::Print("whole child process (two loads and a sort)", whole, "s");
    bench::Print("yardstick: wc -l over both databases", wc, "s");
    bench::Print("peak memory after the first load", firstPeak, "MB", 1);
    bench::Print("peak memory of the child process", peak, "MB", 1);
    std::printf("first load / wc -l (medians): %.1f\n", wc.median() > 0 ? first.median() / wc.median() : 0.0);

    if (!png.isEmpty()) {
        return bench::RunChild(qt.services().runner, self, {QStringLiteral("--screenshot-child"), data, png, snaps},
                               dir.path() + "/shot.txt")
                       .ok
                   ? 0
                   : 1;
    }
    return 0;
}
