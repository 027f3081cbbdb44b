// The main window's layout pass as a pure computation: given the window's inner
// size in twips, its state, a few switches and the current geometry of the
// controls (their designed places and own sizes), it yields every control's new
// rectangle and the side effects the window then applies (window state, title-bar
// images, scroll bar ranges, which lists to scroll, ...).
//
// The pass reads values it set earlier in the same pass, so it works on one
// geometry table in statement order. A statement that would give a control a
// negative width or height is refused the way the toolkit refuses it: the
// control keeps its old value, the refusal is recorded with its line number and
// the pass goes on with the next statement.
#pragma once

#include "shell/designed_geometry.h"
#include "shell/snapshot_placement.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace shell {

enum class WindowState { Normal = 0, Minimised = 1, Maximised = 2 };

struct LayoutInput {
    int W = 0;   // inner width, twips
    int H = 0;   // inner height, twips
    int OW = 0;  // outer width, twips
    WindowState state = WindowState::Normal;

    bool blnFatalError = false;
    bool blnCancel = false;
    QString strTheme;
    bool blnNoScroll = false;
    bool blnSnapshots = true;
    bool blnNoStretch = false;
    IniReader noStretchIni;  // used while the unstretched snapshot placement is in force

    // Keeping the selections in view.
    int countAll = 0;
    int countAvailable = 0;
    int countUnavailable = 0;
    bool availableSoftwareSelected = true;  // optMESSSoftware(0)
    int intAvailableSoftware = 0;
    int intUnavailableSoftware = 0;
    bool softwareHasSelection = false;

    Geometry geometry;  // the controls' current geometry
};

struct LayoutError {
    int line = 0;
    QString description;
};

struct LayoutResult {
    bool ran = false;        // false: fatal error or abandoned start-up, nothing done
    bool minimised = false;  // only the ticker step ran
    std::optional<int> intWindowState;
    bool callSetGradient = false;
    QStringList windowStateImages;  // keys of imgList(0) for imgWindowState(0..2)
    Geometry geometry;              // every control after the pass
    std::set<CtlKey> placed;        // controls whose geometry this pass set
    std::optional<int> vscrollMax[2];
    std::optional<bool> vscroll1Enabled;
    std::optional<bool> snapshotStretch;  // imgShots stretches its picture
    QStringList scrollIntoView;           // lists whose selected item goes back into view
    bool refreshScroll = false;           // re-centre the stopped ticker text
    std::vector<LayoutError> errors;
};

LayoutResult ComputeLayout(const LayoutInput& in);

// The message shown for a failed statement of the pass.
QString LayoutErrorMessage(const LayoutError& e);

// Rounds to the nearest whole number, a tie to the even one.
int RoundHalfEven(double v);

}  // namespace shell
