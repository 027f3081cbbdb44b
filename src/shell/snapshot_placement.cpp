/*
 * Computes where imgShots goes and whether its picture is stretched, then applies that to frmMain.
 * The Compute* functions are pure: they take twips and an IniReader and return a
 * SnapshotPlacement. apply() sets the stretch, then the rectangle, then reports any error.
 * PlaceSnapshot chooses between the unstretched placement, read from !nostretch.ini through
 * NoStretchReader, and the stretched square derived from lvAll and fraList. PlannedStretchSize
 * runs the same stretched computation without applying it, and RefreshScroll places the ticker
 * carrier according to the ticker timer.
 */
#include "shell/snapshot_placement.h"

#include "core/program.h"
#include "shell/frm_main.h"
#include "shell/snapshot_picture.h"
#include "shell/twips_geometry.h"

#include <QLabel>
#include <QTimer>
#include <QTreeView>
#include <QGroupBox>

#include <cmath>

namespace shell {

namespace {

// A number of twips as the file holds it; false when it is no number.
bool toTwips(const QString& text, int* out)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    *out = int(std::lround(v));
    return true;
}

QString readValue(const IniReader& ini, const char* section, const char* key, int def)
{
    // The default travels as text, and an empty std::function returns it unchanged, so an empty
    // IniReader yields every default.
    const QString d = QString::number(def);
    return ini ? ini(QString::fromLatin1(section), QString::fromLatin1(key), d) : d;
}

}  // namespace

SnapshotPlacement ComputeNoStretchSnapshot(const Rect& current, const IniReader& ini)
{
    // Starting from the current rectangle means that on a failure the values already read stay set
    // and the remaining fields keep their current values.
    SnapshotPlacement s;
    s.rect = current;
    s.stretch = false;
    struct Step {
        const char* section;
        const char* key;
        int def;
        int Rect::*field;
    };
    // Read and set in this order, one at a time; a non-numeric Height leaves Left and Top taken
    // from the file and Height and Width as they were.
    static constexpr Step steps[] = {{"Position", "Left", 4140, &Rect::Left},
                                     {"Position", "Top", 285, &Rect::Top},
                                     {"Size", "Height", 4760, &Rect::Height},
                                     {"Size", "Width", 4760, &Rect::Width}};
    for (const Step& st : steps) {
        int v = 0;
        if (!toTwips(readValue(ini, st.section, st.key, st.def), &v)) {
            s.error = QStringLiteral("Type mismatch");
            return s;
        }
        // Only the two sizes must not be negative; a negative Left or Top is accepted.
        const bool size = st.field == &Rect::Height || st.field == &Rect::Width;
        if (size && v < 0) {
            s.error = QStringLiteral("Invalid property value");
            return s;
        }
        s.rect.*(st.field) = v;
    }
    return s;
}

SnapshotPlacement ComputePlaceSnapshot(bool blnNoStretch, int intWindowState, int lvAllHeight,
                                       int fraListWidth, const Rect& current, const IniReader& ini)
{
    // Window state 2 overrides the unstretched mode, so the stretched square is used whatever the
    // flag says.
    if (blnNoStretch && intWindowState != 2) return ComputeNoStretchSnapshot(current, ini);
    SnapshotPlacement s;
    s.rect = current;
    s.stretch = true;
    // A negative height is refused before any field changes, so rect stays equal to current.
    if (lvAllHeight < 0) {
        s.error = QStringLiteral("Invalid property value");
        return s;
    }
    // A square as high as the list, its right edge 180 inside the list frame; the top stays.
    s.rect.Height = lvAllHeight;
    s.rect.Width = lvAllHeight;
    // A list 4000 twips high in a frame 9000 wide gives a 4000 x 4000 square with Left = 9000 -
    // 4000 - 180 = 4820.
    s.rect.Left = fraListWidth - s.rect.Width - 180;
    return s;
}

int ComputeRefreshScrollLeft(bool tickerRunning, int picScrollWidth, int picScrollInsertWidth)
{
    // While running, the carrier starts at the window's right edge; otherwise the difference is
    // halved rounding down: 1000 and 995 give 2, and 1000 and 1005 give -3 (plain division would
    // give -2).
    if (tickerRunning) return picScrollWidth;
    const int d = picScrollWidth - picScrollInsertWidth;
    return d >= 0 ? d / 2 : -((-d + 1) / 2);
}

QString NoStretchIniPath(const QString& dataPath)
{
    return dataPath + QStringLiteral("/settings/!nostretch.ini");
}

IniReader NoStretchReader(frmMain& frm)
{
    // Dropping the cached file first makes every value this reader returns reflect the file on
    // disk when the reader is made. The lambda holds frm by reference, so it must not outlive the
    // window.
    const QString path = NoStretchIniPath(frm.prog.g.strDataPath);
    // The user edits the file by hand while the program runs: read it afresh.
    frm.prog.ini.Forget(path);
    return [&frm, path](const QString& section, const QString& key, const QString& def) {
        return frm.prog.ini.ReadIni(path, section, key, def);
    };
}

void SetSnapshotStretch(frmMain& frm, bool stretch)
{
    // Taken before setScaledContents so Fit runs only on a real change; setting the same mode
    // again leaves the picture untouched.
    const bool changed = frm.imgShots->hasScaledContents() != stretch;
    frm.imgShots->setScaledContents(stretch);
    frm.imgShots->setProperty("gxStretch", stretch);
    if (changed) SnapshotPicture::Of(frm.imgShots).Fit();
}

namespace {

bool apply(frmMain& frm, const SnapshotPlacement& s, QString* error)
{
    // Stretch and rectangle are applied even when the computation failed, so the partial placement
    // takes effect before the error is returned.
    SetSnapshotStretch(frm, s.stretch);
    SetTwips(frm.imgShots, s.rect);
    if (!s.error.isEmpty()) {
        if (error) *error = s.error;
        return false;
    }
    return true;
}

// Shown at its own size where !nostretch.ini places it, else stretched beside the list.
bool unstretched(const frmMain& frm) { return frm.blnNoStretch && frm.prog.g.intWindowState != 2; }

SnapshotPlacement stretched(frmMain& frm)
{
    // An empty reader suffices because the stretched branch never reads the file.
    return ComputePlaceSnapshot(false, frm.prog.g.intWindowState, GetTwips(frm.lvAll).Height,
                                GetTwips(frm.fraList).Width, GetTwips(frm.imgShots), {});
}

}  // namespace

bool NoStretchSnapshot(frmMain& frm, QString* error)
{
    return apply(frm, ComputeNoStretchSnapshot(GetTwips(frm.imgShots), NoStretchReader(frm)), error);
}

bool PlaceSnapshot(frmMain& frm, QString* error)
{
    return unstretched(frm) ? NoStretchSnapshot(frm, error) : apply(frm, stretched(frm), error);
}

QSize PlannedStretchSize(frmMain& frm)
{
    // Unstretched there is no size to read the picture at (and !nostretch.ini
    // is read once, by the placement).
    if (unstretched(frm)) return {};
    const SnapshotPlacement s = stretched(frm);
    if (!s.error.isEmpty()) return {};
    // Planned twips become logical pixels, then device pixels: a 300 x 300 square at a pixel ratio
    // of 2 gives 600 x 600.
    return TwipsToPixelRect(s.rect).size() * frm.imgShots->devicePixelRatio();
}

void RefreshScroll(frmMain& frm)
{
    // Nothing moves until both ticker widgets exist.
    if (!frm.picScroll || !frm.picScrollInsert) return;
    // A missing timer counts as stopped, so the carrier is then centred.
    const bool running = frm.tmrScroll && frm.tmrScroll->isActive();
    Rect r = GetTwips(frm.picScrollInsert);
    r.Left = ComputeRefreshScrollLeft(running, GetTwips(frm.picScroll).Width, r.Width);
    SetTwips(frm.picScrollInsert, r);
}

}  // namespace shell
