// The settings page of the main window: its controls (one per setting, see
// PageControls), their value lists, the rules that enable a control only where
// its setting takes effect, the change handlers that apply them, the BIOS
// choices, loading one setting with recovery, and the scrolling of the settings
// and maintenance pages. The operations that open, save, close and rebuild the
// page, and the pickers, are still to come: they do nothing yet.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

class Program;
class frmMain;

namespace settings { struct Setting; }

namespace settings_page {

class PageControls;
class SettingControl;
class OnOffBox;

class SettingsPage {
public:
    explicit SettingsPage(Program& prog) : prog_(prog) {}

    // Builds the page's controls into the main window and connects their
    // change handlers and the two pages' scroll bars.
    void Attach(frmMain& f);
    // The page's controls; null before a main window is attached.
    PageControls* controls() const;

    // --- Start-up ---
    // Fills the value lists of the page's drop-down lists, once per run. An
    // error sets blnFatalError.
    void DefineCombos();
    // Reads output/arcadebios.txt and output/otherbios.txt.
    void LoadBiosLists();
    const QStringList& arcadeBiosList() const { return arcadeBios_; }
    const QStringList& otherBiosList() const { return otherBios_; }

    // --- BIOS choices ---
    // Refills cboBIOS: "Default", and on a custom page the machine's BIOS sets
    // from output/bios.ini.
    void LoadcboBIOS();

    // --- Loading one setting ---
    // Gives the control the setting read from strSettingsFile; a value the
    // control refuses is reported (page open) or repaired in the file and listed
    // in the rebuild report (page closed), and the control gets the default.
    void LoadTextSetting(SettingControl& control, const QString& section, const QString& key, const QString& def,
                         const QString& fileLabel);
    void LoadValueSetting(OnOffBox& control, const QString& section, const QString& key, int def,
                          const QString& fileLabel);
    // One setting of the settings table through the loader of its kind.
    void LoadSetting(const settings::Setting& s, const QString& fileLabel);

    // --- Dependent-control rules ---
    // Applies every rule in order, then ends the loading state.
    void ControlStateAll();
    void ControlStateThrottle();
    void ControlStateSound();
    void ControlStateJoystick();
    void ControlStateInput();
    void ControlStatePlugins();
    void ControlStateVideo();
    void ControlStateNumScreens();
    void ControlStateBGFX();
    void ControlStateHLSL();
    void ControlStateOpenGL();
    void ControlStateYIQ();
    void ControlStateBloomLUT();
    void ControlStateBloomUILUT();
    void ControlStateSwitchRes();
    void ControlStateAutoStretch();

    // --- Change handlers ---
    void cboInputDev_Click(int index);
    void cboNumScreens_Click();
    void cboSound_Click();
    void cboVideo_Click();
    void chkAutoStretchXY_Click();
    void chkBloomLUT_Click();
    void chkBloomUILUT_Click();
    void chkGLSL_Click();
    void chkHLSL_Click();
    void chkJoystick_Click();
    void chkLightgun_Click();
    void chkMouse_Click();
    void chkPlugins_Click();
    void chkSamples_Click();
    void chkThrottle_Click();
    void chkWindow_Click();
    void chkYIQ_Click();
    void txtHLSL_LostFocus(int index);
    void cboBeamMax_Click();
    void cboBeamMin_Click();
    void cboJoystickProvider_Click();

    // --- Scrolling (0 the settings page, 1 the maintenance page) ---
    void VScroll_Change(int index);
    void VScroll_Scroll(int index);
    // Moves the page's inner panel to its scroll bar's position.
    void ScrollPanel(int index);
    void SetScrollBarSteps(int index);
    // What opening a page does to its bar: back to the top, the range of the
    // panel, and the steps when the panel is taller than its viewport.
    void ResetScroll(int index);

    // --- Opening and closing the page ---
    void SettingsArcade() {}
    void SettingsOther() {}
    void LCDSettings() {}
    void CustomSettings() {}
    void OK() {}
    void Cancel() {}
    void Restore() {}
    void RebuildSettings() {}
    // Shows output/rebuilt.txt on the report page.
    void RebuildReport();

    // --- Pickers and the slot list ---
    void HLSLPath() {}
    void BGFXPath() {}
    void GLSLShader(int /*index*/) {}
    void SelectControllerMap() {}
    void ListSlots() {}

private:
    void connectHandlers();
    void connectScrolling();
    // Runs one rule; an error ends it with the rule's message and the caller goes on.
    template <class Rule>
    void guarded(const char* name, Rule rule);

    Program& prog_;
    QPointer<PageControls> controls_;
    QStringList arcadeBios_;
    QStringList otherBios_;
};

}  // namespace settings_page
