// The designed geometry of the settings page: where each control sits in its
// section frame Frame(1..29), in twips inside the frame, with the caption label
// beside it. The settings' own facts (kind, tag, caption, default) stay in the
// settings table; this table only places the controls and names their labels.
#pragma once

#include <QString>

#include <vector>

namespace settings_page {

// Rows inside a section frame: the first under the frame's caption, then one
// row pitch apart; every control and label is one row high.
inline constexpr int kFirstRowTop = 315;
inline constexpr int kRowPitch = 375;
inline constexpr int kRowHeight = 345;

struct Placement {
    // The control as the settings table spells it ("cboFrameSkip", "txtHLSL(5)"),
    // or a button or link of the main window that sits in the section.
    QString Control;
    int Frame;       // the section frame, Frame(n)
    int Left;        // twips inside the frame
    int Row;         // 0: the first row
    int Width;       // of the control
    QString Label;            // its caption label, "lblSetting(0)"; empty for none
    int LabelWidth = 0;       // the label at Left, the control at Left + LabelWidth
    // The label's caption where it is not the setting's label (or a text box's
    // key) followed by ":"; empty otherwise.
    QString Caption;

    int top() const { return kFirstRowTop + Row * kRowPitch; }
    int controlLeft() const { return Left + LabelWidth; }
};

// Every control of the page's sections, in the order the page creates them
// (which is the order the focus moves in).
const std::vector<Placement>& PagePlacements();

}  // namespace settings_page
