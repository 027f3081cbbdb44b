// The controls of the settings page: one per setting of the settings table,
// with the captions beside them, created in the main window's section frames
// Frame(1..29) at the places of the page's geometry table. Each control is
// reached by its setting (control()) or by the name the settings table gives
// it (find("txtHLSL(5)")); those the page's procedures name are members here,
// control arrays as indexed containers with their indices.
#pragma once

#include "settings_page/setting_controls.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <array>
#include <map>
#include <memory>

class QLabel;
class frmMain;

namespace settings { struct Setting; }

namespace settings_page {

class PageControls : public QObject {
    Q_OBJECT
public:
    // Builds the controls into `f`'s section frames; lives as long as the window.
    explicit PageControls(frmMain& f);
    ~PageControls() override;

    // The control that holds a setting; every setting of the table has one.
    SettingControl& control(const settings::Setting& s) const;
    // A control of the page or a button or link of the main window in its
    // sections, by the name the tables spell ("cboVideo", "lblBLinks(19)"); null if none.
    QWidget* find(const QString& name) const;

    frmMain& form;

    // --- Section 1 to 10 ---
    OnOffBox* chkThrottle = nullptr;
    OnOffBox* chkSleep = nullptr;
    OnOffBox* chkUnevenStretchX = nullptr;
    OnOffBox* chkUnevenStretchY = nullptr;
    OnOffBox* chkAutoStretchXY = nullptr;
    ListBox* cboBeamMin = nullptr;
    ListBox* cboBeamMax = nullptr;
    ListBox* cboBeamDotSize = nullptr;
    ListBox* cboBeamWeight = nullptr;
    ListBox* cboFlicker = nullptr;
    ListBox* cboSampleRate = nullptr;
    OnOffBox* chkSamples = nullptr;
    ListBox* cboVolume = nullptr;
    OnOffBox* chkMouse = nullptr;
    OnOffBox* chkJoystick = nullptr;
    OnOffBox* chkLightgun = nullptr;
    OnOffBox* chkOffReload = nullptr;
    ListBox* cboDeadzone = nullptr;
    ListBox* cboSaturation = nullptr;
    ListBox* cboThreshold = nullptr;
    std::array<ListBox*, 8> cboInputDev{};
    ListBox* cboBIOS = nullptr;
    // --- Section 11 to 20 ---
    OnOffBox* chkPlugins = nullptr;
    TextBox* txtPluginEnable = nullptr;
    TextBox* txtPluginDisable = nullptr;
    TextBox* txtUIModeKey = nullptr;
    TextBox* txtControllerMap = nullptr;
    ListBox* cboJoystickProvider = nullptr;
    ListBox* cboNumProcessors = nullptr;
    ListBox* cboVideo = nullptr;
    ListBox* cboNumScreens = nullptr;
    OnOffBox* chkWindow = nullptr;
    OnOffBox* chkMaximize = nullptr;
    OnOffBox* chkWaitVSync = nullptr;
    OnOffBox* chkSyncRefresh = nullptr;
    ListBox* cboResolutions = nullptr;
    std::array<ListBox*, 4> cboScreen{};
    std::array<TextBox*, 4> txtAspect{};
    std::array<TextBox*, 4> txtResolution{};
    std::array<TextBox*, 4> txtView{};
    OnOffBox* chkSwitchRes = nullptr;
    OnOffBox* chkFilter = nullptr;
    OnOffBox* chkForcePow2Texture = nullptr;
    OnOffBox* chkNoTextureRect = nullptr;
    OnOffBox* chkVBO = nullptr;
    OnOffBox* chkPBO = nullptr;
    OnOffBox* chkGLSL = nullptr;
    OnOffBox* chkGLSLFilter = nullptr;
    std::array<TextBox*, 8> txtGLSL{};
    ListBox* cboSound = nullptr;
    ListBox* cboAudioLat = nullptr;
    // --- Section 22 to 29 ---
    std::array<TextBox*, 5> txtBGFX{};  // path, screen chains, shadow mask, LUT, AVI name
    std::array<ListBox*, 1> cboBGFX{};  // back end
    OnOffBox* chkHLSL = nullptr;
    OnOffBox* chkHLSLOversampling = nullptr;
    std::array<TextBox*, 47> txtHLSL{};
    OnOffBox* chkYIQ = nullptr;
    std::array<TextBox*, 12> txtYIQ{};
    std::array<TextBox*, 3> txtVectorPost{};
    std::array<TextBox*, 14> txtBloomPost{};
    OnOffBox* chkBloomLUT = nullptr;
    OnOffBox* chkBloomUILUT = nullptr;
    OnOffBox* chkTripleBuffer = nullptr;
    ListBox* cboFullScreenBrightness = nullptr;
    ListBox* cboFullScreenContrast = nullptr;
    ListBox* cboFullScreenGamma = nullptr;
    OnOffBox* chkDualLightgun = nullptr;

    // --- Captions ---
    std::map<int, QLabel*> lblSetting;  // the single settings' captions (sparse indices)
    std::array<QLabel*, 47> lblHLSL{};
    std::array<QLabel*, 12> lblYIQ{};
    std::array<QLabel*, 3> lblVectorPost{};
    std::array<QLabel*, 14> lblBloomPost{};
    std::array<QLabel*, 6> lblBGFX{};  // path, screen chains, back end, shadow mask, LUT, AVI name
    std::array<QLabel*, 8> lblGLSL{};

private:
    void build();
    void bind();
    // The main window's buttons and links that sit in the sections.
    QWidget* formControl(const QString& name) const;

    QHash<QString, QWidget*> byName_;
    QHash<QString, SettingControl*> bySetting_;  // by the settings table's control name
    std::unique_ptr<SettingControl> otherCommands_;
};

}  // namespace settings_page
