// The main window: every control by its name, the four stacked pages, the
// please-wait frame, the ticker and the side column. The window owns the
// controls and a few main-window variables; the operations that use them live
// in the subsystem classes and reach the window through the program object.
//
// Control arrays keep their indices: lblPanel[0..6], lblBLinks[0..26],
// Frame[1..29] and Frame[40..42] (a map, the indices are sparse).
#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include "platform/list_view.h"
#include "shell/designed_geometry.h"
#include "shell/link_label.h"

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
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTextEdit;
class QTimer;
namespace core { class Program; }
class UCMenu;

using shell::LinkLabel;

// The list views.
using ListViewControl = platform::ListView;

// A keyed picture list (the title-bar and theme pictures).
using ImageList = QHash<QString, QPixmap>;

class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(core::Program& prog, QWidget* parent = nullptr);
    ~frmMain() override;

    core::Program& prog;

    // --- Menu control (its own class; created by the menus subsystem) ---
    UCMenu* UCMenu1 = nullptr;

    // --- Window frame ---
    QFrame* shpBorder = nullptr;
    std::array<LinkLabel*, 3> imgWindowState{};  // minimise, maximise/restore, close
    std::array<ImageList, 1> imgList{};
    std::array<LinkLabel*, 5> lblMLinks{};       // menu bar: Main, View, Tools, Reports, Help

    // --- Pages, stacked in one rectangle ---
    QGroupBox* fraList = nullptr;         // the machine lists
    QGroupBox* fraDefaults = nullptr;     // the settings page
    QGroupBox* fraVerify = nullptr;       // the report page
    QGroupBox* fraMaintenance = nullptr;  // the maintenance page
    QGroupBox* fraOptions = nullptr;      // blank frame over the same area

    // --- List page (fraList) ---
    ListViewControl* lvAll = nullptr;
    ListViewControl* lvAvailable = nullptr;
    ListViewControl* lvUnavailable = nullptr;
    ListViewControl* lvMESSSoftware = nullptr;
    ListViewControl* lvMESSMachine = nullptr;
    QWidget* picCover = nullptr;  // laid over the software list while it loads
    QLabel* imgShots = nullptr;   // snapshot
    QLabel* lblShots = nullptr;   // no-snapshot text
    LinkLabel* lblToggle = nullptr;  // corner label stepping through the lists
    QPushButton* cmdStart = nullptr;
    QPushButton* cmdVerify = nullptr;
    QPushButton* cmdInfo = nullptr;

    // --- Settings page (fraDefaults) ---
    QWidget* picDefaults = nullptr;        // viewport
    QWidget* picDefaultsInsert = nullptr;  // scrolled panel
    std::map<int, QGroupBox*> Frame;       // 1..29 settings sections, 40..42 maintenance sections
    QLabel* lblOtherCommands = nullptr;
    QLineEdit* txtOtherCommands = nullptr;
    QLabel* lblListSlots = nullptr;
    QTextEdit* rtfListSlots = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdRestore = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdSelectHLSL = nullptr;
    QPushButton* cmdHLSLDefaults = nullptr;
    QPushButton* cmdYIQDefaults = nullptr;
    QPushButton* cmdVectorPostDefaults = nullptr;
    QPushButton* cmdBloomPostDefaults = nullptr;
    QPushButton* cmdSelectControllerMap = nullptr;
    std::array<QPushButton*, 8> cmdSelectGLSL{};
    QPushButton* cmdSelectBGFX = nullptr;
    std::array<LinkLabel*, 1> lblSelectControllerMapBLink{};
    std::array<LinkLabel*, 8> lblGLSLBLinks{};
    std::array<QScrollBar*, 2> VScroll{};  // 0 settings page, 1 maintenance page

    // --- Report page (fraVerify) ---
    QTextEdit* rtfVerify = nullptr;
    QPushButton* cmdGameList = nullptr;

    // --- Maintenance page (fraMaintenance) ---
    QWidget* picMaintenance = nullptr;
    QWidget* picMaintenanceInsert = nullptr;
    QPushButton* cmdGameList2 = nullptr;
    std::array<QPushButton*, 2> cmdSelectAll{};
    QPushButton* cmdOutputDirectories = nullptr;
    QPushButton* cmdReports = nullptr;
    QPushButton* cmdROMs = nullptr;
    QPushButton* cmdRemove = nullptr;

    // --- Link labels of every command (twins of the buttons) ---
    std::array<LinkLabel*, 27> lblBLinks{};

    // --- Please-wait frame ---
    QGroupBox* fraPleaseWait = nullptr;
    std::array<QLabel*, 5> lblRefresh{};  // 0 message, 3 heading, 1/2/4 progress fields

    // --- Detail panel row and progress bar ---
    std::array<QLabel*, 7> lblPanel{};
    std::map<int, QProgressBar*> ProgressBar;  // element 1

    // --- Side column ---
    QGroupBox* fraScroll = nullptr;    // ticker frame
    QWidget* picScroll = nullptr;      // ticker clipping window
    QWidget* picScrollInsert = nullptr;  // moving carrier
    QLabel* lblScroll = nullptr;       // ticker text
    QComboBox* cboSettings = nullptr;  // settings class list
    LinkLabel* imgCabinet = nullptr;  // cabinet picture
    QLabel* lblArtwork = nullptr;
    QLabel* picIcon = nullptr;
    QPushButton* cmdMAMESettings = nullptr;
    QPushButton* cmdMESSSettings = nullptr;
    QPushButton* cmdLCD = nullptr;
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdExit = nullptr;
    QWidget* picMESSStringEdit = nullptr;
    QCheckBox* chkMESSStringEdit = nullptr;  // "Command Line Edit"
    QWidget* picMESSSoftware = nullptr;
    QFrame* shpMESSInstalled = nullptr;
    QCheckBox* chkMESSRunNoSoftware = nullptr;  // "Don't Start Software"
    std::array<QRadioButton*, 2> optMESSSoftware{};  // 0 Available, 1 Unavailable Software
    QListWidget* lstInfo = nullptr;
    QWidget* picStatePlayback = nullptr;
    QFrame* shpStatePlayback = nullptr;
    QCheckBox* chkAutoSave = nullptr;
    QCheckBox* chkAutoRun = nullptr;
    QCheckBox* chkRecord = nullptr;
    QCheckBox* chkPlayback = nullptr;
    LinkLabel* lblGradient = nullptr;
    LinkLabel* lblStartTime = nullptr;
    LinkLabel* lblClrMAME = nullptr;
    QLabel* lblVersion = nullptr;

    // --- Developer-only controls ---
    QGroupBox* fraArtSamDL = nullptr;
    QRadioButton* optArtDownload = nullptr;
    QRadioButton* optSamDownload = nullptr;
    QPushButton* cmdArtSamDL = nullptr;
    QLabel* lblDownloadStatus = nullptr;
    QPushButton* cmdDebug = nullptr;

    // --- Hidden built-in monochrome list ---
    QListWidget* lstMonochrome = nullptr;

    // --- Timers ---
    QTimer* tmrScroll = nullptr;        // ticker, 60 ms
    QTimer* tmrMESSSoftware = nullptr;  // one-shot software-list load, 1000 ms

    // --- Main-window variables ---
    // (strListView, intWindowState, blnSnapshots and the sort keys live in Globals:
    // they are read from and saved to options.ini with the other options.)
    QString strSettingsType;        // current settings class
    bool blnCoverTransparent = false;
    bool blnGradientFailed = false;
    bool blnNoStretch = false;
    bool blnOpenOptions = false;
    // A window drag has been asked of the window system since the last press on
    // the window's own surface (one request per press).
    bool blnDragAsked = false;
    int intAvailableSoftware = 0;
    int intUnavailableSoftware = 0;
    int lngIconIndex = -1;
    long lngScreenHeight = 0, lngScreenWidth = 0;  // twips
    long lngFormHeight = 0, lngFormWidth = 0;
    long lngFormTop = 0, lngFormLeft = 0;
    QString strCabinetPath;
    QString strSoftFilterIni;  // <data>/output/softfilter.ini
    QString strLoadedSoftwareMachine;  // short name of the machine whose software list is shown
    QString strOtherMachine;  // short name of the machine whose software list was loaded last

    // The 33 button-link pairs in switching order (button, link).
    std::array<std::pair<QPushButton*, QLabel*>, 33> buttonLinkPairs() const;

    // The control at a key of the designed geometry; null for any other key.
    QWidget* control(const shell::CtlKey& key) const;

    // The push button Enter presses with links off: the one with the focus,
    // else the default button, when it can be pressed; null otherwise.
    QPushButton* enterButton() const;

    // Window events handed to the subsystems that own them.
    std::function<void()> onFormResize;      // layout pass
    std::function<void()> onFormActivate;    // activation
    std::function<bool()> onQueryUnload;     // false keeps the window open
    std::function<void()> onFormUnload;      // after the window has been accepted for closing
    // A key the window's controls left to the window (key code, shift state).
    std::function<void(int, Qt::KeyboardModifiers)> onFormKeyDown;
    // The mouse moved over the form itself (buttons, x and y in twips).
    std::function<void(Qt::MouseButtons, int, int)> onFormMouseMove;

    // Twips and pixels (15 twips to the pixel).
    static int tw(int twips) { return twips / 15; }
    static int twips(int pixels) { return pixels * 15; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildControls();
    // Names a new control, registers it under its key and gives it its designed place.
    template <class W>
    W* design(W* w, const char* name, int index = -1);

    std::map<shell::CtlKey, QWidget*> controls_;
};
