#include "shell/designed_geometry.h"

namespace shell {

namespace {

constexpr int W = 15360;  // designed inner width
constexpr int H = 11520;  // designed inner height

// Section heights of the settings page (1..29) and the maintenance page (40..42).
constexpr std::pair<int, int> kSectionHeights[] = {
    {1, 1170},  {2, 1545},  {3, 1170},  {4, 1170},  {5, 1170},  {6, 1545},  {7, 1170},  {8, 2275},
    {9, 1920},  {10, 2280}, {11, 1575}, {12, 1200}, {13, 1170}, {14, 795},  {15, 1545}, {16, 4170},
    {17, 795},  {18, 795},  {19, 4185}, {20, 795},  {21, 1170}, {22, 1935}, {23, 795},  {24, 10290},
    {25, 3540}, {26, 1295}, {27, 3915}, {28, 1170}, {29, 795},  {40, 1575}, {41, 2410}, {42, 6040},
};
constexpr int kSectionWidth = 9840;

// A link label over its twin button: the button's centre, one text line high.
Rect linkOver(const Rect& button, int width)
{
    return {button.Left + (button.Width - width) / 2, button.Top + (button.Height - 240) / 2, width, 240};
}

// The controls the layout pass places or reads.
void addLaidOut(Geometry& g)
{
    // Window frame and caption strip.
    g[K("shpBorder")] = {0, 0, W, H};
    g[K("imgWindowState", 0)] = {W - 780, 45, 135, 135};
    g[K("imgWindowState", 1)] = {W - 540, 45, 135, 135};
    g[K("imgWindowState", 2)] = {W - 270, 45, 135, 135};
    g[K("lblVersion")] = {12540, 600, 2700, 240};

    // Pages, stacked in one rectangle; the please-wait frame over them.
    for (const char* f : {"fraList", "fraDefaults", "fraVerify", "fraMaintenance", "fraOptions"})
        g[K(f)] = {180, 960, 12240, 10080};
    g[K("fraPleaseWait")] = {2820, 4440, 6975, 1125};
    g[K("fraArtSamDL")] = {6030, 120, 3135, 735};

    // List page.
    for (const char* lv : {"lvAll", "lvAvailable", "lvUnavailable"}) g[K(lv)] = {180, 300, 6855, 9090};
    g[K("lvMESSSoftware")] = {180, 300, 6855, 6720};
    g[K("lvMESSMachine")] = {180, 7005, 6855, 2385};
    g[K("picCover")] = {195, 315, 6825, 6690};
    g[K("imgShots")] = {3145, 300, 4760, 4760};
    g[K("lblShots")] = {3725, 1075, 3600, 3210};  // centred on the snapshot
    g[K("lblToggle")] = {12080, 0, 135, 195};
    g[K("cmdStart")] = {180, 9495, 2775, 375};
    g[K("cmdVerify")] = {4732, 9495, 2775, 375};
    g[K("cmdInfo")] = {9285, 9495, 2775, 375};
    g[K("lblBLinks", 4)] = {1305, 9562, 525, 240};
    g[K("lblBLinks", 5)] = {5857, 9562, 525, 240};
    g[K("lblBLinks", 6)] = {10110, 9562, 1155, 240};

    // Settings page: the sections stacked in index order, the hidden 21 under 22.
    g[K("picDefaults")] = {180, 300, 11880, 9090};
    g[K("VScroll", 0)] = {11595, 0, 255, 9060};
    int top = 120;
    int maintenanceTop = 120;
    for (const auto& [i, h] : kSectionHeights) {
        int& t = i >= 40 ? maintenanceTop : top;
        g[K("Frame", i)] = {0, t, kSectionWidth, h};
        if (i != 21) t += h + 360;
    }
    g[K("lblOtherCommands")] = {0, 66585, 2415, 255};
    g[K("txtOtherCommands")] = {2640, 66545, 7200, 315};
    g[K("lblListSlots")] = {0, 67185, 9840, 495};
    g[K("lblBLinks", 25)] = {0, 67740, 1575, 240};
    g[K("rtfListSlots")] = {0, 68040, 9840, 3015};
    g[K("picDefaultsInsert")] = {885, 0, kSectionWidth, 71235};
    g[K("cmdOK")] = {175, 9495, 2775, 375};
    g[K("cmdRestore")] = {4732, 9495, 2775, 375};
    g[K("cmdCancel")] = {9285, 9495, 2775, 375};
    g[K("lblBLinks", 7)] = {1365, 9562, 300, 240};
    g[K("lblBLinks", 8)] = {5145, 9562, 1950, 240};
    g[K("lblBLinks", 9)] = {10425, 9562, 615, 240};

    // Report page.
    g[K("rtfVerify")] = {175, 300, 11880, 9090};
    g[K("cmdGameList")] = {175, 9495, 11880, 375};
    g[K("lblBLinks", 11)] = {5175, 9562, 1890, 240};

    // Maintenance page.
    g[K("picMaintenance")] = {180, 300, 11880, 9090};
    g[K("VScroll", 1)] = {11595, 0, 255, 9060};
    g[K("picMaintenanceInsert")] = {885, 0, kSectionWidth, 4645};
    g[K("cmdGameList2")] = {180, 9495, 11880, 375};
    g[K("lblBLinks", 10)] = {5175, 9562, 1890, 240};

    // Detail panel row along the bottom, each label overlapping the one before by 15.
    constexpr int kPanelWidths[7] = {2130, W - 7410, 1725, 1275, 285, 285, 1800};
    for (int i = 0, left = 0; i < 7; left += kPanelWidths[i] - 15, ++i)
        g[K("lblPanel", i)] = {left, H - 315, kPanelWidths[i], 315};
    g[K("ProgressBar", 1)] = {3900, H - 255, W - 9240, 195};

    // Side column, centred between the pages' right edge (12420) and W.
    g[K("fraScroll")] = {12600, 960, 2580, 495};
    g[K("picScroll")] = {12675, 1125, 2430, 285};
    g[K("cboSettings")] = {12600, 1110, 2610, 315};
    g[K("imgCabinet")] = {13440, 1635, 900, 1500};
    // The artwork mark on the cabinet's marquee, the icon on its screen.
    g[K("lblArtwork")] = {13545, 1650, 690, 195};
    g[K("picIcon")] = {13650, 1875, 480, 480};
    g[K("cmdMAMESettings")] = {12870, 3375, 2040, 375};
    g[K("cmdMESSSettings")] = {12870, 3960, 2040, 375};
    g[K("cmdLCD")] = {12870, 4545, 2040, 375};
    g[K("cmdFind")] = {12870, 8745, 2040, 375};
    g[K("cmdExit")] = {12870, 10665, 2040, 375};
    g[K("lblBLinks", 0)] = {13215, 3435, 1350, 240};
    g[K("lblBLinks", 1)] = {13275, 4020, 1230, 240};
    g[K("lblBLinks", 2)] = {13485, 8805, 810, 240};
    g[K("lblBLinks", 3)] = {13695, 10725, 390, 240};
    g[K("lblBLinks", 17)] = {13305, 4605, 1170, 240};
    g[K("picMESSStringEdit")] = {12605, 4570, 2570, 375};
    g[K("picMESSSoftware")] = {12605, 4930, 2570, 915};
    g[K("shpMESSInstalled")] = {0, 0, 2540, 885};
    g[K("lstInfo")] = {12605, 4585, 2570, 3795};
    g[K("picStatePlayback")] = {13125, 9285, 1530, 1215};
    g[K("shpStatePlayback")] = {0, 0, 1500, 1185};
    g[K("lblGradient")] = {12840, 9285, 285, 345};
    g[K("lblStartTime")] = {14655, 9285, 285, 345};
    g[K("lblClrMAME")] = {14655, 10155, 285, 345};
}

// Controls that keep their designed places inside their containers.
void addFixed(Geometry& g)
{
    // Menu bar and developer-only controls.
    for (int i = 0; i < 5; ++i) g[K("lblMLinks", i)] = {180 + 900 * i, 600, 800, 240};
    g[K("optArtDownload")] = {90, 225, 945, 240};
    g[K("optSamDownload")] = {1035, 225, 945, 240};
    g[K("cmdArtSamDL")] = {1995, 195, 1080, 285};
    g[K("lblDownloadStatus")] = {90, 480, 2970, 210};
    g[K("cmdDebug")] = {W - 6800, 120, 1200, 375};

    // Pickers and group defaults inside the settings sections, with their links.
    const Rect picker{9300, 300, 375, 315};
    const Rect defaults{8400, 300, 855, 315};
    for (const char* b : {"cmdSelectHLSL", "cmdSelectControllerMap", "cmdSelectBGFX"}) g[K(b)] = picker;
    for (const char* b : {"cmdHLSLDefaults", "cmdYIQDefaults", "cmdVectorPostDefaults", "cmdBloomPostDefaults"})
        g[K(b)] = defaults;
    for (int i = 0; i < 8; ++i) {
        g[K("cmdSelectGLSL", i)] = {9300, 1200 + 330 * i, 375, 315};
        g[K("lblGLSLBLinks", i)] = {9300, 1200 + 330 * i, 375, 240};
    }
    g[K("lblSelectControllerMapBLink", 0)] = {9300, 300, 375, 240};
    g[K("lblBLinks", 19)] = linkOver(picker, 180);
    for (int i = 20; i <= 23; ++i) g[K("lblBLinks", i)] = linkOver(defaults, 780);
    g[K("lblBLinks", 24)] = linkOver(picker, 180);

    // Maintenance sections' buttons, with their links.
    const Rect selectAll0{180, 1080, 1500, 315}, delete0{1800, 1080, 1500, 315};
    const Rect selectAll1{180, 1920, 1500, 315}, delete1{1800, 1920, 1500, 315};
    const Rect search{180, 5580, 1500, 315}, remove{1800, 5580, 1500, 315};
    g[K("cmdSelectAll", 0)] = selectAll0;
    g[K("cmdOutputDirectories")] = delete0;
    g[K("cmdSelectAll", 1)] = selectAll1;
    g[K("cmdReports")] = delete1;
    g[K("cmdROMs")] = search;
    g[K("cmdRemove")] = remove;
    g[K("lblBLinks", 12)] = linkOver(selectAll0, 1050);
    g[K("lblBLinks", 13)] = linkOver(delete0, 660);
    g[K("lblBLinks", 14)] = linkOver(selectAll1, 1050);
    g[K("lblBLinks", 15)] = linkOver(delete1, 660);
    g[K("lblBLinks", 16)] = linkOver(search, 750);
    g[K("lblBLinks", 26)] = linkOver(remove, 900);
    // "Screen Shots" has no button and nothing shows it.
    g[K("lblBLinks", 18)] = {180, 9562, 1500, 240};

    // The other machines' boxes and the launch boxes.
    g[K("chkMESSStringEdit")] = {120, 60, 2400, 255};
    g[K("chkMESSRunNoSoftware")] = {120, 45, 2400, 255};
    for (int i = 0; i < 2; ++i) g[K("optMESSSoftware", i)] = {120, 330 + 270 * i, 2400, 255};
    const char* launchBoxes[] = {"chkAutoSave", "chkAutoRun", "chkRecord", "chkPlayback"};
    for (int i = 0; i < 4; ++i) g[K(launchBoxes[i])] = {120, 90 + 270 * i, 1350, 255};

    // Please-wait frame: message, heading and progress fields.
    g[K("lblRefresh", 0)] = {120, 240, 6735, 300};
    g[K("lblRefresh", 1)] = {120, 660, 1000, 300};
    g[K("lblRefresh", 2)] = {5000, 660, 1800, 300};
    g[K("lblRefresh", 3)] = {1200, 660, 2200, 300};
    g[K("lblRefresh", 4)] = {3450, 660, 1500, 300};
}

}  // namespace

const Geometry& DesignedGeometry()
{
    static const Geometry g = [] {
        Geometry all;
        addLaidOut(all);
        addFixed(all);
        return all;
    }();
    return g;
}

const std::vector<CtlKey>& LayoutControls()
{
    static const std::vector<CtlKey> keys = [] {
        Geometry laidOut;
        addLaidOut(laidOut);
        std::vector<CtlKey> out;
        for (const auto& [k, r] : laidOut) out.push_back(k);
        return out;
    }();
    return keys;
}

}  // namespace shell
