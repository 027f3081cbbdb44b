// The Options dialog's layout as a pure computation in twips: the five
// preference groups stacked in the Preferences frame, the two folder frames
// with one row per folder, the note between them, the height of the scrolled
// content and the scroll bar's place and range. Only the groups' heights and
// the viewport's size feed it, never the dialog's own size.
#pragma once

#include <array>
#include <vector>

namespace options {

inline constexpr int kTwipsPerPixel = 15;

// A rectangle in twips, relative to its container.
struct TwipsRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int bottom() const { return Top + Height; }
    bool operator==(const TwipsRect&) const = default;
};

struct OptionsLayoutInput {
    // fraPreferencesInsert(0..4): hide filters, BIOS filter, category filter,
    // Settings Level, list appearance.
    std::array<TwipsRect, 5> groups{{{0, 0, 9280, 1795},
                                     {0, 0, 9280, 2500},
                                     {0, 0, 9280, 2500},
                                     {0, 0, 9280, 2005},
                                     {0, 0, 9280, 2815}}};
    TwipsRect picOptions{180, 420, 10230, 9135};  // the viewport
    int viewportInnerHeight = 9135 - 30;          // inside its border
    int noteHeight = 240;                         // lblMultiplePathsAllowed
    int searchRows = 11;                          // visible rows of fraSearchPaths
    int outputRows = 6;                           // visible rows of fraOutputDirectories
};

// One folder row: its label, text box and "..." button.
struct PathRowPlace {
    TwipsRect label, box, button;
};

struct OptionsLayout {
    std::array<TwipsRect, 5> groups;
    TwipsRect fraPreferences;
    TwipsRect fraSearchPaths;
    std::vector<PathRowPlace> searchRows;
    TwipsRect lblMultiplePathsAllowed;
    TwipsRect fraOutputDirectories;
    std::vector<PathRowPlace> outputRows;
    TwipsRect picOptionsInsert;
    TwipsRect VScroll;
    int vscrollMax = 0;      // pixels
    bool scrolls = false;    // the content is taller than the viewport
};

OptionsLayout ComputeOptionsLayout(const OptionsLayoutInput& in);

// Where the content's top goes for a scroll value (pixels), in twips.
int ScrolledTop(int scrollValue);

// The scroll steps in pixels: one pixel in twips for an arrow click, sixteen
// times that for a click in the track.
inline constexpr int kScrollSmallChange = kTwipsPerPixel;
inline constexpr int kScrollLargeChange = 16 * kScrollSmallChange;

}  // namespace options
