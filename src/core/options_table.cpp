/*
 * Maps each options.ini key to the Globals variable it fills, using one constant table whose order
 * is both the reading order and the writing order. Each row names its section, key, value kind,
 * target member, stored default and a set of use bits. The free functions walk that table. They
 * convert stored text into a member with SetOptionText, turn a member back into text with
 * OptionText, and reset rows to defaults either all at once or for a first run only. They also
 * copy or write just the rows whose use bits match the caller's group, and find one row by its
 * member for WriteOption and ReadStoredVersion.
 */
#include "core/options_table.h"

#include "core/folder_table.h"
#include "core/ini_file.h"

#include <QLocale>
#include <limits>
#include <stdexcept>

namespace core {

namespace {

using G = Globals;
using K = OptionKind;

// The colours are qint32 members and share the int alternative of OptionMember.
static_assert(std::is_same_v<qint32, int>);

// Section names shared by many rows, so each row's section text is spelled only once.
constexpr const char* kOther = "Preferences Other";
constexpr const char* kMisc = "Miscellaneous";
constexpr const char* kView = "View";

// A folder option's row, from the folder table.
constexpr OptionRow folderOption(Folder f)
{
    // Folder rows take their section and key from the folder table. Their default is empty. With
    // no byOptionsOk flag their use is 0, so no group write includes them.
    const FolderRow& row = FolderOf(f);
    return {row.section, row.key, K::Text, f, "", row.byOptionsOk ? kByOptionsOk : 0u};
}

// The order is start-up's reading order; the group writes follow it too, so a
// new key lands where each writer has always put it.
constexpr OptionRow kRows[] = {
    {"Preferences BIOS", "Total", K::Filter, &G::arrBIOSFilter, "0", kByOptionsOk},
    {"Preferences Category", "Total", K::Filter, &G::arrCategoryFilter, "0", kByOptionsOk},

    {kOther, "Hide Arcade Clones", K::Flag, &G::blnHideArcadeClones, "False", kByOptionsOk},
    {kOther, "Hide Other Clones", K::Flag, &G::blnHideOtherClones, "False", kByOptionsOk},
    {kOther, "Hide Preliminary", K::Flag, &G::blnHidePreliminary, "False", kByOptionsOk},
    {kOther, "Hide Vs", K::Flag, &G::blnHideVs, "False", kByOptionsOk},
    {kOther, "Hide Year", K::Flag, &G::blnHideYear, "False", kByOptionsOk},
    {kOther, "Hide Bootleg", K::Flag, &G::blnHideBootleg, "False", kByOptionsOk},
    {kOther, "Hide CHD", K::Flag, &G::blnHideCHD, "False", kByOptionsOk},
    {kOther, "Hide Imperfect", K::Flag, &G::blnHideImperfect, "False", kByOptionsOk},
    {kOther, "Year", K::Text, &G::strHideYear, "", kByOptionsOk},
    {kOther, "Settings Level", K::Int16, &G::intSettingsLevel, "0", kByOptionsOk},
    {kOther, "Clone Shots", K::Flag, &G::blnCloneShots, "False", kByOptionsOk},
    {kOther, "Use Starfield", K::Flag, &G::blnUseStarfield, "True", kByOptionsOk | kFirstRun},
    // The system window colour.
    {kOther, "List Back Color", K::Int32, &G::lngListBackColor, "&H80000005", kByOptionsOk | kFirstRun},
    {kOther, "List Font Color", K::Int32, &G::lngListFontColor, "&HFFFFFF", kByOptionsOk | kFirstRun},
    {kOther, "List Font Size", K::Text, &G::strListFontSize, "10", kByOptionsOk | kFirstRun},
    {kOther, "List Gridlines", K::Flag, &G::blnListGridlines, "False", kByOptionsOk},
    {kOther, "GUI Font", K::Text, &G::strGUIFont, "Verdana", kByOptionsOk | kFirstRun},
    {kOther, "Merged ROM Sets", K::Flag, &G::blnMergedROMSets, "False", kByOptionsOk},
    {kOther, "Delete CFG", K::Flag, &G::blnDeleteCFG, "False", kByOptionsOk},
    {kOther, "Use Links", K::Flag, &G::blnUseLinks, "True", kByOptionsOk | kFirstRun},
    {kOther, "Theme", K::Text, &G::strTheme, "Gallivex", kByOptionsOk | kFirstRun},
    // The system button-shadow colour; the gradient dialog writes it.
    {kOther, "GradientColor", K::Int32, &G::lngGradientColor, "&H80000010", kFirstRun},

    {"MAME", "Executable", K::Text, &G::strExecutable, "", kByOptionsOk},
    {"MAME", "Mame.exe Size", K::Int64, &G::lngMameExeSize, "0", kByStartUp},

    folderOption(Folder::MAME),
    folderOption(Folder::ArcadeROM),
    folderOption(Folder::MESSROM),
    folderOption(Folder::MESSHash),
    folderOption(Folder::MESSSoftware),
    folderOption(Folder::Sam),
    folderOption(Folder::Artwork),
    folderOption(Folder::Ctrlr),
    {kSearchPaths, "Ini", K::Text, &G::strINIPath, "", kByOptionsOk},
    folderOption(Folder::Cheat),
    folderOption(Folder::Crosshair),
    folderOption(Folder::Plugins),
    folderOption(Folder::Language),
    folderOption(Folder::Cfg),
    folderOption(Folder::Nvram),
    folderOption(Folder::Inp),
    folderOption(Folder::State),
    folderOption(Folder::Snap),
    folderOption(Folder::Diff),

    // The news writes its date; start-up writes the rest in this order.
    {kMisc, "News", K::Date, &G::dteNews, nullptr, kFirstRun},
    {kMisc, "Other.txt Size", K::Int64, &G::lngOtherTxtSize, "0", kByStartUp},
    {kMisc, "Catver.ini Size", K::Int64, &G::lngCatverIniSize, "0", kByStartUp},
    {kMisc, "Gallivex Version", K::Version, std::monostate{}, "0", kByStartUp},
    {kMisc, "Auto Run", K::Flag, &G::blnAutoRun, "False", kByStartUp | kByViewSave},

    {kView, "List View", K::Text, &G::strListView, "All Arcade Machines", kByViewSave},
    {kView, "Filters", K::Flag, &G::blnFilters, "False", kByOptionsOk},
    {kView, "Snapshots", K::Flag, &G::blnSnapshots, "False", kByViewSave},
    // The favourites check also writes False into these when it empties a list.
    {kView, "Favorite Arcade", K::Flag, &G::blnFavoriteArcade, "False", kByViewSave},
    {kView, "Favorite Other", K::Flag, &G::blnFavoriteOther, "False", kByViewSave},
    {kView, "Window State", K::Int16, &G::intWindowState, "0", kByViewSave},
    {kView, "All Key", K::Text, &G::strAllKey, "", kByViewSave},
    {kView, "All Sort Key", K::Int16, &G::intAllSortKey, "0", kByViewSave},
    {kView, "All Sort Order", K::Int16, &G::intAllSortOrder, "0", kByViewSave},
    {kView, "Available Key", K::Text, &G::strAvailableKey, "", kByViewSave},
    {kView, "Available Sort Key", K::Int16, &G::intAvailableSortKey, "0", kByViewSave},
    {kView, "Available Sort Order", K::Int16, &G::intAvailableSortOrder, "0", kByViewSave},
    {kView, "Unavailable Key", K::Text, &G::strUnavailableKey, "", kByViewSave},
    {kView, "Unavailable Sort Key", K::Int16, &G::intUnavailableSortKey, "0", kByViewSave},
    {kView, "Unavailable Sort Order", K::Int16, &G::intUnavailableSortOrder, "0", kByViewSave},
    {kView, "Other Machine Key", K::Text, &G::strOtherMachineKey, "", kByViewSave},
};

// Whole numbers as the options are stored: decimal with an optional sign, or
// "&H" hexadecimal, where up to 4 (16-bit) or 8 (32-bit) digits are the bit
// pattern ("&H80000005" is the same colour as "-2147483643").
}  // namespace

// Returns nullopt for empty text, a malformed number or a value outside `bits`; 64 is the fallback
// width for any other `bits` value.
std::optional<qint64> ToInteger(const QString& raw, int bits)
{
    const QString text = raw.trimmed();
    if (text.isEmpty()) return std::nullopt;
    qint64 value = 0;
    // The "&H" prefix is matched in any letter case, so "&hff" reads the same as "&HFF".
    if (text.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        const QString digits = text.mid(2);
        // A sign after "&H" is refused, so the digits are always a bare bit pattern of at most 32
        // bits.
        if (digits.isEmpty() || digits.size() > 8 || digits.startsWith('+') || digits.startsWith('-'))
            return std::nullopt;
        bool ok = false;
        const quint32 pattern = digits.toUInt(&ok, 16);
        if (!ok) return std::nullopt;
        // Four digits or fewer at 16 bits sign-extend, so "&HFFFF" gives -1. At 64 bits the
        // pattern stays unsigned, so "&HFFFFFFFF" gives 4294967295. Otherwise it is read as 32
        // bits, so "&HFFFFFFFF" gives -1. "&HFFFFF" at 16 bits becomes 1048575 and fails the range
        // check below.
        if (bits == 16 && digits.size() <= 4)
            value = static_cast<qint16>(static_cast<quint16>(pattern));
        else if (bits == 64)
            value = pattern;
        else
            value = static_cast<qint32>(pattern);
    } else {
        bool ok = false;
        // Decimal text goes through a 64-bit parse first; the width checks below then narrow it.
        value = text.toLongLong(&ok, 10);
        if (!ok) return std::nullopt;
    }
    // 16- and 32-bit results outside their signed range are refused rather than truncated; 64-bit
    // values need no check.
    if (bits == 16 && (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max()))
        return std::nullopt;
    if (bits == 32 && (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return value;
}

// "True" and "False" in any letter case, or a number (0 is False).
std::optional<bool> ToBoolean(const QString& raw)
{
    // Whitespace is trimmed, so " true " reads as true.
    const QString text = raw.trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    // Any other text must parse as a 64-bit integer: "5" and "&H1" are true, "0" is false, and
    // "yes" is nullopt.
    if (const auto n = ToInteger(text, 64)) return *n != 0;
    return std::nullopt;
}

namespace {

// Dates are stored as yyyy-MM-dd; the user's short date form is read too.
std::optional<QDate> toDate(const QString& raw)
{
    const QString text = raw.trimmed();
    // The ISO form is tried first, so stored yyyy-MM-dd text reads the same whatever the system
    // locale.
    QDate d = QDate::fromString(text, Qt::ISODate);
    if (!d.isValid()) d = QLocale::system().toDate(text, QLocale::ShortFormat);
    if (!d.isValid()) return std::nullopt;
    return d;
}

// Int16 and Int32 rows share the int member alternative, so the width has to come from the row's
// kind. Every other kind reads as 64 bits.
int bitsOf(OptionKind kind) { return kind == K::Int16 ? 16 : kind == K::Int32 ? 32 : 64; }

// Gives five years before `today` in ISO form, matching what setDefault stores for the news date.
QString newsDefault(const QDate& today) { return today.addYears(-5).toString(Qt::ISODate); }

// Applies a stored text to the row's variable; false when it does not convert.
bool assign(Globals& g, const OptionRow& row, const QString& text)
{
    // The lambda is instantiated once per OptionMember alternative, and the if-constexpr chain
    // picks the conversion for that alternative.
    return std::visit(
        [&](auto member) -> bool {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, bool G::*>) {
                const auto v = ToBoolean(text);
                // A failed conversion leaves the member unchanged and returns false.
                if (v) g.*member = *v;
                return v.has_value();
            } else if constexpr (std::is_same_v<M, int G::*> || std::is_same_v<M, qint64 G::*>) {
                const auto v = ToInteger(text, bitsOf(row.kind));
                // The range check in ToInteger ensures a value read for an Int16 or Int32 row fits
                // the int member before the cast.
                if (v) g.*member = static_cast<std::remove_reference_t<decltype(g.*member)>>(*v);
                return v.has_value();
            } else if constexpr (std::is_same_v<M, QString G::*>) {
                // Text is stored untrimmed and never fails.
                g.*member = text;
                return true;
            } else if constexpr (std::is_same_v<M, Folder>) {
                // Folder options live in the strPath array, indexed by the folder, not in a member
                // of their own.
                g.strPath[member] = text;
                return true;
            } else if constexpr (std::is_same_v<M, QDate G::*>) {
                const auto v = toDate(text);
                if (v) g.*member = *v;
                return v.has_value();
            } else {
                return false;  // filters and the version are not single values
            }
        },
        row.member);
}

void setDefault(Globals& g, const OptionRow& row, const QDate& today)
{
    // Filter and Date rows are handled apart because their default cannot pass through assign. A
    // filter is a list, and the news date has a null def.
    if (row.kind == K::Filter) {
        g.*std::get<std::vector<PreferenceEntry> G::*>(row.member) = {};
    } else if (row.kind == K::Date) {
        // Without a day to count from the date stays unset.
        g.*std::get<QDate G::*>(row.member) = today.isValid() ? today.addYears(-5) : QDate();
    } else if (row.kind != K::Version) {
        // Version rows are skipped, and every other row parses its stored default text. For
        // example, "&H80000005" reads through ToInteger at 32 bits.
        assign(g, row, QString::fromUtf8(row.def));
    }
}

}  // namespace

std::span<const OptionRow> OptionsTable() { return kRows; }

// Linear search by variant equality, returning the first match. Only the version row holds
// std::monostate, so an empty variant finds it.
const OptionRow& OptionOf(const OptionMember& member)
{
    for (const OptionRow& row : kRows)
        if (row.member == member) return row;
    // Reached only for a member that has no row in the table.
    throw std::logic_error("no options.ini row for this variable");
}

QString FolderKey(Folder f) { return QString::fromUtf8(FolderOf(f).key); }

PathList* PathListOf(Globals& g, Folder f)
{
    const FolderRow& row = FolderOf(f);
    // Null when the folder row has no path list beside it.
    return row.paths ? &(g.*row.paths) : nullptr;
}

QString DefaultText(const OptionRow& row, const QDate& today)
{
    // The news date row is the only one with a null def, so its default is computed from `today`.
    return row.kind == K::Date ? newsDefault(today) : QString::fromUtf8(row.def);
}

bool SetOptionText(Globals& g, const OptionRow& row, const QString& text) { return assign(g, row, text); }

QString OptionText(const Globals& g, const OptionRow& row)
{
    // The version comes from the build's GALLIVEX_VERSION, not from Globals, so the written text
    // is always the running program's version.
    if (row.kind == K::Version) return QStringLiteral(GALLIVEX_VERSION);
    return std::visit(
        [&](auto member) -> QString {
            using M = decltype(member);
            // Filter rows fall into the final else branch and yield an empty string.
            if constexpr (std::is_same_v<M, bool G::*>)
                return IniFile::boolText(g.*member);
            else if constexpr (std::is_same_v<M, int G::*> || std::is_same_v<M, qint64 G::*>)
                return QString::number(g.*member);
            else if constexpr (std::is_same_v<M, QString G::*>)
                return g.*member;
            else if constexpr (std::is_same_v<M, Folder>)
                return g.strPath[member];
            else if constexpr (std::is_same_v<M, QDate G::*>)
                return (g.*member).toString(Qt::ISODate);
            else
                return QString();
        },
        row.member);
}

void SetOptionDefaults(Globals& g, const QDate& today)
{
    // Runs every row in table order; version rows are left untouched.
    for (const OptionRow& row : kRows) setDefault(g, row, today);
}

void SetFirstRunDefaults(Globals& g, const QDate& today)
{
    // Only rows carrying kFirstRun are reset; for example Use Starfield, the list colours and
    // fonts, the theme and the news date. Every other option keeps its value.
    for (const OptionRow& row : kRows)
        if (row.use & kFirstRun) setDefault(g, row, today);
}

void CopyOptions(const Globals& from, Globals& to, unsigned use)
{
    for (const OptionRow& row : kRows) {
        // A row is copied when it shares any bit with `use`, so a mask may combine several groups.
        if (!(row.use & use)) continue;
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                // Filter vectors are copied whole through the member branch. The version row has
                // no variable and is skipped.
                if constexpr (std::is_same_v<M, Folder>)
                    to.strPath[member] = from.strPath[member];
                else if constexpr (!std::is_same_v<M, std::monostate>)
                    to.*member = from.*member;
            },
            row.member);
    }
}

void WriteOptions(IniFile& ini, const QString& file, const Globals& g, unsigned use)
{
    // Filter rows are skipped even when their use bits match, since OptionText gives no text for
    // them.
    for (const OptionRow& row : kRows)
        if ((row.use & use) && row.kind != K::Filter)
            ini.WriteIni(file, QString::fromUtf8(row.section), QString::fromUtf8(row.key), OptionText(g, row));
}

void WriteOption(IniFile& ini, const QString& file, const Globals& g, const OptionMember& member)
{
    // Throws std::logic_error when `member` has no row, before anything is written.
    const OptionRow& row = OptionOf(member);
    ini.WriteIni(file, QString::fromUtf8(row.section), QString::fromUtf8(row.key), OptionText(g, row));
}

QString ReadStoredVersion(IniFile& ini, const QString& file)
{
    // The version row is found through std::monostate. Its def "0" is returned when the key is
    // missing.
    const OptionRow& row = OptionOf(std::monostate{});
    return ini.ReadIni(file, QString::fromUtf8(row.section), QString::fromUtf8(row.key), QString::fromUtf8(row.def));
}

// A new Globals holds the table's defaults.
Globals::Globals() { SetOptionDefaults(*this); }

}  // namespace core
