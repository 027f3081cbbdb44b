// The designed columns of the four machine lists, and the column indexes the
// code reads and writes by.
#pragma once

#include "core/machine_record.h"

namespace platform { class ListView; }

namespace machines {

// The columns of the machine lists, each named after the database field it
// shows: the column numbers below and the field of each column come from the
// same list.
#define GALLIVEX_ARCADE_COLUMNS(X)                                                                              \
    X(Machine) X(Year) X(Driver) X(Palette) X(Sound) X(Graphics) X(ControlType) X(Manufacturer) X(Images)      \
    X(Resolutions) X(Orientations) X(RefreshRates) X(ROM) X(SetType) X(Source) X(ROMOf) X(ROMRequired)          \
    X(DeviceROMsRequired) X(CHDRequired) X(Category)
// Year and Manufacturer come last by index but are shown second and fourth.
#define GALLIVEX_OTHER_COLUMNS(X)                                                                               \
    X(Machine) X(Driver) X(Resolutions) X(Orientations) X(RefreshRates) X(ROM) X(SetType) X(BriefNames)         \
    X(SoftwareLists) X(Source) X(ROMOf) X(ROMRequired) X(DeviceROMsRequired) X(CHDRequired) X(Category) X(Year) \
    X(Manufacturer)
#define GALLIVEX_COLUMN_ENUM(name) name,
#define GALLIVEX_COLUMN_FIELD(name) core::RecordField::name,

// Arcade lists (lvAll, lvAvailable, lvUnavailable): 21 columns, the last
// (Players) from nplayers.ini.
namespace arcade_col {
enum : int { GALLIVEX_ARCADE_COLUMNS(GALLIVEX_COLUMN_ENUM) Players, Count };
}
inline constexpr core::RecordField kArcadeColumnFields[] = {GALLIVEX_ARCADE_COLUMNS(GALLIVEX_COLUMN_FIELD)};

// Other-machines list (lvMESSMachine): 17 columns.
namespace other_col {
enum : int { GALLIVEX_OTHER_COLUMNS(GALLIVEX_COLUMN_ENUM) Count };
}
inline constexpr core::RecordField kOtherColumnFields[] = {GALLIVEX_OTHER_COLUMNS(GALLIVEX_COLUMN_FIELD)};

#undef GALLIVEX_COLUMN_ENUM
#undef GALLIVEX_COLUMN_FIELD

// Software list (lvMESSSoftware): the title and the fields of a software cache
// record after the status, in their order.
namespace soft_col {
enum : int { Title = 0, Year, Supported, Publisher, Parts, Software, Requirement, Disk, List, Count };
}

// Adds the designed columns to an empty list; a list that has columns is left alone.
void DesignArcadeColumns(platform::ListView& lv);
void DesignOtherMachineColumns(platform::ListView& lv);
void DesignSoftwareColumns(platform::ListView& lv);

}  // namespace machines
