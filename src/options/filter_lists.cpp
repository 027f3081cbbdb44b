/*
 * Turns the two hide-filter files into the entry lists the Options dialog shows. Both readers
 * return nothing for a missing or zero-byte file and throw std::runtime_error when the file cannot
 * be read. ReadCategoryList also walks catver.ini's [Category] section, building "Hide X Systems"
 * entries and dropping excluded and repeated categories. FilterEntryName strips an entry back to
 * the name that is saved.
 */
#include "options/filter_lists.h"

#include "core/text_lines.h"
#include "core/whole_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <stdexcept>

namespace options {

namespace {

// A directory and a zero-byte file both count as absent.
bool nonEmptyFile(const QString& path)
{
    const QFileInfo fi(path);
    return fi.isFile() && fi.size() > 0;
}

QStringList readLines(const QString& path)
{
    const std::optional<QByteArray> bytes = core::ReadWholeFile(path);
    if (!bytes) throw std::runtime_error("cannot read " + path.toStdString());
    // The bytes are decoded as UTF-8 before being split into lines.
    return core::SplitLines(QString::fromUtf8(*bytes));
}

}  // namespace

std::optional<QStringList> ReadBiosFilterList(const QString& file)
{
    if (!nonEmptyFile(file)) return std::nullopt;
    return readLines(file);
}

std::optional<QStringList> ReadCategoryList(const QString& file)
{
    if (!nonEmptyFile(file)) return std::nullopt;
    const QStringList lines = readLines(file);
    // Only a line exactly equal to "[Category]" is found, so a header with spaces around it counts
    // as missing.
    qsizetype i = lines.indexOf(QStringLiteral("[Category]"));
    if (i < 0) throw std::runtime_error("catver.ini has no [Category] section");
    QStringList entries;
    // Categories already listed, lower-cased: a repeat in other capitals is no new entry.
    QSet<QString> seen;
    // Starts on the line after the header and stops at the first empty line, at [VerAdded], or at
    // the end of the file.
    for (++i; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.isEmpty() || line == QLatin1String("[VerAdded]")) break;
        // The line is split on every '='. The category is the trimmed text between the first and
        // second '=', so "g=Shooter=x" gives "Shooter".
        const QStringList parts = line.split('=');
        if (parts.size() < 2)
            throw std::runtime_error("catver.ini: a category line without \"=\": " + line.toStdString());
        const QString category = parts.at(1).trimmed();
        const QString lower = category.toLower();
        // The check is a lower-case substring match, so "System / BIOS" is skipped just as "system
        // / bios" is.
        if (lower.contains(QLatin1String("unknown / arcade")) || lower.contains(QLatin1String("unknown / other")) ||
            lower.contains(QLatin1String("system / bios")) || lower.contains(QLatin1String("system / device")))
            continue;
        const QString entry = QStringLiteral("Hide ") + category + QStringLiteral(" Systems");
        const QString key = entry.toLower();
        if (seen.contains(key)) continue;
        // An entry that an earlier one begins with counts as listed, as in a list box's search.
        bool listed = false;
        // An earlier entry that begins with the new one, ignoring case, blocks it. For example,
        // once "Hide Quiz Systems Extra Systems" is listed, the category "Quiz" is dropped.
        for (const QString& e : std::as_const(entries))
            if (e.startsWith(entry, Qt::CaseInsensitive)) {
                listed = true;
                break;
            }
        // The key is recorded even when the entry is dropped, so a later repeat is skipped sooner.
        seen.insert(key);
        if (!listed) entries << entry;
    }
    // A section whose every line was skipped counts as naming no category.
    if (entries.isEmpty()) throw std::runtime_error("catver.ini names no category");
    return entries;
}

QString FilterEntryName(const QString& entry, bool category)
{
    QString name = entry;
    // Every occurrence is removed, not just the leading one. For example, "Hide Maze Systems" as a
    // category entry gives "Maze".
    name.remove(QStringLiteral("Hide "));
    if (category) name.remove(QStringLiteral(" Systems"));
    return name;
}

}  // namespace options
