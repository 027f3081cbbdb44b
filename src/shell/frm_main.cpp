/*
 * Builds the main window and forwards its events. buildControls creates every control; design()
 * names each one, places it from the designed twips table and records it in controls_, which
 * control() looks up, while a control with no designed place keeps Qt's default geometry and is
 * not recorded. buttonLinkPairs ties each command button to the link label that can stand in for
 * it. The event overrides do their Qt work and call the on... callbacks only when they are set.
 * Enter is routed through the key callback and, outside link mode, to one pressable button.
 */
#include "shell/frm_main.h"

#include "core/program.h"
#include "shell/link_dispatch.h"
#include "shell/link_label.h"
#include "shell/twips_geometry.h"
#include "shell/uc_menu.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>

using core::Program;

using shell::K;

namespace {

// All five list views of the list page come from here, so they share this flat look with equal row
// heights and focus drawn across all columns.
ListViewControl* listView(QWidget* parent)
{
    auto* lv = new ListViewControl(parent);
    lv->setRootIsDecorated(false);
    lv->setUniformRowHeights(true);
    lv->setAllColumnsShowFocus(true);
    return lv;
}

// A bordered QFrame stands for the designed shapes: shpBorder, shpMESSInstalled and
// shpStatePlayback.
QFrame* shape(QWidget* parent)
{
    auto* s = new QFrame(parent);
    s->setFrameShape(QFrame::Box);
    return s;
}

// The sections of the settings page (1..29) and the maintenance page (40..42).
struct SectionCaption {
    int index;
    const char* caption;  // "&&" shows as one "&"
};
// The indices match the designed geometry's section heights; an index of 40 or more puts the frame
// on the maintenance panel, any other on the settings panel.
constexpr SectionCaption kSections[] = {
    {1, "Core Performance Options"},   {2, "Core Render Options"},
    {3, "Core Rotation Options"},      {4, "Core Artwork Options"},
    {5, "Core Screen Options"},        {6, "Core Vector Options"},
    {7, "Core Sound Options"},         {8, "Core Input Options"},
    {9, "Core Input Automatic Enable Options"}, {10, "Core Misc Options"},
    {11, "Scripting Options"},         {12, "OSD Input Mapping Options"},
    {13, "OSD Input Options"},         {14, "OSD Performance Options"},
    {15, "OSD Video Options"},         {16, "OSD Per-Window Video Options"},
    {17, "OSD Full Screen Options"},   {18, "OSD Accelerated Video Options"},
    {19, "OpenGL-Specific Options"},   {20, "OSD Sound Options"},
    {21, "PortAudio Options"},         {22, "BGFX Post-Processing Options"},
    {23, "Windows Performance Options"}, {24, "Direct3D Post-Processing Options"},
    {25, "NTSC Post-Processing Options"}, {26, "Vector Post-Processing Options"},
    {27, "Bloom Post-Processing Options"}, {28, "Full Screen Options"},
    {29, "Input Device Options"},      {40, "Output Directories"},
    {41, "Reports && Lists"},          {42, "Unneeded ROMs && Files"},
};

// The captions of the button links by index.
constexpr const char* kLinkCaptions[27] = {
    "Arcade Settings...", "Other Settings...", "MAME.Ini", "Exit", "Start", "Audit", "Information", "OK",
    "Restore MAME Defaults", "Cancel", "Return To Game List", "Return To Game List", "Select All", "Delete",
    "Select All", "Delete", "Search", "LCD Settings...", "Screen Shots", "...", "Defaults", "Defaults",
    "Defaults", "Defaults", "...", "List Slot Options", "Remove",
};

}  // namespace

frmMain::frmMain(Program& p, QWidget* parent) : QWidget(parent), prog(p)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Gallivex"));
    // The window draws its own caption strip and title-bar buttons.
    if (!parent) setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // at() throws std::out_of_range if the table lacks shpBorder; its 15360 x 11520 twips give
    // 1024 x 768 pixels at 15 twips a pixel.
    const shell::Rect& designed = shell::DesignedGeometry().at(K("shpBorder"));
    resize(shell::TwipsToPixels(designed.Width), shell::TwipsToPixels(designed.Height));
    // Mouse tracking delivers moves with no button held, so onFormMouseMove also sees plain
    // hovering over the window's surface.
    setMouseTracking(true);
    // Controls are built before the menu control and before AttachWindow, so every member pointer
    // is set by the time the window is attached.
    buildControls();
    // The menu control, and the layout, menus, links and keys on this window.
    UCMenu1 = new UCMenu(this);
    // The layout, menus, links and keys, the appearance and the subsystems
    // with controls of their own on this window.
    prog.AttachWindow(*this);
}

frmMain::~frmMain() = default;

template <class W>
W* frmMain::design(W* w, const char* name, int index)
{
    const shell::CtlKey key = K(name, index);
    // Array members are named name_index, e.g. lblBLinks index 4 becomes "lblBLinks_4"; other
    // controls keep the bare name.
    w->setObjectName(index < 0 ? key.first : QStringLiteral("%1_%2").arg(key.first).arg(index));
    const auto it = shell::DesignedGeometry().find(key);
    // Without a designed place the control is neither moved nor recorded, so control() returns
    // null for it.
    if (it != shell::DesignedGeometry().end()) {
        shell::Rect r = it->second;
        // A command link takes its caption's width and keeps its designed centre.
        if (auto* link = qobject_cast<LinkLabel*>(w); link && key.first == QLatin1String("lblBLinks")) {
            // Worked case: designed {1305, 9562, 525, 240} and a caption measured at 600 twips
            // give Left = 1305 + (525 - 600) / 2 = 1305 - 37 = 1268 and Width 600, so the centre
            // stays at about 1567 twips.
            const int width = twips(link->sizeHint().width());
            r.Left += (r.Width - width) / 2;
            r.Width = width;
        }
        shell::SetTwips(w, r);
        // A later design() with the same key replaces the recorded widget.
        controls_[key] = w;
    }
    return w;
}

QWidget* frmMain::control(const shell::CtlKey& key) const
{
    // Null for any key never placed by design(), including the controls built without it.
    const auto it = controls_.find(key);
    return it == controls_.end() ? nullptr : it->second;
}

void frmMain::buildControls()
{
    // Each helper creates the widget on its parent and passes it through design(), so parent, name
    // and designed place are set in one call.
    auto label = [this](QWidget* parent, const char* name, const QString& text = QString(), int index = -1) {
        return design(new QLabel(text, parent), name, index);
    };
    auto link = [this](QWidget* parent, const char* name, const QString& text = QString(), int index = -1) {
        return design(new LinkLabel(text, parent), name, index);
    };
    auto button = [this](QWidget* parent, const char* name, const QString& text, int index = -1) {
        return design(new QPushButton(text, parent), name, index);
    };
    auto frame = [this](QWidget* parent, const char* name, const QString& title = QString(), int index = -1) {
        return design(new QGroupBox(title, parent), name, index);
    };
    auto box = [this](QWidget* parent, const char* name) { return design(new QWidget(parent), name); };
    auto check = [this](QWidget* parent, const char* name, const QString& text) {
        return design(new QCheckBox(text, parent), name);
    };

    // --- Window frame and caption strip ---
    shpBorder = design(shape(this), "shpBorder");
    // Transparent to the mouse, the border also drops out of childAt, so presses and moves over it
    // count as the window's own surface.
    shpBorder->setAttribute(Qt::WA_TransparentForMouseEvents);
    const char* windowButtons[3] = {"Minimize", "Maximize or Restore", "Close"};
    for (int i = 0; i < 3; ++i) {
        imgWindowState[i] = link(this, "imgWindowState", QString(), i);
        // The three caption buttons are links without text; only their accessible names tell them
        // apart.
        imgWindowState[i]->setAccessibleName(QString::fromLatin1(windowButtons[i]));
    }
    const char* menus[5] = {"Main", "View", "Tools", "Reports", "Help"};
    for (int i = 0; i < 5; ++i) {
        lblMLinks[i] = link(this, "lblMLinks", QString::fromLatin1(menus[i]), i);
        lblMLinks[i]->setCursor(Qt::PointingHandCursor);
    }

    // --- Pages ---
    fraList = frame(this, "fraList", QStringLiteral("All Arcade Machines"));
    fraDefaults = frame(this, "fraDefaults");
    fraVerify = frame(this, "fraVerify");
    fraMaintenance = frame(this, "fraMaintenance", QStringLiteral("Maintenance"));
    fraOptions = frame(this, "fraOptions");
    for (QGroupBox* f : {fraOptions, fraMaintenance, fraVerify, fraDefaults, fraList})
        f->setAutoFillBackground(true);  // stacked pages: the one in front hides the others
    fraOptions->hide();
    // Only the list page starts enabled; disabled pages behind it cannot take keyboard focus.
    fraDefaults->setEnabled(false);
    fraVerify->setEnabled(false);
    fraMaintenance->setEnabled(false);

    // List page.
    lvAll = design(listView(fraList), "lvAll");
    lvAvailable = design(listView(fraList), "lvAvailable");
    lvUnavailable = design(listView(fraList), "lvUnavailable");
    lvMESSSoftware = design(listView(fraList), "lvMESSSoftware");
    lvMESSMachine = design(listView(fraList), "lvMESSMachine");
    // Only lvAll starts visible; the other four lists share the page and stay hidden until shown.
    for (auto* lv : {lvAvailable, lvUnavailable, lvMESSSoftware, lvMESSMachine}) lv->hide();
    picCover = box(fraList, "picCover");
    picCover->hide();
    // The snapshot and its notice lie under the lists, as pictures drawn on the
    // frame do: a list widened over them (snapshots off) covers them.
    imgShots = label(fraList, "imgShots");
    imgShots->setScaledContents(true);
    imgShots->lower();
    lblShots = label(fraList, "lblShots",
                     QStringLiteral("Oops... image not found.  You can download snapshots online or press "
                                    "F12 while a machine is running to create one."));
    lblShots->setWordWrap(true);
    lblShots->setAlignment(Qt::AlignCenter);
    lblShots->hide();
    lblShots->lower();
    lblToggle = link(fraList, "lblToggle");
    lblToggle->setCursor(Qt::PointingHandCursor);
    lblToggle->setAccessibleName(QStringLiteral("Next List"));
    cmdStart = button(fraList, "cmdStart", QStringLiteral("&Start"));
    cmdVerify = button(fraList, "cmdVerify", QStringLiteral("&Audit"));
    cmdInfo = button(fraList, "cmdInfo", QStringLiteral("&Information"));

    // Settings page: a viewport over the scrolled panel of sections.
    picDefaults = box(fraDefaults, "picDefaults");
    // The insert is the tall panel (71235 twips in the table) holding all settings sections inside
    // the viewport picDefaults; the maintenance pair is built the same way.
    picDefaultsInsert = box(picDefaults, "picDefaultsInsert");
    picMaintenance = box(fraMaintenance, "picMaintenance");
    picMaintenanceInsert = box(picMaintenance, "picMaintenanceInsert");
    for (const auto& s : kSections) {
        QWidget* panel = s.index >= 40 ? picMaintenanceInsert : picDefaultsInsert;
        Frame[s.index] = frame(panel, "Frame", QString::fromLatin1(s.caption), s.index);
    }
    Frame[21]->hide();  // designed hidden and disabled; nothing shows it
    Frame[21]->setEnabled(false);
    lblOtherCommands = label(picDefaultsInsert, "lblOtherCommands", QStringLiteral("Other Commands:"));
    txtOtherCommands = design(new QLineEdit(picDefaultsInsert), "txtOtherCommands");
    lblListSlots = label(picDefaultsInsert, "lblListSlots");
    lblListSlots->setWordWrap(true);
    rtfListSlots = design(new QTextEdit(picDefaultsInsert), "rtfListSlots");
    rtfListSlots->setReadOnly(true);
    // The scroll bars belong to the viewports, not to the inserts holding the sections.
    VScroll[0] = design(new QScrollBar(Qt::Vertical, picDefaults), "VScroll", 0);
    VScroll[1] = design(new QScrollBar(Qt::Vertical, picMaintenance), "VScroll", 1);
    cmdOK = button(fraDefaults, "cmdOK", QStringLiteral("&OK"));
    cmdRestore = button(fraDefaults, "cmdRestore", QStringLiteral("R&estore MAME Defaults"));
    cmdCancel = button(fraDefaults, "cmdCancel", QStringLiteral("&Cancel"));
    // The pickers and group defaults sit in their sections; the settings page places them.
    const QString pick = QStringLiteral("...");
    const QString defaults = QStringLiteral("Defaults");
    // These buttons are children of their section frames, so their designed places are relative to
    // the frame, not the page.
    cmdSelectHLSL = button(Frame[24], "cmdSelectHLSL", pick);
    cmdHLSLDefaults = button(Frame[24], "cmdHLSLDefaults", defaults);
    cmdYIQDefaults = button(Frame[25], "cmdYIQDefaults", defaults);
    cmdVectorPostDefaults = button(Frame[26], "cmdVectorPostDefaults", defaults);
    cmdBloomPostDefaults = button(Frame[27], "cmdBloomPostDefaults", defaults);
    cmdSelectControllerMap = button(Frame[8], "cmdSelectControllerMap", pick);
    cmdSelectBGFX = button(Frame[22], "cmdSelectBGFX", pick);
    for (int i = 0; i < 8; ++i) {
        cmdSelectGLSL[i] = button(Frame[19], "cmdSelectGLSL", pick, i);
        // Each GLSL picker has a link of the same index at the same designed place, 240 twips high
        // against the button's 315.
        lblGLSLBLinks[i] = link(Frame[19], "lblGLSLBLinks", pick, i);
        lblGLSLBLinks[i]->setCursor(Qt::PointingHandCursor);
    }
    lblSelectControllerMapBLink[0] = link(Frame[8], "lblSelectControllerMapBLink", pick, 0);
    lblSelectControllerMapBLink[0]->setCursor(Qt::PointingHandCursor);

    // Report page.
    rtfVerify = design(new QTextEdit(fraVerify), "rtfVerify");
    rtfVerify->setReadOnly(true);
    cmdGameList = button(fraVerify, "cmdGameList", QStringLiteral("Return To &Game List"));

    // Maintenance page.
    cmdGameList2 = button(fraMaintenance, "cmdGameList2", QStringLiteral("Return To &Game List"));
    cmdSelectAll[0] = button(Frame[40], "cmdSelectAll", QStringLiteral("Select All"), 0);
    cmdOutputDirectories = button(Frame[40], "cmdOutputDirectories", QStringLiteral("Delete"));
    cmdSelectAll[1] = button(Frame[41], "cmdSelectAll", QStringLiteral("Select All"), 1);
    cmdReports = button(Frame[41], "cmdReports", QStringLiteral("Delete"));
    cmdROMs = button(Frame[42], "cmdROMs", QStringLiteral("Search"));
    cmdRemove = button(Frame[42], "cmdRemove", QStringLiteral("Remove"));

    // --- Side column ---
    fraScroll = frame(this, "fraScroll");
    picScroll = box(this, "picScroll");
    // picScrollInsert and lblScroll get no designed place, so they are not recorded in controls_.
    picScrollInsert = new QWidget(picScroll);  // the ticker moves it
    picScrollInsert->setObjectName(QStringLiteral("picScrollInsert"));
    lblScroll = new QLabel(picScrollInsert);
    lblScroll->setObjectName(QStringLiteral("lblScroll"));
    cboSettings = design(new QComboBox(this), "cboSettings");
    cboSettings->hide();
    imgCabinet = link(this, "imgCabinet");
    // The picture given to the cabinet is stretched to its designed 900 x 1500 twips, 60 x 100
    // pixels.
    imgCabinet->setScaledContents(true);
    imgCabinet->setAccessibleName(QStringLiteral("Cabinet"));
    lblArtwork = label(this, "lblArtwork", QStringLiteral("Artwork"));
    lblArtwork->setAlignment(Qt::AlignCenter);
    lblArtwork->hide();
    picIcon = label(this, "picIcon");
    picIcon->hide();
    cmdMAMESettings = button(this, "cmdMAMESettings", QStringLiteral("Arcade Settings..."));
    cmdMESSSettings = button(this, "cmdMESSSettings", QStringLiteral("Other Settings..."));
    picMESSStringEdit = box(this, "picMESSStringEdit");
    chkMESSStringEdit = check(picMESSStringEdit, "chkMESSStringEdit", QStringLiteral("Command Line Edit"));
    picMESSSoftware = box(this, "picMESSSoftware");
    shpMESSInstalled = design(shape(picMESSSoftware), "shpMESSInstalled");
    chkMESSRunNoSoftware = check(picMESSSoftware, "chkMESSRunNoSoftware", QStringLiteral("Don't Start Software"));
    optMESSSoftware[0] = design(new QRadioButton(QStringLiteral("Available Software"), picMESSSoftware),
                                "optMESSSoftware", 0);
    optMESSSoftware[1] = design(new QRadioButton(QStringLiteral("Unavailable Software"), picMESSSoftware),
                                "optMESSSoftware", 1);
    optMESSSoftware[0]->setChecked(true);
    picMESSStringEdit->hide();
    picMESSSoftware->hide();
    lstInfo = design(new QListWidget(this), "lstInfo");
    lstInfo->hide();
    cmdLCD = button(this, "cmdLCD", QStringLiteral("&LCD Settings..."));
    cmdLCD->hide();
    cmdExit = button(this, "cmdExit", QStringLiteral("E&xit"));
    cmdExit->setToolTip(QStringLiteral("Closes Gallivex"));
    picStatePlayback = box(this, "picStatePlayback");
    shpStatePlayback = design(shape(picStatePlayback), "shpStatePlayback");
    chkAutoSave = check(picStatePlayback, "chkAutoSave", QStringLiteral("Auto Save"));
    chkAutoRun = check(picStatePlayback, "chkAutoRun", QStringLiteral("Auto Run"));
    chkRecord = check(picStatePlayback, "chkRecord", QStringLiteral("Record"));
    chkPlayback = check(picStatePlayback, "chkPlayback", QStringLiteral("Playback"));
    // Three hot spots around the launch boxes.
    lblGradient = link(this, "lblGradient");
    lblGradient->setAccessibleName(QStringLiteral("Gradient Color"));
    lblStartTime = link(this, "lblStartTime");
    lblStartTime->setAccessibleName(QStringLiteral("Start Up Time"));
    lblStartTime->setToolTip(QStringLiteral("Click Here To View The Start Up Time"));
    lblClrMAME = link(this, "lblClrMAME");
    lblClrMAME->setAccessibleName(QStringLiteral("ClrMAME Lists"));
    lblClrMAME->setEnabled(false);
    cmdFind = button(this, "cmdFind", QStringLiteral("&MAME.Ini"));
    cmdFind->setToolTip(QStringLiteral("The MAME.Ini File That Will Be Used For The Selected Game"));
    lblVersion = label(this, "lblVersion");
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // --- Link labels, each in its button's container ---
    for (int i = 0; i < 27; ++i)
        lblBLinks[i] = new LinkLabel(QString::fromLatin1(kLinkCaptions[i]), i == 25 ? picDefaultsInsert : fraList);
    for (const auto& [b, l] : buttonLinkPairs())
        if (l->parentWidget() != b->parentWidget()) l->setParent(b->parentWidget());
    for (int i = 0; i < 27; ++i) {
        // design() runs after reparenting, so each link is measured and placed in the container
        // its designed rectangle is relative to.
        design(lblBLinks[i], "lblBLinks", i);
        lblBLinks[i]->setCursor(Qt::PointingHandCursor);
        // The Link foreground role draws the caption in the palette's link colour.
        lblBLinks[i]->setForegroundRole(QPalette::Link);
    }
    lblBLinks[18]->hide();
    lblBLinks[17]->hide();  // as cmdLCD: designed hidden
    // Until the link style is applied both halves keep their design visibility:
    // buttons shown, links of the pairs hidden.
    for (const auto& [b, l] : buttonLinkPairs()) {
        (void)b;
        l->hide();
    }

    // --- Please-wait frame, centred over the list page ---
    fraPleaseWait = frame(this, "fraPleaseWait");
    // Five labels with designed places; index 0 carries the centred message and index 3 the fixed
    // heading.
    for (int i = 0; i < 5; ++i) lblRefresh[i] = label(fraPleaseWait, "lblRefresh", QString(), i);
    lblRefresh[3]->setText(QStringLiteral("Arcade Machines:"));
    lblRefresh[0]->setAlignment(Qt::AlignCenter);
    fraPleaseWait->setAutoFillBackground(true);
    // Lowered beneath the pages, whose filled backgrounds hide it, the frame stays out of sight
    // until it is raised.
    fraPleaseWait->lower();

    // --- Detail panel row along the bottom, and the progress bar ---
    for (int i = 0; i < 7; ++i) {
        // Seven sunken panels whose designed places overlap by 15 twips along the bottom row.
        lblPanel[i] = label(this, "lblPanel", QString(), i);
        lblPanel[i]->setFrameShape(QFrame::Panel);
        lblPanel[i]->setFrameShadow(QFrame::Sunken);
    }
    // Only ProgressBar[1] is built here, under the designed key ProgressBar index 1.
    auto* bar = design(new QProgressBar(this), "ProgressBar", 1);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->hide();
    ProgressBar[1] = bar;

    // --- Developer-only controls (shown only in development mode) ---
    fraArtSamDL = frame(this, "fraArtSamDL", QStringLiteral("Artwork && Samples Download"));
    optArtDownload = design(new QRadioButton(QStringLiteral("Artwork"), fraArtSamDL), "optArtDownload");
    optArtDownload->setChecked(true);
    optSamDownload = design(new QRadioButton(QStringLiteral("Samples"), fraArtSamDL), "optSamDownload");
    cmdArtSamDL = button(fraArtSamDL, "cmdArtSamDL", QStringLiteral("Download"));
    lblDownloadStatus = label(fraArtSamDL, "lblDownloadStatus");
    cmdDebug = button(this, "cmdDebug", QStringLiteral("Debug"));
    fraArtSamDL->hide();
    cmdDebug->hide();

    // lstMonochrome has no designed place and stays hidden; it is created directly, so controls_
    // never holds it.
    lstMonochrome = new QListWidget(this);
    lstMonochrome->setObjectName(QStringLiteral("lstMonochrome"));
    lstMonochrome->hide();

    tmrScroll = new QTimer(this);
    tmrScroll->setObjectName(QStringLiteral("tmrScroll"));
    // tmrScroll ticks every 60 ms once started; neither timer is started or connected here.
    tmrScroll->setInterval(60);
    tmrMESSSoftware = new QTimer(this);
    tmrMESSSoftware->setObjectName(QStringLiteral("tmrMESSSoftware"));
    tmrMESSSoftware->setInterval(1000);
    // As a single-shot timer it fires once, 1000 ms after each start.
    tmrMESSSoftware->setSingleShot(true);

    // Siblings stack in creation order, so fraList, the first page created, would lie under the
    // other pages; raise() puts the list page on top.
    fraList->raise();
}

std::array<std::pair<QPushButton*, QLabel*>, 33> frmMain::buttonLinkPairs() const
{
    // Exactly 33 initialisers fill the array, not in link index order (26 comes before 19); links
    // 17, 18 and 25 belong to no pair.
    return {{
        {cmdMAMESettings, lblBLinks[0]}, {cmdMESSSettings, lblBLinks[1]}, {cmdFind, lblBLinks[2]},
        {cmdExit, lblBLinks[3]}, {cmdStart, lblBLinks[4]}, {cmdVerify, lblBLinks[5]},
        {cmdInfo, lblBLinks[6]}, {cmdOK, lblBLinks[7]}, {cmdRestore, lblBLinks[8]},
        {cmdCancel, lblBLinks[9]}, {cmdGameList2, lblBLinks[10]}, {cmdGameList, lblBLinks[11]},
        {cmdSelectAll[0], lblBLinks[12]}, {cmdOutputDirectories, lblBLinks[13]},
        {cmdSelectAll[1], lblBLinks[14]}, {cmdReports, lblBLinks[15]}, {cmdROMs, lblBLinks[16]},
        {cmdRemove, lblBLinks[26]}, {cmdSelectHLSL, lblBLinks[19]}, {cmdHLSLDefaults, lblBLinks[20]},
        {cmdYIQDefaults, lblBLinks[21]}, {cmdVectorPostDefaults, lblBLinks[22]},
        {cmdBloomPostDefaults, lblBLinks[23]}, {cmdSelectControllerMap, lblSelectControllerMapBLink[0]},
        {cmdSelectGLSL[0], lblGLSLBLinks[0]}, {cmdSelectGLSL[1], lblGLSLBLinks[1]},
        {cmdSelectGLSL[2], lblGLSLBLinks[2]}, {cmdSelectGLSL[3], lblGLSLBLinks[3]},
        {cmdSelectGLSL[4], lblGLSLBLinks[4]}, {cmdSelectGLSL[5], lblGLSLBLinks[5]},
        {cmdSelectGLSL[6], lblGLSLBLinks[6]}, {cmdSelectGLSL[7], lblGLSLBLinks[7]},
        {cmdSelectBGFX, lblBLinks[24]},
    }};
}

void frmMain::resizeEvent(QResizeEvent* e)
{
    // The base handler runs first, then the layout callback.
    QWidget::resizeEvent(e);
    if (onFormResize) onFormResize();
}

void frmMain::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // A window-state change such as minimise, maximise or restore also runs the layout callback,
    // not only a resize.
    if (e->type() == QEvent::WindowStateChange && onFormResize) onFormResize();
}

bool frmMain::event(QEvent* e)
{
    // The activation callback runs before Qt handles the event, which is then passed on unchanged.
    if (e->type() == QEvent::WindowActivate && onFormActivate) onFormActivate();
    return QWidget::event(e);
}

void frmMain::closeEvent(QCloseEvent* e)
{
    // A set onQueryUnload that returns false cancels the close; with none set the window always
    // closes.
    if (onQueryUnload && !onQueryUnload()) {
        e->ignore();
        return;
    }
    e->accept();
    // onFormUnload runs only after the close has been accepted.
    if (onFormUnload) onFormUnload();
}

// Only the window's own surface counts: a label or frame lets mouse events it
// does not use through to the window, and a press on a menu label or a
// title-bar button must not start a window drag (nor a move over it clear the
// hover look it has just set).
void frmMain::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    // Positions reach the callback in twips, and only when childAt finds no child under the
    // cursor.
    if (onFormMouseMove && !childAt(at)) onFormMouseMove(e->buttons(), twips(at.x()), twips(at.y()));
    QWidget::mouseMoveEvent(e);
}

void frmMain::mousePressEvent(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    // blnDragAsked is cleared on every press, even one over a child, before the callback can see
    // the press.
    blnDragAsked = false;
    // A press goes through the same move callback with the pressed buttons, so one handler sees
    // both moves and presses.
    if (onFormMouseMove && !childAt(at)) onFormMouseMove(e->buttons(), twips(at.x()), twips(at.y()));
    QWidget::mousePressEvent(e);
}

// Enter reaches the window when the control with the focus leaves it unused
// (a list, a text box, a check box), as in a dialog. With links in use the
// window's key handler decides; with buttons, the button Enter presses does.
void frmMain::keyPressEvent(QKeyEvent* e)
{
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) {
        QWidget::keyPressEvent(e);
        return;
    }
    // Enter is consumed here, so it never propagates to the parent.
    e->accept();
    // The key callback always runs first; in link mode it is the only reaction to Enter.
    if (onFormKeyDown) onFormKeyDown(shell::kEnterKey, e->modifiers());
    if (prog.g.blnUseLinks) return;
    // Outside link mode the button chosen by enterButton is clicked, and nothing happens when
    // there is none.
    if (QPushButton* b = enterButton()) b->click();
}

QPushButton* frmMain::enterButton() const
{
    // A button counts only if its top-level window is this one (not a dialog's), and it is visible
    // and enabled.
    auto pressable = [this](QPushButton* b) { return b && b->window() == this && b->isVisible() && b->isEnabled(); };
    // The focused button wins; otherwise the first default button in findChildren order is taken,
    // and null comes back when none qualifies.
    if (auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget()); pressable(focused)) return focused;
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->isDefault() && pressable(b)) return b;
    return nullptr;
}
