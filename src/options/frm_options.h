// The Options dialog: the MAME executable and folders, the hide filters with
// the BIOS and category lists, the list appearance with its sample, the theme,
// the UI font and the Settings Level. A modal, borderless window dragged by its
// top strip; every opening builds a new instance and loads it from the
// program-wide options. OK checks every folder and stores the options only when
// all of them pass; Cancel stores nothing.
#pragma once

#include "options/path_options.h"

#include <QDialog>
#include <QPixmap>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QScrollBar;
class Program;
namespace platform { class ColourCombo; }

class frmOptions : public QDialog {
    Q_OBJECT
public:
    // Builds the controls and runs Form_Load. `pleaseWaitBack` sends the main
    // window's Please Wait frame back at the end of the load.
    explicit frmOptions(Program& prog, QWidget* parent = nullptr,
                        std::function<void()> pleaseWaitBack = {});
    ~frmOptions() override;

    Program& prog;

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
    QScrollArea* picOptions = nullptr;
    QScrollBar* VScroll = nullptr;
    std::array<QWidget*, 5> fraPreferencesInsert{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdNext = nullptr;  // hidden, never shown
    QPushButton* cmdBack = nullptr;  // hidden, never shown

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
    void cmdOK_Click();
    void cmdSelectMAME_Click();
    // A folder picker: the row's kind, then SelectPaths on its box.
    void SelectPaths(QLineEdit* box);
    // The kind name of a folder box ("Arcade ROMs", ...).
    QString kindOf(const QLineEdit* box) const;
    QLineEdit* boxOf(const QString& kind) const;

    options::PathCheck pathCheck;

    // The fixed lists.
    static const QStringList& Themes();
    static const QStringList& FontSizes();
    static const QStringList& GUIFonts();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;

private:
    void buildControls();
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
        Folder folder;
    };
    std::vector<FolderRow> folderRows_;
    std::function<void()> pleaseWaitBack_;
    qint32 listBack_ = 0;
    qint32 listText_ = 0;
    QPoint dragOffset_;
    bool dragging_ = false;
};

namespace options {

// Shows the Options dialog modally and returns when it has closed; the results
// are in the program-wide variables, blnCancel and blnFatalError.
void ShowOptionsDialog(Program& prog, QWidget* owner, std::function<void()> pleaseWaitBack = {});

// The 275 x 56 starfield picture of the list appearance sample.
QPixmap StarfieldPicture();

}  // namespace options
