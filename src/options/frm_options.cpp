/*
 * The Options dialog: construction builds the controls, connects the handlers and loads the global
 * settings in prog.g into them, including BIOS and category filter lists read from data files.
 * While it is open, handlers keep a sample of the list's look (background, text colour, font, grid
 * lines, starfield) in step with the choices, holding the chosen colours in listBack_ and
 * listText_. The folder pickers fill path boxes; the MAME picker also proposes folders for boxes
 * still empty. OK gathers everything into a copy of the globals and checks it folder by folder,
 * and only after every check passes copies it back, writes the MAME ini and the options ini, and
 * accepts; Cancel, Escape and closing set blnCancel instead.
 */
#include "options/frm_options.h"

#include "core/error_message.h"
#include "core/mame_config.h"
#include "core/options_table.h"
#include "core/program.h"
#include "core/shared_procedures.h"
#include "options/filter_lists.h"
#include "options/options_writer.h"
#include "platform/colour_combo.h"
#include "platform/window_keys.h"
#include "settings/settings_model.h"
#include "shell/themes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QWindow>
#include <optional>
#include <stdexcept>

using core::FileExists;
using core::Folder;
using core::Globals;
using core::PathList;
using core::PreferenceEntry;
using core::Program;

using platform::ColourCombo;

namespace {

// Index of the colour list entry used when the saved list background matches no entry; a theme
// change also selects it.
constexpr int kDefaultColourEntry = 25;
// Sample text colours picked by applyThemeSample: black for the Gallivex theme and for Windows 11
// Light on stars, white on the starfield otherwise.
constexpr qint32 kBlack = 0;
constexpr qint32 kWhite = 0xFFFFFF;
// Height of the top strip that drags the frameless window: 300 twips in pixels, rounded down by
// integer division.
constexpr int kDragStripPixels = 300 / options::kTwipsPerPixel;

// One description per settings level, indexed by the level 0 to 2; optSettingsLevel_Click checks
// the range before reading.
const char* const kLevelTexts[] = {
    "You can set options for Raster, Vector, and LCD titles.  You can also set custom options for "
    "individual titles.",
    "You can set options for Raster Color, Raster Monochrome, Vector Color, Vector Monochrome and LCD "
    "titles.  You can also set custom options for individual titles.",
    "You can set options for Raster Color Horizontal, Raster Color Vertical, Raster Monochrome Horizontal, "
    "Raster Monochrome Vertical, Vector Color Horizontal, Vector Color Vertical, Vector Monochrome "
    "Horizontal, Vector Monochrome Vertical and LCD titles.  You can also set custom options for "
    "individual titles.",
};

// The entries of a sorted list box: alphabetical without regard to case.
void fillSorted(QListWidget* list, QStringList entries)
{
    // A stable sort keeps entries that differ only in case in the order they arrived.
    std::stable_sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    // Appends to what is already there; both callers clear the list first.
    list->addItems(entries);
}

// A partially checked box counts as not ticked.
bool ticked(const QCheckBox* box) { return box->checkState() == Qt::Checked; }


// Progress through a handler, for the "Line Number" of its error message.
struct StepError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace

// ---------------------------------------------------------------------------
// Construction (the controls themselves: frm_options_build.cpp)

frmOptions::frmOptions(Program& p, QWidget* parent, std::function<void()> pleaseWaitBack)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), prog(p), pleaseWaitBack_(std::move(pleaseWaitBack))
{
    // buildControls must come first: connectHandlers and Form_Load use the widgets it creates.
    // Handlers are connected before Form_Load, so filling the controls fires them, which is why
    // Form_Load raises blnLoading.
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    setModal(true);
    buildControls();
    connectHandlers();
    Form_Load();
}

frmOptions::~frmOptions() = default;

const QStringList& frmOptions::FontSizes()
{
    // Built once on first use; Form_Load falls back to "12" when the saved size is not among
    // these.
    static const QStringList sizes{"8", "9", "10", "11", "12"};
    return sizes;
}

const QStringList& frmOptions::GUIFonts()
{
    // Form_Load falls back to "Verdana" when the saved font is not among these.
    static const QStringList fonts{"Arial",    "Cambria", "Georgia", "Lucida Sans Unicode",
                                   "Segoe UI", "Tahoma",  "Verdana"};
    return fonts;
}

void frmOptions::SetColours(QWidget* w, const QColor& back, const QColor& text)
{
    // Background roles get back and text roles get text; passing the same colour for both, as
    // Form_Load and chkHideYear_Click do, makes the year combo's text unreadable against its face.
    QPalette p = w->palette();
    for (auto role : {QPalette::Base, QPalette::Button, QPalette::Window}) p.setColor(role, back);
    for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText}) p.setColor(role, text);
    w->setPalette(p);
}

void frmOptions::connectHandlers()
{
    connect(odclListBackColor, &ColourCombo::Click, this, &frmOptions::odclListBackColor_Click);
    // Only the button being turned on reports, so one click gives one call with its index, not a
    // second one for the button turned off.
    for (int i = 0; i < int(optSettingsLevel.size()); ++i)
        connect(optSettingsLevel[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) optSettingsLevel_Click(i);
        });
    connect(cboTheme, &QComboBox::currentIndexChanged, this, &frmOptions::cboTheme_Click);
    connect(chkStarfield, &QCheckBox::stateChanged, this, &frmOptions::chkStarfield_Click);
    connect(chkListGridlines, &QCheckBox::stateChanged, this, &frmOptions::chkListGridlines_Click);
    connect(cboGUIFont, &QComboBox::currentIndexChanged, this, &frmOptions::cboGUIFont_Click);
    connect(cboListFontSize, &QComboBox::currentIndexChanged, this, &frmOptions::cboListFontSize_Click);
    connect(cmdFontColor, &QPushButton::clicked, this, &frmOptions::cmdFontColor_Click);
    connect(chkHideClonesArcade, &QCheckBox::stateChanged, this, &frmOptions::chkHideClonesArcade_Click);
    connect(chkHideClonesOther, &QCheckBox::stateChanged, this, &frmOptions::chkHideClonesOther_Click);
    connect(chkHideYear, &QCheckBox::stateChanged, this, &frmOptions::chkHideYear_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOptions::cmdCancel_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
    connect(cmdSelectMAME, &QPushButton::clicked, this, &frmOptions::cmdSelectMAME_Click);
    // The handlers below run through core::Handler under their procedure name; the ones above are
    // connected directly.
    auto guarded = [this](const char* procedure, void (frmOptions::*handler)()) {
        return core::Handler(prog, procedure, [this, handler] { (this->*handler)(); });
    };
    connect(cmdReset, &QPushButton::clicked, this, guarded("cmdReset_Click", &frmOptions::cmdReset_Click));
    connect(cmdMyDefaults, &QPushButton::clicked, this,
            guarded("cmdMyDefaults_Click", &frmOptions::cmdMyDefaults_Click));
    connect(cmdSelectAllBIOS, &QPushButton::clicked, this,
            guarded("cmdSelectAllBIOS_Click", &frmOptions::cmdSelectAllBIOS_Click));
    connect(cmdSelectAllCategory, &QPushButton::clicked, this,
            guarded("cmdSelectAllCategory_Click", &frmOptions::cmdSelectAllCategory_Click));
    connect(cmdPrintLB, &QPushButton::clicked, this, guarded("cmdPrintLB_Click", &frmOptions::cmdPrintLB_Click));
    // Dragging the slider fires both valueChanged and sliderMoved, so both handlers run.
    connect(VScroll, &QScrollBar::valueChanged, this, guarded("VScroll_Change", &frmOptions::VScroll_Change));
    connect(VScroll, &QScrollBar::sliderMoved, this, guarded("VScroll_Scroll", &frmOptions::VScroll_Scroll));
    // Each picker opens SelectPaths for its own row's box, captured by value.
    for (const FolderRow& r : folderRows_) {
        QLineEdit* box = r.box;
        connect(r.picker, &QPushButton::clicked, this, [this, box] { SelectPaths(box); });
    }
}

QString frmOptions::kindOf(const QLineEdit* box) const
{
    // The kind is the FolderKey of the row holding this box; a box in no row gives an empty
    // string.
    for (const FolderRow& r : folderRows_)
        if (r.box == box) return core::FolderKey(r.folder);
    return QString();
}

QLineEdit* frmOptions::boxOf(const QString& kind) const
{
    // Reverse of kindOf; nullptr when no row has this key, which both callers check.
    for (const FolderRow& r : folderRows_)
        if (kind == core::FolderKey(r.folder)) return r.box;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Loading

void frmOptions::Form_Load()
{
    Globals& g = prog.g;
    // The select-all buttons show only when g.blnIDE is set.
    cmdSelectAllBIOS->setVisible(g.blnIDE);
    cmdSelectAllCategory->setVisible(g.blnIDE);
    // Stays true until Form_Activate runs on first show or activation, so cboTheme_Click ignores
    // the index changes made while the theme combo is filled.
    blnLoading = true;
    // The form's size is 10620 by 10380 twips, converted to pixels.
    resize(10620 / options::kTwipsPerPixel, 10380 / options::kTwipsPerPixel);
    // A hidden window gets its resize event only when shown; the layout is wanted now.
    Form_Resize();
    // Gap 0 here; the font handlers later place the lines with a gap of 2.
    placeGridLines(0);
    VScroll->setValue(0);

    // step holds the last stage reached and goes into the error message as its line number; 6
    // means no stage has started.
    int step = 6;
    try {
        step = 7;
        fillBIOSList();
        step = 8;
        fillCategoryList();
        step = 9;
        restoreSelections();

        step = 10;
        const QString& mame = g.strPath[Folder::MAME];
        // The box shows folder, '/', executable, or nothing when no MAME folder is saved;
        // cmdOK_Click splits it again at the last slash.
        txtMAMEPath->setText(mame.isEmpty() ? QString() : mame + '/' + g.strExecutable);
        for (const FolderRow& r : folderRows_) r.box->setText(g.strPath[r.folder]);

        step = 11;
        chkUseLinks->setChecked(g.blnUseLinks);
        step = 12;
        cboTheme->addItems(shell::ThemeNames());
        // An unknown saved theme gives index -1 and leaves no theme selected, so applyThemeSample
        // finds no theme for it.
        cboTheme->setCurrentIndex(cboTheme->findText(g.strTheme));
        step = 13;
        chkListGridlines->setChecked(g.blnListGridlines);
        for (QFrame* l : lLine) l->setVisible(g.blnListGridlines);
        step = 14;
        chkHideClonesArcade->setChecked(g.blnHideArcadeClones);
        chkHideClonesOther->setChecked(g.blnHideOtherClones);
        // With both clone kinds hidden, clone shots and merged sets are disabled, as
        // hideClonesChanged does, but their ticks are left as saved.
        const bool bothClones = g.blnHideArcadeClones && g.blnHideOtherClones;
        chkCloneShots->setEnabled(!bothClones);
        chkMergedROMs->setEnabled(!bothClones);
        step = 15;
        chkHidePrelim->setChecked(g.blnHidePreliminary);
        chkHideVS->setChecked(g.blnHideVs);

        step = 16;
        // Years run from 1975 to the year before the clock's year: a clock year of Y gives entries
        // 1975 to Y-1.
        const int lastYear = prog.services.clock.now().date().year() - 1;
        for (int y = 1975; y <= lastYear; ++y) cboHideYear->addItem(QString::number(y));
        int yearIndex = cboHideYear->findText(g.strHideYear);
        // A saved year not in the list falls back to the last, most recent entry.
        if (yearIndex < 0) yearIndex = cboHideYear->count() - 1;
        const QColor face = ColourCombo::toQColor(ColourCombo::systemColour(15));
        // When the filter is off the combo is disabled and greyed, but its index is still set, so
        // OK still saves a year.
        if (!g.blnHideYear) {
            chkHideYear->setChecked(false);
            frmOptions::SetColours(cboHideYear, face, face);
            cboHideYear->setCurrentIndex(yearIndex);
            cboHideYear->setEnabled(false);
        } else {
            chkHideYear->setChecked(true);
            cboHideYear->setEnabled(true);
            frmOptions::SetColours(cboHideYear, ColourCombo::toQColor(ColourCombo::systemColour(5)),
                              ColourCombo::toQColor(ColourCombo::systemColour(18)));
            cboHideYear->setCurrentIndex(yearIndex);
        }

        step = 17;
        chkHideBoot->setChecked(g.blnHideBootleg);
        chkHideCHD->setChecked(g.blnHideCHD);
        chkHideImperfect->setChecked(g.blnHideImperfect);
        step = 18;
        // A saved level outside 0 to 2 is treated as 0.
        const int level = (g.intSettingsLevel >= 0 && g.intSettingsLevel <= 2) ? g.intSettingsLevel : 0;
        optSettingsLevel[size_t(level)]->setChecked(true);
        // Checking a button that is already checked fires no toggled signal, so the text is set by
        // a direct call.
        optSettingsLevel_Click(level);
        step = 19;
        chkCloneShots->setChecked(g.blnCloneShots);

        step = 20;
        // Must run before the search below, so saved colours can match the entries this appends.
        prepareColourList();
        step = 21;
        int colourIndex = -1;
        for (int i = 0; i < odclListBackColor->ListCount(); ++i)
            if (odclListBackColor->ItemColour(i) == g.lngListBackColor) {
                colourIndex = i;
                break;
            }
        // With no match the default entry is shown and prog.g's background is overwritten with its
        // colour at once, before any OK.
        if (colourIndex < 0) {
            colourIndex = kDefaultColourEntry;
            g.lngListBackColor = odclListBackColor->ItemColour(kDefaultColourEntry);
        }
        odclListBackColor->setListIndex(colourIndex);
        // Called directly so the sample background follows the selected entry.
        odclListBackColor_Click();

        step = 22;
        // Starfield off: the background comes from the theme, or from the saved colour on
        // Gallivex, the only theme that enables the colour list; an unknown theme leaves the
        // sample background as it is.
        if (!g.blnUseStarfield) {
            chkStarfield->setChecked(false);
            imgStarfield->hide();
            if (const auto t = shell::FindTheme(g.strTheme)) {
                const bool gallivex = g.strTheme == QLatin1String("Gallivex");
                odclListBackColor->setEnabled(gallivex);
                lblListBackColor->setEnabled(gallivex);
                setListBack(gallivex ? g.lngListBackColor : t->back);
            }
        } else {
            chkStarfield->setChecked(true);
            imgStarfield->show();
            odclListBackColor->setEnabled(false);
            lblListBackColor->setEnabled(false);
        }
        step = 23;
        setListText(g.lngListFontColor);
        step = 24;
        // Each insert widget gets a white window background.
        for (QWidget* w : fraPreferencesInsert) {
            QPalette p = w->palette();
            p.setColor(QPalette::Window, Qt::white);
            w->setPalette(p);
        }
        step = 25;
        cboListFontSize->addItems(FontSizes());
        int sizeIndex = cboListFontSize->findText(g.strListFontSize);
        if (sizeIndex < 0) sizeIndex = cboListFontSize->findText(QStringLiteral("12"));
        cboListFontSize->setCurrentIndex(sizeIndex);
        // Called directly so the sample font is set even when the index did not change and no
        // signal fired.
        cboListFontSize_Click();
        cboGUIFont->addItems(GUIFonts());
        int fontIndex = cboGUIFont->findText(g.strGUIFont);
        if (fontIndex < 0) fontIndex = cboGUIFont->findText(QStringLiteral("Verdana"));
        cboGUIFont->setCurrentIndex(fontIndex);
        cboGUIFont_Click();
        step = 26;
        chkMergedROMs->setChecked(g.blnMergedROMSets);
        chkKillCFG->setChecked(g.blnDeleteCFG);
        step = 27;
        // The opener's callback runs on both the normal path and the error path.
        if (pleaseWaitBack_) pleaseWaitBack_();
    } catch (const std::exception& e) {
        if (pleaseWaitBack_) pleaseWaitBack_();
        prog.MsgBox(core::ErrorMessage(u"frmOptions: Form_Load", QString::fromUtf8(e.what()), step, u"\n",
                                        core::ErrorIn::Small),
                    platform::Icon::Critical);
    }
}

void frmOptions::fillBIOSList()
{
    // No value (file absent or unreadable) shows the warning and hides the list instead.
    const auto lines = options::ReadBiosFilterList(prog.g.strDataPath + QStringLiteral("/output/biosfilter.txt"));
    if (lines) {
        // The list is hidden while refilled and shown after.
        lstBIOS->hide();
        lstBIOS->clear();
        fillSorted(lstBIOS, *lines);
        // NoUpdate moves the current row without selecting it, leaving selection to
        // restoreSelections.
        if (lstBIOS->count() > 0) lstBIOS->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        lstBIOS->show();
        lblBIOSWarning->clear();
    } else {
        lblBIOSWarning->setText(QStringLiteral(
            "The BIOS Filter will not populate until Gallivex creates the file from MAME.  Once Gallivex loads, "
            "you can come back to Options from the Tools Menu and choose your BIOS filters."));
        lstBIOS->hide();
    }
}

void frmOptions::fillCategoryList()
{
    Globals& g = prog.g;
    auto showWarning = [&] {
        lblCategoryWarning->setText(QStringLiteral(
            "The Category Filter will not populate unless catver.ini is in your Gallivex support directory. "
            "Once it's there, you can come back to Options from the Tools Menu and choose your Category "
            "filters."));
        lstCategory->hide();
        g.blnCatverFound = false;
    };

    QStringList entries;
    // The category list is read from catver.ini only while g.arrCategoryList is empty; later loads
    // take that cached copy.
    if (!g.arrCategoryList.isEmpty()) {
        entries = g.arrCategoryList;
    } else {
        std::optional<QStringList> read;
        // A thrown error shows the warning, clears blnCatverFound, reports stage 8 and returns, so
        // Form_Load goes on with the rest.
        try {
            read = options::ReadCategoryList(g.strDataPath + QStringLiteral("/support/catver.ini"));
        } catch (const std::exception& e) {
            // A damaged catver.ini costs the category list only, not the rest of the dialog.
            showWarning();
            if (pleaseWaitBack_) pleaseWaitBack_();
            prog.MsgBox(core::ErrorMessage(u"frmOptions: Form_Load", QString::fromUtf8(e.what()), 8, u"\n",
                                            core::ErrorIn::Small),
                        platform::Icon::Critical);
            return;
        }
        // No value means the file was not found: warning only, no message box.
        if (!read) {
            showWarning();
            return;
        }
        entries = *read;
    }
    g.blnCatverFound = true;

    lstCategory->hide();
    lstCategory->clear();
    fillSorted(lstCategory, entries);
    if (lstCategory->count() > 0) lstCategory->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    lstCategory->show();
    QPalette p = lblCFilter->palette();
    p.setColor(QPalette::WindowText, ColourCombo::toQColor(ColourCombo::systemColour(18)));
    lblCFilter->setPalette(p);
    // The cache is filled from the list after sorting, so later loads get the sorted order.
    if (g.arrCategoryList.isEmpty())
        for (int i = 0; i < lstCategory->count(); ++i) g.arrCategoryList << lstCategory->item(i)->text();
}

void frmOptions::restoreSelections()
{
    // Matching is exact and case-sensitive on the built text ("Hide " + name, plus " Systems" for
    // categories); a saved name with no such entry is skipped.
    auto select = [](QListWidget* list, const QString& text) {
        const auto found = list->findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (!found.isEmpty()) found.first()->setSelected(true);
    };
    for (const PreferenceEntry& e : prog.g.arrBIOSFilter) select(lstBIOS, QStringLiteral("Hide ") + e.Name);
    for (const PreferenceEntry& e : prog.g.arrCategoryFilter)
        select(lstCategory, QStringLiteral("Hide ") + e.Name + QStringLiteral(" Systems"));
}

void frmOptions::prepareColourList()
{
    // The second call removes the entry that moved into index 8 after the first, so two
    // neighbouring entries go before three are appended.
    odclListBackColor->RemoveItem(8);
    odclListBackColor->RemoveItem(8);
    odclListBackColor->AddItem(QStringLiteral("ActiveTitleBarGradient"), 7, -1, 0, -1,
                               ColourCombo::systemDefault(27));
    odclListBackColor->AddItem(QStringLiteral("InactiveTitleBarGradient"), 17, -1, 0, -1,
                               ColourCombo::systemDefault(28));
    odclListBackColor->AddItem(QStringLiteral("HotTracking"), 14, -1, 0, -1, ColourCombo::systemDefault(26));
}

// ---------------------------------------------------------------------------
// The sample and the dependent controls

void frmOptions::setListBack(qint32 value)
{
    // listBack_ is what OK saves; the palette only shows it.
    listBack_ = value;
    QPalette p = lblListBack->palette();
    p.setColor(QPalette::Window, ColourCombo::toQColor(value));
    lblListBack->setPalette(p);
}

void frmOptions::setListText(qint32 value)
{
    // listText_ is what OK saves; the palette only shows it.
    listText_ = value;
    QPalette p = lblListText->palette();
    p.setColor(QPalette::WindowText, ColourCombo::toQColor(value));
    lblListText->setPalette(p);
}

// The sample text takes the height its font needs and the width of a list
// row, so the grid lines along its edges run 4155 twips.
void frmOptions::fitListText()
{
    // adjustSize sets the height for the font; the width is then fixed at 4155/15 + 2 = 279
    // pixels.
    lblListText->adjustSize();
    lblListText->resize(4155 / 15 + 2, lblListText->height());
}

void frmOptions::placeGridLines(int gap)
{
    const QRect r = lblListText->geometry();
    // Lines are 1 pixel tall, inset 1 pixel on each side, gap pixels above the top edge and below
    // the bottom edge, and raised over the label.
    lLine[0]->setGeometry(r.left() + 1, r.top() - gap, r.width() - 2, 1);
    lLine[1]->setGeometry(r.left() + 1, r.top() + r.height() + gap, r.width() - 2, 1);
    for (QFrame* l : lLine) l->raise();
}

void frmOptions::Form_Activate()
{
    // Only the first show or activation does anything: it ends the loading phase.
    if (blnLoading) blnLoading = false;
}

void frmOptions::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Both the show event and window activation call Form_Activate; whichever comes first ends
    // loading.
    Form_Activate();
}

bool frmOptions::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return QDialog::event(e);
}

void frmOptions::mousePressEvent(QMouseEvent* e)
{
    // A drag starts only for a left press within the top strip; the offset keeps the cursor at the
    // same point of the frame.
    dragging_ = false;
    if (e->button() == Qt::LeftButton && e->position().y() <= kDragStripPixels) {
        dragOffset_ = e->globalPosition().toPoint() - frameGeometry().topLeft();
        dragging_ = true;
    }
    QDialog::mousePressEvent(e);
}

void frmOptions::mouseMoveEvent(QMouseEvent* e)
{
    // Dragging by the top strip, as by a title bar.
    if (e->buttons() == Qt::LeftButton && e->position().y() <= kDragStripPixels && windowHandle() &&
        windowHandle()->startSystemMove()) {
        // The window system is moving the window, so the manual drag is dropped.
        dragging_ = false;
        return;
    }
    // The manual move is the fallback when a system move is not started.
    if (dragging_ && e->buttons() == Qt::LeftButton) move(e->globalPosition().toPoint() - dragOffset_);
    QDialog::mouseMoveEvent(e);
}

void frmOptions::odclListBackColor_Click()
{
    const int i = odclListBackColor->ListIndex();
    // With no entry selected (-1) the sample keeps its background.
    if (i >= 0) setListBack(odclListBackColor->ItemColour(i));
}

void frmOptions::optSettingsLevel_Click(int index)
{
    if (index >= 0 && index <= 2) lblSettingsLevel->setText(QString::fromLatin1(kLevelTexts[index]));
}

void frmOptions::applyThemeSample(bool onThemeChange)
{
    // onThemeChange is true from the theme combo and false from the starfield box, which changes
    // the text colour chosen.
    const QString theme = cboTheme->currentText();
    const auto t = shell::FindTheme(theme);
    const bool starfield = ticked(chkStarfield);
    // A theme the list does not hold (a hand-edited options.ini) has no sample of its own.
    if (!t && onThemeChange) return;
    // The starfield covers the sample whatever the theme.
    if (starfield) {
        imgStarfield->show();
        odclListBackColor->setEnabled(false);
        lblListBackColor->setEnabled(false);
        // On stars the text is white except for a theme change to Windows 11 Light, which gives
        // black; ticking the starfield always gives white.
        const bool blackOnStars = onThemeChange && theme == QLatin1String("Windows 11 Light");
        setListText(blackOnStars ? kBlack : kWhite);
        return;
    }
    imgStarfield->hide();
    // Starfield off with an unknown theme: colour list disabled, sample left as it was.
    if (!t) {
        odclListBackColor->setEnabled(false);
        lblListBackColor->setEnabled(false);
        return;
    }
    const bool gallivex = theme == QLatin1String("Gallivex");
    odclListBackColor->setEnabled(gallivex);
    lblListBackColor->setEnabled(gallivex);
    // Gallivex takes its background from the selected colour entry and black text.
    if (gallivex) {
        const int i = odclListBackColor->ListIndex();
        if (i >= 0) setListBack(odclListBackColor->ItemColour(i));
        setListText(kBlack);
        return;
    }
    setListBack(t->back);
    // Other themes: the theme's text colour after a theme change, its sampleTextNoStars colour
    // after the starfield is turned off.
    setListText(onThemeChange ? t->text : t->sampleTextNoStars);
}

void frmOptions::cboTheme_Click()
{
    if (blnLoading) return;
    // A theme change resets the colour list to the default entry before the sample is redone.
    odclListBackColor->setListIndex(kDefaultColourEntry);
    applyThemeSample(true);
}

void frmOptions::chkStarfield_Click()
{
    // The partial state is ignored; only ticked and unticked redo the sample.
    if (chkStarfield->checkState() == Qt::PartiallyChecked) return;
    applyThemeSample(false);
}

void frmOptions::chkListGridlines_Click()
{
    const Qt::CheckState s = chkListGridlines->checkState();
    if (s == Qt::PartiallyChecked) return;
    // Both grid lines show or hide together.
    for (QFrame* l : lLine) l->setVisible(s == Qt::Checked);
}

void frmOptions::cboGUIFont_Click()
{
    QFont f = lblListText->font();
    // Only the sample label's font changes here; OK saves the combo's text.
    f.setFamily(cboGUIFont->currentText());
    lblListText->setFont(f);
    fitListText();
    placeGridLines(2);
}

void frmOptions::cboListFontSize_Click()
{
    bool ok = false;
    const int points = cboListFontSize->currentText().toInt(&ok);
    // A size that is not a whole number leaves the sample font unchanged.
    if (!ok) return;
    QFont f = lblListText->font();
    f.setPointSize(points);
    lblListText->setFont(f);
    fitListText();
    // The grid lines follow the text height, 30 twips off its edges.
    placeGridLines(2);
}

void frmOptions::cmdFontColor_Click()
{
    // No answer, or an invalid colour, keeps the current text colour.
    const auto chosen = prog.services.prompter.chooseColour(ColourCombo::toQColor(listText_));
    if (chosen && chosen->isValid()) setListText(ColourCombo::fromQColor(*chosen));
}

void frmOptions::hideClonesChanged()
{
    // Both kinds hidden: clone shots and merged sets are unticked and disabled; otherwise both are
    // enabled again, their ticks not restored.
    if (ticked(chkHideClonesArcade) && ticked(chkHideClonesOther)) {
        chkCloneShots->setChecked(false);
        chkMergedROMs->setChecked(false);
        chkCloneShots->setEnabled(false);
        chkMergedROMs->setEnabled(false);
    } else {
        chkCloneShots->setEnabled(true);
        chkMergedROMs->setEnabled(true);
    }
}

void frmOptions::chkHideYear_Click()
{
    const Qt::CheckState s = chkHideYear->checkState();
    if (s == Qt::PartiallyChecked) return;
    // Unticked greys the year combo the same way Form_Load does.
    if (s == Qt::Unchecked) {
        cboHideYear->setEnabled(false);
        const QColor face = ColourCombo::toQColor(ColourCombo::systemColour(15));
        frmOptions::SetColours(cboHideYear, face, face);
    } else {
        cboHideYear->setEnabled(true);
        frmOptions::SetColours(cboHideYear, ColourCombo::toQColor(ColourCombo::systemColour(5)),
                          ColourCombo::toQColor(ColourCombo::systemColour(8)));
    }
}

void frmOptions::cmdCancel_Click()
{
    // blnCancel tells the opener the dialog was cancelled. The base reject is called because
    // reject() is overridden to come here, and calling it would recurse.
    prog.g.blnCancel = true;
    QDialog::reject();
}

// Escape and closing the window are Cancel: whoever opened the dialog must not
// take them for OK.
void frmOptions::reject() { cmdCancel_Click(); }

// Closes without setting blnCancel, for error paths that have set blnFatalError.
void frmOptions::closeAfterFatal() { QDialog::reject(); }

// ---------------------------------------------------------------------------
// Folder pickers

void frmOptions::SelectPaths(QLineEdit* box)
{
    const QString kind = kindOf(box);
    // The kind is recorded even if the chooser is then cancelled.
    pathCheck.strPathKind = kind;
    try {
        // Kinds holding several paths keep the box text and append the choice after ';'; other
        // kinds replace it.
        const bool multi = options::IsMultiPathKind(kind);
        const QString existing = multi ? box->text() : QString();
        QString title = QStringLiteral("Select your %1 folder.").arg(kind);
        if (multi) title += QStringLiteral("\nIf you have an existing path, it will be added.");
        const QString chosen = prog.services.prompter.chooseFolder(title, QDir::homePath());
        // An empty answer means the chooser was cancelled; the box is untouched.
        if (chosen.isEmpty()) return;

        if (options::IsRootFolder(chosen)) {
            prog.MsgBox(QStringLiteral("%1 should not reside in the root.  Please select a folder.").arg(kind),
                        platform::Icon::Information);
            // For a single-path kind existing is empty, so a root choice clears that box.
            box->setText(existing);
            box->setFocus();
            return;
        }
        // Example: existing "/x/art" and chosen "/y/art" give "/x/art;/y/art".
        box->setText(existing.isEmpty() ? chosen : existing + ';' + chosen);
        cmdOK->setFocus();
    } catch (const std::exception& e) {
        prog.MsgBox(core::ErrorMessage(u"frmOptions: SelectPaths", QString::fromUtf8(e.what())),
                    platform::Icon::Critical);
        // Any exception marks a fatal error and closes the dialog.
        prog.g.blnFatalError = true;
        closeAfterFatal();
    }
}

void frmOptions::cmdSelectMAME_Click()
{
    // The old text comes back when the chooser is cancelled or the chosen MAME cannot run.
    const QString kept = txtMAMEPath->text();
    try {
        const QString file = prog.services.prompter.openFile(QStringLiteral("Select your MAME executable."),
                                                             prog.g.strAppPath, QStringLiteral("Executables (*)"));
        if (file.isEmpty()) {
            txtMAMEPath->setText(kept);
            return;
        }
        txtMAMEPath->setText(file);
        // The folder is the text before the last '/': "/opt/mame/mame" gives "/opt/mame".
        const QString mame = file.left(file.lastIndexOf('/'));
        if (options::IsRootFolder(mame)) {
            prog.MsgBox(QStringLiteral("MAME should not reside in the root."), platform::Icon::Information,
                        platform::Buttons::Ok, 1, QStringLiteral("Options"));
            txtMAMEPath->clear();
            txtMAMEPath->setFocus();
            return;
        }
        QString failure;
        options::FolderProbe probe;
        probe.exists = [](const QString& p) { return FileExists(p); };
        // Runs MAME for its configuration and records any failure text, which is checked after the
        // probe.
        probe.showConfig = [&] {
            core::ShowConfigAnswer answer = core::MameShowConfig(prog, file, mame);
            failure = answer.failure;
            return answer.text;
        };
        probe.home = QDir::homePath();
        // True only for a kind whose box exists and is empty.
        probe.wanted = [this](const QString& kind) {
            const QLineEdit* box = boxOf(kind);
            return box && box->text().isEmpty();
        };
        const std::vector<options::ProposedFolder> proposed = options::ProposedFolders(mame, probe);
        // If the program ended during the probe, the form is left as it is.
        if (prog.ended()) return;
        // A MAME that cannot run here (built for another system, on a mount that
        // forbids running programs, or one that never ends) fills nothing.
        if (!failure.isEmpty()) {
            prog.MsgBox(QStringLiteral("%1 cannot be run on this computer: %2.  Please select a MAME executable "
                                       "that runs here.")
                            .arg(file, failure),
                        platform::Icon::Information, platform::Buttons::Ok, 1, QStringLiteral("Options"));
            txtMAMEPath->setText(kept);
            txtMAMEPath->setFocus();
            return;
        }
        // Proposals fill only boxes still empty, so paths already typed are kept.
        for (const options::ProposedFolder& f : proposed) {
            QLineEdit* box = boxOf(f.kind);
            if (box && box->text().isEmpty()) box->setText(f.value);
        }
        cmdOK->setFocus();
    } catch (const std::exception& e) {
        prog.MsgBox(core::ErrorMessage(u"frmOptions: cmdSelectMAME", QString::fromUtf8(e.what())),
                    platform::Icon::Critical);
        prog.g.blnFatalError = true;
        closeAfterFatal();
    }
}

// ---------------------------------------------------------------------------
// OK

void frmOptions::cmdOK_Click()
{
    // Everything is gathered and checked into a copy first; the options change
    // only when every folder has passed, so a failed OK leaves them untouched.
    Globals n = prog.g;
    // step marks the stage reached for the error message.
    int step = 1;
    try {
        // Starts false and turns true on any selected filter or ticked hide box.
        n.blnFilters = false;

        step = 2;
        // Only selected rows are kept, named by FilterEntryName with the category flag.
        auto entries = [](QListWidget* list, bool category) {
            std::vector<PreferenceEntry> out;
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->isSelected())
                    out.push_back({options::FilterEntryName(list->item(i)->text(), category), true});
            return out;
        };
        n.arrBIOSFilter = entries(lstBIOS, false);
        if (!n.arrBIOSFilter.empty()) n.blnFilters = true;
        step = 3;
        n.arrCategoryFilter = entries(lstCategory, true);
        if (!n.arrCategoryFilter.empty()) n.blnFilters = true;

        step = 4;
        auto hide = [&](QCheckBox* box, bool& target) {
            target = ticked(box);
            if (target) n.blnFilters = true;
        };
        hide(chkHideClonesArcade, n.blnHideArcadeClones);
        hide(chkHideClonesOther, n.blnHideOtherClones);
        hide(chkHidePrelim, n.blnHidePreliminary);
        hide(chkHideVS, n.blnHideVs);
        hide(chkHideYear, n.blnHideYear);
        n.strHideYear = cboHideYear->currentText();
        hide(chkHideBoot, n.blnHideBootleg);
        hide(chkHideCHD, n.blnHideCHD);
        hide(chkHideImperfect, n.blnHideImperfect);

        step = 5;
        n.blnCloneShots = ticked(chkCloneShots);
        // The first checked level wins; with none checked n keeps the old level.
        for (int i = 0; i < 3; ++i)
            if (optSettingsLevel[size_t(i)]->isChecked()) {
                n.intSettingsLevel = i;
                break;
            }
        n.blnUseStarfield = ticked(chkStarfield);
        n.lngListBackColor = listBack_;
        n.lngListFontColor = listText_;
        n.strListFontSize = cboListFontSize->currentText();
        n.blnListGridlines = ticked(chkListGridlines);
        n.strGUIFont = cboGUIFont->currentText();
        n.blnMergedROMSets = ticked(chkMergedROMs);
        n.blnDeleteCFG = ticked(chkKillCFG);
        n.blnUseLinks = ticked(chkUseLinks);
        n.strTheme = cboTheme->currentText();

        step = 6;
        const QString mameText = txtMAMEPath->text();
        auto mameMessage = [&](const QString& text) {
            prog.MsgBox(text, platform::Icon::Information, platform::Buttons::Ok, 1, QStringLiteral("Options"));
        };
        // Split at the last slash: "/opt/mame/mame64" gives folder "/opt/mame" and executable
        // "mame64"; "/opt/mame/" gives an empty executable.
        const qsizetype slash = mameText.lastIndexOf('/');
        // No slash: message and return, with nothing changed.
        if (slash < 0) {
            mameMessage(QStringLiteral("It appears that something is wrong with your MAME path.  Please try again."));
            return;
        }
        n.strPath[Folder::MAME] = mameText.left(slash);
        n.strExecutable = mameText.mid(slash + 1);
        if (n.strExecutable.isEmpty()) {
            mameMessage(QStringLiteral("You must select your MAME executable."));
            txtMAMEPath->setFocus();
            return;
        }
        if (options::IsRootFolder(n.strPath[Folder::MAME])) {
            mameMessage(QStringLiteral("MAME should not reside in the root."));
            txtMAMEPath->clear();
            txtMAMEPath->setFocus();
            return;
        }

        step = 7;
        // The boxes in their order on the form, which is the order they are checked in.
        for (const FolderRow& r : folderRows_) {
            // pathCheck is reset for each row; the first row that fails returns, leaving prog.g
            // untouched, since only n has been written.
            pathCheck.strPathValue = r.box->text();
            pathCheck.strPathOld = prog.g.strPathOld[r.folder];
            pathCheck.strPathKind = core::FolderKey(r.folder);
            pathCheck.blnPathError = false;
            // Emptying the Other ROMs box while viewing other machines is refused; the old path is
            // checked and kept.
            if (r.folder == Folder::MESSROM && r.box->text().isEmpty() && !pathCheck.strPathOld.isEmpty() &&
                prog.g.blnMESSView) {
                prog.MsgBox(QStringLiteral("You cannot remove the Other ROMs path while viewing Other Machines.  "
                                           "You can remove it when you are viewing Arcade Machines.  The original "
                                           "path will still be used."),
                            platform::Icon::Information, platform::Buttons::Ok, 1, QStringLiteral("Options"));
                pathCheck.strPathValue = pathCheck.strPathOld;
            }
            // TestPaths may change strPathValue and set blnPathError; the path list passed may be
            // null, as the copy below allows.
            options::TestPaths(prog, pathCheck, r.box, core::PathListOf(n, r.folder));
            if (pathCheck.blnPathError) {
                pathCheck.blnPathError = false;
                return;
            }
            // The value stored is the one after TestPaths, not the raw box text.
            n.strPath[r.folder] = pathCheck.strPathValue;
        }
        n.strINIPath = prog.g.strDataPath + QStringLiteral("/temp");

        // Every check has passed: the options change now.
        step = 8;
        Globals& g = prog.g;
        // The general options go across by CopyOptions; each row's path list is then copied
        // separately where one exists.
        core::CopyOptions(n, g, core::kByOptionsOk);
        for (const FolderRow& r : folderRows_)
            if (PathList* paths = core::PathListOf(n, r.folder)) *core::PathListOf(g, r.folder) = *paths;

        // Writing the MAME ini may set blnFatalError; the dialog then closes without writing
        // options.ini.
        prog.settings().CreateMAMEIni();
        if (g.blnFatalError) {
            closeAfterFatal();
            return;
        }

        step = 9;
        options::WriteOptionsIni(prog);
        step = 11;
        // Accepts only after both files are written.
        accept();
    } catch (const std::exception& e) {
        prog.MsgBox(core::ErrorMessage(u"frmOptions: cmdOK_Click", QString::fromUtf8(e.what()), step, u"\n",
                                        core::ErrorIn::Small),
                    platform::Icon::Information);
        // An error here is reported, marked fatal and closes the dialog without accepting.
        prog.g.blnFatalError = true;
        closeAfterFatal();
    }
}

// ---------------------------------------------------------------------------

namespace options {

void ShowOptionsDialog(Program& prog, QWidget* owner, std::function<void()> pleaseWaitBack)
{
    // Constructed before the dialog, so it is destroyed after it, outliving the whole modal run.
    const platform::KeysBackToOpener keysBack(owner);
    frmOptions dialog(prog, owner, std::move(pleaseWaitBack));
    // Blocks until the dialog closes; the dialog is destroyed on return.
    dialog.exec();
}

QPixmap StarfieldPicture()
{
    // 275 by 56 black pixels with 140 points; the fixed seed gives the same points on every call.
    QPixmap pm(275, 56);
    pm.fill(Qt::black);
    QPainter p(&pm);
    // The same sky every time.
    QRandomGenerator rng(20251);
    for (int i = 0; i < 140; ++i) {
        const int x = int(rng.bounded(275)), y = int(rng.bounded(56));
        // Shade runs 110 to 255 and blue is 20 higher, capped at 255: shade 240 gives (240, 240,
        // 255).
        const int shade = 110 + int(rng.bounded(146));
        p.setPen(QColor(shade, shade, std::min(255, shade + 20)));
        p.drawPoint(x, y);
        // About one point in 12 gets pixels to its right and below; at the right or bottom edge
        // these fall outside the pixmap and are not drawn.
        if (rng.bounded(12) == 0) {
            p.drawPoint(x + 1, y);
            p.drawPoint(x, y + 1);
        }
    }
    return pm;
}

}  // namespace options
