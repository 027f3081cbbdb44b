/*
 * Tests the pure layout pass and the snapshot-placement helpers. ComputeLayout takes a LayoutInput
 * built by input() and returns a LayoutResult. The input holds the window size in twips, the
 * window state, the theme and the starting geometry; the result holds a geometry map keyed through
 * K, read back with at(), and the flags and values the window applies. One test checks the
 * settings stack at a single size. A parameterised suite checks the size formulas at several sizes
 * and states. The rest cover the minimised, cancelled and fatal-error exits, the snapshot rules
 * with a no-stretch ini supplied by iniFrom, refused negative sizes, and rounding.
 */
#include "shell/layout.h"
#include "shell/snapshot_placement.h"

#include <gtest/gtest.h>
#include <ostream>

#include <QMap>

#include <cmath>

using namespace shell;

namespace {

// Baseline input for most tests: OW gets the same value as W, and the theme is the exact spelling
// that turns the gradient on. Geometry starts from the designed rectangles, so any control the
// pass leaves alone keeps its designed place.
LayoutInput input(int W, int H, WindowState st = WindowState::Normal)
{
    LayoutInput in;
    in.W = W;
    in.H = H;
    in.OW = W;
    in.state = st;
    in.strTheme = QStringLiteral("Gallivex");
    in.geometry = DesignedGeometry();
    return in;
}

// index defaults to -1, the form used here for controls named without an index.
Rect at(const LayoutResult& r, const char* name, int index = -1) { return r.geometry.at(K(name, index)); }

// Ini reader over a fixed map (section/key -> value); missing keys give the default.
IniReader iniFrom(QMap<QString, QString> values)
{
    // The map is captured by value, so the reader outlives the caller's map. The lookup key is
    // section, slash, key: section Size and key Width read the entry "Size/Width".
    return [values](const QString& s, const QString& k, const QString& def) {
        return values.value(s + QLatin1Char('/') + k, def);
    };
}

}  // namespace

TEST(Layout, SettingsAndMaintenancePanelsStackTheSections)
{
    // ASSERT stops the test on any refused step, since later positions would otherwise rest on a
    // control left unplaced.
    const LayoutResult r = ComputeLayout(input(15360, 11520));
    ASSERT_TRUE(r.errors.empty());
    EXPECT_EQ(at(r, "Frame", 1).Top, 120);
    EXPECT_EQ(at(r, "Frame", 2).Top, 120 + 1170 + 360);
    // The hidden section 21 takes no room: 22 sits on its top.
    EXPECT_EQ(at(r, "Frame", 22).Top, at(r, "Frame", 21).Top);
    // Absolute tops pin the accumulated stacking: any change to an earlier section's height or gap
    // moves these values.
    EXPECT_EQ(at(r, "Frame", 22).Top, 39760);
    EXPECT_EQ(at(r, "Frame", 29).Top, 65220);
    EXPECT_EQ(at(r, "rtfListSlots").bottom(), 71055);
    EXPECT_EQ(at(r, "txtOtherCommands").Top, at(r, "lblOtherCommands").Top - 40);
    EXPECT_EQ(at(r, "txtOtherCommands").Left, 2640);
    // The inner settings panel is as tall as the whole stack. The size tests later divide its
    // excess over the viewport into a scroll range.
    EXPECT_EQ(at(r, "picDefaultsInsert").Height, 71235);
    EXPECT_EQ(at(r, "picDefaultsInsert").Width, 9840);
    EXPECT_EQ(at(r, "picMaintenanceInsert").Height, 4645);
    EXPECT_EQ(at(r, "Frame", 41).Top, 120 + 1575 + 360);
    // Section 42 is not placed.
    EXPECT_EQ(at(r, "Frame", 42), DesignedGeometry().at(K("Frame", 42)));
    EXPECT_EQ(r.placed.count(K("Frame", 42)), 0u);
    // Streaming i names the failing section in the message.
    for (int i = 1; i <= 29; ++i) EXPECT_EQ(at(r, "Frame", i).Left, 0) << i;
}

// One row per window size and state: the figures that follow from W and H.
struct SizeCase {
    int W, H;
    WindowState state;
};
// gtest uses this overload to name a failing row, for example "15360x11520 twips, maximised".
void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << c.W << "x" << c.H << " twips" << (c.state == WindowState::Maximised ? ", maximised" : "");
}

class LayoutSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(LayoutSizes, PlacesEveryControlByTheFormulas)
{
    const SizeCase c = GetParam();
    const LayoutResult r = ComputeLayout(input(c.W, c.H, c.state));
    ASSERT_TRUE(r.ran);
    // The message is streamed only when the assertion fails, and then errors has at least one
    // entry to read.
    ASSERT_TRUE(r.errors.empty()) << LayoutErrorMessage(r.errors.front()).toStdString();
    const int W = c.W, H = c.H;

    // Maximised gives state 2 and any other state 0. The middle caption image follows the state:
    // RestoreN when maximised, otherwise MaxN.
    EXPECT_EQ(*r.intWindowState, c.state == WindowState::Maximised ? 2 : 0);
    EXPECT_EQ(r.windowStateImages,
              QStringList({"MinN", c.state == WindowState::Maximised ? "RestoreN" : "MaxN", "CloseN"}));
    EXPECT_EQ(at(r, "shpBorder"), (Rect{0, 0, W, H}));
    EXPECT_EQ(at(r, "imgWindowState", 2).right(), W - 135);
    EXPECT_EQ(at(r, "lblVersion").right(), W - 120);  // right end of the caption strip at every size

    // Page frames end 480 above the bottom; lists 690 above their frame's bottom.
    for (const char* f : {"fraList", "fraDefaults", "fraVerify", "fraMaintenance", "fraOptions"}) {
        // Page frames are W - 3120 wide. At W = 15360 that is 12240, the frame width
        // SideColumnAtOneSize relies on.
        EXPECT_EQ(at(r, f).Width, W - 3120) << f;
        EXPECT_EQ(at(r, f).bottom(), H - 480) << f;
    }
    const int frameH = at(r, "fraList").Height;
    for (const char* c2 : {"lvAll", "lvAvailable", "lvUnavailable", "rtfVerify", "picDefaults", "picMaintenance"})
        EXPECT_EQ(frameH - at(r, c2).bottom(), 690) << c2;
    EXPECT_EQ(at(r, "lvMESSMachine").Height, 2385);
    // The machine list overlaps the software list by 15 twips and shares lvAll's bottom. Its fixed
    // 2385 height therefore decides where the software list stops.
    EXPECT_EQ(at(r, "lvMESSMachine").Top, at(r, "lvMESSSoftware").bottom() - 15);
    EXPECT_EQ(at(r, "lvMESSMachine").bottom(), at(r, "lvAll").bottom());

    // Stretched snapshot: a square as high as the list, right edge 180 inside the frame.
    const Rect shots = at(r, "imgShots");
    EXPECT_EQ(shots.Height, at(r, "lvAll").Height);
    // A stretched snapshot is square with its side equal to the list height.
    EXPECT_EQ(shots.Width, shots.Height);
    EXPECT_EQ(shots.right(), at(r, "fraList").Width - 180);
    EXPECT_EQ(shots.Top, 300);
    EXPECT_TRUE(*r.snapshotStretch);
    // Lists stop 165 before it.
    for (const char* lv : {"lvAll", "lvAvailable", "lvUnavailable", "lvMESSSoftware", "lvMESSMachine"})
        EXPECT_EQ(shots.Left - at(r, lv).right(), 165) << lv;
    // At H = 11520 the cover is 11520 - 4830 = 6690 high, inset 15 from the list on the left and
    // top, and 30 narrower than the list.
    EXPECT_EQ(at(r, "picCover"), (Rect{195, 315, at(r, "lvAll").Width - 30, H - 4830}));

    // Detail row spans exactly 0..W; the progress bar ends 45 inside label 1.
    EXPECT_EQ(at(r, "lblPanel", 0).Left, 0);
    EXPECT_EQ(at(r, "lblPanel", 6).right(), W);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(at(r, "lblPanel", i).Top, H - 315);
        EXPECT_EQ(at(r, "lblPanel", i).Height, 315);
        if (i > 0) {
            // Neighbouring detail labels overlap by 15. Label 0 starts at 0 and label 6 ends at W,
            // so label 1 takes up the remaining width, W - 7410.
            EXPECT_EQ(at(r, "lblPanel", i).Left, at(r, "lblPanel", i - 1).right() - 15);
        }
    }
    EXPECT_EQ(at(r, "lblPanel", 1).Width, W - 7410);
    EXPECT_EQ(at(r, "lblPanel", 1).right() - at(r, "ProgressBar", 1).right(), 45);

    // Button rows centred in the band under the content.
    const int band = at(r, "lvAll").bottom();
    // Centring uses integer division over the band from the list bottom to the frame height. At H
    // = 11520, frameH is 10080 and the list bottom is 10080 - 690 = 9390, so the top is (9390 +
    // 10080 - 375) / 2 = 9547.
    EXPECT_EQ(at(r, "cmdStart").Top, (band + frameH - 375) / 2);
    EXPECT_EQ(at(r, "lblBLinks", 4).Top, (band + frameH - 240) / 2);
    EXPECT_EQ(at(r, "cmdStart").Left, 180);
    EXPECT_EQ(at(r, "cmdInfo").right(), at(r, "fraList").Width - 180);
    EXPECT_EQ(at(r, "cmdCancel").right(), at(r, "fraDefaults").Width - 180);
    EXPECT_EQ(at(r, "cmdGameList").Left, 175);
    EXPECT_EQ(at(r, "cmdGameList").Width, at(r, "fraVerify").Width - 360);
    EXPECT_EQ(at(r, "cmdGameList2").Width, at(r, "fraMaintenance").Width - 360);

    // Viewports, scroll bars and their ranges.
    EXPECT_EQ(at(r, "VScroll", 0).Left, at(r, "picDefaults").Width - 285);
    EXPECT_EQ(at(r, "VScroll", 0).Height, at(r, "picDefaults").Height - 30);
    // The range is the panel's excess over the H - 2430 viewport, converted at 15 twips per step
    // and rounded half to even. At H = 11520: (71235 - 9090) / 15 = 4143.
    EXPECT_EQ(*r.vscrollMax[0], RoundHalfEven((71235.0 - (H - 2430)) / 15));
    EXPECT_EQ(*r.vscrollMax[1], RoundHalfEven((4645.0 - (H - 2430)) / 15));
    // The maintenance bar is disabled only when the viewport is strictly taller than the 4645
    // panel.
    EXPECT_EQ(*r.vscroll1Enabled, !(H - 2430 > 4645));
    // std::floor rounds a negative remainder down. At W = 12001 the remainder is -1589, and -1589
    // / 2 floors to -795 rather than truncating to -794.
    EXPECT_EQ(at(r, "picDefaultsInsert").Left, int(std::floor((W - 3120 - 360 - 270 - 9840) / 2.0)));

    // Side column: fixed top half, bottom half keeps its distances from H.
    const int colCentre2 = W + W - 2940;  // twice the column's centre
    EXPECT_EQ(2 * at(r, "cmdMAMESettings").Left + 2040, colCentre2);
    EXPECT_EQ(at(r, "cmdMAMESettings").Top, 3375);
    EXPECT_EQ(at(r, "cmdMESSSettings").Top, 3960);
    EXPECT_EQ(at(r, "cmdLCD").Top, 4545);
    EXPECT_EQ(at(r, "picMESSStringEdit").Top, 4570);
    EXPECT_EQ(at(r, "picMESSSoftware").Top, 4930);
    EXPECT_EQ(at(r, "lstInfo").Top, 4585);
    // Bottom-half controls are placed at fixed distances above H.
    EXPECT_EQ(at(r, "cmdExit").Top, H - 855);
    EXPECT_EQ(at(r, "cmdFind").Top, H - 2775);
    EXPECT_EQ(at(r, "picStatePlayback").Top, H - 2235);
    for (const char* b : {"cmdMESSSettings", "cmdLCD", "cmdExit", "cmdFind"})
        EXPECT_EQ(at(r, b).Left, at(r, "cmdMAMESettings").Left) << b;
    // The playback strip sits flush between the gradient label on its left and the start-time
    // label on its right.
    EXPECT_EQ(at(r, "lblGradient").right(), at(r, "picStatePlayback").Left);
    EXPECT_EQ(at(r, "lblStartTime").Left, at(r, "picStatePlayback").right());
    EXPECT_EQ(at(r, "lblClrMAME").bottom(), at(r, "picStatePlayback").bottom());
    EXPECT_EQ(at(r, "cboSettings").Left, at(r, "fraScroll").Left);
    EXPECT_EQ(at(r, "cboSettings").Width, 2610);
    EXPECT_EQ(at(r, "picScroll").Width, 2430);
    EXPECT_EQ(at(r, "fraArtSamDL").Left, W - 9330);
    EXPECT_EQ(at(r, "fraPleaseWait").Left, (W - 3120 - 6975) / 2 + 180);
}

// The rows cover maximised and normal windows. 12001x8001 has odd twip counts, which exercise the
// floor and the integer-division steps.
INSTANTIATE_TEST_SUITE_P(Sizes, LayoutSizes,
                         ::testing::Values(SizeCase{15360, 11520, WindowState::Maximised},  // 1024x768
                                           SizeCase{28800, 16200, WindowState::Maximised},  // 1920x1080
                                           SizeCase{13500, 9000, WindowState::Normal},
                                           SizeCase{12001, 8001, WindowState::Normal},      // odd twips
                                           SizeCase{19200, 14400, WindowState::Normal}));

TEST(Layout, SideColumnAtOneSize)
{
    // 1024x768: the column spans 12420..15360, centre 13890.
    const LayoutResult r = ComputeLayout(input(15360, 11520));
    EXPECT_EQ(at(r, "cmdMAMESettings").Left, 12870);
    EXPECT_EQ(at(r, "fraScroll").Left, 12600);
    EXPECT_EQ(at(r, "picScroll").Left, 12675);
    EXPECT_EQ(at(r, "imgCabinet").Left, 13440);
    // The artwork mark sits on the cabinet, 105 in and 15 down, and stays inside it.
    EXPECT_EQ(at(r, "lblArtwork").Left, 13545);
    EXPECT_EQ(at(r, "lblArtwork").Top, 1650);
    EXPECT_LE(at(r, "lblArtwork").right(), at(r, "imgCabinet").right() - 105);
    EXPECT_EQ(at(r, "picIcon").Left, 13650);
    EXPECT_EQ(at(r, "picIcon").Top, 1875);
    EXPECT_EQ(at(r, "picStatePlayback").Left, 13125);
    // 9090 is the stretched snapshot's side at this size, H - 2430, so the list narrows as the
    // snapshot grows.
    EXPECT_EQ(at(r, "lvAll").Width, 12240 - (9090 + 525));
    EXPECT_EQ(at(r, "lblToggle").Left, 12080);
    EXPECT_EQ(at(r, "cmdVerify").Left, (12240 - 2775) / 2);
    EXPECT_EQ(at(r, "lblBLinks", 6).Left, 12240 - 1155 - 975);
    EXPECT_EQ(at(r, "lblBLinks", 9).Left, 12240 - 615 - 1200);
}

// Minimised returns before any placement: geometry comes back unchanged, and only refreshScroll
// follows blnNoScroll.
TEST(Layout, MinimisedOnlyRecentresAStoppedTicker)
{
    for (bool noScroll : {false, true}) {
        LayoutInput in = input(15360, 11520, WindowState::Minimised);
        in.blnNoScroll = noScroll;
        const LayoutResult r = ComputeLayout(in);
        EXPECT_TRUE(r.ran);
        EXPECT_TRUE(r.minimised);
        EXPECT_FALSE(r.intWindowState.has_value());
        EXPECT_TRUE(r.windowStateImages.isEmpty());
        EXPECT_FALSE(r.callSetGradient);
        EXPECT_TRUE(r.placed.empty());
        EXPECT_EQ(r.geometry, in.geometry);
        EXPECT_EQ(r.refreshScroll, noScroll);
    }
}

// which = 0 sets the fatal-error flag and which = 1 the cancel flag. blnNoScroll is on, so any
// refresh request would show up in refreshScroll.
TEST(Layout, FatalErrorOrCancelDoesNothing)
{
    for (int which = 0; which < 2; ++which) {
        LayoutInput in = input(15360, 11520);
        in.blnNoScroll = true;
        (which ? in.blnCancel : in.blnFatalError) = true;
        const LayoutResult r = ComputeLayout(in);
        EXPECT_FALSE(r.ran);
        EXPECT_FALSE(r.refreshScroll);
        EXPECT_TRUE(r.placed.empty());
    }
}

TEST(Layout, GradientOnlyForTheGallivexThemeExactly)
{
    // The theme must match exactly: the lower-case spelling does not turn the gradient on.
    for (auto [theme, want] : {std::pair{"Gallivex", true}, {"gallivex", false}, {"Black", false}, {"", false}}) {
        LayoutInput in = input(15360, 11520);
        in.strTheme = QString::fromLatin1(theme);
        EXPECT_EQ(ComputeLayout(in).callSetGradient, want) << theme;
    }
}

TEST(Layout, SnapshotPaneOffGivesListsTheFrameLessThreeSixty)
{
    LayoutInput in = input(15360, 11520);
    // With the snapshot pane off, every list takes the 12240 frame less 360.
    in.blnSnapshots = false;
    const LayoutResult r = ComputeLayout(in);
    for (const char* lv : {"lvAll", "lvAvailable", "lvUnavailable", "lvMESSSoftware", "lvMESSMachine"})
        EXPECT_EQ(at(r, lv).Width, 12240 - 360) << lv;
}

TEST(Layout, NoStretchFileHoldsUntilMaximised)
{
    // Only [Size] Width = 3000: the rest default; lists are the frame less 3525.
    LayoutInput in = input(15360, 11520);
    in.blnNoStretch = true;
    // Only Width is set. The other keys fall back to the empty-file defaults: Left 4140, Top 285,
    // Height 4760.
    in.noStretchIni = iniFrom({{"Size/Width", "3000"}});
    LayoutResult r = ComputeLayout(in);
    EXPECT_EQ(at(r, "imgShots"), (Rect{4140, 285, 3000, 4760}));
    EXPECT_FALSE(*r.snapshotStretch);
    EXPECT_EQ(at(r, "lvAll").Width, 12240 - 3525);
    // The label sits 300 left of the snapshot and is centred on its height: (4760 - 3210) / 2 +
    // 285 = 1060.
    EXPECT_EQ(at(r, "lblShots").Left, 4140 - 300);
    EXPECT_EQ(at(r, "lblShots").Top, (4760 - 3210) / 2 + 285);

    // Maximised: stretched, but keeps the top the file set.
    in.state = WindowState::Maximised;
    // Each pass starts from the previous result's geometry, as the live window does, so the test
    // shows what carries over between states.
    in.geometry = r.geometry;
    r = ComputeLayout(in);
    EXPECT_TRUE(*r.snapshotStretch);
    // The maximised pass replaces the file's size but keeps Top 285, which the earlier pass left
    // in the geometry.
    EXPECT_EQ(at(r, "imgShots"), (Rect{12240 - 9090 - 180, 285, 9090, 9090}));

    // Restored: all four values from the file again.
    in.state = WindowState::Normal;
    in.geometry = r.geometry;
    r = ComputeLayout(in);
    EXPECT_EQ(at(r, "imgShots"), (Rect{4140, 285, 3000, 4760}));
}

TEST(Layout, TooSmallWindowRefusesNegativeSizesAndGoesOn)
{
    // Less than 4800 high: the software list's height is refused, the pass goes on.
    LayoutInput in = input(15360, 4500);
    const LayoutResult r = ComputeLayout(in);
    ASSERT_EQ(r.errors.size(), 2u);  // the software list and its cover
    EXPECT_EQ(r.errors[0].description, QStringLiteral("Invalid property value"));
    EXPECT_LT(r.errors[0].line, r.errors[1].line);
    // Reported line numbers are multiples of 10 and increase in the order the errors occurred.
    EXPECT_EQ(r.errors[0].line % 10, 0);
    // The software list kept its old height; the machine list is placed from it.
    const Rect sw = at(r, "lvMESSSoftware");
    EXPECT_EQ(sw.Height, DesignedGeometry().at(K("lvMESSSoftware")).Height);
    EXPECT_EQ(at(r, "lvMESSMachine").Top, sw.bottom() - 15);
    // Later steps ran.
    EXPECT_EQ(at(r, "lblPanel", 6).right(), 15360);
    EXPECT_EQ(at(r, "cmdExit").Top, 4500 - 855);
    // The message joins the description and the line number with a carriage return.
    EXPECT_EQ(LayoutErrorMessage(r.errors[0]),
              QStringLiteral("Error in Form_Resize: Invalid property value\rLine Number: %1").arg(r.errors[0].line));
}

TEST(Layout, BadNoStretchValueSkipsTheRestOfThePlacementOnly)
{
    LayoutInput in = input(15360, 11520);
    in.blnNoStretch = true;
    // "abc" cannot be read as a number. Left is applied before Top is read, so Left changes while
    // Top keeps its designed value.
    in.noStretchIni = iniFrom({{"Position/Top", "abc"}});
    const LayoutResult r = ComputeLayout(in);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].description, QStringLiteral("Type mismatch"));
    const Rect shots = at(r, "imgShots");
    EXPECT_EQ(shots.Left, 4140);                                       // applied before the failure
    EXPECT_EQ(shots.Top, DesignedGeometry().at(K("imgShots")).Top);    // not applied
    EXPECT_FALSE(*r.snapshotStretch);
    EXPECT_EQ(at(r, "lvAll").Width, 12240 - (shots.Width + 525));      // the pass went on
}

TEST(Layout, MaintenanceScrollBarEnabledUnlessViewportTaller)
{
    // picMaintenance is H - 2430 high; the panel 4645.
    for (auto [H, enabled] : {std::pair{2430 + 4645, true}, {2430 + 4646, false}, {2430 + 4644, true}}) {
        const LayoutResult r = ComputeLayout(input(15360, H));
        EXPECT_EQ(*r.vscroll1Enabled, enabled) << H;
    }
}

TEST(Layout, SelectionsScrolledOnlyWhenThereIsSomethingToShow)
{
    // Any list with a non-zero count is scrolled. The software list is scrolled only when
    // softwareHasSelection is set and the side it points to has a non-zero count: the available
    // count when availableSoftwareSelected is set, otherwise the unavailable count.
    struct Case {
        int all, avail, unavail;
        bool availSel;
        int availSw, unavailSw;
        bool swSel;
        QStringList want;
    } cases[] = {
        {0, 0, 0, true, 5, 5, true, {"lvMESSSoftware"}},
        {3, 0, 1, true, 0, 5, true, {"lvAll", "lvUnavailable"}},
        {1, 1, 1, false, 5, 0, true, {"lvAll", "lvAvailable", "lvUnavailable"}},
        {0, 0, 0, false, 0, 2, true, {"lvMESSSoftware"}},
        {0, 0, 0, true, 2, 0, false, {}},
    };
    for (const Case& c : cases) {
        LayoutInput in = input(15360, 11520);
        in.countAll = c.all;
        in.countAvailable = c.avail;
        in.countUnavailable = c.unavail;
        in.availableSoftwareSelected = c.availSel;
        in.intAvailableSoftware = c.availSw;
        in.intUnavailableSoftware = c.unavailSw;
        in.softwareHasSelection = c.swSel;
        EXPECT_EQ(ComputeLayout(in).scrollIntoView, c.want);
    }
}

TEST(Layout, RoundHalfEvenTies)
{
    // Exact halves go to the even neighbour, negatives included; other values round to the nearest
    // integer.
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(4.4), 4);
    EXPECT_EQ(RoundHalfEven(-4.6), -5);
}

TEST(SnapshotPlacement, Rules)
{
    const Rect designed{3145, 300, 4760, 4760};
    // No marker file: stretched square.
    SnapshotPlacement s = ComputePlaceSnapshot(false, 0, 9090, 12240, designed, {});
    EXPECT_TRUE(s.stretch);
    EXPECT_EQ(s.rect, (Rect{12240 - 9090 - 180, 300, 9090, 9090}));
    // Empty marker file: the defaults.
    s = ComputePlaceSnapshot(true, 0, 9090, 12240, designed, iniFrom({}));
    EXPECT_FALSE(s.stretch);
    EXPECT_EQ(s.rect, (Rect{4140, 285, 4760, 4760}));
    // Every key set, decimal text rounded to twips.
    s = ComputeNoStretchSnapshot(designed, iniFrom({{"Position/Left", "100"}, {"Position/Top", " 200 "},
                                                    {"Size/Height", "3000.4"}, {"Size/Width", "2000"}}));
    EXPECT_EQ(s.rect, (Rect{100, 200, 2000, 3000}));
    EXPECT_TRUE(s.error.isEmpty());
    // Maximised overrides the file.
    s = ComputePlaceSnapshot(true, 2, 9090, 12240, designed, iniFrom({}));
    EXPECT_TRUE(s.stretch);
}

TEST(SnapshotPlacement, RefreshScrollLeft)
{
    // When true, the call returns the second argument unchanged. When false, it returns half the
    // difference of the second and third: (2430 - 1000) / 2 = 715, and (2430 - 4430) / 2 = -1000.
    EXPECT_EQ(ComputeRefreshScrollLeft(true, 2430, 1000), 2430);
    EXPECT_EQ(ComputeRefreshScrollLeft(false, 2430, 1000), 715);
    EXPECT_EQ(ComputeRefreshScrollLeft(false, 2430, 4430), -1000);
}
