/*
 * Decides whether a machine's files are present. A FolderIndex lists each folder once and keeps
 * the stems of its .zip and .7z entries, and the load-time tests for arcade and other machines ask
 * that index rather than the disk; the test made on selection searches the arcade ROM paths
 * directly. Each test refuses an archive name that looks like a path. A machine whose three
 * requirement fields all read "No" counts as available without a search; the selection test also
 * requires its ROM Of to be "N/A".
 */
#include "machines/availability.h"

#include "core/shared_procedures.h"
#include "machines/list_filters.h"

#include <QDirIterator>

using core::FindFileInPaths;
using core::FindFileInPathsDir;
using core::Globals;
using core::IsPathLikeName;
using core::PathList;

namespace machines {

namespace {
// The exact text the requirement fields are compared with; any other value, the empty string
// included, counts as a file being needed.
const QString kNo = QStringLiteral("No");

bool NeedsNoFile(const core::MachineRecord& rec)
{
    return rec.ROMRequired == kNo && rec.DeviceROMsRequired == kNo && rec.CHDRequired == kNo;
}
}  // namespace

FolderIndex::FolderIndex(const PathList& folders)
{
    for (const QString& folder : folders) {
        if (folder.isEmpty()) continue;
        // Only the folder's direct entries are listed, hidden and system ones included;
        // directories count too, so a folder named "abc.zip" indexes "abc".
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            const QString name = it.fileName();
            // The suffix test is case-sensitive: "abc.zip" is indexed as "abc", while "ABC.ZIP" is
            // not indexed at all.
            if (name.endsWith(QLatin1String(".zip")))
                archives_.insert(name.chopped(4));
            else if (name.endsWith(QLatin1String(".7z")))
                archives_.insert(name.chopped(3));
        }
    }
}

bool ArchivePresent(const FolderIndex& index, const QString& archiveName)
{
    // A path-like name is refused before the lookup, so it can never match a stem.
    if (IsPathLikeName(archiveName)) return false;
    return index.ContainsArchive(archiveName);
}

bool IsAvailableArcade(const core::MachineRecord& rec, const Globals& g, const FolderIndex& romFolders)
{
    // The skip-search setting overrides everything, even a machine that needs files.
    if (g.blnSkipSearch) return true;
    if (NeedsNoFile(rec)) return true;
    return ArchivePresent(romFolders, ArchiveName(rec, g.blnMergedROMSets));
}

OtherAvailability OtherMachineAvailability(const core::MachineRecord& rec, const Globals& g, const FolderIndex& romFolders)
{
    if (g.blnSkipSearch || NeedsNoFile(rec)) return OtherAvailability::Available;
    const QString archive = ArchiveName(rec, g.blnMergedROMSets);
    // CHD "No" needs only the archive; "Yes" also needs at least one .chd inside a folder named
    // after the archive; any other value gives Unknown without a search.
    if (rec.CHDRequired == kNo)
        return ArchivePresent(romFolders, archive) ? OtherAvailability::Available : OtherAvailability::Unavailable;
    if (rec.CHDRequired == QLatin1String("Yes")) {
        // The image may lie under another ROM folder than the archive.
        const bool ok = ArchivePresent(romFolders, archive) &&
                        FindFileInPathsDir(archive + QLatin1String("/*.chd"), g.arrMESSROMPaths);
        return ok ? OtherAvailability::Available : OtherAvailability::Unavailable;
    }
    return OtherAvailability::Unknown;
}

bool IsAvailableOnSelect(const QString& rom, const QString& setType, const QString& romOf,
                         const QString& romRequired, const QString& deviceRomsRequired,
                         const QString& chdRequired, const Globals& g)
{
    // Unlike the load tests, a ROM Of other than "N/A" also means an archive is needed, e.g. a
    // machine with all three fields "No" but ROM Of "abc" is still searched for.
    const bool needsArchive = romOf != QLatin1String("N/A") || romRequired != kNo || deviceRomsRequired != kNo ||
                              chdRequired != kNo;
    if (!needsArchive) return true;
    const QString archive = ArchiveName(rom, setType, g.blnMergedROMSets);
    if (IsPathLikeName(archive)) return false;
    // .7z is tried before .zip; either one found is enough.
    return FindFileInPaths(archive + QLatin1String(".7z"), g.arrArcadeROMPaths) ||
           FindFileInPaths(archive + QLatin1String(".zip"), g.arrArcadeROMPaths);
}

}  // namespace machines
