// The dependent-control rules: each reads a few controls of the settings page
// and enables the controls whose settings take effect only with them.
#include "core/program.h"
#include "settings_page/page_controls.h"
#include "settings_page/settings_page.h"
#include "shell/frm_main.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <exception>
#include <initializer_list>
#include <vector>

namespace settings_page {

namespace {

using Widgets = std::vector<QWidget*>;

// Null entries are skipped, so a group may list widgets that are absent.
void enable(const Widgets& widgets, bool on)
{
    for (QWidget* w : widgets)
        if (w) w->setEnabled(on);
}

// Copies the array's elements in [from, to); by default, the whole array.
template <class T, size_t N>
void append(Widgets& out, const std::array<T*, N>& arr, size_t from = 0, size_t to = N)
{
    for (size_t i = from; i < to; ++i) out.push_back(arr[i]);
}

// An exact, case-sensitive comparison of the list's shown text.
bool is(const ListBox* list, const char* text) { return list->text() == QLatin1String(text); }

// The groups the rules switch together.
Widgets hlslGroup(const PageControls& c)
{
    Widgets w{c.chkHLSLOversampling, c.form.cmdSelectHLSL, c.form.lblBLinks[19]};
    append(w, c.txtHLSL);
    append(w, c.lblHLSL);
    w.push_back(c.form.cmdHLSLDefaults);
    w.push_back(c.form.lblBLinks[20]);
    return w;
}

Widgets yiqGroup(const PageControls& c)
{
    Widgets w;
    append(w, c.txtYIQ);
    append(w, c.lblYIQ);
    w.push_back(c.form.cmdYIQDefaults);
    w.push_back(c.form.lblBLinks[21]);
    return w;
}

Widgets vectorPostGroup(const PageControls& c)
{
    Widgets w;
    append(w, c.lblVectorPost);
    append(w, c.txtVectorPost);
    w.push_back(c.form.cmdVectorPostDefaults);
    w.push_back(c.form.lblBLinks[22]);
    return w;
}

Widgets bloomValues(const PageControls& c)
{
    Widgets w;
    // Only members 0 to 11 are copied here; members 12 and 13 are the two LUT pairs, which follow
    // their own boxes through lutPair.
    append(w, c.lblBloomPost, 0, 12);
    append(w, c.txtBloomPost, 0, 12);
    return w;
}

Widgets lutPair(const PageControls& c, int member) { return {c.lblBloomPost[member], c.txtBloomPost[member]}; }

Widgets bloomDefaults(const PageControls& c) { return {c.form.cmdBloomPostDefaults, c.form.lblBLinks[23]}; }

Widgets bgfxGroup(const PageControls& c)
{
    Widgets w;
    append(w, c.lblBGFX);
    append(w, c.txtBGFX);
    append(w, c.cboBGFX);
    w.push_back(c.form.cmdSelectBGFX);
    w.push_back(c.form.lblBLinks[24]);
    return w;
}

Widgets openGLBoxes(const PageControls& c)
{
    return {c.chkForcePow2Texture, c.chkNoTextureRect, c.chkVBO, c.chkPBO, c.chkGLSL, c.chkGLSLFilter};
}

Widgets shader(const PageControls& c, int i)
{
    return {c.lblGLSL[i], c.txtGLSL[i], c.form.cmdSelectGLSL[i], c.form.lblGLSLBLinks[i]};
}

Widgets fullScreenGroup(const PageControls& c)
{
    return {c.lblSetting.at(19), c.cboFullScreenBrightness, c.lblSetting.at(20), c.cboFullScreenContrast,
            c.lblSetting.at(9), c.cboFullScreenGamma};
}

Widgets screen(const PageControls& c, int s)
{
    Widgets w;
    // Screen s owns labels 51+4s to 54+4s; for example, screen 2 uses labels 59 to 62.
    for (int n = 51 + 4 * s; n <= 54 + 4 * s; ++n) w.push_back(c.lblSetting.at(n));
    w.insert(w.end(), {c.cboScreen[s], c.txtAspect[s], c.txtResolution[s], c.txtView[s]});
    return w;
}

Widgets joystickGroup(const PageControls& c)
{
    return {c.lblSetting.at(28), c.cboDeadzone, c.lblSetting.at(8), c.cboSaturation, c.lblSetting.at(74),
            c.cboThreshold};
}

Widgets soundGroup(const PageControls& c)
{
    return {c.lblSetting.at(25), c.cboAudioLat, c.lblSetting.at(26), c.cboVolume};
}

Widgets sampleRatePair(const PageControls& c) { return {c.lblSetting.at(24), c.cboSampleRate}; }

Widgets pluginGroup(const PageControls& c)
{
    return {c.lblSetting.at(46), c.lblSetting.at(47), c.txtPluginEnable, c.txtPluginDisable};
}

}  // namespace

// The rule advances `line` as it goes, starting from 10, so a thrown std::exception is reported in
// a message box with the last stage reached. The error is not rethrown, and the rule's remaining
// steps are skipped. Without controls, the rule never runs.
template <class Rule>
void SettingsPage::guarded(const char* name, Rule rule)
{
    if (!controls()) return;
    int line = 10;
    try {
        rule(*controls(), line);
    } catch (const std::exception& e) {
        prog_.MsgBox(QStringLiteral("Error 0 (%1) in procedure %2 of Module modSettings.\r\rLine Number: %3")
                         .arg(QString::fromUtf8(e.what()), QLatin1String(name))
                         .arg(line));
    }
}

// Runs every rule once in a fixed order, then clears blnLoadingSettings so the change handlers
// apply rules again. While the flag is still set, ControlStateVideo skips its nested BGFX, HLSL,
// OpenGL, YIQ and bloom calls, which is why they follow it here. Video also runs before HLSL and
// OpenGL because it may untick chkHLSL or chkGLSL, which those rules read.
void SettingsPage::ControlStateAll()
{
    ControlStateThrottle();
    ControlStateSound();
    ControlStateJoystick();
    ControlStateInput();
    ControlStatePlugins();
    ControlStateVideo();
    ControlStateNumScreens();
    ControlStateBGFX();
    ControlStateHLSL();
    ControlStateOpenGL();
    ControlStateYIQ();
    ControlStateBloomLUT();
    ControlStateBloomUILUT();
    ControlStateAutoStretch();
    prog_.g.blnLoadingSettings = false;
}

void SettingsPage::ControlStateThrottle()
{
    // The sleep box is enabled only when throttle is exactly 1; a greyed throttle box (2) disables
    // it.
    guarded("ControlStateThrottle", [](PageControls& c, int&) { c.chkSleep->setEnabled(c.chkThrottle->value() == 1); });
}

void SettingsPage::ControlStateSound()
{
    guarded("ControlStateSound", [](PageControls& c, int& line) {
        // With "None", every sound control is disabled, including the samples box and the sample
        // rate.
        if (is(c.cboSound, "None")) {
            enable(soundGroup(c), false);
            enable(sampleRatePair(c), false);
            c.chkSamples->setEnabled(false);
            return;
        }
        line = 20;
        enable(soundGroup(c), true);
        c.chkSamples->setEnabled(true);
        // The sample rate follows the Samples box, not the sound system alone.
        enable(sampleRatePair(c), c.chkSamples->value() != 0);
    });
}

void SettingsPage::ControlStateJoystick()
{
    guarded("ControlStateJoystick",
            [](PageControls& c, int&) { enable(joystickGroup(c), c.chkJoystick->value() == 1); });
}

void SettingsPage::ControlStateInput()
{
    guarded("ControlStateInput", [](PageControls& c, int& line) {
        bool lightgunInput = false;
        // True when any of the input device lists shows "Lightgun".
        for (ListBox* dev : c.cboInputDev) lightgunInput = lightgunInput || is(dev, "Lightgun");
        // The two boxes' values combined bitwise, as stored (a greyed box holds 2).
        const int either = c.chkMouse->value() | c.chkLightgun->value();
        // A value of 0 means both boxes are unticked, and 1 means a tick with no greyed box; 2 or
        // 3 leaves both dependents as they were. Example: mouse 1 and lightgun 0 give 1, which
        // enables OffReload but disables DualLightgun.
        if (either == 0) {
            if (!lightgunInput) c.chkOffReload->setEnabled(false);
            c.chkDualLightgun->setEnabled(false);
        } else if (either == 1) {
            c.chkOffReload->setEnabled(true);
            c.chkDualLightgun->setEnabled(c.chkLightgun->value() == 1);
        }
        line = 20;
        // A lightgun device list enables OffReload whatever the two boxes hold.
        if (lightgunInput) c.chkOffReload->setEnabled(true);
    });
}

void SettingsPage::ControlStatePlugins()
{
    guarded("ControlStatePlugins", [](PageControls& c, int&) { enable(pluginGroup(c), c.chkPlugins->value() == 1); });
}

void SettingsPage::ControlStateVideo()
{
    guarded("ControlStateVideo", [this](PageControls& c, int& line) {
        const QString video = c.cboVideo->text();
        const bool gdi = video == QLatin1String("GDI");
        const bool bgfx = video == QLatin1String("BGFX");
        // "Auto" is treated as Direct3D, and "Accel" and "Soft" below are treated as OpenGL; any
        // other text skips straight to the window part.
        const bool d3d = video == QLatin1String("D3D") || video == QLatin1String("Auto");
        const bool openGL = video == QLatin1String("OpenGL") || video == QLatin1String("Accel") ||
                            video == QLatin1String("Soft");
        if (gdi || bgfx || d3d || openGL) {
            enable({c.chkWaitVSync, c.chkSyncRefresh}, !gdi);
            c.chkTripleBuffer->setEnabled(d3d);
            // Under OpenGL the switch-resolution box is enabled directly; otherwise
            // ControlStateSwitchRes also weighs window mode and GDI.
            if (openGL)
                c.chkSwitchRes->setEnabled(true);
            else
                ControlStateSwitchRes();
            line = 20;
            // GDI disables the full-screen group and OpenGL enables it; BGFX and D3D leave it to
            // the window part below.
            if (gdi || openGL) enable(fullScreenGroup(c), openGL);
            c.chkFilter->setEnabled(d3d || openGL);
            line = 30;
            // Only Direct3D renders HLSL; GDI keeps the box ticked but out of reach.
            c.chkHLSL->setEnabled(d3d);
            if (bgfx || openGL) c.chkHLSL->setValue(0);
            if (!d3d) c.chkYIQ->setEnabled(false);
            line = 40;
            // BGFX and D3D untick GLSL; GDI and OpenGL keep its value.
            if (bgfx || d3d) c.chkGLSL->setValue(0);
            // While loading, the nested rules are skipped and ControlStateAll runs them
            // afterwards.
            if (!prog_.g.blnLoadingSettings) {
                ControlStateBGFX();
                ControlStateHLSL();
                ControlStateOpenGL();
                if (d3d) {
                    ControlStateYIQ();
                    ControlStateBloomLUT();
                    ControlStateBloomUILUT();
                }
            }
        }
        line = 50;
        // A greyed window box (2) leaves the states set above.
        switch (c.chkWindow->value()) {
        case 0:  // full screen
            c.chkMaximize->setEnabled(false);
            c.chkTripleBuffer->setEnabled(d3d);
            if (!gdi) {
                c.chkSwitchRes->setEnabled(true);
                enable(fullScreenGroup(c), true);
            }
            break;
        case 1:  // in a window
            c.chkMaximize->setEnabled(true);
            c.chkTripleBuffer->setEnabled(false);
            c.chkSwitchRes->setEnabled(false);
            enable(fullScreenGroup(c), false);
            break;
        default: break;
        }
    });
}

void SettingsPage::ControlStateNumScreens()
{
    // During start-up this rule does nothing.
    if (prog_.g.blnStartUp) return;
    guarded("ControlStateNumScreens", [](PageControls& c, int&) {
        const QString text = c.cboNumScreens->text();
        int screens = 0;
        if (text == QLatin1String("1")) screens = 0;  // even screen 0 is off with one screen
        else if (text == QLatin1String("2")) screens = 2;
        else if (text == QLatin1String("3")) screens = 3;
        else if (text == QLatin1String("4")) screens = 4;
        else return;
        // Example: "3" enables screens 0 to 2 and disables screen 3; text other than 1 to 4 has
        // already returned, leaving every screen as it was.
        for (int s = 0; s < 4; ++s) enable(screen(c, s), s < screens);
    });
}

void SettingsPage::ControlStateBGFX()
{
    guarded("ControlStateBGFX", [](PageControls& c, int&) { enable(bgfxGroup(c), is(c.cboVideo, "BGFX")); });
}

void SettingsPage::ControlStateHLSL()
{
    guarded("ControlStateHLSL", [this](PageControls& c, int& line) {
        const bool d3d = is(c.cboVideo, "D3D") || is(c.cboVideo, "Auto");
        // Only an unticked box (0) counts as off here, so a greyed HLSL box (2) under D3D takes
        // the enabling branch.
        if (!d3d || c.chkHLSL->value() == 0) {
            enable(hlslGroup(c), false);
            enable(yiqGroup(c), false);
            c.chkYIQ->setEnabled(false);
            enable(vectorPostGroup(c), false);
            enable(bloomValues(c), false);
            c.chkBloomLUT->setEnabled(false);
            enable(lutPair(c, 12), false);
            c.chkBloomUILUT->setEnabled(false);
            enable(lutPair(c, 13), false);
            enable(bloomDefaults(c), false);
            return;
        }
        line = 20;
        enable(hlslGroup(c), true);
        line = 30;
        c.chkYIQ->setEnabled(true);
        ControlStateYIQ();
        // ControlStateYIQ acts only when HLSL is exactly 1, so this line enables the YIQ group for
        // a ticked YIQ box even when HLSL is greyed.
        if (c.chkYIQ->value() == 1) enable(yiqGroup(c), true);
        line = 40;
        // Vector post-processing only where the page edits vector settings.
        if (c.form.Frame.at(26)->isEnabled()) enable(vectorPostGroup(c), true);
        line = 50;
        enable(bloomValues(c), true);
        line = 60;
        c.chkBloomLUT->setEnabled(true);
        ControlStateBloomLUT();
        // This is set again from the box directly, so a greyed LUT box (2) disables the pair here.
        enable(lutPair(c, 12), c.chkBloomLUT->value() == 1);
        line = 70;
        c.chkBloomUILUT->setEnabled(true);
        ControlStateBloomUILUT();
        enable(lutPair(c, 13), c.chkBloomUILUT->value() == 1);
        line = 80;
        enable(bloomDefaults(c), true);
    });
}

void SettingsPage::ControlStateOpenGL()
{
    guarded("ControlStateOpenGL", [](PageControls& c, int& line) {
        // Only the exact text "OpenGL" enables these boxes; "Accel" and "Soft" leave them
        // disabled.
        const bool openGL = is(c.cboVideo, "OpenGL");
        enable(openGLBoxes(c), openGL);
        line = 20;
        const bool shaders = openGL && c.chkGLSL->value() != 0;
        // All eight shader rows follow the GLSL box; a greyed box (2) counts as on.
        for (int i = 0; i < 8; ++i) enable(shader(c, i), shaders);
    });
}

void SettingsPage::ControlStateYIQ()
{
    guarded("ControlStateYIQ", [](PageControls& c, int&) {
        // With HLSL not exactly 1, the YIQ group keeps its current state.
        if (c.chkHLSL->value() == 1) enable(yiqGroup(c), c.chkYIQ->value() != 0);
    });
}

void SettingsPage::ControlStateBloomLUT()
{
    guarded("ControlStateBloomLUT", [](PageControls& c, int&) {
        if (c.chkHLSL->value() != 1) return;
        // A greyed LUT box (2) leaves the pair unchanged.
        if (c.chkBloomLUT->value() == 0) enable(lutPair(c, 12), false);
        else if (c.chkBloomLUT->value() == 1) enable(lutPair(c, 12), true);
    });
}

void SettingsPage::ControlStateBloomUILUT()
{
    guarded("ControlStateBloomUILUT", [](PageControls& c, int&) {
        if (c.chkHLSL->value() != 1) return;
        if (c.chkBloomUILUT->value() == 0) enable(lutPair(c, 13), false);
        else if (c.chkBloomUILUT->value() == 1) enable(lutPair(c, 13), true);
    });
}

void SettingsPage::ControlStateSwitchRes()
{
    guarded("ControlStateSwitchRes", [](PageControls& c, int&) {
        // A greyed window box (2) does not count as windowed, so it still allows switching
        // resolution outside GDI.
        c.chkSwitchRes->setEnabled(c.chkWindow->value() != 1 && !is(c.cboVideo, "GDI"));
    });
}

void SettingsPage::ControlStateAutoStretch()
{
    guarded("ControlStateAutoStretch", [](PageControls& c, int&) {
        // The uneven-stretch boxes are enabled unless auto-stretch is exactly 1; a greyed box (2)
        // enables them.
        enable({c.chkUnevenStretchX, c.chkUnevenStretchY}, c.chkAutoStretchXY->value() != 1);
    });
}

}  // namespace settings_page
