// What one read of the costliest real PNGs costs the program: each file read
// as the snapshot label reads it (core::ReadPicture) in a fresh process,
// paired with its yardstick, Qt's own reader (QImageReader) reading the same
// file in a fresh process, and with --program the same read by another build
// of this benchmark (an older commit's code), the readers' order turning from
// run to run. The figure is the CPU of the read itself, in the process that
// reads; its peak memory beside it.
//
//   png_read_bench [listinfo.xml, unused] [--runs N] [--program <png_read_bench of another build>]
//                  [--case noise|16-bit|interlaced|rows]... [--load quiet|busy]... [--data <folder>]
//
// "busy" runs beside eight busy loops and eight loops copying 64 MB at a time
// (this program, each ending with the series, with this one, or after an
// hour). The files are made once into build/bench-data/png-read (--data).
#include "bench_support.h"

#include "core/picture_budget.h"
#include "core/picture_file.h"
#include "platform/qt_services.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

extern char** environ;

namespace {

// The CPU seconds this thread has spent in its own code, not the kernel's.
double UserNow()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) / 1e6;
}

// The child: one read of `path`, as the program reads it or as Qt's reader does.
int Read(int argc, char* argv[], const QString& path, bool qt)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The machine's slowness, measured once a run, is no part of the read.
    const core::PictureBudget budget = core::PictureBudget::OfThisMachine();
    QString error;
    const double before = bench::CpuNow(), userBefore = UserNow();
    const QImage picture = qt ? QImageReader(path).read() : core::ReadPicture(path, &error, {}, budget);
    const double cpu = bench::CpuNow() - before, user = UserNow() - userBefore;
    std::printf("cpu=%.6f\nuser=%.6f\npeak_mb=%.1f\nwidth=%d\nheight=%d\n", cpu, user, bench::PeakMB(),
                picture.width(), picture.height());
    if (picture.isNull()) std::fprintf(stderr, "%s refused: %s\n", qPrintable(path), qPrintable(error));
    return 0;
}

// A busy loop, or one copying 64 MB at a time, until it is ended, or its
// parent is, or an hour has passed.
int Loop(bool copy)
{
    const size_t bytes = copy ? size_t(64) << 20 : 0;
    std::unique_ptr<char[]> from(new char[bytes + 1]), to(new char[bytes + 1]);
    std::memset(from.get(), 1, bytes);
    const pid_t parent = getppid();
    const double end = bench::Now() + 3600;
    volatile unsigned spin = 0;
    while (getppid() == parent && bench::Now() < end) {
        if (copy) std::memcpy(to.get(), from.get(), bytes);
        else
            for (int i = 0; i < 10000000; ++i) spin = spin + 1;
    }
    return 0;
}

// Eight busy loops and eight loops copying memory, ended with the object.
class Load {
public:
    explicit Load(const QByteArray& self)
    {
        for (int i = 0; i < 16; ++i) {
            const char* argv[] = {self.constData(), i % 2 ? "--copy-memory" : "--busy", nullptr};
            pid_t pid = 0;
            if (posix_spawn(&pid, self.constData(), nullptr, nullptr, const_cast<char**>(argv), environ) == 0)
                pids_.push_back(pid);
        }
    }
    ~Load()
    {
        for (const pid_t pid : pids_) kill(pid, SIGTERM);
        for (const pid_t pid : pids_) waitpid(pid, nullptr, 0);
    }
    Load(const Load&) = delete;
    Load& operator=(const Load&) = delete;

private:
    std::vector<pid_t> pids_;
};

double LoadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : -1;
}

// The PNGs, made here: a chunk, its CRC right.
QByteArray Chunk(const char* type, const QByteArray& data)
{
    QByteArray c(4, '\0');
    qToBigEndian(quint32(data.size()), c.data());
    c += QByteArray(type, 4) + data;
    const uLong crc = crc32_z(0, reinterpret_cast<const Bytef*>(c.constData() + 4), size_t(data.size() + 4));
    c.resize(c.size() + 4);
    qToBigEndian(quint32(crc), c.data() + c.size() - 4);
    return c;
}

// 8-bit RGBA noise on a gradient, the same at every call.
QImage NoiseOnGradient(int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    QRandomGenerator random(8192);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const quint32 noise = random.generate();
            auto channel = [&](int gradient, int shift) { return qBound(0, gradient + int((noise >> shift) & 63) - 32, 255); };
            line[x] = qRgba(channel(x * 255 / width, 0), channel(y * 255 / height, 6),
                            channel((x + y) * 255 / (width + height), 12), channel(255 - y * 127 / height, 18));
        }
    }
    return picture;
}

// `picture`'s pixels as RGBA rows, unfiltered, in the order of Adam7's seven
// passes where `interlaced`; every row deflated and flushed into an IDAT
// chunk of its own where `rowChunks`, else all in one.
QByteArray RgbaPng(const QImage& picture, bool interlaced, bool rowChunks)
{
    const int width = picture.width(), height = picture.height();
    z_stream z{};
    deflateInit(&z, Z_DEFAULT_COMPRESSION);
    QByteArray header(13, '\0');
    qToBigEndian(quint32(width), header.data());
    qToBigEndian(quint32(height), header.data() + 4);
    header[8] = 8;  // bits a sample
    header[9] = 6;  // RGBA
    header[12] = char(interlaced);
    QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header), data, row;
    const auto deflated = [&](int flush) {
        QByteArray out;
        char piece[65536];
        z.next_in = reinterpret_cast<Bytef*>(row.data());
        z.avail_in = uInt(row.size());
        do {
            z.next_out = reinterpret_cast<Bytef*>(piece);
            z.avail_out = sizeof piece;
            deflate(&z, flush);
            out.append(piece, qsizetype(sizeof piece - z.avail_out));
        } while (z.avail_out == 0);
        return out;
    };
    struct Pass {
        int x, y, dx, dy;
    };
    const std::vector<Pass> passes = interlaced ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                                                    {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                                                : std::vector<Pass>{{0, 0, 1, 1}};
    for (const Pass& p : passes) {
        if (p.x >= width) continue;
        for (int y = p.y; y < height; y += p.dy) {
            row = QByteArray(1 + 4 * ((width - p.x + p.dx - 1) / p.dx), '\0');
            const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            char* to = row.data() + 1;
            for (int x = p.x; x < width; x += p.dx, to += 4) {
                to[0] = char(qRed(line[x]));
                to[1] = char(qGreen(line[x]));
                to[2] = char(qBlue(line[x]));
                to[3] = char(qAlpha(line[x]));
            }
            if (rowChunks) png += Chunk("IDAT", deflated(Z_SYNC_FLUSH));
            else data += deflated(Z_NO_FLUSH);
        }
    }
    row.clear();
    data += deflated(Z_FINISH);
    deflateEnd(&z);
    return png + Chunk("IDAT", data) + Chunk("IEND", {});
}

QImage Noise16(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGBA64);
    QRandomGenerator random(4096);
    for (int y = 0; y < height; ++y) random.fillRange(reinterpret_cast<quint32*>(picture.scanLine(y)), width * 2);
    return picture;
}

struct Case {
    const char* name;
    const char* what;
    std::function<QByteArray()> make;
};

QByteArray Saved(const QImage& picture)
{
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    picture.save(&out, "PNG");
    return png;
}

const Case kCases[] = {
    {"noise", "8192x4096 RGBA, noise on a gradient", [] { return Saved(NoiseOnGradient(8192, 4096)); }},
    {"16-bit", "4096x4096 RGBA, 16 bits a sample, noise", [] { return Saved(Noise16(4096, 4096)); }},
    {"interlaced", "8192x4096 RGBA interlaced, noise on a gradient, rows unfiltered",
     [] { return RgbaPng(NoiseOnGradient(8192, 4096), true, false); }},
    {"rows", "4x400,000 RGBA, noise on a gradient, an IDAT chunk a row",
     [] { return RgbaPng(NoiseOnGradient(4, 400000), false, true); }},
};

// One reader's runs of a file.
struct Reader {
    QString name, program;
    QStringList arguments;
    bench::Figures cpu, user, peak;
};

}  // namespace

int main(int argc, char* argv[])
{
    if (argc > 2 && (QByteArray(argv[1]) == "--read" || QByteArray(argv[1]) == "--qt"))
        return Read(argc, argv, QString::fromLocal8Bit(argv[2]), QByteArray(argv[1]) == "--qt");
    if (argc > 1 && (QByteArray(argv[1]) == "--copy-memory" || QByteArray(argv[1]) == "--busy"))
        return Loop(QByteArray(argv[1]) == "--copy-memory");

    int runs = 5;
    QString keep = QStringLiteral(GALLIVEX_BINARY_DIR "/bench-data/png-read"), other;
    QStringList cases, loads;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--runs" && i + 1 < argc) runs = std::max(1, atoi(argv[++i]));
        else if (a == "--data" && i + 1 < argc) keep = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--program" && i + 1 < argc) other = QFileInfo(QString::fromLocal8Bit(argv[++i])).absoluteFilePath();
        else if (a == "--case" && i + 1 < argc) cases << QString::fromLocal8Bit(argv[++i]);
        else if (a == "--load" && i + 1 < argc) loads << QString::fromLocal8Bit(argv[++i]);
    }
    if (loads.isEmpty()) loads = {"quiet", "busy"};

    QCoreApplication app(argc, argv);
    platform::QtServices qt;
    QTemporaryDir dir;
    if (!dir.isValid() || !QDir().mkpath(keep)) return 1;
    const QString self = QCoreApplication::applicationFilePath();
    std::printf("this build: %s\nother build: %s\n", qPrintable(self), other.isEmpty() ? "none" : qPrintable(other));
    for (const Case& c : kCases) {
        const QString path = keep + "/" + c.name + ".png";
        if ((!cases.isEmpty() && !cases.contains(c.name)) || QFileInfo(path).isFile()) continue;
        std::printf("making %s...\n", qPrintable(path));
        std::fflush(stdout);
        QFile f(path + ".part");
        const QByteArray png = c.make();
        if (!f.open(QIODevice::WriteOnly) || f.write(png) != png.size() || !(f.close(), QFile::rename(path + ".part", path)))
            return 1;
    }

    for (const QString& load : loads) {
        const std::unique_ptr<Load> busy(load == "busy" ? new Load(QFile::encodeName(self)) : nullptr);
        for (const Case& c : kCases) {
            if (!cases.isEmpty() && !cases.contains(c.name)) continue;
            const QString path = keep + "/" + c.name + ".png";
            std::vector<Reader> readers = {{"Qt's reader", self, {"--qt", path}, {}, {}, {}},
                                           {"this build", self, {"--read", path}, {}, {}, {}}};
            if (!other.isEmpty()) readers.push_back({"other build", other, {"--read", path}, {}, {}, {}});
            std::printf("\n== %s, %.1f MB (%s, load average %.1f)\n%4s", c.what, QFileInfo(path).size() / 1e6,
                        qPrintable(load), LoadAverage(), "run");
            for (const Reader& r : readers) std::printf(" %30s", qPrintable(r.name + ": CPU, user, peak"));
            std::printf("\n");
            for (int i = 0; i < runs; ++i) {
                std::vector<QString> lines(readers.size());
                for (size_t k = 0; k < readers.size(); ++k) {
                    Reader& r = readers[(k + size_t(i)) % readers.size()];
                    const bench::ChildRun run = bench::RunChild(qt.services().runner, r.program, r.arguments,
                                                                dir.path() + "/child.txt");
                    if (!run.ok) return 1;
                    const double cpu = run.values.at("cpu"), user = run.values.at("user"), peak = run.values.at("peak_mb");
                    r.cpu.add(cpu);
                    r.user.add(user);
                    r.peak.add(peak);
                    lines[(k + size_t(i)) % readers.size()] = QString::asprintf(
                        "%s%6.3fs %6.3fs %6.1fMB", run.values.at("width") > 0 ? "" : "refused ", cpu, user, peak);
                }
                std::printf("%4d", i + 1);
                for (const QString& l : lines) std::printf(" %30s", qPrintable(l));
                std::printf("\n");
                std::fflush(stdout);
            }
            for (const Reader& r : readers) {
                bench::Print(qPrintable("  " + r.name + ", CPU of the read"), r.cpu, "s");
                bench::Print(qPrintable("  " + r.name + ", of it in its own code"), r.user, "s");
                bench::Print(qPrintable("  " + r.name + ", peak memory"), r.peak, "MB", 1);
            }
            // Each run's reads against each other, the median of the ratios.
            const auto ratios = [&](const char* what, const Reader& a, const Reader& b) {
                bench::Figures f;
                for (size_t i = 0; i < a.cpu.values.size(); ++i) f.add(a.cpu.values[i] / b.cpu.values[i]);
                bench::Print(qPrintable(QStringLiteral("  %1, CPU, per run").arg(what)), f, "", 3);
            };
            ratios("this build / Qt's reader", readers[1], readers[0]);
            if (readers.size() > 2) {
                ratios("other build / Qt's reader", readers[2], readers[0]);
                ratios("this build / other build", readers[1], readers[2]);
            }
        }
    }
    std::printf("\nload average %.1f at the end\n", LoadAverage());
    return 0;
}
