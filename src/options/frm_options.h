// The Options dialog: the MAME executable and folders, the hide filters with
// the BIOS and category lists, the list appearance with its sample, the theme,
// the UI font and the Settings Level. A modal, borderless window dragged by its
// top strip; every opening builds a new instance and loads it from the
// program-wide options. OK checks every folder and stores the options only when
// all of them pass; Cancel stores nothing.
//
// The option groups and folder rows sit on one tall panel (picOptionsInsert)
// that the scroll bar moves behind a fixed viewport (picOptions); the buttons
// at the bottom and the caption strip stay put. Places are in twips
// (options_layout.h). The preset buttons (Defaults, Presets, All, Print LB)
// only change controls; OK stores what they did.
#pragma once

#include "options/options_layout.h"
#include "options/path_options.h"

#include <QDialog>
#include <QPixmap>
#include <array>
#include <functional>
#include <map>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
namespace core { class Program; }
namespace platform { class ColourCombo; }

class frmOptions : public QDialog {
    Q_OBJECT
public:
    // Builds the controls and runs Form_Load. `pleaseWaitBack` sends the main
    // window's Please Wait frame back at the end of the load.
    explicit frmOptions(core::Program& prog, QWidget* parent = nullptr,
                        std::function<void()> pleaseWaitBack = {});
    ~frmOptions() override;

    core::Program& prog;

    // --- Folder rows ---
    QLineEdit* txtMAMEPath = nullptr;
    QLineEdit* txtArcadeROMPath = nullptr;
    QLineEdit* txtMESSROMPath = nullptr;
    QLineEdit* txtMESSHashPath = nullptr;
    QLineEdit* txtMESSSoftwarePath = nullptr;
    QLineEdit* txtSamPath = nullptr;
    QLineEdit* txtArtworkPath = nullptr;
    QLineEdit* txtCtrlrPath = nullptr;
    QLineEdit* txtCheatPath = nullptr;
    QLineEdit* txtPluginsPath = nullptr;
    QLineEdit* txtLanguagePath = nullptr;
    QLineEdit* txtCfgPath = nullptr;
    QLineEdit* txtNvramPath = nullptr;
    QLineEdit* txtInpPath = nullptr;
    QLineEdit* txtStatePath = nullptr;
    QLineEdit* txtSnapPath = nullptr;
    QLineEdit* txtDiffPath = nullptr;
    QLineEdit* txtOtherMAMEROMPath = nullptr;  // "Future Use": nothing reads it
    QPushButton* cmdSelectMAME = nullptr;
    QPushButton* cmdSelectArcadeROM = nullptr;
    QPushButton* cmdSelectMESSROM = nullptr;
    QPushButton* cmdSelectMESSHash = nullptr;
    QPushButton* cmdSelectMESSSoftware = nullptr;
    QPushButton* cmdSelectSam = nullptr;
    QPushButton* cmdSelectArtwork = nullptr;
    QPushButton* cmdSelectCtrlr = nullptr;
    QPushButton* cmdSelectCheat = nullptr;
    QPushButton* cmdSelectPlugins = nullptr;
    QPushButton* cmdSelectLanguage = nullptr;
    QPushButton* cmdSelectCfg = nullptr;
    QPushButton* cmdSelectNvram = nullptr;
    QPushButton* cmdSelectInp = nullptr;
    QPushButton* cmdSelectState = nullptr;
    QPushButton* cmdSelectSnap = nullptr;
    QPushButton* cmdSelectDiff = nullptr;
    QPushButton* cmdSelectOtherMAMEROM = nullptr;  // hidden

    // --- Filters ---
    QLabel* lblBFilter = nullptr;
    QListWidget* lstBIOS = nullptr;
    QLabel* lblBIOSWarning = nullptr;
    QLabel* lblCFilter = nullptr;
    QListWidget* lstCategory = nullptr;
    QLabel* lblCategoryWarning = nullptr;
    QCheckBox* chkHideClonesArcade = nullptr;
    QCheckBox* chkHideClonesOther = nullptr;
    QCheckBox* chkHidePrelim = nullptr;
    QCheckBox* chkHideVS = nullptr;
    QCheckBox* chkHideYear = nullptr;
    QComboBox* cboHideYear = nullptr;
    QCheckBox* chkHideBoot = nullptr;
    QCheckBox* chkHideCHD = nullptr;
    QCheckBox* chkHideImperfect = nullptr;

    // --- Preferences ---
    QCheckBox* chkCloneShots = nullptr;
    QCheckBox* chkMergedROMs = nullptr;
    QCheckBox* chkKillCFG = nullptr;
    QCheckBox* chkUseLinks = nullptr;
    QLabel* lblSLevel = nullptr;
    std::array<QRadioButton*, 3> optSettingsLevel{};
    QLabel* lblSettingsLevel = nullptr;

    // --- Appearance and its sample ---
    QComboBox* cboTheme = nullptr;
    QCheckBox* chkStarfield = nullptr;
    QCheckBox* chkListGridlines = nullptr;
    QLabel* lblListBackColor = nullptr;
    platform::ColourCombo* odclListBackColor = nullptr;
    QLabel* lblListFontColor = nullptr;
    QPushButton* cmdFontColor = nullptr;
    QLabel* lblListFontSize = nullptr;
    QComboBox* cboListFontSize = nullptr;
    QComboBox* cboGUIFont = nullptr;
    QWidget* picSample = nullptr;  // holds the sample's layers
    QLabel* lblListBack = nullptr;
    QLabel* imgStarfield = nullptr;
    QLabel* lblListText = nullptr;
    std::array<QFrame*, 2> lLine{};

    // --- Frame, panels and buttons ---
    QLabel* lblTitle = nullptr;  // the top strip the window is dragged by
    QFrame* picOptions = nullptr;         // the viewport
    QWidget* picOptionsInsert = nullptr;  // the scrolled content
    QScrollBar* VScroll = nullptr;        // its value counts pixels
    QGroupBox* fraPreferences = nullptr;
    // 0 hide filters, 1 BIOS filter, 2 category filter, 3 Settings Level, 4 list appearance
    std::array<QWidget*, 5> fraPreferencesInsert{};
    QGroupBox* fraSearchPaths = nullptr;
    QLabel* lblMultiplePathsAllowed = nullptr;
    QGroupBox* fraOutputDirectories = nullptr;
    // The folder rows' captions by their index ("MAME Exe:" is Label[1]).
    std::map<int, QLabel*> Label;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdNext = nullptr;  // hidden, never shown
    QPushButton* cmdBack = nullptr;  // hidden, never shown
    QPushButton* cmdReset = nullptr;       // "Defaults"
    QPushButton* cmdMyDefaults = nullptr;  // "Presets"
    QPushButton* cmdSelectAllBIOS = nullptr;      // "All": development mode only
    QPushButton* cmdSelectAllCategory = nullptr;  // "All": development mode only
    QPushButton* cmdPrintLB = nullptr;            // "Print LB": never shown
    // Where Print LB writes lstBIOS.txt and lstCategory.txt (the desktop).
    QString strListsFolder;

    bool blnLoading = false;

    // The sample's colours as stored values (a system colour keeps its code).
    qint32 listBackValue() const { return listBack_; }
    qint32 listTextValue() const { return listText_; }
    void setListBack(qint32 value);
    void setListText(qint32 value);

    // --- Handlers (they also run when code sets the control) ---
    void Form_Load();
    void Form_Activate();
    void odclListBackColor_Click();
    void optSettingsLevel_Click(int index);
    void cboTheme_Click();
    void chkStarfield_Click();
    void chkListGridlines_Click();
    void cboGUIFont_Click();
    void cboListFontSize_Click();
    void cmdFontColor_Click();
    void chkHideClonesArcade_Click() { hideClonesChanged(); }
    void chkHideClonesOther_Click() { hideClonesChanged(); }
    void chkHideYear_Click();
    void cmdCancel_Click();
    void reject() override;

    // --- Presets and bulk selection (options_presets.cpp) ---
    void cmdReset_Click();
    void cmdMyDefaults_Click();
    void cmdSelectAllBIOS_Click();
    void cmdSelectAllCategory_Click();
    void cmdPrintLB_Click();

    // --- Layout and scrolling ---
    void Form_Resize();
    void VScroll_Change() { ScrollOptionsPanel(); }
    void VScroll_Scroll() { ScrollOptionsPanel(); }
    void ScrollOptionsPanel();
    void SetScrollChanges();
    // The last layout, and where the content's top is now, in twips.
    const options::OptionsLayout& layoutPlaces() const { return layout_; }
    int contentTop() const { return insertTop_; }
    void cmdOK_Click();
    void cmdSelectMAME_Click();
    // A folder picker: the row's kind, then SelectPaths on its box.
    void SelectPaths(QLineEdit* box);
    // The kind name of a folder box ("Arcade ROMs", ...).
    QString kindOf(const QLineEdit* box) const;
    QLineEdit* boxOf(const QString& kind) const;

    options::PathCheck pathCheck;

    // Back and text colour of a box, list or label.
    static void SetColours(QWidget* w, const QColor& back, const QColor& text);

    // The fixed lists.
    static const QStringList& FontSizes();
    static const QStringList& GUIFonts();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildControls();
    void buildGroups();
    void buildPathRows();
    void buildButtons();
    // Places a control by twips within its container (inside the viewport's border).
    void place(QWidget* w, const options::TwipsRect& r);
    void connectHandlers();
    void fillBIOSList();
    void fillCategoryList();
    void restoreSelections();
    void prepareColourList();
    void hideClonesChanged();
    void fitListText();
    void placeGridLines(int gapPixels);
    void applyThemeSample(bool onThemeChange);
    // Closes the dialog after a fatal error, which is no Cancel.
    void closeAfterFatal();

    // A folder option's box and picker, in their order on the form.
    struct FolderRow {
        QLineEdit* box;
        QPushButton* picker;
        core::Folder folder;
    };
    std::vector<FolderRow> folderRows_;
    // The visible rows of the two folder frames, top to bottom.
    struct RowWidgets {
        QLabel* label;
        QLineEdit* box;
        QPushButton* button;
    };
    std::vector<RowWidgets> searchRows_;
    std::vector<RowWidgets> outputRows_;
    options::OptionsLayout layout_;
    int insertTop_ = 0;  // twips
    std::function<void()> pleaseWaitBack_;
    qint32 listBack_ = 0;
    qint32 listText_ = 0;
    QPoint dragOffset_;
    bool dragging_ = false;
};

namespace options {

// Shows the Options dialog modally and returns when it has closed; the results
// are in the program-wide variables, blnCancel and blnFatalError.
void ShowOptionsDialog(core::Program& prog, QWidget* owner, std::function<void()> pleaseWaitBack = {});

// The 275 x 56 starfield picture of the list appearance sample.
QPixmap StarfieldPicture();

}  // namespace options
