// The main window's designed geometry: one table of every control's place and
// size in twips, at the designed window of 15360 x 11520 twips (1024 x 768).
// The window takes its controls' first places from it; the layout pass reads
// it for the values it never sets and for controls not yet on a window.
#pragma once

#include <QString>

#include <map>
#include <utility>
#include <vector>

namespace shell {

// A rectangle in twips, relative to its container's inner area.
struct Rect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int right() const { return Left + Width; }
    int bottom() const { return Top + Height; }
    bool operator==(const Rect&) const = default;
};

// A control by name and array index (-1 for a control that is no array).
using CtlKey = std::pair<QString, int>;
inline CtlKey K(const char* name, int index = -1) { return {QString::fromLatin1(name), index}; }
using Geometry = std::map<CtlKey, Rect>;

// 15 twips to the pixel.
constexpr int kTwipsPerPixel = 15;

// Every placed control of the main window. The widths of the command links
// (lblBLinks) are estimates: the window sizes each to its caption and keeps
// its centre, and the layout pass measures them again.
const Geometry& DesignedGeometry();

// The controls the layout pass places or reads, in a stable order; the others
// keep their designed places inside their frames and picture boxes.
const std::vector<CtlKey>& LayoutControls();

}  // namespace shell
