// The designed columns of the four machine lists, and the column indexes the
// code reads and writes by.
#pragma once

namespace platform { class ListView; }

namespace machines {

// Arcade lists (lvAll, lvAvailable, lvUnavailable): 21 columns.
namespace arcade_col {
enum : int {
    Machine = 0, Year, Driver, Palette, Sound, Graphics, ControlType, Manufacturer, Images, Resolutions,
    Orientations, RefreshRates, ROM, SetType, Source, ROMOf, ROMRequired, DeviceROMsRequired, CHDRequired,
    Category, Players, Count
};
}

// Other-machines list (lvMESSMachine): 17 columns; Year and Manufacturer come
// last by index but are shown second and fourth.
namespace other_col {
enum : int {
    Machine = 0, Driver, Resolutions, Orientations, RefreshRates, ROM, SetType, BriefNames, SoftwareLists, Source,
    ROMOf, ROMRequired, DeviceROMsRequired, CHDRequired, Category, Year, Manufacturer, Count
};
}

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
