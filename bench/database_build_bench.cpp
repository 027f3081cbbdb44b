// Builds the machine databases from the full MAME listing and compares the
// time with `wc -l` reading the same file in the same run.
//
//   database_build_bench [listinfo.xml]
//
// Without an argument it uses /work/data/listinfo-0.251.xml when that is
// complete, else runs /usr/games/mame -listxml -nodtd into a temporary folder.
#include "core/program.h"
#include "machines/build_progress.h"
#include "machines/database_builder.h"
#include "platform/qt_services.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int kRuns = 3;

struct CountingProgress : machines::BuildProgress {
    int captions = 0;
    void setCaption(machines::SplashLabel, const QString&) override { ++captions; }
    void setVisible(machines::SplashLabel, bool) override {}
    void repaintWindow() override {}
};

// Best of a few runs of `wc -l`, in seconds; -1 when it cannot run.
double timeWc(platform::ProcessRunner& runner, const QString& file, const QString& outFile)
{
    double best = -1;
    for (int i = 0; i < kRuns; ++i) {
        platform::ProcessRequest r;
        r.program = QStringLiteral("/usr/bin/wc");
        r.arguments = {QStringLiteral("-l"), file};
        r.workingFolder = QDir::tempPath();
        r.stdoutFile = outFile;
        QElapsedTimer t;
        t.start();
        const platform::ProcessResult res = runner.run(r, [] {}, 5);
        const double s = t.nsecsElapsed() / 1e9;
        if (!res.started || res.exitStatus != 0) return -1;
        best = best < 0 ? s : std::min(best, s);
    }
    return best;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    platform::QtServices qt;
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;

    // The runs below work in other folders: the listing is named by its absolute path.
    QString listing = argc > 1 ? QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath() : QString();
    if (listing.isEmpty()) {
        listing = dir.path() + QStringLiteral("/listinfo-full.xml");
        std::printf("Making the listing with /usr/games/mame -listxml -nodtd...\n");
        platform::ProcessRequest r;
        r.program = QStringLiteral("/usr/games/mame");
        r.arguments = {QStringLiteral("-listxml"), QStringLiteral("-nodtd")};
        r.workingFolder = dir.path();
        r.stdoutFile = listing;
        const platform::ProcessResult res = qt.services().runner.run(r, [] {}, 200);
        if (!res.started || res.exitStatus != 0) {
            std::fprintf(stderr, "mame -listxml failed\n");
            return 1;
        }
    }

    const QString data = dir.path() + QStringLiteral("/data");
    for (const char* sub : {"output", "support", "temp"}) QDir().mkpath(data + "/" + sub);
    if (!QFile::link(QFileInfo(listing).absoluteFilePath(), data + "/output/listinfo.xml")) {
        std::fprintf(stderr, "cannot link the listing\n");
        return 1;
    }
    QFile::copy(QStringLiteral(GALLIVEX_SOURCE_DIR) + "/support/other.txt", data + "/support/other.txt");

    Program prog(qt.services());
    prog.g.strDataPath = data;
    CountingProgress progress;
    prog.databases().setProgress(&progress);

    const double wc = timeWc(qt.services().runner, listing, dir.path() + "/wc.txt");
    double build = -1;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        prog.databases().CreateSupportFiles();
        const double s = t.nsecsElapsed() / 1e9;
        if (prog.g.blnFatalError) {
            std::fprintf(stderr, "build failed\n");
            return 1;
        }
        build = build < 0 ? s : std::min(build, s);
    }

    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const qint64 bytes = QFileInfo(listing).size();
    auto lines = [&](const char* name) {
        QFile f(data + "/output/" + name);
        f.open(QIODevice::ReadOnly);
        return f.readAll().count('\n');
    };
    std::printf("listing:        %s (%.1f MB)\n", qPrintable(listing), bytes / 1e6);
    std::printf("records:        %lld arcade, %lld other, %lld checksum lines\n", qint64(lines("arcadeinfo.txt")),
                qint64(lines("otherinfo.txt")), qint64(lines("crcinfo.txt")));
    std::printf("build (best of %d):  %.3f s\n", kRuns, build);
    std::printf("wc -l (best of %d):  %.3f s\n", kRuns, wc);
    std::printf("ratio build / wc -l: %.1f\n", wc > 0 ? build / wc : 0.0);
    std::printf("peak memory:    %.1f MB (resident, the mapped listing included)\n", usage.ru_maxrss / 1024.0);
    return 0;
}
