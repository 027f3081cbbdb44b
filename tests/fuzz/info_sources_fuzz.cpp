// The information sources on any bytes, as history.xml, as a .dat file and as
// a cheat file: every lookup read in small pieces (their size from the first
// byte) gives what one read of the whole file gives, the same text or the same
// error, and nothing is read outside the file's bytes.
#include "launch/info_sources.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace {

using launch::HistoryRequest;

template <class F>
QString Outcome(F&& f)
{
    try {
        return f();
    } catch (const launch::ViewerError& e) {
        return QStringLiteral("Error: %1\n").arg(e.number) + e.description;
    }
}

// The file the lookups read: a memory file of this process, so that nothing
// is left on disk however a run ends.
const QString& SourceFile()
{
    static const QString path = [] {
        const int fd = memfd_create("history.xml", 0);
        if (fd < 0) std::abort();
        return QStringLiteral("/proc/self/fd/%1").arg(fd);
    }();
    return path;
}

void Write(const uint8_t* data, size_t size)
{
    const int fd = SourceFile().mid(QStringLiteral("/proc/self/fd/").size()).toInt();
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size)) std::abort();
}

const HistoryRequest kRequests[] = {
    {"pacman"},
    {"puckman"},
    {"a2600", true, "Atari 2600", true, "pacman", "a2600", "Pac-Man"},
    {"coco", true, "Tandy CoCo", true, "zaxxon", "coco_cart", "Zaxxon"},
};
const char* const kMachines[] = {"pacman", "sf2ce", "galaga"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const qsizetype pieces = 1 + data[0] % 61;
    Write(data + 1, size - 1);
    const QString& file = SourceFile();
    const qsizetype whole = qsizetype(size);
    for (const HistoryRequest& r : kRequests)
        if (Outcome([&] { return launch::HistoryReport(file, r, pieces); }) !=
            Outcome([&] { return launch::HistoryReport(file, r, whole); }))
            std::abort();
    for (const char* machine : kMachines)
        if (Outcome([&] { return launch::DatReport(file, machine, pieces); }) !=
            Outcome([&] { return launch::DatReport(file, machine, whole); }))
            std::abort();
    launch::CheatLines(QByteArrayView(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    return 0;
}
