#include "platform/system_colours.h"

#include <array>

namespace platform {

namespace {

// Windows default colours of the system colour indices 0..30 (R, G, B).
constexpr std::array<std::array<int, 3>, kLastSystemColour + 1> kSystemDefaults{{
    {200, 200, 200},  //  0 scroll bars
    {0, 0, 0},        //  1 desktop
    {153, 180, 209},  //  2 active title bar
    {191, 205, 219},  //  3 inactive title bar
    {240, 240, 240},  //  4 menu bar
    {255, 255, 255},  //  5 window background
    {100, 100, 100},  //  6 window frame
    {0, 0, 0},        //  7 menu text
    {0, 0, 0},        //  8 window text
    {0, 0, 0},        //  9 title bar text
    {180, 180, 180},  // 10 active border
    {244, 247, 252},  // 11 inactive border
    {171, 171, 171},  // 12 application workspace
    {0, 120, 215},    // 13 highlight
    {255, 255, 255},  // 14 highlight text
    {240, 240, 240},  // 15 button face
    {160, 160, 160},  // 16 button shadow
    {109, 109, 109},  // 17 disabled text
    {0, 0, 0},        // 18 button text
    {0, 0, 0},        // 19 inactive title bar text
    {255, 255, 255},  // 20 button highlight
    {105, 105, 105},  // 21 button dark shadow
    {227, 227, 227},  // 22 button light shadow
    {0, 0, 0},        // 23 tooltip text
    {255, 255, 225},  // 24 tooltip background
    {0, 0, 0},        // 25 (unused)
    {0, 102, 204},    // 26 hot tracking
    {185, 209, 234},  // 27 active title bar gradient
    {215, 228, 242},  // 28 inactive title bar gradient
    {0, 120, 215},    // 29 menu highlight
    {240, 240, 240},  // 30 flat menu bar
}};

}  // namespace

qint32 GetSysColor(int index)
{
    if (index < 0 || index > kLastSystemColour) return 0;
    const auto& c = kSystemDefaults[size_t(index)];
    return ColourValue(c[0], c[1], c[2]);
}

QColor ResolveColour(qint32 value)
{
    quint32 v = quint32(value);
    if (IsSystemColourCode(value)) v = quint32(GetSysColor(int(v & 0x3Fu)));
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

}  // namespace platform
