// What the user waits for when an other machine's software list loads: a hash
// file read into the software list of the real main window with its cache
// written, and that list read back from its cache, each in a fresh process.
// By default the two hash files the peers are compared on: the largest MAME
// 0.251 installs (vgmplay.xml, 20 MB, 3963 titles) and the one with the most
// titles of its size (cpc_flop.xml, 12.7 MB, 22895 titles). `wc -l` over the
// same hash file as a fresh process is the yardstick, interleaved with them.
// The Unavailable Software view is shown, so every title becomes a row. Qt's
// XML reader's bare pass over the file is shown too, as the reader the hash
// files were once read with.
//
//   software_list_bench [--runs N] [--hash <hash folder>] [--list <name>]...
#include "bench_support.h"

#include "core/program.h"
#include "machines/list_columns.h"
#include "machines/machine_lists.h"
#include "machines/software_lists.h"
#include "platform/qt_services.h"
#include "shell/frm_main.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cstdio>

using core::Folder;
using core::Globals;
using core::Program;

namespace {

// The child: one fresh process with the main window, the list of `list` loaded
// once (from the hash file when there is no cache, else from the cache).
int Child(int argc, char* argv[], const QString& data, const QString& hash, const QString& list)
{
    const double entered = bench::Now();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::QtServices qt;
    Program prog(qt.services());
    Globals& g = prog.g;
    g.strDataPath = data;
    g.strPath[Folder::MESSHash] = hash;
    g.arrMESSSoftwarePaths = {data + "/software"};
    g.blnMESSView = true;
    auto* f = new frmMain(prog);
    prog.mainWindow = f;
    prog.lists().EnsureAttached();
    f->lvMESSSoftware->setSorted(true);
    f->optMESSSoftware[1]->setChecked(true);
    platform::ListItem row = f->lvMESSMachine->add("k." + list, list);
    row.setSubItem(machines::other_col::ROM, list);
    row.setSubItem(machines::other_col::SoftwareLists, list);
    f->lvMESSMachine->setSelectedItem(row);
    const bool fromCache = QFileInfo(data + "/output/soft/" + list + ".txt").size() > 1;

    const double t0 = bench::Now();
    const double c0 = bench::CpuNow();
    const long f0 = bench::MinorFaults();
    prog.softwareLists().ClearSoftwareStuff();
    prog.softwareLists().LoadSoftwareLists();
    const double load = bench::Now() - t0;
    const double cpu = bench::CpuNow() - c0;
    const long faults = bench::MinorFaults() - f0;
    if (g.blnFatalError) return 1;
    const double peak = bench::PeakMB();

    // Qt's XML reader alone over the same file, in the run from the cache so
    // that the run from the hash file is the whole process a user waits for.
    double readerOnly = 0;
    if (fromCache) {
        const double r0 = bench::Now();
        QFile file(hash + "/" + list + ".xml");
        file.open(QIODevice::ReadOnly);
        QXmlStreamReader reader(&file);
        while (!reader.atEnd()) reader.readNext();
        readerOnly = bench::Now() - r0;
    }

    std::printf("reader=%.6f\nload=%.6f\ncpu=%.6f\nstartup=%.6f\npeak=%.1f\nrows=%d\nfrom_cache=%d\n", readerOnly, load,
                cpu, t0 - entered, peak, f->lvMESSSoftware->count(), fromCache ? 1 : 0);
    std::printf("faults=%ld\n", faults);
    std::printf("cache_bytes=%lld\n", static_cast<long long>(QFileInfo(data + "/output/soft/" + list + ".txt").size()));
    prog.mainWindow = nullptr;
    delete f;
    return 0;
}

}  // namespace

namespace {

double LoadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : -1;
}

// Every figure of one hash file, runs interleaved with the yardstick.
bool Measure(platform::QtServices& qt, const QString& hash, const QString& list, const QString& work, int runs)
{
    const QString hashFile = hash + "/" + list + ".xml";
    if (!QFileInfo(hashFile).isFile()) {
        std::fprintf(stderr, "no hash file %s (software_list_bench [--runs N] [--hash <folder>] [--list <name>]...)\n",
                     qPrintable(hashFile));
        return false;
    }
    const QString data = work + "/" + list;
    for (const char* sub : {"/output/soft", "/temp", "/settings", "/software"}) QDir().mkpath(data + sub);
    const QString cache = data + "/output/soft/" + list + ".txt";
    const QString self = QCoreApplication::applicationFilePath();
    const QStringList child{QStringLiteral("--child"), data, hash, list};

    bench::Figures reader, whole, fromHash, fromHashCpu, fromHashFaults, fromCache, fromCacheCpu, wc, startup, peakHash,
        peakCache;
    bench::ChildRun h, c;
    for (int i = 0; i < runs; ++i) {
        wc.add(bench::WcSeconds(qt.services().runner, {hashFile}, work + "/wc.txt"));
        QFile::remove(cache);
        h = bench::RunChild(qt.services().runner, self, child, work + "/hash.txt");
        if (!h.ok || h.values["from_cache"] != 0) return false;
        c = bench::RunChild(qt.services().runner, self, child, work + "/cache.txt");
        if (!c.ok || c.values["from_cache"] != 1 || c.values["rows"] != h.values["rows"]) {
            std::fprintf(stderr, "the cache gave %d rows, the hash file %d\n", int(c.values["rows"]),
                         int(h.values["rows"]));
            return false;
        }
        whole.add(h.seconds);
        fromHash.add(h.values["load"]);
        reader.add(c.values["reader"]);
        fromHashCpu.add(h.values["cpu"]);
        fromHashFaults.add(h.values["faults"]);
        fromCache.add(c.values["load"]);
        fromCacheCpu.add(c.values["cpu"]);
        startup.add(h.values["startup"]);
        peakHash.add(h.values["peak"]);
        peakCache.add(c.values["peak"]);
    }

    std::printf("\nhash file: %s, %.1f MB; %d titles shown; cache %.1f MB\n", qPrintable(hashFile),
                QFileInfo(hashFile).size() / 1e6, int(h.values["rows"]), h.values["cache_bytes"] / 1e6);
    bench::Print("from the hash file, cache written (in process)", fromHash, "s");
    bench::Print("  its CPU time", fromHashCpu, "s");
    bench::Print("  its page faults (4 KB of fresh memory each)", fromHashFaults, "", 0);
    bench::Print("  the whole process (start to exit)", whole, "s");
    bench::Print("from the cache (in process)", fromCache, "s");
    bench::Print("  its CPU time", fromCacheCpu, "s");
    bench::Print("process start to the load (Qt and the window)", startup, "s");
    bench::Print("yardstick: wc -l over the hash file (process)", wc, "s");
    bench::Print("QXmlStreamReader alone over the hash file", reader, "s");
    bench::Print("peak memory, hash-file run", peakHash, "MB", 1);
    bench::Print("peak memory, cache run", peakCache, "MB", 1);
    std::printf("hash-file load / wc -l (medians): %.1f\n", wc.median() > 0 ? fromHash.median() / wc.median() : 0.0);
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    QString hash = QStringLiteral("/usr/share/games/mame/hash");
    QStringList lists;
    int runs = 7;
    for (int i = 1; i + 1 < argc; ++i) {
        if (QByteArray(argv[i]) == "--runs") runs = std::max(1, atoi(argv[++i]));
        else if (QByteArray(argv[i]) == "--hash") hash = QString::fromLocal8Bit(argv[++i]);
        else if (QByteArray(argv[i]) == "--list") lists << QString::fromLocal8Bit(argv[++i]);
    }
    if (argc > 4 && QByteArray(argv[1]) == "--child")
        return Child(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                     QString::fromLocal8Bit(argv[4]));
    if (lists.isEmpty()) lists = {QStringLiteral("vgmplay"), QStringLiteral("cpc_flop")};

    QCoreApplication app(argc, argv);
    platform::QtServices qt;
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    std::printf("load average before: %.2f; %d runs of each, fresh processes\n", LoadAverage(), runs);
    for (const QString& list : lists)
        if (!Measure(qt, hash, list, dir.path(), runs)) return 1;
    std::printf("\nload average after: %.2f\n", LoadAverage());
    return 0;
}
