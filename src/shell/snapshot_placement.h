// Where the snapshot imgShots goes on the list page: a stretched square as high
// as the arcade list at the right of the list frame, or, while !nostretch.ini is
// in force and the window is not maximised, unstretched at the place and size the
// user keeps in that file. Also the ticker's starting place (RefreshScroll).
//
// The computations are pure; the frmMain functions below apply them. Errors are
// not trapped here: they go back to the caller (the layout pass reports them in
// its own message, the snapshot loader in its own).
#pragma once

#include "shell/designed_geometry.h"

#include <QSize>
#include <QString>
#include <functional>

class frmMain;

namespace shell {

// Reads one value of !nostretch.ini: section, key, default (as text).
using IniReader = std::function<QString(const QString& section, const QString& key, const QString& def)>;

struct SnapshotPlacement {
    Rect rect;            // imgShots after the placement (partial when error is set)
    bool stretch = true;  // the picture is stretched to the control's size
    QString error;        // empty on success; the statements after the failing one are not applied
};

// The placement rule. `intWindowState` is 0 normal or 2 maximised.
SnapshotPlacement ComputePlaceSnapshot(bool blnNoStretch, int intWindowState, int lvAllHeight,
                                       int fraListWidth, const Rect& current, const IniReader& ini);

// The unstretched placement from !nostretch.ini ([Position] Left, Top; [Size] Height, Width).
SnapshotPlacement ComputeNoStretchSnapshot(const Rect& current, const IniReader& ini);

// The ticker carrier's left edge: at the right edge of the ticker window while
// the ticker runs, centred while it is stopped.
int ComputeRefreshScrollLeft(bool tickerRunning, int picScrollWidth, int picScrollInsertWidth);

// The path of the marker file that holds the unstretched placement.
QString NoStretchIniPath(const QString& dataPath);

// --- Applied to the main window ---

// Places imgShots on `frm` (and the stretch mode of its picture). Returns false
// with the error's description in `error` when a value could not be used; the
// statements before it have been applied.
bool PlaceSnapshot(frmMain& frm, QString* error = nullptr);
bool NoStretchSnapshot(frmMain& frm, QString* error = nullptr);
// The size in device pixels PlaceSnapshot would stretch the picture to now;
// invalid when it would show the picture at its own size, or fail.
QSize PlannedStretchSize(frmMain& frm);
void RefreshScroll(frmMain& frm);

// Reads !nostretch.ini of the window's data folder afresh (the user edits it by hand).
IniReader NoStretchReader(frmMain& frm);
// Sets the stretch mode of imgShots (and fits its picture to a new one).
void SetSnapshotStretch(frmMain& frm, bool stretch);

}  // namespace shell
