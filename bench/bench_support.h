// What the benchmarks share: a data folder with the databases built from the
// full listing, runs of this same executable as fresh processes, the `wc -l`
// yardstick, and min / median / max of the times.
#pragma once

#include "app/start_up.h"
#include "core/program.h"
#include "machines/build_progress.h"
#include "machines/database_builder.h"
#include "platform/services.h"

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <sys/resource.h>
#include <vector>

namespace bench {

// Seconds on the system-wide monotonic clock, so that a parent and its child
// read the same clock.
inline double Now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// CPU seconds this thread has used: unlike the wall time, it leaves out the
// time other processes held the cores.
inline double CpuNow()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

inline long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Peak resident memory of this process since its start, in MB. VmHWM rather
// than getrusage: the kernel carries ru_maxrss over an exec, so a child would
// report its parent's peak.
inline double PeakMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct Figures {
    std::vector<double> values;
    void add(double v) { values.push_back(v); }
    double min() const { return values.empty() ? 0 : *std::min_element(values.begin(), values.end()); }
    double max() const { return values.empty() ? 0 : *std::max_element(values.begin(), values.end()); }
    double median() const
    {
        if (values.empty()) return 0;
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
};

inline void Print(const char* what, const Figures& f, const char* unit, int decimals = 3)
{
    std::printf("%-46s %*.*f / %*.*f / %*.*f %s  (min / median / max of %zu)\n", what, decimals + 3, decimals, f.min(),
                decimals + 3, decimals, f.median(), decimals + 3, decimals, f.max(), unit, f.values.size());
}

struct QuietProgress : machines::BuildProgress {
    void setCaption(machines::SplashLabel, const QString&) override {}
    void setVisible(machines::SplashLabel, bool) override {}
    void repaintWindow() override {}
};

// The short names in a database file (the first field of every line).
inline QStringList ShortNames(const QString& database)
{
    QStringList names;
    QFile db(database);
    if (!db.open(QIODevice::ReadOnly)) return names;
    while (!db.atEnd()) {
        const QByteArray line = db.readLine();
        const qsizetype close = line.indexOf('"', 1);
        if (line.startsWith('"') && close > 1) names << QString::fromUtf8(line.mid(1, close - 1));
    }
    return names;
}

// Builds the databases of `listing` into <data>/output and puts an empty
// archive of every tenth machine into <data>/roms and <data>/otherroms, so
// that every list fills. False (with a message) when the build fails.
inline bool PrepareData(platform::Services& services, const QString& listing, const QString& data)
{
    for (const char* sub : {"output/soft", "support", "settings", "temp", "roms", "otherroms"})
        QDir().mkpath(data + "/" + sub);
    QFile::remove(data + "/output/listinfo.xml");
    if (!QFile::link(QFileInfo(listing).absoluteFilePath(), data + "/output/listinfo.xml")) {
        std::fprintf(stderr, "cannot link the listing into %s\n", qPrintable(data));
        return false;
    }
    QFile::copy(QStringLiteral(GALLIVEX_SOURCE_DIR) + "/support/other.txt", data + "/support/other.txt");
    core::Program prog(services);
    prog.g.strDataPath = data;
    QuietProgress quiet;
    prog.databases().setProgress(&quiet);
    prog.databases().CreateSupportFiles();
    prog.databases().setProgress(nullptr);
    if (prog.g.blnFatalError) {
        std::fprintf(stderr, "database build failed\n");
        return false;
    }
    for (const auto& [db, folder] : {std::pair{"arcadeinfo.txt", "roms"}, std::pair{"otherinfo.txt", "otherroms"}}) {
        const QStringList names = ShortNames(data + "/output/" + db);
        for (qsizetype i = 0; i < names.size(); i += 10)
            QFile(data + "/" + folder + "/" + names[i] + ".zip").open(QIODevice::WriteOnly);
    }
    return true;
}

// The databases of `listing` in <data>/output as PrepareData builds them,
// built unless they are there already.
inline bool DatabasesReady(platform::Services& services, const QString& listing, const QString& data)
{
    if (QFileInfo(data + "/output/arcadeinfo.txt").isFile()) return true;
    std::printf("building the databases...\n");
    std::fflush(stdout);
    return PrepareData(services, listing, data);
}

// The options.ini of a user whose MAME is /usr/games/mame and whose ROM
// folders are <data>/roms and <data>/otherroms, with settings/!skipnews.txt
// (nothing waits for the network) and settings/!noscroll.txt (the ticker stands
// still, so the screen goes quiet once the window is painted).
inline bool WriteOptions(const QString& data)
{
    const QFileInfo mame(QStringLiteral("/usr/games/mame"));
    if (!mame.isFile()) {
        std::fprintf(stderr, "no /usr/games/mame\n");
        return false;
    }
    for (const char* sub : {"settings", "roms", "otherroms"}) QDir().mkpath(data + "/" + sub);
    const QString ini = QStringLiteral(
                            "[MAME]\r\nExecutable=mame\r\nMame.exe Size=%1\r\n\r\n"
                            "[Core Search Path Options]\r\nMAME=/usr/games\r\nArcade ROMs=%2/roms\r\nOther ROMs=%2/otherroms\r\n\r\n"
                            "[Miscellaneous]\r\nGallivex Version=%5\r\nNews=%3\r\nOther.txt Size=%4\r\nCatver.ini Size=0\r\n\r\n"
                            "[View]\r\nList View=All Arcade Machines\r\nSnapshots=True\r\n")
                            .arg(mame.size())
                            .arg(data)
                            .arg(QDate::currentDate().toString(Qt::ISODate))
                            .arg(QFileInfo(data + "/support/other.txt").size())
                            .arg(core::Program::ProgramVersion());
    QFile f(data + "/settings/options.ini");
    if (!f.open(QIODevice::WriteOnly) || f.write(ini.toUtf8()) != ini.toUtf8().size()) return false;
    f.close();
    return QFile(data + "/settings/!skipnews.txt").open(QIODevice::WriteOnly) &&
           QFile(data + "/settings/!noscroll.txt").open(QIODevice::WriteOnly);
}

// The listing named on the command line, or the full 0.251 listing where this
// machine keeps it.
inline QString ListingArgument(int argc, char* argv[])
{
    if (argc > 1 && argv[1][0] != '-') return QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    for (const char* p : {"/work/listinfo-0.251.xml", GALLIVEX_SOURCE_DIR "/build/bench-data/listinfo.xml"})
        if (QFileInfo(QString::fromLatin1(p)).isFile()) return QString::fromLatin1(p);
    return {};
}

// One run of a program as a fresh process: its "name=value" lines and the
// wall time from just before the start to its end.
struct ChildRun {
    bool ok = false;
    double started = 0;  // on the Now() clock
    double seconds = 0;
    std::map<std::string, double> values;
};

inline ChildRun RunChild(platform::ProcessRunner& runner, const QString& program, const QStringList& arguments,
                         const QString& outFile)
{
    ChildRun run;
    platform::ProcessRequest r;
    r.program = program;
    r.arguments = arguments;
    r.workingFolder = QDir::tempPath();
    r.stdoutFile = outFile;
    r.stderrFile = outFile + ".err";
    run.started = Now();
    const platform::ProcessResult res = runner.run(r, [] {}, 1);
    run.seconds = Now() - run.started;
    QFile out(outFile);
    if (out.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : out.readAll().split('\n')) {
            const qsizetype eq = line.indexOf('=');
            if (eq > 0) run.values[line.left(eq).trimmed().toStdString()] = line.mid(eq + 1).trimmed().toDouble();
        }
    }
    run.ok = res.started && !res.crashed && res.exitStatus == 0;
    if (!run.ok) {
        QFile err(outFile + ".err");
        err.open(QIODevice::ReadOnly);
        std::fprintf(stderr, "run of %s failed (%s): %s\n", qPrintable(program), qPrintable(res.errorText),
                     err.readAll().constData());
    }
    return run;
}

// The yardstick: `wc -l` over the given files as a fresh process, wall time in seconds.
inline double WcSeconds(platform::ProcessRunner& runner, const QStringList& files, const QString& outFile)
{
    const ChildRun run = RunChild(runner, QStringLiteral("/usr/bin/wc"), QStringList{QStringLiteral("-l")} + files, outFile);
    return run.ok ? run.seconds : -1;
}

}  // namespace bench
