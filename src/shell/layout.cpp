/*
 * Computes every control's rectangle for the main window in one pass over a copied geometry table,
 * without touching any widget. ComputeLayout copies the input geometry into the result and then
 * runs its numbered steps in a fixed order. A local Pass object carries out each assignment: it
 * numbers the statement, refuses negative sizes and records every control it sets in placed. Many
 * steps read values that earlier steps set, so reordering them changes the results. Effects the
 * window must apply itself, such as window state, images, scroll ranges, lists to scroll and the
 * ticker refresh, are returned as LayoutResult fields rather than performed here.
 */
#include "shell/layout.h"

#include "core/error_message.h"
#include "shell/snapshot_placement.h"

#include <cmath>

namespace shell {

namespace {

// Halving as the pass does it: toward minus infinity, so a negative centre
// offset stays consistent with the positive ones.
int half(int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

// The pass over one geometry table. Every assignment is one numbered statement;
// a negative size is refused, recorded and skipped.
class Pass {
public:
    // Binds the pass to the result's own geometry table and error list, so every assignment lands
    // in what ComputeLayout returns.
    Pass(Geometry& g, LayoutResult& r) : g_(g), r_(r) {}

    // at() gives write access for replacing a whole rectangle; get() reads an entry. Neither
    // numbers a statement nor marks the control placed.
    Rect& at(const CtlKey& k) { return g_[k]; }
    const Rect& get(const CtlKey& k) { return g_[k]; }

    void left(const CtlKey& k, int v) { assign(k, &Rect::Left, v, false); }
    void top(const CtlKey& k, int v) { assign(k, &Rect::Top, v, false); }
    void width(const CtlKey& k, int v) { assign(k, &Rect::Width, v, true); }
    void height(const CtlKey& k, int v) { assign(k, &Rect::Height, v, true); }

    // Statement numbers run 10, 20, 30 and so on from the first call. Steps that set no geometry
    // still call this, so later numbers stay the same whichever branches ran.
    int nextLine() { return line_ += 10; }
    // Errors are appended in pass order; reportLayoutErrors in main_shell.cpp shows only the first
    // one.
    void fail(int line, const QString& description) { r_.errors.push_back({line, description}); }

private:
    void assign(const CtlKey& k, int Rect::*field, int v, bool size)
    {
        // The number is taken before the check, so a refused statement still uses up its number.
        // Only width and height are checked; a negative Left or Top is stored as given.
        const int line = nextLine();
        if (size && v < 0) {
            // Example: a W of 3000 gives fraDefaults a width of -120, which is refused, so
            // fraDefaults keeps its old width for every later statement that reads it.
            fail(line, QStringLiteral("Invalid property value"));
            return;
        }
        g_[k].*field = v;
        // A control is marked placed even when the new value equals the old one.
        r_.placed.insert(k);
    }

    Geometry& g_;
    LayoutResult& r_;
    int line_ = 0;
};

}  // namespace

int RoundHalfEven(double v)
{
    // Splits v into its floor and fraction. For 2.5, f is 2 and d is 0.5, a tie with even f, so
    // the result is 2. For 3.5 the result is 4. For -2.5, f is -3, whose remainder -1 is odd, so
    // the result is -2. For 2.7 the result is 3.
    const double f = std::floor(v);
    const double d = v - f;
    if (d > 0.5) return int(f) + 1;
    if (d < 0.5) return int(f);
    return (int(f) % 2 == 0) ? int(f) : int(f) + 1;
}

QString LayoutErrorMessage(const LayoutError& e)
{
    // Builds the text with core::ErrorMessage, naming the procedure Form_Resize and passing the
    // failed statement's number.
    return core::ErrorMessage(u"Form_Resize", e.description, e.line, u"\r", core::ErrorIn::Small);
}

LayoutResult ComputeLayout(const LayoutInput& in)
{
    LayoutResult r;
    // Because of this copy, an early return hands back the input geometry unchanged, with ran
    // still false.
    r.geometry = in.geometry;
    // 1. A fatal error or an abandoned start-up is unloading the window.
    if (in.blnFatalError || in.blnCancel) return r;
    // Set only once the guard has passed; placeControls applies nothing while this is false.
    r.ran = true;
    const int W = in.W;
    const int H = in.H;
    const int OW = in.OW;
    Pass p(r.geometry, r);

    // 4. Minimised: only the ticker text.
    if (in.state == WindowState::Minimised) {
        // Returns before any statement is numbered, so no geometry is placed and intWindowState
        // stays empty. Only the ticker refresh flag is passed on.
        r.minimised = true;
        r.refreshScroll = in.blnNoScroll;
        return r;
    }

    // 5-6. Window state, gradient.
    r.intWindowState = in.state == WindowState::Maximised ? 2 : 0;
    // Numbers the window-state statement; the next call numbers the gradient statement.
    p.nextLine();
    // The gradient is requested only for one theme name, compared exactly and case-sensitively.
    r.callSetGradient = in.strTheme == QLatin1String("Gallivex");
    p.nextLine();

    // 7. Settings page sections, stacked in index order; the hidden section 21 takes no room.
    auto bottomOf = [&](const CtlKey& k) { return p.get(k).bottom(); };
    // Each later frame's top is the previous frame's bottom plus a 360 gap, so frame i must be
    // placed before frame i+1 reads it.
    p.top(K("Frame", 1), 120);
    p.left(K("Frame", 1), 0);
    for (int i = 2; i <= 29; ++i) {
        const CtlKey k = K("Frame", i);
        // Frame 22 copies Frame 21's top instead of stacking, so the two share a top and frame 23
        // stacks under 22.
        if (i == 22)
            p.top(k, p.get(K("Frame", 21)).Top);
        else
            p.top(k, bottomOf(K("Frame", i - 1)) + 360);
        p.left(k, 0);
    }
    // The labels and the rich text box continue the stack below Frame 29; txtOtherCommands sits 40
    // above its label's top.
    p.top(K("lblOtherCommands"), bottomOf(K("Frame", 29)) + 570);
    p.left(K("lblOtherCommands"), 0);
    p.top(K("txtOtherCommands"), p.get(K("lblOtherCommands")).Top - 40);
    p.top(K("lblListSlots"), p.get(K("lblOtherCommands")).Top + 600);
    p.left(K("lblListSlots"), 0);
    p.top(K("lblBLinks", 25), bottomOf(K("lblListSlots")) + 60);
    p.left(K("lblBLinks", 25), 0);
    p.top(K("rtfListSlots"), bottomOf(K("lblBLinks", 25)) + 60);
    p.left(K("rtfListSlots"), 0);
    // The insert's height follows its content: the bottom of the last stacked control plus 180.
    // The viewport step later compares this height with its viewport's to get the scroll range.
    p.height(K("picDefaultsInsert"), bottomOf(K("rtfListSlots")) + 180);
    p.width(K("picDefaultsInsert"), p.get(K("Frame", 1)).Width);

    // 8. Maintenance page sections; section 42 stays where it is.
    p.top(K("Frame", 40), 120);
    p.left(K("Frame", 40), 0);
    // Only frames 40 and 41 are stacked here, and the maintenance insert's height follows Frame
    // 41's bottom plus 180.
    p.top(K("Frame", 41), bottomOf(K("Frame", 40)) + 360);
    p.left(K("Frame", 41), 0);
    p.height(K("picMaintenanceInsert"), bottomOf(K("Frame", 41)) + 180);
    p.width(K("picMaintenanceInsert"), p.get(K("Frame", 40)).Width);

    // 9. Border and title-bar buttons.
    p.top(K("shpBorder"), 0);
    p.left(K("shpBorder"), 0);
    // The border spans the whole inner area, so a W or H below zero is the only case it refuses.
    p.width(K("shpBorder"), W);
    p.height(K("shpBorder"), H);
    // Measured back from the right edge, so the three buttons follow W as the window is resized.
    p.left(K("imgWindowState", 0), W - 780);
    p.left(K("imgWindowState", 1), W - 540);
    p.left(K("imgWindowState", 2), W - 270);
    // The version stays at the right end of the caption strip, over the side column.
    p.left(K("lblVersion"), W - 2820);

    // 10. Page frames and list heights.
    const CtlKey fraDefaults = K("fraDefaults");
    // The other page frames copy these two values. If W is below 3120 or H below 1440, the size is
    // refused and every copy reads the frame's previous size.
    p.width(fraDefaults, W - 3120);
    p.height(fraDefaults, H - 1440);
    p.width(K("fraList"), p.get(fraDefaults).Width);
    p.height(K("fraList"), p.get(fraDefaults).Height);
    p.left(K("lblToggle"), p.get(K("fraList")).Width - 160);
    for (const char* f : {"fraMaintenance", "fraVerify"}) {
        p.width(K(f), p.get(fraDefaults).Width);
        p.height(K(f), p.get(fraDefaults).Height);
    }
    p.height(K("lvAll"), H - 2430);
    p.height(K("lvAvailable"), p.get(K("lvAll")).Height);
    p.height(K("lvUnavailable"), p.get(K("lvAll")).Height);
    // Example: H 9000 gives lvAll 6570 and software 4200. The machine list then starts 15 above
    // the software list's bottom with height 6570 - 4200 + 15 = 2385, so the two lists share
    // lvAll's span with a 15 overlap.
    p.height(K("lvMESSSoftware"), H - 4800);
    p.top(K("lvMESSMachine"), bottomOf(K("lvMESSSoftware")) - 15);
    p.height(K("lvMESSMachine"), p.get(K("lvAll")).Height - p.get(K("lvMESSSoftware")).Height + 15);
    p.width(K("fraOptions"), p.get(fraDefaults).Width);
    p.height(K("fraOptions"), p.get(fraDefaults).Height);
    // fraOptions also takes fraDefaults' position, so the two frames coincide exactly.
    p.left(K("fraOptions"), p.get(fraDefaults).Left);
    p.top(K("fraOptions"), p.get(fraDefaults).Top);

    // 11. Scroll viewports: settings page, then maintenance page.
    auto viewport = [&](const char* pic, const char* insert, const char* frame, int bar) {
        // The viewport's height follows H. Its scroll bar is 30 shorter and sits 285 in from the
        // viewport's right edge.
        p.height(K(pic), H - 2430);
        p.width(K(pic), p.get(K(frame)).Width - 360);
        p.height(K("VScroll", bar), p.get(K(pic)).Height - 30);
        p.left(K("VScroll", bar), p.get(K(pic)).Width - 285);
        // Numbers the scroll-range statement. A negative range, when the insert is shorter than
        // the viewport, is passed on unchanged; placeControls clamps it to 0.
        p.nextLine();
        r.vscrollMax[bar] =
            RoundHalfEven(double(p.get(K(insert)).Height - p.get(K(pic)).Height) / kTwipsPerPixel);
    };
    // Must follow steps 7 and 8, which set the insert heights that the ranges are derived from.
    viewport("picDefaults", "picDefaultsInsert", "fraDefaults", 0);
    viewport("picMaintenance", "picMaintenanceInsert", "fraMaintenance", 1);
    p.nextLine();
    // The maintenance scroll bar is disabled only when the viewport is strictly taller than its
    // insert; equal heights leave it enabled.
    r.vscroll1Enabled = !(p.get(K("picMaintenance")).Height > p.get(K("picMaintenanceInsert")).Height);
    // Centres the insert within the viewport less 270. When the insert is wider the offset goes
    // negative and rounds down through half.
    p.left(K("picDefaultsInsert"),
           half(p.get(K("picDefaults")).Width - 270 - p.get(K("picDefaultsInsert")).Width));
    p.left(K("picMaintenanceInsert"),
           half(p.get(K("picMaintenance")).Width - 270 - p.get(K("picMaintenanceInsert")).Width));

    // 12. Report text.
    p.height(K("rtfVerify"), H - 2430);
    p.width(K("rtfVerify"), p.get(K("fraVerify")).Width - 360);

    // 13. Title-bar images.
    p.nextLine();
    // Only the middle image changes: it shows restore while maximised and maximise otherwise.
    r.windowStateImages = {QStringLiteral("MinN"),
                           in.state == WindowState::Maximised ? QStringLiteral("RestoreN") : QStringLiteral("MaxN"),
                           QStringLiteral("CloseN")};

    // 14. Snapshot, then the no-snapshot label centred on it.
    {
        // One statement number covers the whole placement, and any error the placement returns is
        // reported under it. *r.intWindowState is always set by step 5 on this path.
        const int line = p.nextLine();
        const CtlKey shots = K("imgShots");
        const SnapshotPlacement s =
            ComputePlaceSnapshot(in.blnNoStretch, *r.intWindowState, p.get(K("lvAll")).Height,
                                 p.get(K("fraList")).Width, p.get(shots), in.noStretchIni);
        // Unlike assignments through the pass, imgShots is marked placed only when its rectangle
        // actually changed.
        if (!(s.rect == p.get(shots))) r.placed.insert(shots);
        p.at(shots) = s.rect;
        r.snapshotStretch = s.stretch;
        if (!s.error.isEmpty()) p.fail(line, s.error);
        const Rect img = p.get(shots);
        const Rect lbl = p.get(K("lblShots"));
        // Example: an image at Left 500 with Width 3000 and a label 1200 wide gives half(1800) +
        // 500 = 1400.
        p.left(K("lblShots"), half(img.Width - lbl.Width) + img.Left);
        p.top(K("lblShots"), half(img.Height - lbl.Height) + img.Top);
    }

    // 15. List widths and the software list's cover.
    if (in.blnSnapshots)
        p.width(K("lvAll"), p.get(K("fraList")).Width - (p.get(K("imgShots")).Width + 525));
    else
        p.width(K("lvAll"), p.get(K("fraList")).Width - 360);
    // The other four lists copy lvAll's width. lvAll's width is set just above and leaves room for
    // imgShots plus 525 when snapshots show, which reads imgShots after step 14 has placed it.
    for (const char* lv : {"lvAvailable", "lvUnavailable", "lvMESSSoftware", "lvMESSMachine"})
        p.width(K(lv), p.get(K("lvAll")).Width);
    // The cover sits 15 inside lvMESSSoftware on every side.
    p.height(K("picCover"), p.get(K("lvMESSSoftware")).Height - 30);
    p.width(K("picCover"), p.get(K("lvMESSSoftware")).Width - 30);
    p.top(K("picCover"), p.get(K("lvMESSSoftware")).Top + 15);
    p.left(K("picCover"), p.get(K("lvMESSSoftware")).Left + 15);

    // 16. Button rows, each centred in the band under its page's content.
    auto rowTop = [&](const CtlKey& k, int bandTop, const CtlKey& frame) {
        // Centres the control between bandTop and the frame's height. Example: band 7000, frame
        // 7560 and control 345 give half(14215) = 7107, so the control's centre is about 7280, the
        // band's centre.
        p.top(k, half(bandTop + p.get(frame).Height - p.get(k).Height));
    };
    {
        const CtlKey fra = K("fraList");
        // The band starts at the bottom of the page's content, which the earlier steps must
        // already have placed.
        const int band = bottomOf(K("lvAll"));
        const int fw = p.get(fra).Width;
        rowTop(K("cmdStart"), band, fra);
        rowTop(K("lblBLinks", 4), band, fra);
        // The left-hand link takes a fixed left; the centre pair is centred across the frame
        // width, and the right-hand pair is measured back from the frame's right edge.
        p.left(K("lblBLinks", 4), 1305);
        for (const CtlKey& k : {K("cmdVerify"), K("lblBLinks", 5)}) {
            rowTop(k, band, fra);
            p.left(k, half(fw - p.get(k).Width));
        }
        rowTop(K("cmdInfo"), band, fra);
        p.left(K("cmdInfo"), fw - p.get(K("cmdInfo")).Width - 180);
        rowTop(K("lblBLinks", 6), band, fra);
        p.left(K("lblBLinks", 6), fw - p.get(K("lblBLinks", 6)).Width - 975);
    }
    {
        const CtlKey fra = K("fraDefaults");
        const int band = bottomOf(K("picDefaults"));
        const int fw = p.get(fra).Width;
        rowTop(K("cmdOK"), band, fra);
        rowTop(K("lblBLinks", 7), band, fra);
        p.left(K("lblBLinks", 7), 1365);
        for (const CtlKey& k : {K("cmdRestore"), K("lblBLinks", 8)}) {
            rowTop(k, band, fra);
            p.left(k, half(fw - p.get(k).Width));
        }
        rowTop(K("cmdCancel"), band, fra);
        p.left(K("cmdCancel"), fw - p.get(K("cmdCancel")).Width - 180);
        rowTop(K("lblBLinks", 9), band, fra);
        p.left(K("lblBLinks", 9), fw - p.get(K("lblBLinks", 9)).Width - 1200);
    }
    auto returnRow = [&](const char* frame, const char* content, const char* button, int link) {
        const CtlKey fra = K(frame);
        const int band = bottomOf(K(content));
        rowTop(K(button), band, fra);
        // The button lines up with the content's left edge and spans the frame less 360; its link
        // is centred across the frame.
        p.left(K(button), p.get(K(content)).Left);
        p.width(K(button), p.get(fra).Width - 360);
        rowTop(K("lblBLinks", link), band, fra);
        p.left(K("lblBLinks", link), half(p.get(fra).Width - p.get(K("lblBLinks", link)).Width));
    };
    returnRow("fraVerify", "rtfVerify", "cmdGameList", 11);
    returnRow("fraMaintenance", "picMaintenance", "cmdGameList2", 10);

    // 17. Detail panel row along the bottom edge; label 1 takes all the change in width.
    // Their widths but label 1's are the designed ones.
    auto panelWidth = [](int i) { return DesignedGeometry().at(K("lblPanel", i)).Width; };
    // All seven panels share a height of 315 and sit flush with the bottom edge H.
    for (int i = 0; i < 7; ++i) {
        p.height(K("lblPanel", i), 315);
        p.top(K("lblPanel", i), H - 315);
    }
    p.left(K("lblPanel", 0), 0);
    p.width(K("lblPanel", 0), panelWidth(0));
    for (int i = 1; i < 7; ++i) {
        // Each panel starts 15 before the previous panel's right edge, so the row must be built
        // left to right. Panel 1 gets W - 7410, and the others get their widths read back from
        // DesignedGeometry on each call.
        p.left(K("lblPanel", i), p.get(K("lblPanel", i - 1)).right() - 15);
        p.width(K("lblPanel", i), i == 1 ? W - 7410 : panelWidth(i));
    }
    // The progress bar's width follows OW, the outer width, not W.
    p.left(K("ProgressBar", 1), 3900);
    p.top(K("ProgressBar", 1), p.get(K("lblPanel", 1)).Top + 60);
    p.width(K("ProgressBar", 1), OW - 9240);

    // 18. Please Wait frame centred over the list frame's designed place; developer frame.
    p.top(K("fraPleaseWait"), half(p.get(K("fraList")).Height - p.get(K("fraPleaseWait")).Height) + 960);
    p.left(K("fraPleaseWait"), half(p.get(K("fraList")).Width - p.get(K("fraPleaseWait")).Width) + 180);
    p.left(K("fraArtSamDL"), OW - 9330);

    // 19. Side column, between the page frames' right edge and W.
    auto centre = [&](const CtlKey& k) {
        // Centres between fraDefaults' right edge and W. Example: with fraDefaults at Left 60, W
        // 12000 gives width 8880 and right edge 8940, so a 2580-wide control gets half(18360) =
        // 9180, centring it at 10470.
        p.left(k, half(W - p.get(k).Width + p.get(fraDefaults).Left + p.get(fraDefaults).Width));
    };
    // Reads cmdMAMESettings' left, so it is only used after that button has been centred.
    auto leftOfMAME = [&](const CtlKey& k) { p.left(k, p.get(K("cmdMAMESettings")).Left); };
    p.width(K("fraScroll"), 2580);
    p.width(K("picScroll"), p.get(K("fraScroll")).Width - 150);
    centre(K("fraScroll"));
    centre(K("picScroll"));
    p.left(K("cboSettings"), p.get(K("fraScroll")).Left);
    p.width(K("cboSettings"), p.get(K("fraScroll")).Width + 30);
    centre(K("imgCabinet"));
    p.top(K("lblArtwork"), p.get(K("imgCabinet")).Top + 15);
    p.left(K("lblArtwork"), p.get(K("imgCabinet")).Left + 105);
    p.top(K("picIcon"), p.get(K("imgCabinet")).Top + 240);
    p.left(K("picIcon"), p.get(K("imgCabinet")).Left + 210);
    p.top(K("cmdMAMESettings"), 3375);
    centre(K("cmdMAMESettings"));
    p.top(K("lblBLinks", 0), p.get(K("cmdMAMESettings")).Top + 60);
    centre(K("lblBLinks", 0));
    p.top(K("cmdMESSSettings"), p.get(K("cmdMAMESettings")).Top + 585);
    leftOfMAME(K("cmdMESSSettings"));
    p.top(K("lblBLinks", 1), p.get(K("cmdMESSSettings")).Top + 60);
    centre(K("lblBLinks", 1));
    p.width(K("picMESSStringEdit"), 2570);
    p.top(K("picMESSStringEdit"), p.get(K("cmdMESSSettings")).Top + 610);
    centre(K("picMESSStringEdit"));
    p.width(K("picMESSSoftware"), 2570);
    // The software box overlaps the string editor's bottom by 15.
    p.top(K("picMESSSoftware"), bottomOf(K("picMESSStringEdit")) - 15);
    centre(K("picMESSSoftware"));
    p.height(K("shpMESSInstalled"), p.get(K("picMESSSoftware")).Height - 30);
    p.width(K("shpMESSInstalled"), p.get(K("picMESSSoftware")).Width - 30);
    // lstInfo sits over picMESSStringEdit, 15 below its top and with the same left and width.
    p.top(K("lstInfo"), p.get(K("picMESSStringEdit")).Top + 15);
    p.left(K("lstInfo"), p.get(K("picMESSStringEdit")).Left);
    p.width(K("lstInfo"), p.get(K("picMESSStringEdit")).Width);
    p.top(K("cmdLCD"), p.get(K("cmdMESSSettings")).Top + 585);
    leftOfMAME(K("cmdLCD"));
    p.top(K("lblBLinks", 17), p.get(K("cmdLCD")).Top + 60);
    centre(K("lblBLinks", 17));
    // cmdExit is pinned 855 above the bottom. picStatePlayback and cmdFind are then measured
    // upward from it, so they follow H too.
    p.top(K("cmdExit"), H - 855);
    leftOfMAME(K("cmdExit"));
    p.top(K("lblBLinks", 3), p.get(K("cmdExit")).Top + 60);
    centre(K("lblBLinks", 3));
    p.top(K("picStatePlayback"), p.get(K("cmdExit")).Top - 1380);
    centre(K("picStatePlayback"));
    p.height(K("shpStatePlayback"), p.get(K("picStatePlayback")).Height - 30);
    p.width(K("shpStatePlayback"), p.get(K("picStatePlayback")).Width - 30);
    // Read after the box is centred. lblGradient goes against its left side, and lblStartTime and
    // lblClrMAME against its right side.
    const Rect state = p.get(K("picStatePlayback"));
    p.top(K("lblGradient"), state.Top);
    p.left(K("lblGradient"), state.Left - p.get(K("lblGradient")).Width);
    p.top(K("lblStartTime"), state.Top);
    p.left(K("lblStartTime"), state.right());
    p.top(K("lblClrMAME"), state.bottom() - p.get(K("lblClrMAME")).Height);
    p.left(K("lblClrMAME"), state.right());
    p.top(K("cmdFind"), p.get(K("cmdExit")).Top - 1920);
    leftOfMAME(K("cmdFind"));
    p.top(K("lblBLinks", 2), p.get(K("cmdFind")).Top + 60);
    centre(K("lblBLinks", 2));

    // 20. Keep the selections in view.
    if (in.countAll >= 1) r.scrollIntoView << QStringLiteral("lvAll");
    if (in.countAvailable >= 1) r.scrollIntoView << QStringLiteral("lvAvailable");
    if (in.countUnavailable >= 1) r.scrollIntoView << QStringLiteral("lvUnavailable");
    // The software list counts whichever set the option selects, and it is scrolled only when it
    // also has a selection.
    const int softwareCount = in.availableSoftwareSelected ? in.intAvailableSoftware : in.intUnavailableSoftware;
    if (softwareCount >= 1 && in.softwareHasSelection) r.scrollIntoView << QStringLiteral("lvMESSSoftware");

    // 21. A stopped ticker's text is re-centred.
    r.refreshScroll = in.blnNoScroll;
    // The ticker flag is passed on whether or not any geometry was placed.
    return r;
}

}  // namespace shell
