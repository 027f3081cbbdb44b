// What the user waits for when the maintenance page searches for unneeded
// files: the machine lists loaded from the databases of the full listing, and
// a ROM folder holding one archive per arcade machine (the worst a full set
// gives) with some strays, archives of the other kind and unneeded archives
// among them. Each search runs in the real main window, several times.
//
//   unneeded_search_bench [listinfo.xml] [--runs N]
//
// Without a listing it uses /work/listinfo-0.251.xml or build/bench-data/listinfo.xml.
#include "bench_support.h"

#include "maintenance/maintenance.h"
#include "maintenance/page_controls.h"
#include "machines/machine_lists.h"
#include "platform/qt_services.h"
#include "shell/frm_main.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdio>

using core::Folder;
using core::Program;

int main(int argc, char* argv[])
{
    int runs = 7;
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--runs") runs = std::max(1, atoi(argv[i + 1]));
    const QString listing = bench::ListingArgument(argc, argv);
    if (listing.isEmpty()) {
        std::fprintf(stderr, "usage: unneeded_search_bench <listinfo.xml from mame -listxml -nodtd> [--runs N]\n");
        return 1;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::QtServices qt;
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/data");
    std::printf("listing: %s\nbuilding the databases...\n", qPrintable(listing));
    std::fflush(stdout);
    if (!bench::PrepareData(qt.services(), listing, data)) return 1;

    // A full set: every arcade machine's archive, plus what the search should find.
    const QString roms = data + QStringLiteral("/fullset");
    QDir().mkpath(roms);
    const QStringList names = bench::ShortNames(data + QStringLiteral("/output/arcadeinfo.txt"));
    for (const QString& name : names) QFile(roms + u'/' + name + QStringLiteral(".zip")).open(QIODevice::WriteOnly);
    for (int i = 0; i < 100; ++i) {
        QFile(roms + QStringLiteral("/stray%1.txt").arg(i)).open(QIODevice::WriteOnly);
        QFile(roms + QStringLiteral("/other%1.7z").arg(i)).open(QIODevice::WriteOnly);
        QFile(roms + QStringLiteral("/gone%1.zip").arg(i)).open(QIODevice::WriteOnly);
    }

    Program prog(qt.services());
    prog.g.strDataPath = data;
    prog.g.arrArcadeROMPaths = {roms};
    prog.g.arrMESSROMPaths = {data + QStringLiteral("/otherroms")};
    prog.g.strPath[Folder::MESSROM] = data + QStringLiteral("/otherroms");
    prog.g.strListView = QStringLiteral("All Arcade Machines");
    auto* f = new frmMain(prog);
    prog.mainWindow = f;
    prog.lists().LoadListsArcade();
    prog.lists().LoadListsOther();
    prog.maintenance().OpenPage();
    maintenance::PageControls& c = *prog.maintenance().controls();
    c.optCompression[1]->click();

    bench::Figures search;
    int listed = 0;
    for (int i = 0; i < runs; ++i) {
        const double t0 = bench::Now();
        prog.maintenance().UnneededFileSearch();
        search.add(bench::Now() - t0);
        listed = c.lstOrphan->count();
    }
    std::printf("machines: All %d, Other %d; files in the ROM folder: %lld\n", f->lvAll->count(),
                f->lvMESSMachine->count(), static_cast<long long>(QDir(roms).entryList(QDir::Files).size()));
    std::printf("entries listed: %d (status \"%s\")\n", listed, qPrintable(c.lblFolder->text()));
    bench::Print("unneeded-file search", search, "s");
    prog.mainWindow = nullptr;
    delete f;
    return listed == 300 ? 0 : 1;
}
