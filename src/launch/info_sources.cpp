#include "launch/info_sources.h"

#include "core/shared_procedures.h"
#include "core/text_lines.h"
#include "core/whole_file.h"

#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include <archive.h>
#include <archive_entry.h>
#include <unistd.h>

using core::IsPathLikeName;

namespace launch {

ViewerError::ViewerError(int n, const QString& d) : std::runtime_error(d.toStdString()), number(n), description(d) {}

namespace {

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// A FIFO or a device is never read as a source (core::OpenRegularFile).
ViewerError NotAFile(const QString& path)
{
    return ViewerError(kErrDeviceIO, QStringLiteral("Cannot read %1: not a file").arg(path));
}

// A descriptor of the source, read-only, or -1 when nothing is there or it
// cannot be opened.
int OpenSource(const QString& path)
{
    int err = 0;
    const int fd = core::OpenRegularFile(path, nullptr, &err);
    if (fd < 0 && err == 0) throw NotAFile(path);
    return fd;
}

// The lines of a source file, one at a time, read from its start in pieces:
// the buffer holds the piece being searched and the line that runs into it,
// never the whole file. A line ends at LF, CR or CR LF. A loop that must find
// a line before the end asks with Require, which reports a file that ends too
// early instead of reading past it. A line handed out is valid until the next
// call. A line longer than the limit is an error as soon as the piece that
// takes it past the limit is read, whether a search goes by it or a loop asks
// for it, so the buffer never holds more than the limit and one piece, and the
// size of the pieces changes no outcome.
class SourceLines {
public:
    SourceLines(const QString& path, qsizetype readSize, qsizetype lineLimit)
        : file_(path), path_(path), name_(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1)),
          lineLimit_(std::max<qsizetype>(0, lineLimit)),
          readSize_(std::clamp<qsizetype>(readSize, 1, std::max<qsizetype>(1, lineLimit_)))
    {
        int err = 0;
        if (!core::OpenRegularFile(file_, path, QIODevice::ReadOnly | QIODevice::Unbuffered, nullptr, &err)) {
            if (err == 0) throw NotAFile(path);
            throw ViewerError(kErrFileNotFound, QStringLiteral("File not found: ") + path);
        }
    }

    // False at the end of the file.
    bool Next(QByteArrayView& line)
    {
        qsizetype q = pos_;
        for (;;) {
            const char* d = buf_.data();
            while (q < size_ && !IsLineEnd(d[q])) ++q;
            if (q - pos_ > lineLimit_) throw LineTooLong();
            // A CR ending what has been read may be the first half of a CR LF.
            if (end_ || q + 1 < size_ || (q < size_ && d[q] == '\n')) break;
            q -= Read(pos_);
            pos_ = 0;
        }
        if (pos_ == size_) return false;
        const char* d = buf_.data();
        line = QByteArrayView(d + pos_, q - pos_);
        if (q < size_) {
            ++q;
            if (d[q - 1] == '\r' && q < size_ && d[q] == '\n') ++q;
        }
        pos_ = q;
        return true;
    }

    // The next line of an entry that must go on.
    QByteArrayView Require(const QString& entry)
    {
        QByteArrayView line;
        if (!Next(line))
            throw ViewerError(kErrInputPastEnd, QStringLiteral("Input past end of file: %1 ends inside the entry for %2.")
                                                    .arg(name_, entry));
        return line;
    }

    // The next line holding `needle`, found by a byte search of each piece
    // rather than line by line. False (and at the end) when none does.
    bool NextContaining(QByteArrayView needle, QByteArrayView& line) { return Find(needle, false, line); }
    // The next line that begins with `prefix`.
    bool NextStartingWith(QByteArrayView prefix, QByteArrayView& line) { return Find(prefix, true, line); }

    void Rewind()
    {
        if (!file_.seek(0)) throw ReadError();
        size_ = pos_ = 0;
        end_ = false;
    }

private:
    bool Find(QByteArrayView needle, bool atLineStart, QByteArrayView& line)
    {
        if (needle.isEmpty()) return Next(line);
        const std::string_view text(needle.data(), size_t(needle.size()));
        // No line holds a line end.
        const bool never = text.find_first_of("\r\n") != std::string_view::npos;
        qsizetype floor = pos_;  // a line start: where the search began, or where the kept line begins
        qsizetype from = pos_;   // where a hit may begin
        qsizetype unscanned = pos_;  // bytes before it (from the floor on) hold no line end
        for (;;) {
            const char* d = buf_.data();
            const size_t at =
                never ? std::string_view::npos : std::string_view(d + from, size_t(size_ - from)).find(text);
            if (at != std::string_view::npos) {
                qsizetype start = from + qsizetype(at);
                if (atLineStart && start != floor && !IsLineEnd(d[start - 1])) {
                    from = start + 1;
                    continue;
                }
                while (start > floor && !IsLineEnd(d[start - 1])) --start;
                pos_ = start;
                return Next(line);
            }
            if (end_) {
                pos_ = size_;
                return false;
            }
            // Keep the last line, which the next piece continues: a hit may begin there.
            qsizetype keep = size_;
            while (keep > unscanned && !IsLineEnd(d[keep - 1])) --keep;
            if (keep == unscanned) keep = floor;
            from = std::max({keep, from, size_ - qsizetype(needle.size()) + 1});
            const qsizetype had = size_;
            const qsizetype moved = Read(keep);
            floor = 0;
            from -= moved;
            unscanned = had - moved;
            // The kept line goes on in the new piece; a line that begins there
            // is no longer than the piece.
            if (unscanned > 0) {
                const char* e = buf_.data();
                qsizetype q = unscanned;
                while (q < size_ && !IsLineEnd(e[q])) ++q;
                if (q > lineLimit_) throw LineTooLong();
            }
        }
    }

    // Drops the bytes before `keep`, moving the rest to the front, and appends
    // the next piece of the file (none at its end). Returns how far the kept
    // bytes moved.
    qsizetype Read(qsizetype keep)
    {
        if (keep > 0 && keep < size_) std::memmove(buf_.data(), buf_.data() + keep, size_t(size_ - keep));
        size_ -= keep;
        const size_t need = size_t(size_ + readSize_);
        if (buf_.size() < need) {
            // Grows as a vector does, but never past what a lookup needs: the
            // longest line, a CR after it and a piece.
            const size_t most = size_t(lineLimit_) + 1 + size_t(readSize_);
            if (buf_.capacity() < need) buf_.reserve(std::max(need, std::min(2 * buf_.capacity(), most)));
            buf_.resize(need);
        }
        const qint64 n = file_.read(buf_.data() + size_, readSize_);
        if (n < 0) throw ReadError();
        if (n == 0) end_ = true;
        size_ += qsizetype(n);
        return keep;
    }

    ViewerError ReadError() const
    {
        return ViewerError(kErrDeviceIO, QStringLiteral("Cannot read %1: %2").arg(path_, file_.errorString()));
    }

    ViewerError LineTooLong() const
    {
        return ViewerError(kErrTooLarge, QStringLiteral("%1 holds a line longer than %2, so Gallivex does not read it.")
                                             .arg(path_, core::SizeText(lineLimit_)));
    }

    QFile file_;
    QString path_;
    QString name_;
    qsizetype lineLimit_;
    qsizetype readSize_;
    std::vector<char> buf_;
    qsizetype size_ = 0;  // bytes of buf_ in use
    qsizetype pos_ = 0;   // the start of the next line
    bool end_ = false;    // the whole file has been read
};

// Does an "$info" line name the machine? "$info=a" or "$info=a,b,..."
bool InfoLineNames(QByteArrayView line, QByteArrayView machine)
{
    QByteArray names = line.toByteArray();
    names.replace("$info=", "");
    if (!names.contains(',')) return names == machine;
    for (const QByteArray& piece : names.split(','))
        if (piece == machine) return true;
    return false;
}

// The entity replacements of a history line; the machine's text also shows
// "(c)" as the copyright sign.
QString HistoryText(const QByteArray& bytes, bool copyright)
{
    QString text = DecodeSourceText(bytes);
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    if (copyright) text.replace(QLatin1String("(c)"), QStringLiteral("\u00A9"));
    return text;
}

}  // namespace

QString DatReport(const QString& file, const QString& machine, qsizetype readSize, qsizetype lineLimit)
{
    static const QString kNone = QStringLiteral("No information found for this machine.\n");
    SourceLines source(file, readSize, lineLimit);
    if (machine.isEmpty()) return kNone;
    const QByteArray name = machine.toUtf8();
    QByteArrayView line;
    while (source.NextStartingWith("$info", line)) {
        if (!InfoLineNames(line, name)) continue;
        while (!line.startsWith("$cmd") && !line.startsWith("$mame")) line = source.Require(machine);
        QByteArray collected;
        while (!(line = source.Require(machine)).startsWith("$end")) {
            collected += line;
            collected += '\n';
        }
        // The box-drawing line and the em dash show as "-"; the copyright sign,
        // which the old code-page files needed translated, is already itself.
        QString text = DecodeSourceText(collected);
        text.replace(QChar(0x2500), QLatin1Char('-'));
        text.replace(QChar(0x2014), QLatin1Char('-'));
        return text + QLatin1Char('\n');
    }
    return kNone;
}

QString HistoryReport(const QString& file, const HistoryRequest& r, qsizetype readSize, qsizetype lineLimit)
{
    SourceLines source(file, readSize, lineLimit);
    QString report;
    QByteArrayView line;
    bool found = false;
    if (!r.machine.isEmpty()) {
        const QByteArray entry = "<system name=\"" + r.machine.toUtf8() + '"';
        found = source.NextContaining(entry, line);
    }
    if (found) {
        while (!line.endsWith("<text>")) line = source.Require(r.machine);
        QByteArray collected;
        while (!(line = source.Require(r.machine)).endsWith("</text>")) {
            collected += line;
            collected += '\n';
        }
        report += HistoryText(collected, true) + QLatin1Char('\n');
    } else if (r.otherView) {
        report += QStringLiteral("No history found for ") + r.machineTitle + QStringLiteral(".\n");
    } else {
        return QStringLiteral("No history found.\n");
    }
    if (!r.otherView || !r.withSoftware) return report;

    source.Rewind();
    const QByteArray list = "<item list=\"" + r.list.toUtf8() + '"';
    const QByteArray name = "name=\"" + r.software.toUtf8() + '"';
    found = false;
    while (!found && source.NextContaining(list, line)) found = line.contains(name);
    if (!found) return report + QStringLiteral("No history found for ") + r.softwareTitle + QStringLiteral(".\n");

    const QString entry = r.list + QLatin1Char('/') + r.software;
    while (!line.contains("<text>")) line = source.Require(entry);
    QByteArray first = line.toByteArray();
    first.replace('\t', "");
    first.replace("<text>", "");
    QByteArray collected;
    while (!(line = source.Require(entry)).endsWith("</text>")) {
        collected += line;
        collected += '\n';
    }
    report += QStringLiteral("\n*** Software ***\n\n") + HistoryText(first, false) + QLatin1Char('\n') +
              HistoryText(collected, false) + QLatin1Char('\n');
    return report;
}

QString CheatLines(QByteArrayView cheatFile)
{
    QString out;
    for (QString line : core::SplitLines(QStringView(DecodeSourceText(cheatFile)))) {
        if (!line.contains(QLatin1String("<cheat desc="))) continue;
        // Blanks go from both ends; tabs stay.
        qsizetype from = 0, to = line.size();
        while (from < to && line[from] == QLatin1Char(' ')) ++from;
        while (to > from && line[to - 1] == QLatin1Char(' ')) --to;
        line = line.mid(from, to - from);
        line.remove(QLatin1String("<cheat desc="));
        line.remove(QLatin1String("/>"));
        line.replace(QLatin1String("<comment>"), QLatin1String("("));
        line.replace(QLatin1String("</comment>"), QLatin1String(")"));
        line.remove(QLatin1Char('>'));
        line.remove(QLatin1Char('"'));
        out += line + QLatin1Char('\n');
    }
    return out;
}

bool ExtractArchiveEntry(const QString& archivePath, const QString& entry, const QString& destination,
                         qint64 maxBytes)
{
    // An archive that cannot be opened is left to libarchive to name why.
    const int fd = OpenSource(archivePath);
    const auto closeFile = qScopeGuard([fd] {
        if (fd >= 0) ::close(fd);
    });
    struct archive* a = archive_read_new();
    const auto freeArchive = qScopeGuard([a] { archive_read_free(a); });
    archive_read_support_filter_all(a);
    archive_read_support_format_all(a);
    const auto fail = [&](const QString& what) {
        const int n = archive_errno(a);
        const char* why = archive_error_string(a);
        return ViewerError(n ? n : kErrFileNotFound,
                           what + (why ? QStringLiteral(": ") + QString::fromUtf8(why) : QString()));
    };
    if ((fd >= 0 ? archive_read_open_fd(a, fd, 64 * 1024)
                 : archive_read_open_filename(a, QFile::encodeName(archivePath).constData(), 64 * 1024)) != ARCHIVE_OK)
        throw fail(QStringLiteral("Cannot open ") + archivePath);

    struct archive_entry* e = nullptr;
    int r;
    while ((r = archive_read_next_header(a, &e)) == ARCHIVE_OK || r == ARCHIVE_WARN) {
        const char* utf8 = archive_entry_pathname_utf8(e);
        QString name = utf8 ? QString::fromUtf8(utf8) : QFile::decodeName(archive_entry_pathname(e));
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (name != entry || archive_entry_filetype(e) != AE_IFREG) continue;
        const auto tooLarge = [&] {
            return ViewerError(kErrTooLarge, QStringLiteral("%1 in %2 is larger than %3, so Gallivex does not read it.")
                                                 .arg(entry, archivePath, core::SizeText(maxBytes)));
        };
        // The size the archive gives, and then the bytes themselves, are checked.
        if (archive_entry_size_is_set(e) && archive_entry_size(e) > maxBytes) throw tooLarge();

        QFile out(destination);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw ViewerError(kErrFileNotFound, QStringLiteral("Cannot write ") + destination + QStringLiteral(": ") +
                                                    out.errorString());
        auto removePartial = qScopeGuard([&out] { out.remove(); });
        char buffer[64 * 1024];
        la_ssize_t n;
        qint64 written = 0;
        while ((n = archive_read_data(a, buffer, sizeof buffer)) > 0) {
            if ((written += n) > maxBytes) throw tooLarge();
            if (out.write(buffer, n) != n)
                throw ViewerError(kErrFileNotFound, QStringLiteral("Cannot write ") + destination);
        }
        if (n < 0) throw fail(QStringLiteral("Cannot read ") + entry + QStringLiteral(" from ") + archivePath);
        if (!out.flush()) throw ViewerError(kErrFileNotFound, QStringLiteral("Cannot write ") + destination);
        out.close();
        removePartial.dismiss();
        return true;
    }
    if (r != ARCHIVE_EOF) throw fail(QStringLiteral("Cannot read ") + archivePath);
    return false;
}

QString CheatReport(const QString& archive, const QString& tempFolder, const CheatRequest& r)
{
    QString report;
    if (r.otherView) {
        if (!r.softwareSelected) return QStringLiteral("No software for this machine or no software was selected.\n");
        if (r.softwareCount == QLatin1String("Software: 0")) return QStringLiteral("No software selected.\n");
        report = r.softwareTitle + QStringLiteral("\n\n");
    }
    const QString none = r.otherView ? QStringLiteral("No cheats found for this software title.\n")
                                     : QStringLiteral("No cheats found for this machine.\n");
    // A name that would reach outside the temporary file is no machine's.
    const QString stem = r.otherView ? r.software : r.machine;
    if (IsPathLikeName(r.machine) || IsPathLikeName(stem)) return report + none;

    const QString entry = (r.otherView ? r.machine + QLatin1Char('/') : QString()) + stem + QStringLiteral(".xml");
    const QString target = tempFolder + QLatin1Char('/') + stem + QStringLiteral(".xml");
    if (!ExtractArchiveEntry(archive, entry, target, r.maxEntryBytes)) return report + none;
    const auto removeTarget = qScopeGuard([&target] { QFile::remove(target); });
    const std::optional<QByteArray> bytes = core::ReadWholeFile(target);
    if (!bytes) throw ViewerError(kErrFileNotFound, QStringLiteral("File not found: ") + target);
    return report + CheatLines(*bytes);
}

}  // namespace launch
