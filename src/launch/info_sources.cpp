#include "launch/info_sources.h"

#include "core/shared_procedures.h"
#include "core/text_lines.h"

#include <QFile>
#include <QScopeGuard>

#include <cstring>

#include <archive.h>
#include <archive_entry.h>

namespace launch {

ViewerError::ViewerError(int n, const QString& d) : std::runtime_error(d.toStdString()), number(n), description(d) {}

namespace {

// The lines of a source file, one at a time. The file is read whole once; a
// loop that must find a line before the end asks with Require, which reports
// a file that ends too early instead of reading past it.
class SourceLines {
public:
    explicit SourceLines(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw ViewerError(kErrFileNotFound, QStringLiteral("File not found: ") + path);
        data_ = file.readAll();
        name_ = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    }

    // False at the end of the file.
    bool Next(QByteArrayView& line)
    {
        const char* const begin = data_.constData();
        const char* const end = begin + data_.size();
        const char* p = begin + pos_;
        if (p >= end) return false;
        const char* q = p;
        while (q < end && *q != '\n' && *q != '\r') ++q;
        line = QByteArrayView(p, q - p);
        if (q < end && *q == '\r' && q + 1 < end && q[1] == '\n') ++q;
        pos_ = (q - begin) + 1;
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

    // The next line holding `needle`, found by one search of the rest of the
    // file rather than line by line. False (and at the end) when none does.
    bool NextContaining(QByteArrayView needle, QByteArrayView& line)
    {
        const void* hit = memmem(data_.constData() + pos_, size_t(data_.size() - pos_), needle.data(), size_t(needle.size()));
        if (!hit) {
            pos_ = data_.size();
            return false;
        }
        const qsizetype at = static_cast<const char*>(hit) - data_.constData();
        qsizetype start = at;
        while (start > pos_ && data_[start - 1] != '\n' && data_[start - 1] != '\r') --start;
        pos_ = start;
        return Next(line);
    }

    void Rewind() { pos_ = 0; }

private:
    QByteArray data_;
    QString name_;
    qsizetype pos_ = 0;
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

QString DatReport(const QString& file, const QString& machine)
{
    static const QString kNone = QStringLiteral("No information found for this machine.\n");
    SourceLines source(file);
    if (machine.isEmpty()) return kNone;
    const QByteArray name = machine.toUtf8();
    QByteArrayView line;
    while (source.Next(line)) {
        if (!line.startsWith("$info") || !InfoLineNames(line, name)) continue;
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

QString HistoryReport(const QString& file, const HistoryRequest& r)
{
    SourceLines source(file);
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
    if (archive_read_open_filename(a, QFile::encodeName(archivePath).constData(), 64 * 1024) != ARCHIVE_OK)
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
    QFile file(target);
    if (!file.open(QIODevice::ReadOnly)) throw ViewerError(kErrFileNotFound, QStringLiteral("File not found: ") + target);
    return report + CheatLines(file.readAll());
}

}  // namespace launch
