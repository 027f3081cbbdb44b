// The settings page of the main window: its controls (one per setting, see
// PageControls), their value lists, the rules that enable a control only where
// its setting takes effect, the change handlers that apply them, the BIOS
// choices, loading one setting with recovery, the scrolling of the settings
// and maintenance pages; the entry points that open the page on a settings
// class or a machine, its OK, Cancel and Restore, the folder and file pickers,
// Rebuild Settings with its report, and the slot list of an other machine.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

namespace core { class Program; }
class frmMain;

namespace settings { struct Setting; }

namespace settings_page {

class PageControls;
class SettingControl;
class OnOffBox;
class TextBox;

class SettingsPage {
public:
    explicit SettingsPage(core::Program& prog) : prog_(prog) {}
    virtual ~SettingsPage() = default;

    // Connects the page's buttons and the two pages' scroll bars; the page's
    // own controls are built when something first needs them (controls()).
    void Attach(frmMain& f);
    // The page's controls, built into the window at the first call, dressed as
    // if they had been there from the start; null before a main window is attached.
    PageControls* controls();
    // Whether the controls have been built yet.
    bool controlsBuilt() const { return !controls_.isNull(); }

    // --- Value lists and BIOS lists ---
    // Start-up notes what the value lists are made from (the folder options as
    // they are then); the lists themselves are filled at their first need.
    void NoteValueListSources();
    // Fills the value lists once per run, when the page first needs them (an
    // entry point, Rebuild Settings, the settings model reaching the controls).
    // False when the filling failed: the message is shown, blnFatalError is set
    // and the program is ending.
    bool ValueListsNeeded();
    // Fills the value lists of the page's drop-down lists from the noted
    // sources (the current options when none were noted). An error shows its
    // message and sets blnFatalError.
    void DefineCombos();
    // Reads output/arcadebios.txt and output/otherbios.txt; the lists below read
    // them at their first use.
    void LoadBiosLists();
    const QStringList& arcadeBiosList();
    const QStringList& otherBiosList();

    // --- BIOS choices ---
    // Refills cboBIOS: "Default", and on a custom page the machine's BIOS sets
    // from output/bios.ini.
    void LoadcboBIOS();
    // The same choices for a machine by its short name: "Default" alone for none
    // (a class file), else "Default" and the machine's BIOS sets.
    void fillBiosList(const QString& machine);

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
    // strSettingsFile cannot be read (`why`): it is set aside, never deleted. An
    // open page gets MAME's defaults and says so; Rebuild Settings lists it.
    void UnreadableSettingsFile(const QString& fileLabel, const QString& why);

    // --- The settings files: loading, checking, saving and the defaults
    // (load_save_defaults.cpp) ---
    // Fills the page's 210 controls from strSettingsFile in page order. A value a
    // control refuses is reported on an open page and repaired in the file while
    // the page is closed (Rebuild Settings, `fileLabel` naming the file in its
    // report). An error of its own ends the load with a message.
    void LoadControls(const QString& fileLabel);
    // Sets blnAllDefaults: true only when every control holds MAME's default.
    void CheckDefaults();
    // Writes the page's 210 settings to strSettingsFile as one new file, put in
    // place whole (an empty control with a fill-in shows the fill-in first).
    // Throws std::runtime_error when it cannot: the old file is then unchanged.
    void SaveControls();
    // Sets the settings page's controls to MAME's defaults: all of them, or
    // one group while its blnHLSLDefaults, blnYIQDefaults, blnVectorPostDefaults
    // or blnBloomPostDefaults is set. A control that refuses its default ends
    // the run with a message; the controls after it keep their values.
    virtual void SetDefaults();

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
    // Gives the focus to the page's first control in view when the window has
    // none (the list that had it was disabled by the opening).
    void FocusInView(int index);

    // --- Opening the page ---
    // Arcade Settings: offers the classes of the Settings Level in cboSettings
    // and selects the selected machine's class, which opens that class page.
    void SettingsArcade();
    // A choice in the class list: opens the class it names.
    void cboSettings_Click();
    // The class pages of the arcade machines (strSettingsType names the class).
    void RasterSettings();
    void VectorSettings();
    void LCDSettings();
    // The class page of the other machines.
    void SettingsOther();
    // The selected machine's own settings, or its class page when it has none.
    void CustomSettings();
    // The List Slot Options link with its label and box, off or on (the box emptied).
    void DisableListSlots();
    void EnableListSlots();

    // --- The page's buttons ---
    // Stores what the page shows (or removes a file that would only repeat the
    // defaults or the class file) and returns to the lists. A file that cannot
    // be written or removed is reported and the page stays open.
    void OK();
    // Returns to the lists without storing.
    void Cancel();
    // The class values on a custom page whose machine and class files exist,
    // MAME's defaults otherwise.
    void Restore();

    // --- Rebuild Settings ---
    // Checks every settings file against the page's value lists and repairs the
    // values they refuse; the report goes to the report page and output/rebuilt.txt.
    void RebuildSettings();
    // Shows output/rebuilt.txt on the report page.
    void RebuildReport();
    // What the last repair loads could not write back ("<file>\t<label>").
    const QStringList& unrepaired() const { return unrepaired_; }
    // The files the last repair loads could not read, and where they went.
    const QStringList& setAside() const { return setAside_; }

    // --- Pickers and the slot list ---
    void HLSLPath();
    void BGFXPath();
    void GLSLShader(int index);
    void SelectControllerMap();
    // MAME's slot list of the machine whose software was loaded last, into the
    // page's slot box; asked of MAME once per machine and run.
    void ListSlots();

private:
    void connectHandlers();
    void connectScrolling();
    void connectButtons();
    // The common steps of the three arcade class pages.
    void openClassPage(const QString& caption, bool vector);
    // The steps every opening ends with, from the processor pair to the rules.
    void finishOpening();
    void enableVectorGroup(bool on);
    void enableUIModeKey(bool on);
    void setRestoreCaptions(const QString& what);
    // Closes the page and returns to the lists (OK and Cancel).
    void closePage();
    // A folder picker: the chosen folder into the box, a root refused.
    void folderPicker(const char* procedure, const QString& prompt, const QString& rootMessage,
                      const QString& rootTitle, TextBox* box);
    // A file picker: the chosen file's path into the box, or the old text back.
    void filePicker(const QString& title, const QString& filter, bool cutExtension, TextBox* box);
    // Runs one rule; an error ends it with the rule's message and the caller goes on.
    template <class Rule>
    void guarded(const char* name, Rule rule);

    // Builds the controls at their first need (see controls()).
    void buildControls();

    core::Program& prog_;
    QPointer<frmMain> form_;
    QPointer<PageControls> controls_;
    // What the value lists are made from, as start-up noted it.
    struct ValueListSources {
        QStringList artwork;
        QString controllers;
        QString languages;
    };
    std::optional<ValueListSources> valueListSources_;
    bool valueListsFilled_ = false;
    QStringList arcadeBios_;
    QStringList otherBios_;
    bool biosListsRead_ = false;
    QStringList unrepaired_;
    QStringList setAside_;
};

}  // namespace settings_page
