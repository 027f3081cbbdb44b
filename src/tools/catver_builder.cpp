/*
 * Builds a category INI in memory from an XML machine listing. Each machine line becomes an entry
 * holding a name, a category and a version. The entries are sorted by name, names that differ only
 * in case are merged, and both sections are written from that one merged list. Previous categories
 * and versions come only through the caller's callbacks. The name set from OtherTxtNames decides
 * between the two Unknown subcategories.
 */
#include "tools/catver_builder.h"

#include "core/shared_procedures.h"
#include "core/text_lines.h"

#include <QHash>
#include <algorithm>
#include <vector>

using core::GetXmlAttribute;

namespace tools {

namespace {


struct Entry {
    QString name, category, version;
    // The whole entry as one string, used as the sort's tie-breaker when two entries share a name.
    QString text() const { return name + u'^' + category + u'^' + version; }
};

}  // namespace

QSet<QString> OtherTxtNames(QByteArrayView otherTxt)
{
    QSet<QString> names;
    core::ForEachLine(otherTxt, [&](QByteArrayView line) {
        // Lines holding a bracket or a hash are skipped. Every other non-empty line is kept as its
        // UTF-8 text, with no trimming done here.
        if (!line.isEmpty() && !line.contains('[') && !line.contains('#')) names.insert(QString::fromUtf8(line));
    });
    return names;
}

QByteArray BuildCatverIni(const CatverBuildInput& in)
{
    std::vector<Entry> entries;
    QByteArray clean;
    core::ForEachLine(in.listing, [&](QByteArrayView raw) {
        // Called once per line before the line is examined, so skipped lines call it too.
        if (in.pump) in.pump();
        // Tabs go; only a machine's own line starts "<mach" then.
        qsizetype first = 0;
        while (first < raw.size() && raw[first] == '\t') ++first;
        if (!raw.sliced(first).startsWith("<mach")) return;
        clean = raw.toByteArray();
        // Every tab in the line is removed, not only the leading ones.
        clean.replace('\t', QByteArrayView());
        const QString name = QString::fromUtf8(GetXmlAttribute(clean, "machine name="));
        // A machine line without a name attribute adds no entry.
        if (name.isEmpty()) return;
        QString category;
        // The BIOS flag is tested before the device flag. Only machines that are neither consult
        // the previous file.
        if (clean.contains("isbios=\"yes\"")) {
            category = QStringLiteral("System / BIOS");
        } else if (clean.contains("isdevice=\"yes\"")) {
            category = QStringLiteral("System / Device");
        } else {
            category = in.previousCategory(name);
            // Example: a new clone abc2 of abc, listed in other.txt, gets "Unknown / OTHER | Clone
            // of abc (X)". Here X is abc's previous category, or "No Previous Category" when abc
            // is new as well. " | Mechanical" follows when the machine is flagged.
            if (category == QLatin1String("Unknown")) {
                category += in.otherNames.contains(name) ? QStringLiteral(" / OTHER") : QStringLiteral(" / ARCADE");
                const QString parent = QString::fromUtf8(GetXmlAttribute(clean, "cloneof="));
                if (!parent.isEmpty()) {
                    QString parentCategory = in.previousCategory(parent);
                    if (parentCategory == QLatin1String("Unknown"))
                        parentCategory = QStringLiteral("No Previous Category");
                    category += QStringLiteral(" | Clone of ") + parent + QStringLiteral(" (") + parentCategory +
                                QStringLiteral(")");
                }
                if (clean.contains("ismechanical=\"yes\"")) category += QStringLiteral(" | Mechanical");
            }
        }
        // A machine missing from the previous file gets the current version as its added version.
        entries.push_back({name, category, in.previousVersion(name, in.version)});
    });

    // By short name ("18w" before "18w2"), then by the rest of the entry.
    std::vector<size_t> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Only indices are sorted, so the entries stay in place. The names are compared
    // case-sensitively as QStrings, and stable_sort keeps listing order for entries that are equal
    // in every field.
    std::stable_sort(order.begin(), order.end(), [&entries](size_t a, size_t b) {
        const Entry& x = entries[a];
        const Entry& y = entries[b];
        if (x.name != y.name) return x.name < y.name;
        return x.text() < y.text();
    });

    // A name met again replaces its value where it first stood, as an INI write does.
    std::vector<const Entry*> written;
    QHash<QString, size_t> at;
    for (size_t i : order) {
        // Keys are case-folded, so "ABC" and "abc" make one line. The later one in sorted order
        // replaces the earlier entry, its spelling included, in the earlier one's slot.
        const QString key = entries[i].name.toCaseFolded();
        if (auto it = at.constFind(key); it != at.cend()) {
            written[*it] = &entries[i];
            continue;
        }
        at.insert(key, written.size());
        written.push_back(&entries[i]);
    }

    QByteArray out;
    // Only a size hint: about 64 bytes per machine plus the header.
    out.reserve(qsizetype(written.size()) * 64 + 128);
    out += "# CATVER INI " + in.version.toUtf8() + "     " + in.date.toUtf8() + "     Gallivex\r\n";
    out += "\r\n[Category]\r\n";
    // Both sections walk the same merged list, so their lines match name for name.
    for (const Entry* e : written) out += e->name.toUtf8() + '=' + e->category.toUtf8() + "\r\n";
    out += "\r\n[VerAdded]\r\n";
    for (const Entry* e : written) out += e->name.toUtf8() + '=' + e->version.toUtf8() + "\r\n";
    return out;
}

}  // namespace tools
