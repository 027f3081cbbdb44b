// Loads the machine lists (All, Available, Unavailable and the other machines)
// from the databases built from the full MAME listing, and sorts the All list
// by another column, printing the times and the row counts.
//
//   list_load_bench [listinfo.xml [--screenshot <out.png> <snapshot folder>]]
//
// Without an argument it uses /work/data/listinfo-0.251.xml. With
// --screenshot it also shows the main window with the All Arcade Machines list,
// Pong selected and the snapshot pane on, and saves a picture of it.
#include "core/program.h"
#include "machines/build_progress.h"
#include "machines/database_builder.h"
#include "machines/list_columns.h"
#include "machines/list_loader.h"
#include "machines/list_sorting.h"
#include "machines/machine_lists.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"
#include "platform/list_view.h"
#include "platform/qt_services.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRuns = 5;

struct QuietProgress : machines::BuildProgress {
    void setCaption(machines::SplashLabel, const QString&) override {}
    void setVisible(machines::SplashLabel, bool) override {}
    void repaintWindow() override {}
};

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::QtServices qt;
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;

    const QString listing = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (!QFileInfo(listing).isFile()) {
        std::fprintf(stderr, "usage: list_load_bench <listinfo.xml from mame -listxml -nodtd> [--screenshot <png> <snap folder>]\n");
        return 1;
    }
    const QString data = dir.path() + QStringLiteral("/data");
    for (const char* sub : {"output", "support", "temp", "roms", "otherroms"}) QDir().mkpath(data + "/" + sub);
    QFile::link(QFileInfo(listing).absoluteFilePath(), data + "/output/listinfo.xml");
    QFile::copy(QStringLiteral(GALLIVEX_SOURCE_DIR) + "/support/other.txt", data + "/support/other.txt");

    Program prog(qt.services());
    prog.g.strDataPath = data;
    QuietProgress quiet;
    prog.databases().setProgress(&quiet);
    prog.databases().CreateSupportFiles();
    if (prog.g.blnFatalError) {
        std::fprintf(stderr, "database build failed\n");
        return 1;
    }
    // A ROM folder with the archives of every tenth machine, so both lists fill.
    prog.g.arrArcadeROMPaths = {data + "/roms"};
    prog.g.arrMESSROMPaths = {data + "/otherroms"};
    {
        QFile db(data + "/output/arcadeinfo.txt");
        db.open(QIODevice::ReadOnly);
        int n = 0;
        while (!db.atEnd()) {
            const QByteArray line = db.readLine();
            if (n++ % 10 == 0) QFile(data + "/roms/" + QString::fromUtf8(line.mid(1, line.indexOf('"', 1) - 1)) + ".zip")
                                   .open(QIODevice::WriteOnly);
        }
    }

    platform::ListView all, available, unavailable, other;
    other.setObjectName(QStringLiteral("lvMESSMachine"));
    for (auto* lv : {&all, &available, &unavailable, &other}) lv->setSorted(true);
    machines::ListLoader loader(prog);

    double best = -1, bestSort = -1;
    for (int i = 0; i < kRuns; ++i) {
        for (auto* lv : {&all, &available, &unavailable, &other}) lv->clear();
        QElapsedTimer t;
        t.start();
        loader.LoadListsArcade({&all, &available, &unavailable});
        loader.LoadListsOther(other);
        const double s = t.nsecsElapsed() / 1e9;
        if (prog.g.blnFatalError) {
            std::fprintf(stderr, "load failed\n");
            return 1;
        }
        best = best < 0 ? s : std::min(best, s);

        t.restart();
        machines::SortListView(all, machines::arcade_col::Manufacturer + 1);
        machines::SortListView(all, machines::arcade_col::Manufacturer + 1);
        const double sort = (t.nsecsElapsed() / 1e9) / 2;
        bestSort = bestSort < 0 ? sort : std::min(bestSort, sort);
        machines::SortListView(all, 1);
    }

    std::printf("listing:          %s\n", qPrintable(listing));
    std::printf("rows:             All %d, Available %d, Unavailable %d, Other %d\n", all.count(), available.count(),
                unavailable.count(), other.count());
    std::printf("load all lists (best of %d): %.3f s\n", kRuns, best);
    std::printf("sort All by Manufacturer (best of %d): %.3f s\n", kRuns, bestSort);

    if (argc > 4 && QByteArray(argv[2]) == "--screenshot") {
        // The real main window: load the lists through it and show Pong with its snapshot.
        prog.g.strPath[Folder::Snap] = QString::fromLocal8Bit(argv[4]);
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
        const bool ok = f->grab().save(QString::fromLocal8Bit(argv[3]));
        std::printf("screenshot:       %s %s\n", argv[3], ok ? "saved" : "NOT saved");
        prog.mainWindow = nullptr;
        delete f;
    }
    return 0;
}
