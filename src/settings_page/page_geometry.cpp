/*
 * Lays out the settings page as a table of placements in twips, one entry per control, built on
 * the first request and shared from then on. Each entry gives the control's name as the settings
 * table spells it, its section frame, left edge, row and width. A field with a caption also gets
 * the caption's name, width and optional text. The helpers pair, box and wide fill the entries
 * from column constants that split a frame into halves, thirds and quarters. PageControls::build
 * walks the result, turns twips into pixels and creates or moves each widget.
 */
#include "settings_page/page_geometry.h"

namespace settings_page {

namespace {

// Columns inside a section frame (9840 wide): two halves for a caption and its
// field, three or four for check boxes, the full width, and the small buttons
// at the right edge.
constexpr int L = 120;        // left edge of the first column
// Halves: the first spans 120 to 4860 and the second 4980 to 9720, with a 120-twip gap between
// them, ending at Right.
constexpr int H1 = 4980;      // second half
constexpr int HW = 4740;      // width of a half
// Thirds start at 120, 3320 and 6520, each 3080 wide, so the last ends at 9600 with 120 twips
// between columns.
constexpr int T1 = 3320, T2 = 6520, TW = 3080;           // thirds
// Quarters start at 120, 2520, 4920 and 7320, each 2280 wide, the last also ending at 9600.
constexpr int Q1 = 2520, Q2 = 4920, Q3 = 7320, QW = 2280;  // quarters
constexpr int Right = 9720;   // right edge of the last column
constexpr int Pick = 375;     // "..." button
// PickLeft = 9720 - 375 = 9345, so the "..." button ends flush with Right.
constexpr int PickLeft = Right - Pick;
constexpr int Defaults = 855; // "Defaults" button
// DefaultsLeft = 9720 - 855 = 8865, flush with Right as well.
constexpr int DefaultsLeft = Right - Defaults;

// The caption starts at left and is labelWidth wide; width is the field's own width. A null
// caption gives an empty text, which PageControls::build replaces with one taken from the setting.
Placement pair(const QString& control, int frame, int left, int row, int labelWidth, int width, const QString& label,
               const char* caption = nullptr)
{
    return {control, frame, left, row, width, label, labelWidth, QString::fromLatin1(caption)};
}

// No label name, so no caption is created for this control.
Placement box(const QString& control, int frame, int left, int row, int width)
{
    return {control, frame, left, row, width, QString(), 0, QString()};
}

// Member i of an indexed set: "txtHLSL(5)".
QString at(const char* name, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i); }

// A caption and its field across the whole frame, leaving room for a "..." button.
Placement wide(const QString& control, int frame, int row, int labelWidth, const QString& label, bool picker,
               const char* caption = nullptr)
{
    // With a picker the field stops 60 twips short of it: at label width 2850 the field is 9345 -
    // 60 - 120 - 2850 = 6315 wide; without one it is 9720 - 120 - 2850 = 6750.
    const int right = picker ? PickLeft - 60 : Right;
    return pair(control, frame, L, row, labelWidth, right - L - labelWidth, label, caption);
}

std::vector<Placement> build()
{
    std::vector<Placement> p;
    auto add = [&p](Placement x) { p.push_back(x); };

    // 1 Core Performance Options
    add(pair("cboFrameSkip", 1, L, 0, 2100, 1500, "lblSetting(0)"));
    add(box("chkThrottle", 1, L, 1, QW));
    add(box("chkSleep", 1, Q1, 1, QW));
    // Listed after a row 1 entry yet placed on row 0: each entry carries its own row, so list
    // order does not set position.
    add(pair("cboSpeed", 1, H1, 0, 2100, 1500, "lblSetting(1)"));
    add(box("chkRefreshSpeed", 1, Q2, 1, QW));
    add(box("chkLowLatency", 1, Q3, 1, QW));

    // 2 Core Render Options
    add(box("chkKeepAspect", 2, L, 0, TW));
    add(box("chkUnevenStretch", 2, T1, 0, TW));
    add(box("chkUnevenStretchX", 2, T2, 0, TW));
    add(box("chkUnevenStretchY", 2, L, 1, TW));
    add(box("chkAutoStretchXY", 2, T1, 1, TW));
    add(box("chkIntOverscan", 2, T2, 1, TW));
    add(pair("txtIntScaleX", 2, L, 2, 2100, 1500, "lblSetting(2)"));
    add(pair("txtIntScaleY", 2, H1, 2, 2100, 1500, "lblSetting(3)"));

    // 3 Core Rotation Options
    add(box("chkRotate", 3, L, 0, TW));
    add(pair("cboRoll", 3, L, 1, 2100, 2100, "lblSetting(4)"));
    add(pair("cboFlip", 3, H1, 1, 2100, 2100, "lblSetting(5)"));

    // 4 Core Artwork Options
    add(box("chkCrop", 4, L, 0, TW));
    // HW - 2100 lets caption and field fill the half exactly: 2100 + 2640 = 4740.
    add(pair("txtFallbackArtwork", 4, L, 1, 2100, HW - 2100, "lblSetting(6)"));
    add(pair("txtOverrideArtwork", 4, H1, 1, 2100, HW - 2100, "lblSetting(7)"));

    // 5 Core Screen Options
    add(pair("cboBrightness", 5, L, 0, 2100, 1500, "lblSetting(10)"));
    add(pair("cboContrast", 5, H1, 0, 2100, 1500, "lblSetting(11)"));
    add(pair("cboGamma", 5, L, 1, 2100, 1500, "lblSetting(12)"));
    add(pair("cboEffect", 5, H1, 1, 2100, HW - 2100, "lblSetting(13)"));

    // 6 Core Vector Options
    add(pair("cboBeamMin", 6, L, 0, 2850, 1500, "lblSetting(22)"));
    add(pair("cboBeamMax", 6, H1, 0, 2850, 1500, "lblSetting(36)"));
    add(pair("cboBeamDotSize", 6, L, 1, 2850, 1500, "lblSetting(73)"));
    add(pair("cboBeamWeight", 6, H1, 1, 2850, 1500, "lblSetting(37)"));
    add(pair("cboFlicker", 6, L, 2, 2850, 1500, "lblSetting(23)"));

    // 7 Core Sound Options
    add(pair("cboSampleRate", 7, L, 0, 2850, 1500, "lblSetting(24)"));
    add(box("chkSamples", 7, L, 1, TW));
    add(pair("cboVolume", 7, H1, 0, 2850, 1500, "lblSetting(26)"));

    // 8 Core Input Options
    add(pair("cboController", 8, L, 0, 2850, HW - 2850, "lblSetting(14)"));
    add(box("chkMouse", 8, L, 2, TW));
    add(box("chkJoystick", 8, T1, 2, TW));
    add(box("chkLightgun", 8, T2, 2, TW));
    add(box("chkMultiKey", 8, L, 3, TW));
    add(box("chkMultiMouse", 8, T1, 3, TW));
    add(box("chkSteadyKey", 8, L, 4, TW));
    add(box("chkOffReload", 8, T2, 3, TW));
    add(pair("cboDeadzone", 8, H1, 0, 2850, 1500, "lblSetting(28)"));
    add(pair("cboSaturation", 8, L, 1, 2850, 1500, "lblSetting(8)"));
    add(pair("cboThreshold", 8, H1, 1, 2850, 1500, "lblSetting(74)"));
    add(box("chkNatural", 8, T1, 4, TW));
    add(box("chkJoyContradict", 8, T2, 4, TW));

    // 9 Core Input Automatic Enable Options: paddle, adstick, pedal, dial,
    // trackball, lightgun, positional and mouse inputs, two to a row
    add(pair("cboInputDev(0)", 9, L, 0, 2400, 1800, "lblSetting(29)"));
    add(pair("cboInputDev(1)", 9, H1, 0, 2400, 1800, "lblSetting(30)"));
    add(pair("cboInputDev(2)", 9, L, 1, 2400, 1800, "lblSetting(31)"));
    add(pair("cboInputDev(3)", 9, H1, 1, 2400, 1800, "lblSetting(32)"));
    add(pair("cboInputDev(4)", 9, L, 2, 2400, 1800, "lblSetting(33)"));
    add(pair("cboInputDev(5)", 9, H1, 2, 2400, 1800, "lblSetting(34)"));
    add(pair("cboInputDev(6)", 9, L, 3, 2400, 1800, "lblSetting(35)"));
    add(pair("cboInputDev(7)", 9, H1, 3, 2400, 1800, "lblSetting(39)"));

    // 10 Core Misc Options
    add(box("chkCheat", 10, L, 0, QW));
    add(box("chkSkipG", 10, Q1, 0, QW));
    add(box("chkCQuit", 10, Q2, 0, QW));
    add(box("chkNVRAMSave", 10, Q3, 0, QW));
    add(wide("cboBIOS", 10, 1, 2850, "lblSetting(40)", false));
    add(wide("cboUIFont", 10, 2, 2850, "lblSetting(41)", false));
    add(wide("cboLanguage", 10, 3, 2850, "lblSetting(42)", false));

    // 11 Scripting Options
    add(box("chkPlugins", 11, L, 0, TW));
    // A fixed caption here overrides the one the setting would give.
    add(wide("txtPluginEnable", 11, 1, 2850, "lblSetting(46)", false, "Plugins To Enable:"));
    add(wide("txtPluginDisable", 11, 2, 2850, "lblSetting(47)", false, "Plugins To Disable:"));

    // 12 OSD Input Mapping Options
    add(pair("txtUIModeKey", 12, L, 0, 2850, 1500, "lblSetting(38)"));
    add(wide("txtControllerMap", 12, 1, 2850, "lblSetting(75)", true));
    // The picker button and its link share one rectangle at the right end of row 1.
    add(box("cmdSelectControllerMap", 12, PickLeft, 1, Pick));
    add(box("lblSelectControllerMapBLink(0)", 12, PickLeft, 1, Pick));

    // 13 OSD Input Options
    add(pair("cboKeyboardProvider", 13, L, 0, 2850, 1800, "lblSetting(43)"));
    add(pair("cboMouseProvider", 13, H1, 0, 2850, 1800, "lblSetting(44)"));
    add(pair("cboLightgunProvider", 13, L, 1, 2850, 1800, "lblSetting(45)"));
    add(pair("cboJoystickProvider", 13, H1, 1, 2850, 1800, "lblSetting(48)"));

    // 14 OSD Performance Options
    add(pair("cboNumProcessors", 14, L, 0, 2850, 1500, "lblSetting(15)"));

    // 15 OSD Video Options
    add(pair("cboVideo", 15, L, 0, 2850, 1800, "lblSetting(16)"));
    add(pair("cboNumScreens", 15, H1, 0, 2850, 1500, "lblSetting(17)"));
    add(box("chkWindow", 15, L, 1, TW));
    add(box("chkMaximize", 15, T1, 1, TW));
    add(box("chkWaitVSync", 15, T2, 1, TW));
    add(box("chkSyncRefresh", 15, L, 2, TW));
    add(pair("cboMonitorProvider", 15, H1, 2, 2850, 1500, "lblSetting(18)"));

    // 16 OSD Per-Window Video Options: the settings for all screens, then each screen
    add(pair("cboScreens", 16, L, 0, 2850, HW - 2850, "lblSetting(49)"));
    // Caption text is given only for the text fields of this frame; the lists take theirs from the
    // settings.
    add(pair("txtAspects", 16, H1, 0, 2850, HW - 2850, "lblSetting(50)", "All Screens Aspect Ratio:"));
    add(pair("cboResolutions", 16, L, 1, 2850, HW - 2850, "lblSetting(67)"));
    add(pair("txtViews", 16, H1, 1, 2850, HW - 2850, "lblSetting(68)", "All Screens View:"));
    add(pair("cboScreen(0)", 16, L, 2, 2850, HW - 2850, "lblSetting(51)"));
    add(pair("txtAspect(0)", 16, H1, 2, 2850, HW - 2850, "lblSetting(52)", "Screen 0 Aspect Ratio:"));
    add(pair("txtResolution(0)", 16, L, 3, 2850, HW - 2850, "lblSetting(53)", "Screen 0 Resolution:"));
    add(pair("txtView(0)", 16, H1, 3, 2850, HW - 2850, "lblSetting(54)", "Screen 0 View:"));
    add(pair("cboScreen(1)", 16, L, 4, 2850, HW - 2850, "lblSetting(55)"));
    add(pair("txtAspect(1)", 16, H1, 4, 2850, HW - 2850, "lblSetting(56)", "Screen 1 Aspect Ratio:"));
    add(pair("txtResolution(1)", 16, L, 5, 2850, HW - 2850, "lblSetting(57)", "Screen 1 Resolution:"));
    add(pair("txtView(1)", 16, H1, 5, 2850, HW - 2850, "lblSetting(58)", "Screen 1 View:"));
    add(pair("cboScreen(2)", 16, L, 6, 2850, HW - 2850, "lblSetting(59)"));
    add(pair("txtAspect(2)", 16, H1, 6, 2850, HW - 2850, "lblSetting(60)", "Screen 2 Aspect Ratio:"));
    add(pair("txtResolution(2)", 16, L, 7, 2850, HW - 2850, "lblSetting(61)", "Screen 2 Resolution:"));
    add(pair("txtView(2)", 16, H1, 7, 2850, HW - 2850, "lblSetting(62)", "Screen 2 View:"));
    add(pair("cboScreen(3)", 16, L, 8, 2850, HW - 2850, "lblSetting(63)"));
    add(pair("txtAspect(3)", 16, H1, 8, 2850, HW - 2850, "lblSetting(64)", "Screen 3 Aspect Ratio:"));
    add(pair("txtResolution(3)", 16, L, 9, 2850, HW - 2850, "lblSetting(65)", "Screen 3 Resolution:"));
    add(pair("txtView(3)", 16, H1, 9, 2850, HW - 2850, "lblSetting(66)", "Screen 3 View:"));

    // 17 OSD Full Screen Options
    add(box("chkSwitchRes", 17, L, 0, TW));

    // 18 OSD Accelerated Video Options
    add(box("chkFilter", 18, L, 0, TW));
    add(pair("cboPrescale", 18, H1, 0, 2850, 1500, "lblSetting(21)"));

    // 19 OpenGL-Specific Options: the boxes, then the eight shaders with their pickers
    add(box("chkForcePow2Texture", 19, L, 0, TW));
    add(box("chkNoTextureRect", 19, T1, 0, TW));
    add(box("chkVBO", 19, T2, 0, TW));
    add(box("chkPBO", 19, L, 1, TW));
    add(box("chkGLSL", 19, T1, 1, TW));
    add(box("chkGLSLFilter", 19, T2, 1, TW));
    for (int i = 0; i < 8; ++i) {
        // Shader i goes on row 2 + i, so the eight shaders fill rows 2 to 9 under the two rows of
        // boxes, each with its button and link at PickLeft.
        add(wide(at("txtGLSL", i), 19, 2 + i, 2850, at("lblGLSL", i), true));
        add(box(at("cmdSelectGLSL", i), 19, PickLeft, 2 + i, Pick));
        add(box(at("lblGLSLBLinks", i), 19, PickLeft, 2 + i, Pick));
    }

    // 20 OSD Sound Options
    add(pair("cboSound", 20, L, 0, 2850, 1800, "lblSetting(27)"));
    add(pair("cboAudioLat", 20, H1, 0, 2850, 1500, "lblSetting(25)"));

    // 22 BGFX Post-Processing Options (21, PortAudio Options, stays hidden and empty)
    add(wide("txtBGFX(0)", 22, 0, 2850, "lblBGFX(0)", true));
    add(box("cmdSelectBGFX", 22, PickLeft, 0, Pick));
    add(box("lblBLinks(24)", 22, PickLeft, 0, Pick));
    // The back end sits on row 1 with txtBGFX(4) beside it in the right half; its caption is
    // lblBGFX(2), so caption and field numbers differ from here on.
    add(pair("cboBGFX(0)", 22, L, 1, 2850, 1800, "lblBGFX(2)"));
    add(wide("txtBGFX(1)", 22, 2, 2850, "lblBGFX(1)", false));
    add(pair("txtBGFX(2)", 22, L, 3, 2850, HW - 2850, "lblBGFX(3)"));
    // The right field of row 3 has a narrower caption (2100), so its field is 4740 - 2100 = 2640
    // wide against 1890 on the left.
    add(pair("txtBGFX(3)", 22, H1, 3, 2100, HW - 2100, "lblBGFX(4)"));
    add(pair("txtBGFX(4)", 22, H1, 1, 2100, HW - 2100, "lblBGFX(5)"));

    // 23 Windows Performance Options
    add(pair("cboPriority", 23, L, 0, 2850, 1500, "lblSetting(69)"));

    // 24 Direct3D Post-Processing Options: the boxes, the path with its picker,
    // the 46 values down two columns, the group's Defaults
    add(box("chkHLSL", 24, L, 0, TW));
    add(wide("txtHLSL(0)", 24, 1, 2600, "lblHLSL(0)", true));
    add(box("cmdSelectHLSL", 24, PickLeft, 1, Pick));
    add(box("lblBLinks(19)", 24, PickLeft, 1, Pick));
    add(box("chkHLSLOversampling", 24, T1, 0, TW));
    // The second column starts further left: its values are the long ones.
    constexpr int HlslRight = 4500, HlslLeftLabel = 2600, HlslRightLabel = 2700;
    // Values 1 to 23 take rows 2 to 24 on the left; 24 to 46 take rows i - 22, also 2 to 24, on
    // the right, so txtHLSL(24) lands beside txtHLSL(1). Left fields are 4500 - 60 - 120 - 2600 =
    // 1720 wide, right ones 9720 - 4500 - 2700 = 2520.
    for (int i = 1; i <= 46; ++i) {
        if (i <= 23)
            add(pair(at("txtHLSL", i), 24, L, 1 + i, HlslLeftLabel, HlslRight - 60 - L - HlslLeftLabel,
                     at("lblHLSL", i)));
        else
            add(pair(at("txtHLSL", i), 24, HlslRight, i - 22, HlslRightLabel, Right - HlslRight - HlslRightLabel,
                     at("lblHLSL", i)));
    }
    // Row 25 is the first one below both columns; the button and its link share the rectangle.
    add(box("cmdHLSLDefaults", 24, DefaultsLeft, 25, Defaults));
    add(box("lblBLinks(20)", 24, DefaultsLeft, 25, Defaults));

    // 25 NTSC Post-Processing Options
    add(box("chkYIQ", 25, L, 0, TW));
    // Indices 0 to 5 go left on rows 1 to 6 and 6 to 11 go right on the same rows, so txtYIQ(7) is
    // on row 2 in the right half.
    for (int i = 0; i < 12; ++i)
        add(pair(at("txtYIQ", i), 25, i < 6 ? L : H1, 1 + i % 6, 2850, HW - 2850, at("lblYIQ", i)));
    // Row 7 is the first below the six rows of values.
    add(box("cmdYIQDefaults", 25, DefaultsLeft, 7, Defaults));
    add(box("lblBLinks(21)", 25, DefaultsLeft, 7, Defaults));

    // 26 Vector Post-Processing Options
    add(pair("txtVectorPost(0)", 26, L, 0, 2850, HW - 2850, "lblVectorPost(0)"));
    add(pair("txtVectorPost(1)", 26, H1, 0, 2850, HW - 2850, "lblVectorPost(1)"));
    add(pair("txtVectorPost(2)", 26, L, 1, 2850, HW - 2850, "lblVectorPost(2)"));
    add(box("cmdVectorPostDefaults", 26, DefaultsLeft, 1, Defaults));
    add(box("lblBLinks(22)", 26, DefaultsLeft, 1, Defaults));

    // 27 Bloom Post-Processing Options: twelve values down two columns, the two
    // look-up textures, the group's Defaults
    for (int i = 0; i < 12; ++i)
        add(pair(at("txtBloomPost", i), 27, i < 6 ? L : H1, i % 6, 2850, HW - 2850, at("lblBloomPost", i)));
    // The twelve values fill rows 0 to 5, so each look-up texture box and its path take rows 6 and
    // 7.
    add(box("chkBloomLUT", 27, L, 6, TW));
    add(pair(at("txtBloomPost", 12), 27, H1, 6, 2850, HW - 2850, at("lblBloomPost", 12)));
    add(box("chkBloomUILUT", 27, L, 7, TW));
    add(pair(at("txtBloomPost", 13), 27, H1, 7, 2850, HW - 2850, at("lblBloomPost", 13)));
    // Row 8 is the first below the texture rows.
    add(box("cmdBloomPostDefaults", 27, DefaultsLeft, 8, Defaults));
    add(box("lblBLinks(23)", 27, DefaultsLeft, 8, Defaults));

    // 28 Full Screen Options
    add(box("chkTripleBuffer", 28, H1, 1, TW));
    add(pair("cboFullScreenBrightness", 28, L, 0, 2850, 1500, "lblSetting(19)"));
    add(pair("cboFullScreenContrast", 28, H1, 0, 2850, 1500, "lblSetting(20)"));
    add(pair("cboFullScreenGamma", 28, L, 1, 2850, 1500, "lblSetting(9)"));

    // 29 Input Device Options
    add(box("chkDualLightgun", 29, L, 0, TW));
    return p;
}

}  // namespace

const std::vector<Placement>& PagePlacements()
{
    // Built on the first call and kept for the rest of the run; C++ initializes the static only
    // once even with concurrent callers, and every call returns the same vector.
    static const std::vector<Placement> placements = build();
    return placements;
}

}  // namespace settings_page
