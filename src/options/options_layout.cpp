#include "options/options_layout.h"

#include <cmath>

namespace options {

namespace {

// Rows of a folder frame: labels 375 twips apart from 375, the text box 60 and
// the button 75 twips above the label's top so the three share a middle.
std::vector<PathRowPlace> pathRows(int count)
{
    std::vector<PathRowPlace> rows;
    int top = 375;
    for (int i = 0; i < count; ++i, top += 375)
        rows.push_back({{150, top, 1860, 240}, {2070, top - 60, 6930, 360}, {9060, top - 75, 405, 360}});
    return rows;
}

int lastLabelTop(const std::vector<PathRowPlace>& rows) { return rows.empty() ? 0 : rows.back().label.Top; }

}  // namespace

OptionsLayout ComputeOptionsLayout(const OptionsLayoutInput& in)
{
    OptionsLayout out;
    for (size_t k = 0; k < out.groups.size(); ++k) {
        TwipsRect g = in.groups[k];
        g.Left = 180;
        g.Top = k == 0 ? 375 : out.groups[k - 1].bottom() + 252;
        out.groups[k] = g;
    }
    out.fraPreferences = {150, 120, 9630, out.groups[4].bottom() + 45};

    out.searchRows = pathRows(in.searchRows);
    out.fraSearchPaths = {150, out.fraPreferences.bottom() + 360, 9630, lastLabelTop(out.searchRows) + 420};
    out.lblMultiplePathsAllowed = {150, out.fraSearchPaths.bottom() + 60, 5775, in.noteHeight};
    out.outputRows = pathRows(in.outputRows);
    out.fraOutputDirectories = {150, out.lblMultiplePathsAllowed.bottom() + 300, 9630,
                                lastLabelTop(out.outputRows) + 420};
    out.picOptionsInsert = {15, 0, 9870, out.fraOutputDirectories.bottom() + 150};

    out.VScroll = {in.picOptions.Width - 270, 0, 255, in.picOptions.Height - 30};
    // The range counts pixels; halves round to even.
    out.vscrollMax = int(std::nearbyint(double(out.picOptionsInsert.Height - in.viewportInnerHeight) / kTwipsPerPixel));
    out.scrolls = out.picOptionsInsert.Height > in.picOptions.Height;
    return out;
}

int ScrolledTop(int scrollValue) { return -scrollValue * kTwipsPerPixel; }

}  // namespace options
