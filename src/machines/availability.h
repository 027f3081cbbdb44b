// Whether a machine's files are present: the availability test of the list
// loads (which sorts arcade machines into Available and Unavailable and marks
// other machines), and the test the All list makes when a row is selected.
#pragma once

#include "core/globals.h"
#include "core/machine_record.h"

#include <QSet>
#include <QString>

namespace machines {

// The archives in a set of folders, read once per load: a load asks about tens of
// thousands of archives, and one listing is far cheaper than that many file tests.
class FolderIndex {
public:
    explicit FolderIndex(const core::PathList& folders);
    // True when <folder>/<stem>.zip or <folder>/<stem>.7z does.
    bool ContainsArchive(const QString& stem) const { return archives_.contains(stem); }

private:
    QSet<QString> archives_;  // the stems of the .zip and .7z names
};

// True when <archive>.zip or <archive>.7z is in one of the indexed folders. A
// name that would address a folder rather than an archive is never present.
bool ArchivePresent(const FolderIndex& index, const QString& archiveName);

// Load-time test of an arcade machine: the skip-search marker, then "needs no
// file", then the archive.
bool IsAvailableArcade(const core::MachineRecord& rec, const core::Globals& g, const FolderIndex& romFolders);

// Load-time test of an other machine, which also needs its hard-disk image
// folder (<folder>/<archive>/*.chd) when it needs a CHD. Unknown: the CHD field
// holds neither "Yes" nor "No" (no colour is given).
enum class OtherAvailability { Available, Unavailable, Unknown };
OtherAvailability OtherMachineAvailability(const core::MachineRecord& rec, const core::Globals& g,
                                           const FolderIndex& romFolders);

// The test the All list makes when a row is selected: a ROM Of (BIOS) value also
// counts as needing an archive, and the disk is always searched.
bool IsAvailableOnSelect(const QString& rom, const QString& setType, const QString& romOf,
                         const QString& romRequired, const QString& deviceRomsRequired,
                         const QString& chdRequired, const core::Globals& g);

}  // namespace machines
