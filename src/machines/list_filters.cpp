/*
 * Decides whether a machine record is hidden from the lists, and which archive name stands for a
 * machine. ListFilters is built once per load from the globals, with the BIOS and category filter
 * names lower-cased into sets. HiddenArcade and HiddenOther then apply the filters in a fixed
 * order, BIOS first, so every machine the BIOS filter hides is recorded before later records are
 * checked. ArchiveName is separate from the filters and only reads its arguments.
 */
#include "machines/list_filters.h"

using core::Globals;
using core::PreferenceEntry;

namespace machines {

namespace {
const QString kCloneOf = QStringLiteral("Clone of ");
const QString kNA = QStringLiteral("N/A");
const QString kNoCatver = QStringLiteral("Catver.ini Not Found");

bool StartsWithCloneOf(const QString& setType)
{
    // Only the first eight characters are compared, ignoring case, so "Clone of x" and "CLONE OF
    // x" match while "Parent" never does.
    return setType.left(8).compare(QLatin1String("clone of"), Qt::CaseInsensitive) == 0;
}
}  // namespace

QString ArchiveName(const QString& rom, const QString& setType, bool blnMergedROMSets)
{
    // Example: with merged sets on, Set Type "Clone of pacman" gives "pacman". With Set Type
    // "Parent", or with merged sets off, the ROM column comes back. remove() drops every "Clone of
    // " case-sensitively.
    if (blnMergedROMSets && setType != QLatin1String("Parent")) {
        QString parent = setType;
        return parent.remove(kCloneOf);
    }
    return rom;
}

QString ArchiveName(const core::MachineRecord& rec, bool blnMergedROMSets)
{
    return ArchiveName(rec.ROM, rec.SetType, blnMergedROMSets);
}

bool IsFourDigitYear(const QString& year)
{
    if (year.size() != 4) return false;
    for (QChar c : year)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

ListFilters::ListFilters(const Globals& g) : g_(g)
{
    // The filter counts as active whenever the list has entries, even if no entry holds ": " and
    // biosNames_ stays empty.
    biosActive_ = !g.arrBIOSFilter.empty();
    for (const PreferenceEntry& e : g.arrBIOSFilter) {
        // "Foo System Machines: Foosys": the BIOS machine's short name follows ": ".
        const int at = e.Name.indexOf(QLatin1String(": "));
        if (at >= 0) biosNames_.insert(e.Name.mid(at + 2).toLower());
    }
    categoryActive_ = !g.arrCategoryFilter.empty();
    for (const PreferenceEntry& e : g.arrCategoryFilter) categories_.insert(e.Name.toLower());
}

bool ListFilters::HiddenByBios(const core::MachineRecord& rec)
{
    if (!biosActive_ || rec.ROMOf == kNA) return false;
    // Both sides are lower-cased, so a ROM Of of "NeoGeo" matches a filter entry ending in ":
    // neogeo".
    bool hide = biosNames_.contains(rec.ROMOf.toLower());
    // A clone of a machine that this load hid for its BIOS goes with it.
    if (!hide) hide = !hiddenByBios_.contains(rec.ROM) && hiddenByBios_.contains(rec.ROMOf);
    // Every hidden short name is recorded, so a chain of clones follows the first machine the
    // filter hid.
    if (hide) hiddenByBios_.insert(rec.ROM);
    return hide;
}

bool ListFilters::HiddenByCategory(const core::MachineRecord& rec) const
{
    // Records carrying the no-catver placeholder category are never hidden by category.
    if (!categoryActive_ || rec.Category == kNoCatver) return false;
    return categories_.contains(rec.Category.toLower());
}

bool ListFilters::HiddenArcade(const core::MachineRecord& rec)
{
    if (HiddenByBios(rec)) return true;
    if (HiddenByCategory(rec)) return true;
    if (g_.blnHideArcadeClones && StartsWithCloneOf(rec.SetType)) return true;
    if (g_.blnHidePreliminary && rec.Driver.compare(QLatin1String("preliminary"), Qt::CaseInsensitive) == 0)
        return true;
    if (g_.blnHideVs && rec.Machine.left(2).compare(QLatin1String("vs"), Qt::CaseInsensitive) == 0) return true;
    // A year such as "198?" fails this check and is hidden whenever year hiding is on.
    if (g_.blnHideYear && !IsFourDigitYear(rec.Year)) return true;
    // Years compare as text, character by character.
    if (g_.blnHideYear && rec.Year.compare(g_.strHideYear, Qt::CaseSensitive) > 0) return true;
    // The match is case-sensitive: "Bootleg" with a capital B is not hidden by this test.
    if (g_.blnHideBootleg && rec.Manufacturer.contains(QLatin1String("bootleg"), Qt::CaseSensitive)) return true;
    if (g_.blnHideCHD && rec.CHDRequired == QLatin1String("Yes")) return true;
    if (g_.blnHideImperfect && rec.Driver == QLatin1String("Imperfect")) return true;
    return false;
}

bool ListFilters::HiddenOther(const core::MachineRecord& rec)
{
    if (HiddenByBios(rec)) return true;
    if (HiddenByCategory(rec)) return true;
    if (g_.blnHideOtherClones && StartsWithCloneOf(rec.SetType)) return true;
    if (g_.blnHideCHD && rec.CHDRequired == QLatin1String("Yes")) return true;
    return false;
}

}  // namespace machines
