/*
 * Holds the header text and pixel width of every designed column for the arcade, other-machine and
 * software lists, and adds them to a list view in table order. Each public Design function passes
 * its table to one template. That template adds nothing when the view already has columns, so a
 * second call on a designed view leaves its headers as they are.
 */
#include "machines/list_columns.h"

#include "platform/list_view.h"

namespace machines {

namespace {
struct Column {
    const char* header;
    int width;  // pixels
};

constexpr Column kArcade[] = {
    {"Machine", 320}, {"Year", 50}, {"Driver", 80}, {"Palette", 70}, {"Sound", 80}, {"Graphics", 80},
    {"Control Type", 120}, {"Manufacturer", 180}, {"Image(s)", 80}, {"Resolution(s)", 100},
    {"Orientation(s)", 100}, {"Refresh Rate(s)", 110}, {"ROM", 90}, {"Set Type", 120}, {"Source", 160},
    {"ROM Of (BIOS)", 100}, {"ROM Required", 95}, {"Device ROM(s) Required", 150}, {"CHD Required", 95},
    {"Category", 200}, {"Players", 120},
};

constexpr Column kOther[] = {
    {"Machine", 320}, {"Driver", 80}, {"Resolution(s)", 100}, {"Orientation(s)", 100},
    {"Refresh Rate(s)", 110}, {"ROM", 90}, {"Set Type", 120}, {"Brief Name(s)", 120},
    {"Software List(s)", 160}, {"Source", 160}, {"ROM Of (BIOS)", 100}, {"ROM Required", 95},
    {"Device ROM(s) Required", 150}, {"CHD Required", 95}, {"Category", 200}, {"Year", 50},
    {"Manufacturer", 180},
};

constexpr Column kSoftware[] = {
    {"Title", 320}, {"Year", 50}, {"Supported", 75}, {"Publisher", 180}, {"Device(s)", 90},
    {"Software", 100}, {"Requirement", 90}, {"Disk", 70}, {"List", 100},
};

// N comes from the array's type, so each table is walked whole without a separate count.
template <size_t N>
void Design(platform::ListView& lv, const Column (&cols)[N])
{
    // This guard lets each load call the Design functions again without doubling the headers of a
    // view that was designed before.
    if (lv.columnCount() > 0) return;
    for (const Column& c : cols) lv.addColumn(QString::fromLatin1(c.header), c.width);
}
}  // namespace

void DesignArcadeColumns(platform::ListView& lv) { Design(lv, kArcade); }

void DesignOtherMachineColumns(platform::ListView& lv) { Design(lv, kOther); }

void DesignSoftwareColumns(platform::ListView& lv) { Design(lv, kSoftware); }

}  // namespace machines
