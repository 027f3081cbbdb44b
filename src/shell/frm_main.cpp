#include "shell/frm_main.h"

#include "core/program.h"
#include "launch/launcher.h"
#include "machines/list_clicks.h"
#include "shell/appearance.h"
#include "shell/main_shell.h"
#include "shell/uc_menu.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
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

namespace {

// Places a control at its designed place, given in twips inside its container.
template <class W>
W* placed(W* w, int left, int top, int width, int height)
{
    w->setGeometry(frmMain::tw(left), frmMain::tw(top), frmMain::tw(width), frmMain::tw(height));
    return w;
}

QLabel* label(QWidget* parent, const QString& text, const char* name)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QLabel* link(QWidget* parent, const QString& text, int index)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("lblBLinks_%1").arg(index));
    l->setCursor(Qt::PointingHandCursor);
    l->setForegroundRole(QPalette::Link);
    return l;
}

QPushButton* button(QWidget* parent, const QString& text, const char* name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QGroupBox* frame(QWidget* parent, const QString& title, const char* name)
{
    auto* f = new QGroupBox(title, parent);
    f->setObjectName(QString::fromLatin1(name));
    return f;
}

ListViewControl* listView(QWidget* parent, const char* name)
{
    auto* lv = new ListViewControl(parent);
    lv->setObjectName(QString::fromLatin1(name));
    lv->setRootIsDecorated(false);
    lv->setUniformRowHeights(true);
    lv->setAllColumnsShowFocus(true);
    return lv;
}

struct SectionCaption {
    int index;
    const char* caption;
    int height;
};

// The settings page sections and the maintenance sections with their designed heights.
constexpr SectionCaption kSections[] = {
    {1, "Core Performance Options", 1170},        {2, "Core Render Options", 1545},
    {3, "Core Rotation Options", 1170},           {4, "Core Artwork Options", 1170},
    {5, "Core Screen Options", 1170},             {6, "Core Vector Options", 1545},
    {7, "Core Sound Options", 1170},              {8, "Core Input Options", 2275},
    {9, "Core Input Automatic Enable Options", 1920}, {10, "Core Misc Options", 2280},
    {11, "Scripting Options", 1575},              {12, "OSD Input Mapping Options", 1200},
    {13, "OSD Input Options", 1170},              {14, "OSD Performance Options", 795},
    {15, "OSD Video Options", 1545},              {16, "OSD Per-Window Video Options", 4170},
    {17, "OSD Full Screen Options", 795},         {18, "OSD Accelerated Video Options", 795},
    {19, "OpenGL-Specific Options", 4185},        {20, "OSD Sound Options", 795},
    {21, "PortAudio Options", 1170},              {22, "BGFX Post-Processing Options", 1935},
    {23, "Windows Performance Options", 795},     {24, "Direct3D Post-Processing Options", 10290},
    {25, "NTSC Post-Processing Options", 3540},   {26, "Vector Post-Processing Options", 1295},
    {27, "Bloom Post-Processing Options", 3915},  {28, "Full Screen Options", 1170},
    {29, "Input Device Options", 795},            {40, "Output Directories", 1575},
    {41, "Reports && Lists", 2410},               {42, "Unneeded ROMs && Files", 6040},
};

}  // namespace

frmMain::frmMain(Program& p, QWidget* parent) : QWidget(parent), prog(p)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Gallivex"));
    // The window draws its own caption strip and title-bar buttons.
    if (!parent) setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    resize(tw(15360), tw(11520));
    setMouseTracking(true);
    buildControls();
    // The menu control, and the layout, menus, links and keys on this window.
    UCMenu1 = new UCMenu(this);
    prog.shell().Attach(*this);
    shell::AttachAppearance(prog, *this);
    prog.launcher().Attach(*this);
    prog.listClicks().Attach(*this);
}

frmMain::~frmMain() = default;

void frmMain::buildControls()
{
    // Designed window: 15360 x 11520 twips; pages at 180, 960.
    const int W = 15360, H = 11520;
    const int pageW = W - 3120, pageH = H - 1440;

    shpBorder = new QFrame(this);
    shpBorder->setObjectName(QStringLiteral("shpBorder"));
    shpBorder->setFrameShape(QFrame::Box);
    shpBorder->setAttribute(Qt::WA_TransparentForMouseEvents);
    placed(shpBorder, 0, 0, W, H);
    for (int i = 0; i < 3; ++i) {
        imgWindowState[i] = label(this, QString(), "imgWindowState");
        imgWindowState[i]->setObjectName(QStringLiteral("imgWindowState_%1").arg(i));
        placed(imgWindowState[i], W - 780 + 250 * i, 45, 135, 135);
    }
    const char* menus[5] = {"Main", "View", "Tools", "Reports", "Help"};
    for (int i = 0; i < 5; ++i) {
        lblMLinks[i] = label(this, QString::fromLatin1(menus[i]), "lblMLinks");
        lblMLinks[i]->setObjectName(QStringLiteral("lblMLinks_%1").arg(i));
        lblMLinks[i]->setCursor(Qt::PointingHandCursor);
        placed(lblMLinks[i], 180 + 900 * i, 600, 800, 240);
    }

    // --- Pages ---
    fraList = frame(this, QStringLiteral("All Arcade Machines"), "fraList");
    fraDefaults = frame(this, QString(), "fraDefaults");
    fraVerify = frame(this, QString(), "fraVerify");
    fraMaintenance = frame(this, QStringLiteral("Maintenance"), "fraMaintenance");
    fraOptions = frame(this, QString(), "fraOptions");
    for (QGroupBox* f : {fraOptions, fraMaintenance, fraVerify, fraDefaults, fraList})
    {
        placed(f, 180, 960, pageW, pageH);
        f->setAutoFillBackground(true);  // stacked pages: the one in front hides the others
    }
    fraOptions->hide();
    fraDefaults->setEnabled(false);
    fraVerify->setEnabled(false);
    fraMaintenance->setEnabled(false);

    // List page.
    const int listH = H - 2430, listW = pageW - 360;
    lvAll = listView(fraList, "lvAll");
    lvAvailable = listView(fraList, "lvAvailable");
    lvUnavailable = listView(fraList, "lvUnavailable");
    for (auto* lv : {lvAll, lvAvailable, lvUnavailable}) placed(lv, 180, 300, listW, listH);
    lvMESSSoftware = listView(fraList, "lvMESSSoftware");
    placed(lvMESSSoftware, 180, 300, listW, H - 4800);
    lvMESSMachine = listView(fraList, "lvMESSMachine");
    placed(lvMESSMachine, 180, 300 + H - 4800 - 15, listW, 2385);
    lvAvailable->hide();
    lvUnavailable->hide();
    lvMESSSoftware->hide();
    lvMESSMachine->hide();
    picCover = new QWidget(fraList);
    picCover->setObjectName(QStringLiteral("picCover"));
    picCover->hide();
    // The snapshot and its notice lie under the lists, as pictures drawn on the
    // frame do: a list widened over them (snapshots off) covers them.
    // Level with the lists' top: the stretched placement keeps the top it finds.
    imgShots = placed(label(fraList, QString(), "imgShots"), 3145, 300, 4760, 4760);
    imgShots->setScaledContents(true);
    imgShots->lower();
    lblShots = label(fraList,
                     QStringLiteral("Oops... image not found.  You can download snapshots online or press "
                                    "F12 while a machine is running to create one."),
                     "lblShots");
    lblShots->setWordWrap(true);
    lblShots->setAlignment(Qt::AlignCenter);
    placed(lblShots, pageW - 3900, 2000, 3600, 3210);
    lblShots->hide();
    lblShots->lower();
    lblToggle = label(fraList, QString(), "lblToggle");
    lblToggle->setCursor(Qt::PointingHandCursor);
    placed(lblToggle, pageW - 160, 0, 160, 240);
    const int rowTop = (300 + listH + pageH - 375) / 2;
    cmdStart = placed(button(fraList, QStringLiteral("&Start"), "cmdStart"), 180, rowTop, 2775, 375);
    cmdVerify = placed(button(fraList, QStringLiteral("&Audit"), "cmdVerify"), (pageW - 2775) / 2, rowTop, 2775, 375);
    cmdInfo = placed(button(fraList, QStringLiteral("&Information"), "cmdInfo"), pageW - 2775 - 180, rowTop, 2775, 375);

    // Settings page.
    picDefaults = new QWidget(fraDefaults);
    picDefaults->setObjectName(QStringLiteral("picDefaults"));
    placed(picDefaults, 180, 300, pageW - 360, listH);
    picDefaultsInsert = new QWidget(picDefaults);
    picDefaultsInsert->setObjectName(QStringLiteral("picDefaultsInsert"));
    picMaintenance = new QWidget(fraMaintenance);
    picMaintenance->setObjectName(QStringLiteral("picMaintenance"));
    placed(picMaintenance, 180, 300, pageW - 360, listH);
    picMaintenanceInsert = new QWidget(picMaintenance);
    picMaintenanceInsert->setObjectName(QStringLiteral("picMaintenanceInsert"));
    int top = 120, maintTop = 120;
    for (const auto& s : kSections) {
        QWidget* parentPanel = s.index >= 40 ? picMaintenanceInsert : picDefaultsInsert;
        QString caption = QString::fromLatin1(s.caption);  // "&&" shows as one "&"
        auto* f = frame(parentPanel, caption, "Frame");
        f->setObjectName(QStringLiteral("Frame_%1").arg(s.index));
        Frame[s.index] = f;
        if (s.index == 21) {
            placed(f, 0, top, 9840, s.height);
            f->hide();
            f->setEnabled(false);
            continue;
        }
        if (s.index == 42) {
            placed(f, 0, maintTop, 9840, s.height);
            continue;
        }
        int& t = s.index >= 40 ? maintTop : top;
        placed(f, 0, t, 9840, s.height);
        t += s.height + 360;
    }
    lblOtherCommands = label(picDefaultsInsert, QStringLiteral("Other Commands:"), "lblOtherCommands");
    placed(lblOtherCommands, 0, top + 210, 2500, 240);
    txtOtherCommands = new QLineEdit(picDefaultsInsert);
    txtOtherCommands->setObjectName(QStringLiteral("txtOtherCommands"));
    placed(txtOtherCommands, 2640, top + 170, 7200, 315);
    lblListSlots = label(picDefaultsInsert, QString(), "lblListSlots");
    lblListSlots->setWordWrap(true);
    placed(lblListSlots, 0, top + 810, 9840, 495);
    rtfListSlots = new QTextEdit(picDefaultsInsert);
    rtfListSlots->setObjectName(QStringLiteral("rtfListSlots"));
    rtfListSlots->setReadOnly(true);
    placed(rtfListSlots, 0, top + 1665, 9840, 3015);
    picDefaultsInsert->resize(tw(9840), tw(top + 1665 + 3015 + 180));
    picMaintenanceInsert->resize(tw(9840), tw(maintTop + 180 - 360));
    for (int i = 0; i < 2; ++i) {
        VScroll[i] = new QScrollBar(Qt::Vertical, i == 0 ? picDefaults : picMaintenance);
        VScroll[i]->setObjectName(QStringLiteral("VScroll_%1").arg(i));
        placed(VScroll[i], pageW - 360 - 285, 0, 255, listH - 30);
    }
    const int settingsRow = (300 + listH + pageH - 375) / 2;
    cmdOK = placed(button(fraDefaults, QStringLiteral("&OK"), "cmdOK"), 175, settingsRow, 2775, 375);
    cmdRestore = placed(button(fraDefaults, QStringLiteral("R&estore MAME Defaults"), "cmdRestore"),
                        (pageW - 2775) / 2, settingsRow, 2775, 375);
    cmdCancel = placed(button(fraDefaults, QStringLiteral("&Cancel"), "cmdCancel"), pageW - 2775 - 180,
                       settingsRow, 2775, 375);
    // The pickers and group defaults sit in their sections; the settings page places them.
    QWidget* inFrame = Frame[24];
    cmdSelectHLSL = placed(button(inFrame, QStringLiteral("..."), "cmdSelectHLSL"), 9300, 300, 375, 315);
    cmdHLSLDefaults = placed(button(inFrame, QStringLiteral("Defaults"), "cmdHLSLDefaults"), 8400, 300, 855, 315);
    cmdYIQDefaults = placed(button(Frame[25], QStringLiteral("Defaults"), "cmdYIQDefaults"), 8400, 300, 855, 315);
    cmdVectorPostDefaults =
        placed(button(Frame[26], QStringLiteral("Defaults"), "cmdVectorPostDefaults"), 8400, 300, 855, 315);
    cmdBloomPostDefaults =
        placed(button(Frame[27], QStringLiteral("Defaults"), "cmdBloomPostDefaults"), 8400, 300, 855, 315);
    cmdSelectControllerMap =
        placed(button(Frame[8], QStringLiteral("..."), "cmdSelectControllerMap"), 9300, 300, 375, 315);
    for (int i = 0; i < 8; ++i) {
        cmdSelectGLSL[i] = placed(button(Frame[19], QStringLiteral("..."), "cmdSelectGLSL"), 9300, 1200 + 330 * i, 375, 315);
        cmdSelectGLSL[i]->setObjectName(QStringLiteral("cmdSelectGLSL_%1").arg(i));
        lblGLSLBLinks[i] = placed(label(Frame[19], QStringLiteral("..."), "lblGLSLBLinks"), 9300, 1200 + 330 * i, 375, 240);
        lblGLSLBLinks[i]->setObjectName(QStringLiteral("lblGLSLBLinks_%1").arg(i));
        lblGLSLBLinks[i]->setCursor(Qt::PointingHandCursor);
    }
    cmdSelectBGFX = placed(button(Frame[22], QStringLiteral("..."), "cmdSelectBGFX"), 9300, 300, 375, 315);
    lblSelectControllerMapBLink[0] =
        placed(label(Frame[8], QStringLiteral("..."), "lblSelectControllerMapBLink_0"), 9300, 300, 375, 240);
    lblSelectControllerMapBLink[0]->setCursor(Qt::PointingHandCursor);

    // Report page.
    rtfVerify = new QTextEdit(fraVerify);
    rtfVerify->setObjectName(QStringLiteral("rtfVerify"));
    rtfVerify->setReadOnly(true);
    placed(rtfVerify, 175, 300, pageW - 360, listH);
    cmdGameList = placed(button(fraVerify, QStringLiteral("Return To &Game List"), "cmdGameList"), 175,
                         settingsRow, pageW - 360, 375);

    // Maintenance page.
    cmdGameList2 = placed(button(fraMaintenance, QStringLiteral("Return To &Game List"), "cmdGameList2"), 180,
                          settingsRow, pageW - 360, 375);
    cmdSelectAll[0] = placed(button(Frame[40], QStringLiteral("Select All"), "cmdSelectAll_0"), 180, 1080, 1500, 315);
    cmdOutputDirectories = placed(button(Frame[40], QStringLiteral("Delete"), "cmdOutputDirectories"), 1800, 1080, 1500, 315);
    cmdSelectAll[1] = placed(button(Frame[41], QStringLiteral("Select All"), "cmdSelectAll_1"), 180, 1920, 1500, 315);
    cmdReports = placed(button(Frame[41], QStringLiteral("Delete"), "cmdReports"), 1800, 1920, 1500, 315);
    cmdROMs = placed(button(Frame[42], QStringLiteral("Search"), "cmdROMs"), 180, 5580, 1500, 315);
    cmdRemove = placed(button(Frame[42], QStringLiteral("Remove"), "cmdRemove"), 1800, 5580, 1500, 315);

    // --- Side column ---
    const int colLeft = 180 + pageW;  // W - 2940
    const int colCentre = (W + colLeft) / 2;
    fraScroll = placed(frame(this, QString(), "fraScroll"), colCentre - 1290, 960, 2580, 600);
    picScroll = new QWidget(this);
    picScroll->setObjectName(QStringLiteral("picScroll"));
    placed(picScroll, colCentre - 1215, 1140, 2430, 330);
    picScrollInsert = new QWidget(picScroll);
    picScrollInsert->setObjectName(QStringLiteral("picScrollInsert"));
    lblScroll = label(picScrollInsert, QString(), "lblScroll");
    cboSettings = new QComboBox(this);
    cboSettings->setObjectName(QStringLiteral("cboSettings"));
    placed(cboSettings, colCentre - 1290, 1140, 2610, 315);
    cboSettings->hide();
    imgCabinet = placed(label(this, QString(), "imgCabinet"), colCentre - 450, 1635, 900, 1500);
    imgCabinet->setScaledContents(true);
    lblArtwork = placed(label(this, QStringLiteral("A"), "lblArtwork"), colCentre - 450 + 105, 1650, 300, 240);
    lblArtwork->hide();
    picIcon = placed(label(this, QString(), "picIcon"), colCentre - 450 + 210, 1875, 480, 480);
    picIcon->hide();
    const int btnLeft = colCentre - 1020;
    cmdMAMESettings = placed(button(this, QStringLiteral("Arcade Settings..."), "cmdMAMESettings"), btnLeft, 3375, 2040, 375);
    cmdMESSSettings = placed(button(this, QStringLiteral("Other Settings..."), "cmdMESSSettings"), btnLeft, 3960, 2040, 375);
    picMESSStringEdit = new QWidget(this);
    picMESSStringEdit->setObjectName(QStringLiteral("picMESSStringEdit"));
    placed(picMESSStringEdit, colCentre - 1285, 4570, 2570, 375);
    chkMESSStringEdit = new QCheckBox(QStringLiteral("Command Line Edit"), picMESSStringEdit);
    chkMESSStringEdit->setObjectName(QStringLiteral("chkMESSStringEdit"));
    placed(chkMESSStringEdit, 120, 60, 2400, 255);
    picMESSSoftware = new QWidget(this);
    picMESSSoftware->setObjectName(QStringLiteral("picMESSSoftware"));
    placed(picMESSSoftware, colCentre - 1285, 4930, 2570, 915);
    shpMESSInstalled = new QFrame(picMESSSoftware);
    shpMESSInstalled->setObjectName(QStringLiteral("shpMESSInstalled"));
    shpMESSInstalled->setFrameShape(QFrame::Box);
    placed(shpMESSInstalled, 0, 0, 2540, 885);
    chkMESSRunNoSoftware = new QCheckBox(QStringLiteral("Don't Start Software"), picMESSSoftware);
    chkMESSRunNoSoftware->setObjectName(QStringLiteral("chkMESSRunNoSoftware"));
    placed(chkMESSRunNoSoftware, 120, 45, 2400, 255);
    optMESSSoftware[0] = new QRadioButton(QStringLiteral("Available Software"), picMESSSoftware);
    optMESSSoftware[1] = new QRadioButton(QStringLiteral("Unavailable Software"), picMESSSoftware);
    for (int i = 0; i < 2; ++i) {
        optMESSSoftware[i]->setObjectName(QStringLiteral("optMESSSoftware_%1").arg(i));
        placed(optMESSSoftware[i], 120, 330 + 270 * i, 2400, 255);
    }
    optMESSSoftware[0]->setChecked(true);
    picMESSStringEdit->hide();
    picMESSSoftware->hide();
    lstInfo = new QListWidget(this);
    lstInfo->setObjectName(QStringLiteral("lstInfo"));
    placed(lstInfo, colCentre - 1285, 4585, 2570, 2400);
    lstInfo->hide();
    cmdLCD = placed(button(this, QStringLiteral("&LCD Settings..."), "cmdLCD"), btnLeft, 4545, 2040, 375);
    cmdLCD->hide();
    cmdExit = placed(button(this, QStringLiteral("E&xit"), "cmdExit"), btnLeft, H - 855, 2040, 375);
    cmdExit->setToolTip(QStringLiteral("Closes Gallivex"));
    picStatePlayback = new QWidget(this);
    picStatePlayback->setObjectName(QStringLiteral("picStatePlayback"));
    placed(picStatePlayback, colCentre - 765, H - 855 - 1380, 1530, 1215);
    shpStatePlayback = new QFrame(picStatePlayback);
    shpStatePlayback->setObjectName(QStringLiteral("shpStatePlayback"));
    shpStatePlayback->setFrameShape(QFrame::Box);
    placed(shpStatePlayback, 0, 0, 1500, 1185);
    chkAutoSave = new QCheckBox(QStringLiteral("Auto Save"), picStatePlayback);
    chkAutoRun = new QCheckBox(QStringLiteral("Auto Run"), picStatePlayback);
    chkRecord = new QCheckBox(QStringLiteral("Record"), picStatePlayback);
    chkPlayback = new QCheckBox(QStringLiteral("Playback"), picStatePlayback);
    {
        int i = 0;
        for (QCheckBox* box : {chkAutoSave, chkAutoRun, chkRecord, chkPlayback})
            placed(box, 120, 90 + 270 * i++, 1350, 255);
        chkAutoSave->setObjectName(QStringLiteral("chkAutoSave"));
        chkAutoRun->setObjectName(QStringLiteral("chkAutoRun"));
        chkRecord->setObjectName(QStringLiteral("chkRecord"));
        chkPlayback->setObjectName(QStringLiteral("chkPlayback"));
    }
    lblGradient = placed(label(this, QString(), "lblGradient"), colCentre - 765 - 285, H - 2235, 285, 345);
    lblStartTime = placed(label(this, QString(), "lblStartTime"), colCentre + 765, H - 2235, 285, 345);
    lblStartTime->setToolTip(QStringLiteral("Click Here To View The Start Up Time"));
    lblClrMAME = placed(label(this, QString(), "lblClrMAME"), colCentre + 765, H - 855 - 1380 + 1215 - 345, 285, 345);
    lblClrMAME->setEnabled(false);
    cmdFind = placed(button(this, QStringLiteral("&MAME.Ini"), "cmdFind"), btnLeft, H - 855 - 1920, 2040, 375);
    cmdFind->setToolTip(QStringLiteral("The MAME.Ini File That Will Be Used For The Selected Game"));
    lblVersion = placed(label(this, QString(), "lblVersion"), colLeft + 120, 600, 2700, 240);
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // --- Link labels, at the places of their buttons ---
    struct LinkDef { int index; const char* caption; };
    static constexpr LinkDef kLinks[] = {
        {0, "Arcade Settings..."}, {1, "Other Settings..."}, {2, "MAME.Ini"}, {3, "Exit"},
        {4, "Start"}, {5, "Audit"}, {6, "Information"}, {7, "OK"}, {8, "Restore MAME Defaults"},
        {9, "Cancel"}, {10, "Return To Game List"}, {11, "Return To Game List"}, {12, "Select All"},
        {13, "Delete"}, {14, "Select All"}, {15, "Delete"}, {16, "Search"}, {17, "LCD Settings..."},
        {18, "Screen Shots"}, {19, "..."}, {20, "Defaults"}, {21, "Defaults"}, {22, "Defaults"},
        {23, "Defaults"}, {24, "..."}, {25, "List Slot Options"}, {26, "Remove"},
    };
    // The container and designed place of each link: the button's own, or its row's.
    QPushButton* twin[27] = {cmdMAMESettings, cmdMESSSettings, cmdFind, cmdExit, cmdStart, cmdVerify, cmdInfo,
                             cmdOK, cmdRestore, cmdCancel, cmdGameList2, cmdGameList, cmdSelectAll[0],
                             cmdOutputDirectories, cmdSelectAll[1], cmdReports, cmdROMs, cmdLCD, nullptr,
                             cmdSelectHLSL, cmdHLSLDefaults, cmdYIQDefaults, cmdVectorPostDefaults,
                             cmdBloomPostDefaults, cmdSelectBGFX, nullptr, cmdRemove};
    for (const auto& d : kLinks) {
        QPushButton* b = twin[d.index];
        QWidget* parent = b ? b->parentWidget() : (d.index == 25 ? picDefaultsInsert : fraList);
        QLabel* l = link(parent, QString::fromLatin1(d.caption), d.index);
        l->adjustSize();
        if (b) {
            const QRect g = b->geometry();
            l->move(g.x() + (g.width() - l->width()) / 2, g.y() + (g.height() - l->height()) / 2);
        }
        lblBLinks[d.index] = l;
    }
    placed(lblBLinks[25], 0, top + 1365, 2500, 240);
    lblBLinks[18]->hide();
    lblBLinks[17]->hide();  // as cmdLCD: designed hidden
    // Until the link style is applied both halves keep their design visibility:
    // buttons shown, links of the pairs hidden.
    for (const auto& [b, l] : buttonLinkPairs()) {
        (void)b;
        l->hide();
    }

    // --- Please-wait frame, centred over the list page ---
    fraPleaseWait = placed(frame(this, QString(), "fraPleaseWait"), (pageW - 6975) / 2 + 180,
                           (pageH - 1125) / 2 + 960, 6975, 1125);
    for (int i = 0; i < 5; ++i) {
        lblRefresh[i] = label(fraPleaseWait, QString(), "lblRefresh");
        lblRefresh[i]->setObjectName(QStringLiteral("lblRefresh_%1").arg(i));
    }
    lblRefresh[3]->setText(QStringLiteral("Arcade Machines:"));
    lblRefresh[0]->setAlignment(Qt::AlignCenter);
    placed(lblRefresh[0], 120, 240, 6735, 300);
    placed(lblRefresh[3], 1200, 660, 2200, 300);
    placed(lblRefresh[4], 3450, 660, 1500, 300);
    placed(lblRefresh[1], 120, 660, 1000, 300);
    placed(lblRefresh[2], 5000, 660, 1800, 300);
    fraPleaseWait->setAutoFillBackground(true);
    fraPleaseWait->lower();

    // --- Detail panel row along the bottom, and the progress bar ---
    static constexpr int kPanelWidths[7] = {2130, W - 7410, 1725, 1275, 285, 285, 1800};
    int left = 0;
    for (int i = 0; i < 7; ++i) {
        lblPanel[i] = label(this, QString(), "lblPanel");
        lblPanel[i]->setObjectName(QStringLiteral("lblPanel_%1").arg(i));
        lblPanel[i]->setFrameShape(QFrame::Panel);
        lblPanel[i]->setFrameShadow(QFrame::Sunken);
        placed(lblPanel[i], left, H - 315, kPanelWidths[i], 315);
        left += kPanelWidths[i] - 15;
    }
    auto* bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("ProgressBar_1"));
    placed(bar, 3900, H - 255, W - 9240, 195);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->hide();
    ProgressBar[1] = bar;

    // --- Developer-only controls (shown only in development mode) ---
    fraArtSamDL = placed(frame(this, QString(), "fraArtSamDL"), W - 9330, 120, 2400, 480);
    cmdArtSamDL = placed(button(fraArtSamDL, QStringLiteral("Download"), "cmdArtSamDL"), 60, 120, 2280, 315);
    cmdDebug = placed(button(this, QStringLiteral("Debug"), "cmdDebug"), W - 6800, 120, 1200, 375);
    fraArtSamDL->hide();
    cmdDebug->hide();

    lstMonochrome = new QListWidget(this);
    lstMonochrome->setObjectName(QStringLiteral("lstMonochrome"));
    lstMonochrome->hide();

    tmrScroll = new QTimer(this);
    tmrScroll->setObjectName(QStringLiteral("tmrScroll"));
    tmrScroll->setInterval(60);
    tmrMESSSoftware = new QTimer(this);
    tmrMESSSoftware->setObjectName(QStringLiteral("tmrMESSSoftware"));
    tmrMESSSoftware->setInterval(1000);
    tmrMESSSoftware->setSingleShot(true);

    fraList->raise();
}

std::array<std::pair<QPushButton*, QLabel*>, 33> frmMain::buttonLinkPairs() const
{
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
    QWidget::resizeEvent(e);
    if (onFormResize) onFormResize();
}

void frmMain::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && onFormResize) onFormResize();
}

bool frmMain::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && onFormActivate) onFormActivate();
    return QWidget::event(e);
}

void frmMain::closeEvent(QCloseEvent* e)
{
    if (onQueryUnload && !onQueryUnload()) {
        e->ignore();
        return;
    }
    e->accept();
    if (onFormUnload) onFormUnload();
}

// Only the window's own surface counts: a label or frame lets mouse events it
// does not use through to the window, and a press on a menu label or a
// title-bar button must not start a window drag (nor a move over it clear the
// hover look it has just set).
void frmMain::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    if (onFormMouseMove && !childAt(at)) onFormMouseMove(e->buttons(), twips(at.x()), twips(at.y()));
    QWidget::mouseMoveEvent(e);
}

void frmMain::mousePressEvent(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    blnDragAsked = false;
    if (onFormMouseMove && !childAt(at)) onFormMouseMove(e->buttons(), twips(at.x()), twips(at.y()));
    QWidget::mousePressEvent(e);
}
