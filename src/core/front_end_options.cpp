#include "core/front_end_options.h"

#include "core/program.h"
#include "core/shared_procedures.h"

#include <QFile>
#include <QLocale>
#include <limits>
#include <optional>

namespace core {

namespace {

// Whole numbers as the options are stored: decimal with an optional sign, or
// "&H" hexadecimal, where up to 4 (16-bit) or 8 (32-bit) digits are the bit
// pattern ("&H80000005" is the same colour as "-2147483643").
std::optional<qint64> toInteger(const QString& raw, int bits)
{
    const QString text = raw.trimmed();
    if (text.isEmpty()) return std::nullopt;
    qint64 value = 0;
    if (text.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        const QString digits = text.mid(2);
        if (digits.isEmpty() || digits.size() > 8 || digits.startsWith('+') || digits.startsWith('-'))
            return std::nullopt;
        bool ok = false;
        const quint32 pattern = digits.toUInt(&ok, 16);
        if (!ok) return std::nullopt;
        if (bits == 16 && digits.size() <= 4)
            value = static_cast<qint16>(static_cast<quint16>(pattern));
        else if (bits == 64)
            value = pattern;
        else
            value = static_cast<qint32>(pattern);
    } else {
        bool ok = false;
        value = text.toLongLong(&ok, 10);
        if (!ok) return std::nullopt;
    }
    if (bits == 16 && (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max()))
        return std::nullopt;
    if (bits == 32 && (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return value;
}

// "True" and "False" in any letter case, or a number (0 is False).
std::optional<bool> toBoolean(const QString& raw)
{
    const QString text = raw.trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    if (const auto n = toInteger(text, 64)) return *n != 0;
    return std::nullopt;
}

// Dates are stored as yyyy-MM-dd; the user's short date form is read too.
std::optional<QDate> toDate(const QString& raw)
{
    const QString text = raw.trimmed();
    QDate d = QDate::fromString(text, Qt::ISODate);
    if (!d.isValid()) d = QLocale::system().toDate(text, QLocale::ShortFormat);
    if (!d.isValid()) return std::nullopt;
    return d;
}

// Splits at CR LF, LF or CR; a line end at the very end starts no further line.
QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != '\r' && c != '\n') continue;
        lines << text.mid(start, i - start);
        if (c == '\r' && i + 1 < n && text.at(i + 1) == '\n') ++i;
        start = i + 1;
    }
    if (start < n) lines << text.mid(start);
    return lines;
}

class OptionReader {
public:
    OptionReader(Program& prog, FrontEndOptionsRead& out) : prog_(prog), out_(out) {}

    bool ok() const { return !out_.damaged; }

    void text(const char* section, const char* key, const QString& def, QString& target)
    {
        if (ok()) target = read(section, key, def);
    }
    void boolean(const char* section, const char* key, bool def, bool& target)
    {
        if (!ok()) return;
        const QString raw = read(section, key, IniFile::boolText(def));
        if (const auto v = toBoolean(raw)) target = *v;
        else fail(section, key, raw);
    }
    template <typename T>
    void integer(const char* section, const char* key, qint64 def, int bits, T& target)
    {
        if (!ok()) return;
        const QString raw = read(section, key, QString::number(def));
        if (const auto v = toInteger(raw, bits)) target = static_cast<T>(*v);
        else fail(section, key, raw);
    }
    void date(const char* section, const char* key, const QDate& def, QDate& target)
    {
        if (!ok()) return;
        const QString raw = read(section, key, def.toString(Qt::ISODate));
        if (const auto v = toDate(raw)) target = *v;
        else fail(section, key, raw);
    }

    // A filter section: "Total" entries, taken as raw lines right after the
    // section's header line (Name=Selected).
    void filter(const char* section, std::vector<PreferenceEntry>& target)
    {
        int total = 0;
        integer(section, "Total", 0, 16, total);
        if (!ok() || total == 0) return;
        if (total < 0) return damage(QStringLiteral("[%1] Total: %2").arg(QLatin1String(section)).arg(total));

        QFile file(prog_.g.strOptionsIni);
        if (!file.open(QIODevice::ReadOnly))
            return damage(QStringLiteral("[%1]: %2").arg(QLatin1String(section), file.errorString()));
        const QStringList lines = splitLines(QString::fromUtf8(file.readAll()));
        const QString header = QStringLiteral("[%1]").arg(QLatin1String(section));
        const qsizetype at = lines.indexOf(header);
        if (at < 0 || lines.size() - (at + 1) < total)
            return damage(QStringLiteral("[%1]: fewer than %2 entries").arg(QLatin1String(section)).arg(total));

        std::vector<PreferenceEntry> entries;
        for (int i = 0; i < total; ++i) {
            const QString& line = lines.at(at + 1 + i);
            const QStringList parts = line.split('=');
            if (parts.size() < 2)
                return damage(QStringLiteral("[%1]: \"%2\"").arg(QLatin1String(section), line));
            const auto selected = toBoolean(parts.at(1));
            if (!selected) return damage(QStringLiteral("[%1]: \"%2\"").arg(QLatin1String(section), line));
            entries.push_back({parts.at(0), *selected});
        }
        target = std::move(entries);
    }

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

    r.filter("Preferences BIOS", g.arrBIOSFilter);
    r.filter("Preferences Category", g.arrCategoryFilter);

    const char* other = "Preferences Other";
    r.boolean(other, "Hide Arcade Clones", false, g.blnHideArcadeClones);
    r.boolean(other, "Hide Other Clones", false, g.blnHideOtherClones);
    r.boolean(other, "Hide Preliminary", false, g.blnHidePreliminary);
    r.boolean(other, "Hide Vs", false, g.blnHideVs);
    r.boolean(other, "Hide Year", false, g.blnHideYear);
    r.boolean(other, "Hide Bootleg", false, g.blnHideBootleg);
    r.boolean(other, "Hide CHD", false, g.blnHideCHD);
    r.boolean(other, "Hide Imperfect", false, g.blnHideImperfect);
    r.text(other, "Year", QString(), g.strHideYear);
    r.integer(other, "Settings Level", 0, 16, g.intSettingsLevel);
    r.boolean(other, "Clone Shots", false, g.blnCloneShots);
    r.boolean(other, "Use Starfield", true, g.blnUseStarfield);
    r.integer(other, "List Back Color", static_cast<qint32>(0x80000005u), 32, g.lngListBackColor);
    r.integer(other, "List Font Color", 0xFFFFFF, 32, g.lngListFontColor);
    r.text(other, "List Font Size", QStringLiteral("10"), g.strListFontSize);
    r.boolean(other, "List Gridlines", false, g.blnListGridlines);
    r.text(other, "GUI Font", QStringLiteral("Verdana"), g.strGUIFont);
    r.boolean(other, "Merged ROM Sets", false, g.blnMergedROMSets);
    r.boolean(other, "Delete CFG", false, g.blnDeleteCFG);
    r.boolean(other, "Use Links", true, g.blnUseLinks);
    r.text(other, "Theme", QStringLiteral("Gallivex"), g.strTheme);
    r.integer(other, "GradientColor", static_cast<qint32>(0x80000010u), 32, g.lngGradientColor);

    r.text("MAME", "Executable", QString(), g.strExecutable);
    // File sizes are read as 64-bit so that a file above 2 GiB does not count as damage.
    r.integer("MAME", "Mame.exe Size", 0, 64, g.lngMameExeSize);

    const char* search = "Core Search Path Options";
    r.text(search, "MAME", QString(), g.strMAMEPath);
    r.text(search, "Arcade ROMs", QString(), g.strArcadeROMPath);
    r.text(search, "Other ROMs", QString(), g.strMESSROMPath);
    r.text(search, "Hash", QString(), g.strMESSHashPath);
    r.text(search, "Software", QString(), g.strMESSSoftwarePath);
    r.text(search, "Samples", QString(), g.strSamPath);
    r.text(search, "Artwork", QString(), g.strArtworkPath);
    r.text(search, "Controller", QString(), g.strCtrlrPath);
    r.text(search, "Ini", QString(), g.strINIPath);
    r.text(search, "Cheat", QString(), g.strCheatPath);
    r.text(search, "Crosshair", QString(), g.strCrosshairPath);
    r.text(search, "Plugins", QString(), g.strPluginsPath);
    r.text(search, "Language", QString(), g.strLanguagePath);

    const char* output = "Core Output Directory Options";
    r.text(output, "Cfg", QString(), g.strCfgPath);
    r.text(output, "Nvram", QString(), g.strNvramPath);
    r.text(output, "Input", QString(), g.strInpPath);
    r.text(output, "State", QString(), g.strStatePath);
    r.text(output, "Snapshot", QString(), g.strSnapPath);
    r.text(output, "Diff", QString(), g.strDiffPath);

    const char* misc = "Miscellaneous";
    r.date(misc, "News", prog.services.clock.now().date().addYears(-5), g.dteNews);
    r.boolean(misc, "Auto Run", false, g.blnAutoRun);
    r.integer(misc, "Other.txt Size", 0, 64, g.lngOtherTxtSize);
    r.integer(misc, "Catver.ini Size", 0, 64, g.lngCatverIniSize);

    const char* view = "View";
    r.text(view, "List View", QStringLiteral("All Arcade Machines"), g.strListView);
    r.boolean(view, "Filters", false, g.blnFilters);
    r.boolean(view, "Snapshots", false, g.blnSnapshots);
    r.boolean(view, "Favorite Arcade", false, g.blnFavoriteArcade);
    r.boolean(view, "Favorite Other", false, g.blnFavoriteOther);
    r.integer(view, "Window State", 0, 16, g.intWindowState);
    r.text(view, "All Key", QString(), g.strAllKey);
    r.integer(view, "All Sort Key", 0, 16, g.intAllSortKey);
    r.integer(view, "All Sort Order", 0, 16, g.intAllSortOrder);
    r.text(view, "Available Key", QString(), g.strAvailableKey);
    r.integer(view, "Available Sort Key", 0, 16, g.intAvailableSortKey);
    r.integer(view, "Available Sort Order", 0, 16, g.intAvailableSortOrder);
    r.text(view, "Unavailable Key", QString(), g.strUnavailableKey);
    r.integer(view, "Unavailable Sort Key", 0, 16, g.intUnavailableSortKey);
    r.integer(view, "Unavailable Sort Order", 0, 16, g.intUnavailableSortOrder);
    r.text(view, "Other Machine Key", QString(), g.strOtherMachineKey);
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
    for (int n = 2; n <= 14; ++n)
        if (FileExists(QStringLiteral("%1/settings/!hide%2.txt").arg(prog.g.strDataPath).arg(n)))
            columns << n;
    return columns;
}

}  // namespace core
