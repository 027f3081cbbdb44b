// The dependent-control rules and the change handlers that apply them.
#include "settings_page_env.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace settings_page;

namespace {

// Fills the page as an entry point does: values set while loading, then the page-wide pass.
struct Filled : SettingsPageEnv {
    // Opens the page with the given caption and vector flag. The default is a raster class page
    // without the vector section.
    explicit Filled(const QString& caption = QStringLiteral("Raster Settings"), bool vector = false)
    {
        testenv::OpenSettingsPage(prog, caption, vector);
    }
    // Any test that sets controls outside load() runs their change handlers one by one, because
    // the loading flag is already off.
    template <class F>
    void load(F set)
    {
        // With the flag on, most change handlers skip their rules, as the tile-mode and throttle
        // tests show, so the values land as a file load would leave them.
        prog.g.blnLoadingSettings = true;
        set(c());
        // Applies every rule at once and clears blnLoadingSettings again. Later setValue calls in
        // a test therefore act as the user's choices.
        page().ControlStateAll();
    }
};

// One row of expected states for a video mode and window setting.
struct VideoCase {
    const char* video;
    int window;
    bool vsync, triple, switchRes, fullScreen, filter, maximize, hlslEnabled;
    int hlsl, glsl;  // the boxes after the pass, both ticked before
    bool bgfx, openGL;
};

}  // namespace

// Each row above becomes its own named test, for example D3DFullScreen or OpenGLWindow.
class VideoRule : public ::testing::TestWithParam<VideoCase> {};

TEST_P(VideoRule, EnablesAndUnticksByModeAndWindow)
{
    const VideoCase& t = GetParam();
    Filled e;
    e.load([&](PageControls& c) {
        c.cboVideo->setText(QString::fromLatin1(t.video));
        c.chkWindow->setValue(t.window);
        c.chkHLSL->setValue(1);
        c.chkGLSL->setValue(1);
    });
    PageControls& c = e.c();
    EXPECT_EQ(c.chkWaitVSync->isEnabled(), t.vsync);
    EXPECT_EQ(c.chkSyncRefresh->isEnabled(), t.vsync);
    EXPECT_EQ(c.chkTripleBuffer->isEnabled(), t.triple);
    EXPECT_EQ(c.chkSwitchRes->isEnabled(), t.switchRes);
    // Both full-screen lists and label 20 share one state. In the rows it is on only in full
    // screen, and never for GDI.
    for (QWidget* w : {static_cast<QWidget*>(c.cboFullScreenBrightness), static_cast<QWidget*>(c.cboFullScreenGamma),
                       static_cast<QWidget*>(c.lblSetting.at(20))})
        EXPECT_EQ(w->isEnabled(), t.fullScreen);
    EXPECT_EQ(c.chkFilter->isEnabled(), t.filter);
    EXPECT_EQ(c.chkMaximize->isEnabled(), t.maximize);
    EXPECT_EQ(c.chkHLSL->isEnabled(), t.hlslEnabled);
    EXPECT_EQ(c.chkHLSL->value(), t.hlsl);
    EXPECT_EQ(c.chkGLSL->value(), t.glsl);
    // The HLSL fields need the box both enabled and still ticked. GDI keeps the tick (hlsl 1) but
    // greys the box, so its fields stay off.
    EXPECT_EQ(c.txtHLSL[5]->isEnabled(), t.hlslEnabled && t.hlsl == 1);
    EXPECT_EQ(c.txtBGFX[0]->isEnabled(), t.bgfx);
    EXPECT_EQ(e.frm->cmdSelectBGFX->isEnabled(), t.bgfx);
    EXPECT_EQ(c.chkVBO->isEnabled(), t.openGL);
    // The GLSL fields need OpenGL mode and a tick. Accel and Soft keep the GLSL tick but not
    // OpenGL, so these fields stay off.
    EXPECT_EQ(c.txtGLSL[0]->isEnabled(), t.openGL && t.glsl == 1);
    EXPECT_EQ(e.frm->lblGLSLBLinks[7]->isEnabled(), t.openGL && t.glsl == 1);
}

// video, window: vsync, triple, switch res, full screen, filter, maximize, HLSL box; HLSL, GLSL; BGFX, OpenGL
INSTANTIATE_TEST_SUITE_P(
    Modes, VideoRule,
    ::testing::Values(VideoCase{"GDI", 0, false, false, false, false, false, false, false, 1, 1, false, false},
                      VideoCase{"GDI", 1, false, false, false, false, false, true, false, 1, 1, false, false},
                      VideoCase{"BGFX", 0, true, false, true, true, false, false, false, 0, 0, true, false},
                      VideoCase{"BGFX", 1, true, false, false, false, false, true, false, 0, 0, true, false},
                      VideoCase{"D3D", 0, true, true, true, true, true, false, true, 1, 0, false, false},
                      VideoCase{"D3D", 1, true, false, false, false, true, true, true, 1, 0, false, false},
                      VideoCase{"Auto", 0, true, true, true, true, true, false, true, 1, 0, false, false},
                      VideoCase{"OpenGL", 0, true, false, true, true, true, false, false, 0, 1, false, true},
                      VideoCase{"OpenGL", 1, true, false, false, false, true, true, false, 0, 1, false, true},
                      VideoCase{"Accel", 0, true, false, true, true, true, false, false, 0, 1, false, false},
                      VideoCase{"Soft", 1, true, false, false, false, true, true, false, 0, 1, false, false}),
    [](const auto& info) { return std::string(info.param.video) + (info.param.window ? "Window" : "FullScreen"); });

// Unlike the pass, which only greys, a choice the user makes after loading unticks HLSL when
// leaving D3D.
TEST(ControlState, TheUsersVideoChoiceUnticksAndAppliesTheModeRules)
{
    Filled e;
    PageControls& c = e.c();
    e.load([](PageControls& c) {
        c.cboVideo->setText(QStringLiteral("D3D"));
        c.chkHLSL->setValue(1);
    });
    // The load left HLSL ticked under D3D, so its fields start enabled.
    ASSERT_TRUE(c.txtHLSL[10]->isEnabled());
    c.cboVideo->setText(QStringLiteral("BGFX"));  // the user's choice
    // Leaving D3D clears the tick rather than only greying the box.
    EXPECT_EQ(c.chkHLSL->value(), 0);
    EXPECT_FALSE(c.txtHLSL[10]->isEnabled());
    EXPECT_TRUE(c.cboBGFX[0]->isEnabled());
    c.cboVideo->setText(QStringLiteral("OpenGL"));
    EXPECT_FALSE(c.cboBGFX[0]->isEnabled());
    EXPECT_TRUE(c.chkGLSL->isEnabled());
    // OpenGL enables the GLSL box, but its fields wait for the tick set next.
    EXPECT_FALSE(c.txtGLSL[3]->isEnabled());
    c.chkGLSL->setValue(1);
    EXPECT_TRUE(c.txtGLSL[3]->isEnabled());
    EXPECT_TRUE(e.frm->cmdSelectGLSL[3]->isEnabled());
}

// The two boxes are Or-ed. Off Reload needs a result of 1 or a Lightgun device, and Dual Lightgun
// needs the lightgun box.
TEST(ControlState, InputKindsCombineBitwise)
{
    const struct {
        int mouse, lightgun;
        bool lightgunDevice;
        bool offReload, dual;
    } cases[] = {
        {0, 0, false, false, false}, {0, 0, true, true, false}, {1, 0, false, true, false},
        {0, 1, false, true, true},   {1, 1, false, true, true},
    };
    // Each case gets a fresh page so no state carries over.
    for (const auto& t : cases) {
        Filled e;
        e.load([&](PageControls& c) {
            c.chkMouse->setValue(t.mouse);
            c.chkLightgun->setValue(t.lightgun);
            c.cboInputDev[5]->setText(QString::fromLatin1(t.lightgunDevice ? "Lightgun" : "Keyboard"));
        });
        EXPECT_EQ(e.c().chkOffReload->isEnabled(), t.offReload) << t.mouse << t.lightgun << t.lightgunDevice;
        EXPECT_EQ(e.c().chkDualLightgun->isEnabled(), t.dual) << t.mouse << t.lightgun << t.lightgunDevice;
    }
    // A greyed box makes the Or 2 or 3: neither step, the states stay.
    Filled e;
    e.load([](PageControls& c) {
        c.chkMouse->setValue(1);
        c.chkLightgun->setValue(1);
    });
    // Trace: with lightgun still 1, 2 Or 1 is 3; unticking lightgun then gives 2 Or 0 = 2. Neither
    // result switches anything.
    e.c().chkMouse->setValue(2);
    e.c().chkLightgun->setValue(0);
    EXPECT_TRUE(e.c().chkOffReload->isEnabled());
    EXPECT_TRUE(e.c().chkDualLightgun->isEnabled());
    e.c().chkMouse->setValue(0);  // Or 0 again
    EXPECT_FALSE(e.c().chkOffReload->isEnabled());
    // Device 2 is used here, not 5, and either one turns Off Reload on. Dual Lightgun still needs
    // the lightgun box.
    e.c().cboInputDev[2]->setText(QStringLiteral("Lightgun"));  // any input on a lightgun
    EXPECT_TRUE(e.c().chkOffReload->isEnabled());
    EXPECT_FALSE(e.c().chkDualLightgun->isEnabled());
}

TEST(ControlState, ScreensOneToFourAndBack)
{
    Filled e;
    // Four monitors must be in place before DefineCombos rebuilds the lists. The page is then
    // reopened so it shows them.
    e.fakes.screens.monitors = 4;
    e.page().DefineCombos();
    testenv::OpenSettingsPage(e.prog, QStringLiteral("Raster Settings"));
    PageControls& c = e.c();
    // For each screen s, its fields and the labels at 51+4s and 54+4s must share cboScreen[s]'s
    // state (screen 2 uses labels 59 and 62). Only cboScreen's states are returned.
    auto enabledScreens = [&c] {
        std::vector<bool> v;
        for (int s = 0; s < 4; ++s) {
            const bool on = c.cboScreen[s]->isEnabled();
            for (QWidget* w : {static_cast<QWidget*>(c.txtAspect[s]), static_cast<QWidget*>(c.txtResolution[s]),
                               static_cast<QWidget*>(c.txtView[s]), static_cast<QWidget*>(c.lblSetting.at(51 + 4 * s)),
                               static_cast<QWidget*>(c.lblSetting.at(54 + 4 * s))})
                EXPECT_EQ(w->isEnabled(), on) << s;
            v.push_back(on);
        }
        return v;
    };
    EXPECT_EQ(enabledScreens(), (std::vector<bool>{false, false, false, false}));
    c.cboNumScreens->setText(QStringLiteral("4"));
    EXPECT_EQ(enabledScreens(), (std::vector<bool>{true, true, true, true}));
    c.cboNumScreens->setText(QStringLiteral("2"));
    EXPECT_EQ(enabledScreens(), (std::vector<bool>{true, true, false, false}));
    c.cboNumScreens->setText(QStringLiteral("3"));
    EXPECT_EQ(enabledScreens(), (std::vector<bool>{true, true, true, false}));
    // A single screen greys all four per-screen rows, just as before any count was chosen.
    c.cboNumScreens->setText(QStringLiteral("1"));
    EXPECT_EQ(enabledScreens(), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(e.c().find(QStringLiteral("cboScreens"))->isEnabled());  // the all-screens fields are never switched
    // While start-up is in progress the rule switches nothing.
    e.prog.g.blnStartUp = true;
    c.cboNumScreens->setText(QStringLiteral("4"));
    EXPECT_EQ(enabledScreens(), (std::vector<bool>{false, false, false, false}));
}

TEST(ControlState, HLSLGroupsFollowTheirBoxesAndTheVectorSection)
{
    // The same checks run on a raster and on a vector page. Only the vector-post fields differ
    // between them.
    for (const bool vector : {false, true}) {
        Filled e(vector ? QStringLiteral("Vector Settings") : QStringLiteral("Raster Settings"), vector);
        PageControls& c = e.c();
        e.load([](PageControls& c) {
            c.cboVideo->setText(QStringLiteral("D3D"));
            c.chkHLSL->setValue(1);
        });
        EXPECT_EQ(c.txtVectorPost[1]->isEnabled(), vector);
        EXPECT_EQ(e.frm->cmdVectorPostDefaults->isEnabled(), vector);
        EXPECT_TRUE(c.chkYIQ->isEnabled());
        // Under HLSL the YIQ box is enabled, but its fields wait for its own tick.
        EXPECT_FALSE(c.txtYIQ[4]->isEnabled());
        EXPECT_FALSE(e.frm->lblBLinks[21]->isEnabled());
        c.chkYIQ->setValue(1);
        EXPECT_TRUE(c.txtYIQ[4]->isEnabled());
        EXPECT_TRUE(c.txtBloomPost[3]->isEnabled());
        // Bloom field 12 waits for the LUT box. Field 13 stays off even once that box is ticked.
        EXPECT_FALSE(c.txtBloomPost[12]->isEnabled());
        c.chkBloomLUT->setValue(1);
        EXPECT_TRUE(c.txtBloomPost[12]->isEnabled());
        EXPECT_FALSE(c.txtBloomPost[13]->isEnabled());
        // Unticking HLSL greys the sub-groups and their defaults buttons. The HLSL box itself
        // stays enabled because D3D still allows it.
        c.chkHLSL->setValue(0);
        EXPECT_FALSE(c.txtHLSL[0]->isEnabled());
        EXPECT_FALSE(c.chkYIQ->isEnabled());
        EXPECT_FALSE(c.txtBloomPost[12]->isEnabled());
        EXPECT_FALSE(e.frm->cmdBloomPostDefaults->isEnabled());
        EXPECT_TRUE(c.chkHLSL->isEnabled());
    }
}

TEST(ControlState, LeavingTheTileModeBoxReappliesTheHLSLRule)
{
    Filled e;
    PageControls& c = e.c();
    e.load([](PageControls& c) { c.cboVideo->setText(QStringLiteral("D3D")); });
    // The tick is set with the flag on, so txtHLSL[20] stays disabled until a rule runs.
    e.prog.g.blnLoadingSettings = true;
    c.chkHLSL->setValue(1);  // no rule while loading
    e.prog.g.blnLoadingSettings = false;
    ASSERT_FALSE(c.txtHLSL[20]->isEnabled());
    // Leaving field 4 does not run the rule.
    e.page().txtHLSL_LostFocus(4);
    EXPECT_FALSE(c.txtHLSL[20]->isEnabled());
    // Leaving field 3 runs the HLSL rule, which now sees the tick.
    e.page().txtHLSL_LostFocus(3);
    EXPECT_TRUE(c.txtHLSL[20]->isEnabled());
}

TEST(ControlState, SoundSamplesJoystickPluginsThrottleAutoStretch)
{
    Filled e;
    PageControls& c = e.c();
    e.load([](PageControls& c) {
        c.cboSound->setText(QStringLiteral("None"));
        c.chkAutoStretchXY->setValue(1);
        c.chkJoystick->setValue(0);
        c.chkPlugins->setValue(0);
    });
    EXPECT_FALSE(c.chkSamples->isEnabled());
    // Sound None greys Samples but leaves its tick as loaded.
    EXPECT_EQ(c.chkSamples->value(), 1);  // keeps its tick
    EXPECT_FALSE(c.cboSampleRate->isEnabled());
    EXPECT_FALSE(c.cboVolume->isEnabled());
    // Auto-stretch XY greys both uneven-stretch boxes.
    EXPECT_FALSE(c.chkUnevenStretchX->isEnabled());
    EXPECT_FALSE(c.chkUnevenStretchY->isEnabled());
    EXPECT_FALSE(c.cboDeadzone->isEnabled());
    EXPECT_FALSE(c.lblSetting.at(74)->isEnabled());
    EXPECT_FALSE(c.txtPluginDisable->isEnabled());

    c.cboSound->setText(QStringLiteral("SDL"));
    EXPECT_TRUE(c.cboAudioLat->isEnabled());
    EXPECT_TRUE(c.cboSampleRate->isEnabled());
    c.chkSamples->setValue(0);
    // Unticking Samples greys the sample rate, while Volume follows only the sound mode.
    EXPECT_FALSE(c.cboSampleRate->isEnabled());
    EXPECT_TRUE(c.cboVolume->isEnabled());
    c.chkJoystick->setValue(1);
    EXPECT_TRUE(c.cboThreshold->isEnabled());
    c.chkPlugins->setValue(1);
    EXPECT_TRUE(c.lblSetting.at(46)->isEnabled());

    // Ticking Throttle while a file is loaded leaves Sleep; the pass sets it.
    c.chkThrottle->setValue(0);
    ASSERT_FALSE(c.chkSleep->isEnabled());
    e.prog.g.blnLoadingSettings = true;
    c.chkThrottle->setValue(1);
    EXPECT_FALSE(c.chkSleep->isEnabled());
    e.page().ControlStateAll();
    EXPECT_TRUE(c.chkSleep->isEnabled());
    // The pass turns the loading flag off, as load() relies on.
    EXPECT_FALSE(e.prog.g.blnLoadingSettings);
}

TEST(ChangeHandlers, BeamWidthsStayInOrderAlsoWhileLoading)
{
    Filled e;
    PageControls& c = e.c();
    // Both lists are set with the loading flag already off, so each handler runs as for the user's
    // pick.
    c.cboBeamMin->setText(QStringLiteral("2.00"));
    c.cboBeamMax->setText(QStringLiteral("1.00"));  // the user picks a smaller maximum
    // The maximum 1.00 is below the minimum 2.00, so the minimum follows to 1.00.
    EXPECT_EQ(c.cboBeamMin->text(), "1.00");
    c.cboBeamMax->setText(QStringLiteral("1.50"));
    EXPECT_EQ(c.cboBeamMin->text(), "1.00");  // in order: nothing changes
    e.prog.g.blnLoadingSettings = true;
    c.cboBeamMin->setText(QStringLiteral("2.00"));
    // Even with the loading flag on, the minimum 2.00 passes the maximum 1.50, so the maximum
    // follows to 2.00.
    EXPECT_EQ(c.cboBeamMax->text(), "2.00");
}

TEST(ChangeHandlers, ControllerMapOnlyWithTheSDLGameProvider)
{
    Filled e;
    PageControls& c = e.c();
    e.prog.g.blnLoadingSettings = true;  // the provider's handler acts while loading too
    c.cboJoystickProvider->setText(QStringLiteral("SDLGame"));
    // The label, the path field, its button and link are enabled together for SDLGame.
    for (QWidget* w : {static_cast<QWidget*>(c.lblSetting.at(75)), static_cast<QWidget*>(c.txtControllerMap),
                       static_cast<QWidget*>(e.frm->cmdSelectControllerMap),
                       static_cast<QWidget*>(e.frm->lblSelectControllerMapBLink[0])})
        EXPECT_TRUE(w->isEnabled());
    c.cboJoystickProvider->setText(QStringLiteral("SDLJoy"));
    EXPECT_FALSE(c.txtControllerMap->isEnabled());
    EXPECT_FALSE(e.frm->lblSelectControllerMapBLink[0]->isEnabled());
    // The list holds no other spelling of the provider.
    EXPECT_FALSE(c.cboJoystickProvider->setText(QStringLiteral("sdlgame")));
}
