// The hide, BIOS and category filters of the machine lists, and the archive
// name whose .zip or .7z proves a machine present. Pure: the options come in,
// the verdict goes out; the hidden-by-BIOS list is the caller's, one per load.
#pragma once

#include "core/globals.h"
#include "core/machine_record.h"

#include <QSet>
#include <QString>

namespace machines {

// The short name, or for a clone under Merged ROM Sets the parent's short name.
QString ArchiveName(const core::MachineRecord& rec, bool blnMergedROMSets);
// The same from the ROM and Set Type columns of a list row.
QString ArchiveName(const QString& rom, const QString& setType, bool blnMergedROMSets);

// The filters of one load, prepared once from the options.
class ListFilters {
public:
    explicit ListFilters(const core::Globals& g);

    // True when one of the filters hides the machine. Arcade machines pass
    // every filter; other machines only the BIOS, category, other-clone and CHD
    // filters. A machine hidden by the BIOS filter is remembered, so that its
    // clones that come after it are hidden too.
    bool HiddenArcade(const core::MachineRecord& rec);
    bool HiddenOther(const core::MachineRecord& rec);

    // The filters one by one (in the order they are applied).
    bool HiddenByBios(const core::MachineRecord& rec);
    bool HiddenByCategory(const core::MachineRecord& rec) const;

private:
    const core::Globals& g_;
    bool biosActive_ = false;
    bool categoryActive_ = false;
    QSet<QString> biosNames_;      // lower-cased short names after ": "
    QSet<QString> categories_;     // lower-cased category names
    QSet<QString> hiddenByBios_;   // short names hidden by the BIOS filter in this load
};

// Year is exactly four digits.
bool IsFourDigitYear(const QString& year);

}  // namespace machines
