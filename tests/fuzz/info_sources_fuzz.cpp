// The information sources on any bytes, as history.xml, as a .dat file and as
// a cheat file: every lookup read in small pieces (their size from the first
// byte) gives what one read of the whole file gives (or pieces as large as the
// line limit, the largest a lookup takes), the same text or the same error, and
// nothing is read outside the file's bytes. Half the inputs are read with a
// line limit of 1 to 128 bytes (from the second byte), which their lines can
// pass: a lookup then either says that a line is too long, and one is, or
// gives what it gives without a limit.
#include "core/text_lines.h"
#include "launch/info_sources.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>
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

void Write(QByteArrayView bytes)
{
    const int fd = SourceFile().mid(QStringLiteral("/proc/self/fd/").size()).toInt();
    const auto size = size_t(bytes.size());
    if (ftruncate(fd, 0) != 0 || pwrite(fd, bytes.data(), size, 0) != ssize_t(size)) std::abort();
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
    if (size < 2) return 0;
    const qsizetype pieces = 1 + data[0] % 61;
    const qsizetype limit = data[1] < 128 ? core::kTextLimitBytes : data[1] - 127;
    const QByteArrayView text(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    Write(text);
    // The bytes before the first line longer than the limit: all that a lookup
    // that does not name such a line can have gone by.
    qsizetype usable = text.size();
    core::ForEachLine(text, [&](QByteArrayView line) {
        if (line.size() > limit && usable == text.size()) usable = line.data() - text.data();
    });
    const QString& file = SourceFile();
    const QString tooLong = QStringLiteral("Error: 7\n%1 holds a line longer than %2, so Gallivex does not read it.")
                                .arg(file, core::SizeText(limit));
    const qsizetype whole = std::max<qsizetype>(1, text.size());
    std::vector<std::function<QString(qsizetype, qsizetype)>> lookups;
    for (const HistoryRequest& r : kRequests)
        lookups.push_back([&file, r](qsizetype readSize, qsizetype lineLimit) {
            return launch::HistoryReport(file, r, readSize, lineLimit);
        });
    for (const char* machine : kMachines)
        lookups.push_back([&file, machine](qsizetype readSize, qsizetype lineLimit) {
            return launch::DatReport(file, machine, readSize, lineLimit);
        });
    std::vector<std::pair<size_t, QString>> untroubled;  // lookups that went by no long line, and what they gave
    for (size_t i = 0; i < lookups.size(); ++i) {
        const QString outcome = Outcome([&] { return lookups[i](pieces, limit); });
        if (outcome != Outcome([&] { return lookups[i](whole, limit); })) std::abort();
        if (outcome == tooLong) {
            if (usable == text.size()) std::abort();
        } else {
            if (outcome != Outcome([&] { return lookups[i](whole, core::kTextLimitBytes); })) std::abort();
            untroubled.emplace_back(i, outcome);
        }
    }
    // What they gave, the file ends before the long line too.
    if (usable < text.size() && !untroubled.empty()) {
        Write(text.first(usable));
        for (const auto& [i, outcome] : untroubled) {
            const auto& lookup = lookups[i];
            if (outcome != Outcome([&] { return lookup(whole, core::kTextLimitBytes); })) std::abort();
        }
    }
    launch::CheatLines(text);
    return 0;
}
