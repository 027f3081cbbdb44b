/*
 * Reads the front-end options of options.ini into the program-wide variables, one options-table
 * row at a time, through a reader that stops at the first bad value and keeps why. Filter rows
 * read a "Total" count, then that many raw Name=Selected lines straight after the section's header
 * in the file's text. Once every row is read, each arcade list's stored sort key is reset when it
 * points at a hidden column, and a zero MAME executable size marks the file damaged.
 */
#include "core/front_end_options.h"

#include "core/options_table.h"
#include "core/program.h"
#include "core/shared_procedures.h"
#include "core/text_lines.h"
#include "core/whole_file.h"

#include <QFile>

namespace core {

namespace {

class OptionReader {
public:
    OptionReader(Program& prog, FrontEndOptionsRead& out) : prog_(prog), out_(out) {}

    bool ok() const { return !out_.damaged; }

    // A missing key reads as the row's default for today; a text the row cannot take marks the
    // file damaged.
    void value(const OptionRow& row, const QDate& today)
    {
        if (!ok()) return;
        const QString raw = read(row.section, row.key, DefaultText(row, today));
        if (!SetOptionText(prog_.g, row, raw)) fail(row.section, row.key, raw);
    }

    // A filter section: "Total" entries, taken as raw lines right after the
    // section's header line (Name=Selected).
    void filter(const OptionRow& row)
    {
        if (!ok()) return;
        const char* section = row.section;
        const QString rawTotal = read(section, row.key, QString::fromUtf8(row.def));
        const auto total = ToInteger(rawTotal, 16);
        if (!total) return fail(section, row.key, rawTotal);
        // A zero total keeps the filter as it was, while a negative one is damage.
        if (*total == 0) return;
        if (*total < 0) return damage(QStringLiteral("[%1] Total: %2").arg(QLatin1String(section)).arg(*total));

        QString why;
        const std::optional<QByteArray> bytes = ReadWholeFile(prog_.g.strOptionsIni, &why);
        if (!bytes) return damage(QStringLiteral("[%1]: %2").arg(QLatin1String(section), why));
        const QStringList lines = SplitLines(QString::fromUtf8(*bytes));
        const QString header = QStringLiteral("[%1]").arg(QLatin1String(section));
        const qsizetype at = lines.indexOf(header);
        // Either the header is missing or too few lines follow it: a header at index 10 with a
        // total of 3 needs indices 11 to 13.
        if (at < 0 || lines.size() - (at + 1) < *total)
            return damage(QStringLiteral("[%1]: fewer than %2 entries").arg(QLatin1String(section)).arg(*total));

        std::vector<PreferenceEntry> entries;
        for (int i = 0; i < int(*total); ++i) {
            const QString& line = lines.at(at + 1 + i);
            const QStringList parts = line.split('=');
            // A line without "=" or with a non-boolean after it is damage; text after a second "="
            // is ignored.
            const auto selected = parts.size() < 2 ? std::nullopt : ToBoolean(parts.at(1));
            if (!selected) return damage(QStringLiteral("[%1]: \"%2\"").arg(QLatin1String(section), line));
            entries.push_back({parts.at(0), *selected});
        }
        // The row's member picks the Globals filter vector; it is replaced only after every line
        // parsed, so a damaged section leaves it unchanged.
        prog_.g.*std::get<std::vector<PreferenceEntry> Globals::*>(row.member) = std::move(entries);
    }

    // Only the first problem is kept, since later calls return at once.
    void damage(const QString& problem)
    {
        if (!ok()) return;
        out_.damaged = true;
        out_.problem = problem;
    }

private:
    QString read(const char* section, const char* key, const QString& def)
    {
        return prog_.ini.ReadIni(prog_.g.strOptionsIni, QLatin1String(section), QLatin1String(key), def);
    }
    void fail(const char* section, const char* key, const QString& raw)
    {
        damage(QStringLiteral("[%1] %2: \"%3\"").arg(QLatin1String(section), QLatin1String(key), raw));
    }

    Program& prog_;
    FrontEndOptionsRead& out_;
};

// A stored sort column that start-up has hidden falls back to "Machine", ascending.
void checkSortKey(ArcadeList list, int& key, int& order, const ColumnHidden& columnHidden)
{
    if (!columnHidden) return;
    const int column = key + 1;  // sort keys count from 0, columns from 1
    // Sort key 3 gives column 4, which is checked; key 15 gives column 16, which is never reset.
    const bool checked = (column >= 2 && column <= 14) || column == 18 || column == 19;
    if (checked && columnHidden(list, column)) {
        key = 0;
        order = 0;
    }
}

}  // namespace

FrontEndOptionsRead ReadFrontEndOptions(Program& prog, const ColumnHidden& columnHidden)
{
    FrontEndOptionsRead out;
    OptionReader r(prog, out);
    Globals& g = prog.g;
    const QDate today = prog.services.clock.now().date();

    for (const OptionRow& row : OptionsTable()) {
        if (row.kind == OptionKind::Filter) r.filter(row);
        // The version gate has read the version already.
        else if (row.kind != OptionKind::Version) r.value(row, today);
    }
    // On damage the sort-key and size checks are skipped.
    if (!r.ok()) return out;

    checkSortKey(ArcadeList::All, g.intAllSortKey, g.intAllSortOrder, columnHidden);
    checkSortKey(ArcadeList::Available, g.intAvailableSortKey, g.intAvailableSortOrder, columnHidden);
    checkSortKey(ArcadeList::Unavailable, g.intUnavailableSortKey, g.intUnavailableSortOrder, columnHidden);

    if (g.lngMameExeSize == 0) r.damage(QStringLiteral("[MAME] Mame.exe Size: 0 or missing"));
    return out;
}

QList<int> HideColumnMarkers(const Program& prog)
{
    QList<int> columns;
    // Only columns 2 to 14 can carry a marker file.
    for (int n = 2; n <= 14; ++n)
        if (FileExists(QStringLiteral("%1/settings/!hide%2.txt").arg(prog.g.strDataPath).arg(n)))
            columns << n;
    return columns;
}

QString WebSite(Program& prog)
{
    QString site;
    if (!prog.g.strOptionsIni.isEmpty())
        site = prog.ini.ReadIni(prog.g.strOptionsIni, QStringLiteral("Miscellaneous"), QStringLiteral("Web Site"),
                                 DefaultWebSite());
    if (site.trimmed().isEmpty()) site = DefaultWebSite();
    while (site.endsWith(QLatin1Char('/'))) site.chop(1);
    return site;
}

}  // namespace core
