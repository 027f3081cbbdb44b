/*
 * Builds and runs the About dialog. The constructor draws its pictures with QPainter, places every
 * control at fixed pixel positions, routes each control's signal through core::Handler, and
 * installs event filters that drive the web link's underline and pointer. The Other Extras panel
 * lists one folder of files per radio option through ExtrasFiles and listExtras, and remembers
 * that folder so a click in the cheats list can show the file's date. Loading the dialog stops the
 * main window's scroll timer, and closing restarts it unless scrolling is off. closed_ makes the
 * closing work run only once.
 */
#include "options/frm_about.h"

#include "core/front_end_options.h"
#include "core/error_message.h"
#include "core/program.h"
#include "core/shared_procedures.h"
#include "options/options_dialog.h"
#include "platform/window_keys.h"
#include "shell/frm_main.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>

using core::Folder;
using core::GetFileVersion;
using core::Globals;
using core::Program;

namespace options {

namespace {

// --- The pictures, drawn rather than shipped ---

QPixmap titlePicture(int w, int h)
{
    // The pixmap is not filled first, because the gradient covers all of it.
    QPixmap pm(w, h);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(16, 32, 80));
    sky.setColorAt(1, QColor(70, 20, 90));
    p.fillRect(pm.rect(), sky);
    QFont f(QStringLiteral("Verdana"));
    // The letters are 11/20 of the picture height, so a 60 px high title gets 33 px text.
    f.setPixelSize(h * 11 / 20);
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    QPainterPath text;
    text.addText(0, 0, f, Program::productName().toUpper());
    const QRectF box = text.boundingRect();
    // The text path is built at the origin, then shifted so its bounding box is centred. For
    // example, a 300 px wide box with left 2 in a 402 px picture moves by 49 px.
    p.translate((w - box.width()) / 2 - box.left(), (h - box.height()) / 2 - box.top());
    QLinearGradient gold(0, box.top(), 0, box.bottom());
    gold.setColorAt(0, QColor(255, 236, 140));
    gold.setColorAt(1, QColor(230, 140, 20));
    p.setPen(QPen(QColor(60, 20, 0), 2));
    p.setBrush(gold);
    p.drawPath(text);
    return pm;
}

QPixmap cabinetPicture(int w, int h)
{
    QPixmap pm(w, h);
    // The background is transparent so only the drawn shape shows against the dialog.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    body.moveTo(w * 0.20, h * 0.02);
    body.lineTo(w * 0.85, h * 0.02);
    body.lineTo(w * 0.85, h * 0.98);
    body.lineTo(w * 0.15, h * 0.98);
    body.lineTo(w * 0.15, h * 0.62);
    body.lineTo(w * 0.05, h * 0.52);
    body.lineTo(w * 0.20, h * 0.40);
    body.closeSubpath();
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(30, 60, 160));
    p.drawPath(body);
    p.setBrush(QColor(250, 200, 40));
    p.drawRect(QRectF(w * 0.24, h * 0.05, w * 0.57, h * 0.10));  // marquee
    p.setBrush(QColor(10, 10, 10));
    p.drawRect(QRectF(w * 0.26, h * 0.19, w * 0.53, h * 0.20));  // screen
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 220, 90));
    p.drawEllipse(QPointF(w * 0.45, h * 0.30), w * 0.04, w * 0.04);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(220, 30, 30));
    p.drawEllipse(QPointF(w * 0.40, h * 0.50), w * 0.05, w * 0.05);  // stick
    p.drawEllipse(QPointF(w * 0.58, h * 0.52), w * 0.04, w * 0.04);  // buttons
    p.drawEllipse(QPointF(w * 0.70, h * 0.52), w * 0.04, w * 0.04);
    p.setBrush(QColor(240, 240, 240));
    p.drawRect(QRectF(w * 0.44, h * 0.72, w * 0.12, h * 0.06));  // coin door
    return pm;
}

QPixmap machinePicture(int w, int h)
{
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(200, 200, 190));
    p.drawRoundedRect(QRectF(w * 0.05, h * 0.05, w * 0.90, h * 0.62), 6, 6);  // monitor
    p.setBrush(QColor(20, 40, 30));
    p.drawRect(QRectF(w * 0.13, h * 0.12, w * 0.74, h * 0.46));
    p.setPen(QPen(QColor(80, 255, 120), 2));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(w * 0.18, h * (0.20 + i * 0.09)), QPointF(w * (0.40 + (i % 3) * 0.12), h * (0.20 + i * 0.09)));
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(180, 175, 160));
    p.drawRoundedRect(QRectF(w * 0.02, h * 0.74, w * 0.96, h * 0.22), 4, 4);  // keyboard
    p.setPen(QPen(QColor(90, 90, 80), 1));
    // Eleven key separators at steps of 8% of the width.
    for (int i = 1; i < 12; ++i) p.drawLine(QPointF(w * (0.02 + i * 0.08), h * 0.76), QPointF(w * (0.02 + i * 0.08), h * 0.94));
    return pm;
}

QPixmap portraitPicture(int w, int h)
{
    QPixmap pm(w, h);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 0, h);
    back.setColorAt(0, QColor(200, 215, 235));
    back.setColorAt(1, QColor(120, 140, 180));
    p.fillRect(pm.rect(), back);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 60, 80));
    p.drawEllipse(QPointF(w * 0.5, h * 0.36), w * 0.22, w * 0.25);
    p.drawEllipse(QRectF(w * 0.12, h * 0.64, w * 0.76, h * 0.70));
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    // The frame is pulled in by one pixel so the 2 px pen stays inside the picture.
    p.drawRect(pm.rect().adjusted(1, 1, -1, -1));
    return pm;
}

// The accessible name stands in for the picture's content for screen readers.
QLabel* picture(QWidget* parent, const char* name, const QPixmap& pm, const QString& description, QRect r)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setPixmap(pm);
    l->setAccessibleName(description);
    l->setGeometry(r);
    return l;
}

// The default of 0 points keeps the dialog's font size.
QLabel* line(QWidget* parent, const char* name, const QString& text, QRect r, int points = 0)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(r);
    if (points > 0) {
        QFont f = l->font();
        f.setPointSize(points);
        l->setFont(f);
    }
    return l;
}

}  // namespace

// A missing or empty folder name gives nothing, while an existing folder with no matches gives an
// empty list. The pattern is split on ';', so "*.zip;*.7z" becomes two filters. Results are sorted
// by name, ignoring case.
std::optional<QStringList> ExtrasFiles(const QString& folder, const QString& pattern)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists()) return std::nullopt;
    return dir.entryList(pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts), QDir::Files,
                         QDir::Name | QDir::IgnoreCase);
}

frmAbout::frmAbout(Program& prog, QWidget* parent) : QDialog(parent), prog_(prog)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About ") + Program::productName());
    setModal(true);
    QFont verdana = font();
    verdana.setFamily(QStringLiteral("Verdana"));
    setFont(verdana);
    // Integer division makes the dialog 426 px wide.
    const int W = 6400 / 15;
    resize(W, 412);

    imgTitle = picture(this, "imgTitle", titlePicture(W - 24, 60), Program::productName(), {12, 10, W - 24, 60});
    lblVersion = line(this, "lblVersion", QString(), {12, 74, W - 24, 18});
    imgCabinet = picture(this, "imgCabinet", cabinetPicture(100, 150), QStringLiteral("An arcade cabinet"),
                         {24, 100, 100, 150});
    imgMachine = picture(this, "imgMachine", machinePicture(160, 126), QStringLiteral("A home computer"),
                         {136, 112, 160, 126});
    imgMe = picture(this, "imgMe", portraitPicture(96, 150), QStringLiteral("The author"), {308, 100, 96, 150});

    fraOther = new QGroupBox(QStringLiteral("Other Extras"), this);
    fraOther->setObjectName(QStringLiteral("fraOther"));
    // 240 / 15 gives 16 px margins, so the frame is W - 32 wide.
    fraOther->setGeometry(240 / 15, 96, W - 2 * (240 / 15), 160);
    fraOther->setAutoFillBackground(true);
    auto option = [this](const QString& caption, const char* name, int row) {
        auto* o = new QRadioButton(caption, fraOther);
        o->setObjectName(QString::fromLatin1(name));
        o->setGeometry(10, 22 + row * 25, 115, 22);
        return o;
    };
    optArtwork = option(QStringLiteral("Artwork"), "optArtwork", 0);
    optIcons = option(QStringLiteral("Icons"), "optIcons", 1);
    optCheats = option(QStringLiteral("Cheats"), "optCheats", 2);
    optOthersApp = option(QStringLiteral("Miscellaneous"), "optOthersApp", 3);
    optSamples = option(QStringLiteral("Samples"), "optSamples", 4);
    flbExtras = new QListWidget(fraOther);
    flbExtras->setObjectName(QStringLiteral("flbExtras"));
    flbExtras->setAccessibleName(QStringLiteral("Installed extras"));
    // Depends on the frame's geometry being set above, because the list width is taken from
    // fraOther->width().
    flbExtras->setGeometry(132, 20, fraOther->width() - 142, 112);
    Label1 = new QLabel(QStringLiteral("Total Files:"), fraOther);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(132, 136, 80, 18);
    lblTotal = new QLabel(fraOther);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setGeometry(214, 136, 80, 18);
    Label1->setBuddy(flbExtras);
    // Kept hidden until chkOther is checked.
    fraOther->hide();

    lblCredits = line(this, "lblCredits",
                      QStringLiteral("A front-end for MAME, the Multiple Arcade Machine Emulator"), {12, 262, W - 24, 18});
    // Placed exactly over lblCredits. The version button hides the credits so this label shows in
    // the same spot, and unchecking Other Extras brings the credits back.
    lblMAMEVersion = line(this, "lblMAMEVersion", QString(), {12, 262, W - 24, 18});
    lblAuthor = line(this, "lblAuthor", QStringLiteral("Written by the Gallivex developers"), {12, 284, W - 24, 16}, 8);
    lblCopyright = line(this, "lblCopyright", QStringLiteral("Copyright \u00A9 2025 The Gallivex Developers"),
                        {12, 301, W - 24, 16}, 8);
    lblRights = line(this, "lblRights",
                     QStringLiteral("All trademarks belong to their owners."),
                     {12, 318, W - 24, 16}, 8);
    strWebSite = core::WebSite(prog_);
    // The label shows only the host part of the address, while clicks open the full strWebSite.
    lblURL = line(this, "lblURL", QUrl(strWebSite).host(), {12, 340, W - 24, 20});
    lblURL->setToolTip(QStringLiteral("Click Here To Visit The Gallivex Website"));
    lblURL->setStyleSheet(QStringLiteral("color: #0645ad;"));
    lblURL->setAccessibleDescription(QStringLiteral("Opens ") + strWebSite);
    lblURL->adjustSize();
    // Sized to its text, then centred, so the area that reacts to the pointer is only the text.
    lblURL->move((W - lblURL->width()) / 2, 340);

    chkOther = new QCheckBox(QStringLiteral("Other Extras"), this);
    chkOther->setObjectName(QStringLiteral("chkOther"));
    chkOther->setGeometry(16, 374, 140, 24);
    cmdVersion = new QPushButton(QStringLiteral("&MAME"), this);
    cmdVersion->setObjectName(QStringLiteral("cmdVersion"));
    cmdVersion->setToolTip(QStringLiteral("Shows The Current Version Of MAME"));
    cmdVersion->setGeometry(W - 204, 372, 92, 28);
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setToolTip(QStringLiteral("Returns To Gallivex"));
    cmdClose->setGeometry(W - 104, 372, 92, 28);
    cmdClose->setDefault(true);

    // Each slot runs its member handler through core::Handler, together with the handler's name.
    auto guarded = [this](const char* procedure, void (frmAbout::*handler)()) {
        return core::Handler(prog_, procedure, [this, handler] { (this->*handler)(); });
    };
    connect(cmdVersion, &QPushButton::clicked, this, guarded("cmdVersion_Click", &frmAbout::cmdVersion_Click));
    connect(cmdClose, &QPushButton::clicked, this, guarded("cmdClose_Click", &frmAbout::cmdClose_Click));
    // toggled also fires when the state is set from code, not only on clicks.
    connect(chkOther, &QCheckBox::toggled, this, guarded("chkOther_Click", &frmAbout::chkOther_Click));
    connect(optArtwork, &QRadioButton::clicked, this, guarded("optArtwork_Click", &frmAbout::optArtwork_Click));
    connect(optIcons, &QRadioButton::clicked, this, guarded("optIcons_Click", &frmAbout::optIcons_Click));
    connect(optCheats, &QRadioButton::clicked, this, guarded("optCheats_Click", &frmAbout::optCheats_Click));
    connect(optOthersApp, &QRadioButton::clicked, this, guarded("optOthersApp_Click", &frmAbout::optOthersApp_Click));
    connect(optSamples, &QRadioButton::clicked, this, guarded("optSamples_Click", &frmAbout::optSamples_Click));
    connect(flbExtras, &QListWidget::itemClicked, this, guarded("flbExtras_Click", &frmAbout::flbExtras_Click));

    // The link's look follows the pointer.
    setMouseTracking(true);
    for (QWidget* w : std::initializer_list<QWidget*>{lblURL, lblVersion, lblAuthor, lblCopyright, lblRights,
                                                       imgCabinet, imgMe}) {
        // With tracking on, MouseMove arrives with no button pressed. Moves over these neighbours
        // reach eventFilter and take the link look off.
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    // Also watches the dialog itself, so moves over its empty area clear the look.
    installEventFilter(this);
    // Runs inside the constructor, so the scroll timer stops as soon as the box is built, before
    // exec.
    Form_Load();
}

void frmAbout::Form_Load()
{
    lblVersion->setText(QStringLiteral("Version ") + Program::ProgramVersion());
    // tmrScroll is reached only when a main window exists.
    if (prog_.mainWindow) prog_.form().tmrScroll->stop();
}

void frmAbout::Form_Activate() { cmdClose->setFocus(); }

// Focus goes to Close every time the dialog is shown.
void frmAbout::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Form_Activate();
}

void frmAbout::cmdVersion_Click()
{
    const Globals& g = prog_.g;
    // The version is read from the MAME executable's file version, not by running it.
    QString v = GetFileVersion(prog_, g.strPath[Folder::MAME] + QLatin1Char('/') + g.strExecutable);
    // Removes every ".0.0" in the text, so "x.y.0.0" shows as "x.y".
    v.remove(QStringLiteral(".0.0"));
    lblCredits->hide();
    lblMAMEVersion->setText(QStringLiteral("MAME Version: ") + v);
    // The button stays disabled until chkOther is unchecked or a cheats file is clicked.
    cmdVersion->setEnabled(false);
    cmdClose->setEnabled(true);
    cmdClose->setFocus();
}

void frmAbout::chkOther_Click()
{
    // Checking the box selects Artwork and lists it at once, so the panel never opens empty.
    if (chkOther->isChecked()) {
        fraOther->show();
        optArtwork->setChecked(true);
        optArtwork_Click();
        return;
    }
    // Unchecking restores the credits line and re-enables the version button.
    fraOther->hide();
    lblMAMEVersion->clear();
    lblCredits->show();
    cmdVersion->setEnabled(true);
}

// Lists the matching files of the last folder in the list and remembers it in folder_. If any
// folder is missing, the whole call fails, and an empty folder list fails as well. For artwork
// paths a and b where both exist, only b's files are listed. If a is missing, the failure message
// is shown even though b exists.
bool frmAbout::listExtras(const QStringList& folders, const QString& pattern, const QString& failure,
                          const QString& title)
{
    QStringList files;
    bool listed = false;
    for (const QString& folder : folders) {
        const std::optional<QStringList> found = ExtrasFiles(folder, pattern);
        if (!found) {
            listed = false;
            break;
        }
        files = *found;
        folder_ = folder;
        listed = true;
    }
    // Cleared on both paths, so files from a previous option never stay on screen.
    flbExtras->clear();
    if (!listed) {
        // Nothing of another folder or kind stays listed under this option.
        folder_.clear();
        lblTotal->setText(QStringLiteral("0"));
        prog_.MsgBox(failure, platform::Icon::Information, platform::Buttons::Ok, 1, title);
        return false;
    }
    flbExtras->addItems(files);
    lblTotal->setText(QString::number(files.size()));
    return true;
}

void frmAbout::optArtwork_Click()
{
    if (!listExtras(prog_.g.arrArtworkPaths, QStringLiteral("*.zip"),
                    QStringLiteral("Error in optArtwork_Click.\n\nThis might mean you do not have an Artwork folder."),
                    QStringLiteral("Artwork")))
        return;
    // While the version button is enabled, the label can hold a cheats date, which is cleared
    // here. The MAME version is kept.
    if (cmdVersion->isEnabled()) lblMAMEVersion->clear();
}

void frmAbout::optIcons_Click()
{
    listExtras({prog_.g.strPath[Folder::MAME] + QStringLiteral("/icons")}, QStringLiteral("*.ico"),
               QStringLiteral("Error in optIcons_Click.\n\nThis might mean you do not have an Icons folder."),
               QStringLiteral("Icons"));
}

void frmAbout::optCheats_Click()
{
    // Only the single file cheat.7z in the MAME folder is matched.
    listExtras({prog_.g.strPath[Folder::MAME]}, QStringLiteral("cheat.7z"), QStringLiteral("Error in optCheats_Click."),
               QStringLiteral("Others: MAME Folder"));
}

void frmAbout::optOthersApp_Click()
{
    listExtras({prog_.g.strDataPath + QStringLiteral("/support")}, QStringLiteral("*.dat;*.ini;*.txt;*.xml"),
               QStringLiteral("Error in optOthersApp_Click."), QStringLiteral("Others: Gallivex Folder"));
}

void frmAbout::optSamples_Click()
{
    listExtras({prog_.g.strPath[Folder::Sam]}, QStringLiteral("*.zip;*.7z"),
               QStringLiteral("Error in optSamples_Click.\n\nThis might mean you do not have a Samples folder."),
               QStringLiteral("Samples"));
}

void frmAbout::flbExtras_Click()
{
    // Only the cheats option reacts. It shows the clicked file's last-modified date in
    // lblMAMEVersion and re-enables the version button.
    if (!optCheats->isChecked()) return;
    const QListWidgetItem* item = flbExtras->currentItem();
    if (!item) return;
    // folder_ is the folder the last successful listExtras call listed.
    const QDateTime changed = QFileInfo(QDir(folder_).filePath(item->text())).lastModified();
    lblMAMEVersion->setText(QLocale::system().toString(changed, QLocale::ShortFormat));
    cmdVersion->setEnabled(true);
}

void frmAbout::lblURL_MouseMove()
{
    QFont f = lblURL->font();
    // The font is set only while the underline is off, so repeated moves do not set it again.
    if (!f.underline()) {
        f.setUnderline(true);
        lblURL->setFont(f);
    }
    lblURL->setCursor(Qt::PointingHandCursor);
}

void frmAbout::ClearLinkLook()
{
    QFont f = lblURL->font();
    if (f.underline()) {
        f.setUnderline(false);
        lblURL->setFont(f);
    }
}

void frmAbout::lblURL_Click()
{
    // A failed openUrl shows a message, and the dialog stays open.
    if (!prog_.services.desktop.openUrl(strWebSite))
        prog_.MsgBox(QStringLiteral("Error launching browser."), platform::Icon::Information, platform::Buttons::Ok, 1,
                     QStringLiteral("About Gallivex"));
}

bool frmAbout::eventFilter(QObject* watched, QEvent* e)
{
    // The link gets its look on Enter or MouseMove, loses it on Leave, and runs the click on
    // release. MouseMove over any other watched widget clears the look.
    if (watched == lblURL) {
        switch (e->type()) {
        case QEvent::Enter:
            lblURL_MouseMove();
            break;
        case QEvent::MouseMove:
            lblURL_MouseMove();
            return true;  // not on to the form, which would take the look off again
        case QEvent::Leave:
            ClearLinkLook();
            break;
        case QEvent::MouseButtonRelease:
            core::RunHandler(prog_, "lblURL_Click", [this] { lblURL_Click(); });
            // The release is consumed so the click runs only through RunHandler.
            return true;
        default:
            break;
        }
    } else if (e->type() == QEvent::MouseMove) {
        ClearLinkLook();
    }
    return QDialog::eventFilter(watched, e);
}

void frmAbout::cmdClose_Click()
{
    // Both the Close button and reject lead here. The flag makes a second call return without
    // touching the timer again.
    if (closed_) return;
    // The timer is restarted only when scrolling is not turned off.
    if (prog_.mainWindow && !prog_.g.blnNoScroll) prog_.form().tmrScroll->start();
    Form_Unload();
    QDialog::accept();
}

// Escape and the window's close button call reject, which is sent through cmdClose_Click so the
// scroll timer is restarted.
void frmAbout::reject() { cmdClose_Click(); }

void frmAbout::Form_Unload()
{
    closed_ = true;
    imgMe->hide();
}

void OptionsDialog::ShowAbout()
{
    // No owner: the box is its own window, modal over the program.
    const platform::KeysBackToOpener keysBack;
    // A stack dialog with no parent. keysBack stays alive for the whole exec.
    frmAbout box(prog_);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace options
