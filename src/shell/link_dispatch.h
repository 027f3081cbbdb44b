// What the link labels and the Enter key do, and the links' hover look (italic
// while the mouse is over a menu-bar label or the controller-map link, cleared
// over the page frames or when a choice is made).
#pragma once

#include "core/operations.h"

#include <span>
#include <vector>

class QLabel;

namespace shell {

class LinkLabel;

// The calls a click on lblBLinks(index) makes; none for the "Screen Shots" link
// and for an index outside 0 to 26.
std::vector<core::OpCall> ButtonLinkCalls(int index, bool blnMESSView);

// Which pages' frames are enabled; the first enabled one decides what Enter does.
struct PageFrames {
    bool fraList = false;
    bool fraDefaults = false;
    bool fraVerify = false;
    bool fraMaintenance = false;
};

constexpr int kEnterKey = 13;

// The call the Enter key makes (Op::None: nothing). Only with links in use.
core::OpCall EnterKeyCall(bool blnUseLinks, int keyCode, const PageFrames& pages, bool blnMESSView);

// --- Hover looks; each label's style is written only when it differs ---

// Sets the label italic or upright.
void SetItalic(QLabel* label, bool italic);

// The mouse over menu-bar label `index`: it alone becomes italic. Nothing while
// the hourglass pointer shows.
void MenuLinkHover(std::span<LinkLabel* const> menuLabels, int index, bool hourglass);
// The mouse over a link that keeps its hover look until cleared.
void LinkHover(QLabel* label, bool hourglass);

// Every label of the list upright.
void ClearHover(std::span<LinkLabel* const> labels);

// True while the hourglass pointer shows (a long task runs).
bool HourglassShown();

}  // namespace shell
