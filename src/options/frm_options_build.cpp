// The Options dialog's controls, where they sit on the tall content panel, and
// the layout and scrolling of that panel behind its viewport.
#include "options/frm_options.h"

#include "options/options_layout.h"
#include "platform/colour_combo.h"
#include "platform/multi_select_list.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStandardPaths>

#include <cmath>
#include <optional>

using core::Folder;

using options::kTwipsPerPixel;
using options::TwipsRect;
using platform::ColourCombo;

namespace {

// Rounds to the nearest pixel; std::lround sends halves away from zero. Each place() call converts
// edges with it, never widths alone.
int px(int twips) { return int(std::lround(double(twips) / kTwipsPerPixel)); }

// The designed places inside the groups (twips, relative to the group).
constexpr int kRowPitch = 330;  // check boxes
// Left edge, in twips within the hide filters panel, of the right column of check boxes; the left
// column starts at 120.
constexpr int kColB = 4680;     // second column of the hide filters

// Sets the object name and hands back the same pointer with its own type, so a control can be
// created, named and stored in one expression.
template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

}  // namespace

// Converts both edges of the rectangle and subtracts, so two controls that share an edge in twips
// also share it in pixels. Rounding each width on its own could open a gap or an overlap of one
// pixel.
void frmOptions::place(QWidget* w, const TwipsRect& r)
{
    // Inside the viewport, places count from within its border.
    const QPoint origin = w->parentWidget() == picOptions ? picOptions->contentsRect().topLeft() : QPoint();
    // Children of picOptions (the content panel and the scroll bar) are shifted by the frame's
    // contents origin. Children of any other parent count from that parent's top-left corner.
    const int left = px(r.Left), top = px(r.Top);
    w->setGeometry(origin.x() + left, origin.y() + top, px(r.Left + r.Width) - left, px(r.Top + r.Height) - top);
}

// Order matters here: picOptions and the five preferences panels must exist before the builders
// that create children on them. The combo box loop runs last, so it reaches every combo box that
// the builders placed inside picOptionsInsert.
void frmOptions::buildControls()
{
    // The window has no system frame, so this one-pixel border is the only outline it shows.
    setStyleSheet(QStringLiteral("frmOptions { border: 1px solid #404040; }"));
    // Print LB writes its two list files into this folder.
    strListsFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);

    // The strip spans the full designed width at the top of the window, above the viewport that
    // starts at 420 twips.
    lblTitle = named(new QLabel(QStringLiteral("  Gallivex Options"), this), "lblTitle");
    place(lblTitle, {0, 0, 10620, 345});
    lblTitle->setStyleSheet(QStringLiteral("background:#203a70; color:white; font-weight:bold;"));
    // The strip lets mouse events through to the window, which starts the drag.
    lblTitle->setAttribute(Qt::WA_TransparentForMouseEvents);

    // A plain one-pixel box; place() later offsets its children by this border through
    // contentsRect().
    picOptions = named(new QFrame(this), "picOptions");
    picOptions->setFrameShape(QFrame::Box);
    picOptions->setFrameShadow(QFrame::Plain);
    picOptions->setLineWidth(1);
    // The viewport's parent is the dialog itself, so no border offset applies to it.
    place(picOptions, {180, 420, 10230, 9135});
    // The wheel anywhere over the content moves the scroll bar.
    picOptions->installEventFilter(this);

    // Created without a geometry; Form_Resize gives it its width, height and current top.
    picOptionsInsert = named(new QWidget(picOptions), "picOptionsInsert");
    // A child of the viewport, so it stays put while picOptionsInsert moves beside it.
    VScroll = named(new QScrollBar(Qt::Vertical, picOptions), "VScroll");

    fraPreferences = named(new QGroupBox(QStringLiteral("Preferences"), picOptionsInsert), "fraPreferences");
    // Five panels, in the order listed in the header. Each fills its own background, so it paints
    // over whatever lies behind it in the group box.
    for (size_t i = 0; i < fraPreferencesInsert.size(); ++i) {
        QWidget* box = new QWidget(fraPreferences);
        box->setObjectName(QStringLiteral("fraPreferencesInsert_%1").arg(i));
        box->setAutoFillBackground(true);
        fraPreferencesInsert[i] = box;
    }
    // The groups go first because they fill the panels made just above. Path rows and buttons do
    // not depend on them.
    buildGroups();
    buildPathRows();
    buildButtons();
    // A list changes its value under the wheel only once it has the focus;
    // until then the wheel scrolls the dialog, so scrolling past a list never
    // picks a theme or a font by accident.
    for (QComboBox* list : picOptionsInsert->findChildren<QComboBox*>()) {
        // StrongFocus takes focus from Tab and clicks but not from the wheel, so rolling the wheel
        // over a list cannot focus it. The event filter then redirects that wheel to the scroll
        // bar.
        list->setFocusPolicy(Qt::StrongFocus);
        list->installEventFilter(this);
    }
}

void frmOptions::buildGroups()
{
    // Creates a named check box on the given panel.
    auto check = [](QWidget* parent, const QString& caption, const char* name) {
        return named(new QCheckBox(caption, parent), name);
    };

    // --- 0: hide filters ---
    QWidget* g0 = fraPreferencesInsert[0];
    chkHideClonesArcade = check(g0, QStringLiteral("Hide Clone Arcade Machines"), "chkHideClonesArcade");
    chkHideClonesOther = check(g0, QStringLiteral("Hide Clone Other Machines"), "chkHideClonesOther");
    chkHidePrelim = check(g0, QStringLiteral("Hide Preliminary Arcade Machines"), "chkHidePrelim");
    chkHideVS = check(g0, QStringLiteral("Hide \"Vs.\" Arcade Machines"), "chkHideVS");
    chkHideBoot = check(g0, QStringLiteral("Hide Bootleg Arcade Machines"), "chkHideBoot");
    chkHideImperfect = check(g0, QStringLiteral("Hide Imperfect Arcade Machines"), "chkHideImperfect");
    chkHideYear = check(g0, QStringLiteral("Hide Arcade Machines After:"), "chkHideYear");
    // Created empty here; the combo box is filled elsewhere.
    cboHideYear = named(new QComboBox(g0), "cboHideYear");
    cboHideYear->setAutoFillBackground(true);
    cboHideYear->setAccessibleName(QStringLiteral("Hide Arcade Machines After"));
    // The doubled ampersand shows one literal "&", because a single one would mark a keyboard
    // mnemonic.
    chkHideCHD = check(g0, QStringLiteral("Hide Arcade && Other Machines Which Require Hard Disk (.chd) Images"),
                       "chkHideCHD");
    // Row r sits at 90 + 330·r twips: row 0 at 90, row 3 at 1080, row 4 at 1410.
    auto row = [](int r) { return 90 + r * kRowPitch; };
    place(chkHideClonesArcade, {120, row(0), 4440, 300});
    place(chkHidePrelim, {kColB, row(0), 4480, 300});
    place(chkHideClonesOther, {120, row(1), 4440, 300});
    place(chkHideVS, {kColB, row(1), 4480, 300});
    place(chkHideBoot, {120, row(2), 4440, 300});
    place(chkHideImperfect, {kColB, row(2), 4480, 300});
    place(chkHideYear, {120, row(3), 3120, 300});
    // Raised 30 twips and 345 high, the combo box runs from 1050 to 1395. That straddles the check
    // box beside it, which runs from 1080 to 1380.
    place(cboHideYear, {3300, row(3) - 30, 1080, 345});
    // One row spanning both columns, since its caption is too long for one.
    place(chkHideCHD, {120, row(4), 9040, 300});

    // --- 1 and 2: the filter lists, each with its warning in the same place ---
    auto filterList = [&](QWidget* g, QLabel*& caption, const QString& text, QListWidget*& list,
                          QLabel*& warning, QPushButton*& all, const char* listName, const char* warnName,
                          const char* allName) {
        caption = new QLabel(text, g);
        place(caption, {120, 75, 8100, 270});
        warning = named(new QLabel(g), warnName);
        warning->setWordWrap(true);
        warning->setAlignment(Qt::AlignCenter);
        warning->setAutoFillBackground(true);
        // The warning reads as red text on a system colour taken through ColourCombo.
        SetColours(warning, ColourCombo::toQColor(ColourCombo::systemColour(5)), QColor(255, 0, 0));
        list = named(new platform::MultiSelectList(g), listName);
        list->setAccessibleName(text);
        // The warning and the list share one rectangle. The list is created after the warning, so
        // it is painted over it while both are visible.
        const TwipsRect listPlace{120, 390, 8100, 1980};
        place(warning, listPlace);
        place(list, listPlace);
        all = named(new QPushButton(QStringLiteral("All"), g), allName);
        all->setAccessibleDescription(QStringLiteral("Selects every entry of the list"));
        place(all, {8340, 390, 810, 360});
        // Hidden from the start; showing it is left to other code.
        all->hide();
    };
    filterList(fraPreferencesInsert[1], lblBFilter, QStringLiteral("BIOS Filter (Systems Requiring These BIOS ROMs)"),
               lstBIOS, lblBIOSWarning, cmdSelectAllBIOS, "lstBIOS", "lblBIOSWarning", "cmdSelectAllBIOS");
    filterList(fraPreferencesInsert[2], lblCFilter,
               QStringLiteral("Category Filter (BIOS, Device, Screenless And Virtual Systems Are Always Filtered)"),
               lstCategory, lblCategoryWarning, cmdSelectAllCategory, "lstCategory", "lblCategoryWarning",
               "cmdSelectAllCategory");
    // The lambda does not name the caption, so the two captions get their names here.
    lblBFilter->setObjectName(QStringLiteral("lblBFilter"));
    lblCFilter->setObjectName(QStringLiteral("lblCFilter"));
    lstBIOS->setToolTip(QStringLiteral("The Bios ListBox Updates Everytime Gallivex Creates The Listinfo.xml"));
    lstCategory->setToolTip(
        QStringLiteral("The Category ListBox Updates If Catver.ini Is Found In The Gallivex Support Directory"));
    lblBFilter->setToolTip(QStringLiteral("Does Not Apply To Machines Formally Found In MESS"));

    // --- 3: Settings Level ---
    QWidget* g3 = fraPreferencesInsert[3];
    lblSLevel = named(new QLabel(QStringLiteral("Settings Level"), g3), "lblSLevel");
    QFont bold = lblSLevel->font();
    bold.setBold(true);
    lblSLevel->setFont(bold);
    place(lblSLevel, {120, 90, 3000, 270});
    // All three radio buttons share one parent, which makes them mutually exclusive by Qt's
    // default.
    const char* levelNames[] = {"Basic", "Standard", "Advanced"};
    const int levelLefts[] = {120, 1620, 3270};
    for (size_t i = 0; i < optSettingsLevel.size(); ++i) {
        optSettingsLevel[i] = new QRadioButton(QString::fromLatin1(levelNames[i]), g3);
        optSettingsLevel[i]->setObjectName(QStringLiteral("optSettingsLevel_%1").arg(i));
        place(optSettingsLevel[i], {levelLefts[i], 420, 1500, 300});
    }
    lblSettingsLevel = named(new QLabel(g3), "lblSettingsLevel");
    lblSettingsLevel->setWordWrap(true);
    lblSettingsLevel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Left empty here; the text is set elsewhere.
    place(lblSettingsLevel, {120, 780, 9040, 1140});

    // --- 4: list appearance, with its sample ---
    QWidget* g4 = fraPreferencesInsert[4];
    // Captions sit 30 twips below their field's top. Row 2, for example, puts its caption at 900
    // and its field at 870, so the text lines up within the 345-twip field.
    auto lbl = [&](const QString& text, int r) {
        auto* l = new QLabel(text, g4);
        place(l, {120, 90 + r * 390 + 30, 1800, 270});
        return l;
    };
    // Every field starts at 1980 twips, in rows 390 twips apart, starting at 90.
    auto field = [&](QWidget* w, int r, int width) { place(w, {1980, 90 + r * 390, width, 345}); };
    auto* lblTheme = lbl(QStringLiteral("Theme:"), 0);
    cboTheme = named(new QComboBox(g4), "cboTheme");
    field(cboTheme, 0, 2700);
    lblListBackColor = named(lbl(QStringLiteral("List Back Color:"), 1), "lblListBackColor");
    odclListBackColor = named(new ColourCombo(g4), "odclListBackColor");
    field(odclListBackColor, 1, 2700);
    lblListFontColor = named(lbl(QStringLiteral("List Font Color:"), 2), "lblListFontColor");
    cmdFontColor = named(new QPushButton(QStringLiteral("Color..."), g4), "cmdFontColor");
    field(cmdFontColor, 2, 1200);
    lblListFontSize = named(lbl(QStringLiteral("List Font Size:"), 3), "lblListFontSize");
    cboListFontSize = named(new QComboBox(g4), "cboListFontSize");
    field(cboListFontSize, 3, 900);
    auto* lblGUIFont = lbl(QStringLiteral("UI Font:"), 4);
    cboGUIFont = named(new QComboBox(g4), "cboGUIFont");
    field(cboGUIFont, 4, 2700);
    // Ties each caption to its control for focus and accessibility. The font colour button has no
    // buddy.
    lblTheme->setBuddy(cboTheme);
    lblListBackColor->setBuddy(odclListBackColor);
    lblListFontSize->setBuddy(cboListFontSize);
    lblGUIFont->setBuddy(cboGUIFont);
    cboTheme->setAccessibleName(QStringLiteral("Theme"));
    odclListBackColor->setAccessibleName(QStringLiteral("List Back Color"));
    cboListFontSize->setAccessibleName(QStringLiteral("List Font Size"));
    cboGUIFont->setAccessibleName(QStringLiteral("UI Font"));
    chkKillCFG = check(g4, QStringLiteral("Delete Machine's .Cfg After Run"), "chkKillCFG");
    // Row 5 of the caption grid: 90 + 5·390 = 2040 twips.
    place(chkKillCFG, {120, 90 + 5 * 390, 4500, 300});

    // The sample's layers below use pixels, not twips. Each is 275 x 56, the same size as the
    // starfield picture.
    picSample = named(new QWidget(g4), "picSample");
    place(picSample, {4860, 90, 4125, 840});
    lblListBack = named(new QLabel(picSample), "lblListBack");
    lblListBack->setGeometry(0, 0, 275, 56);
    lblListBack->setAutoFillBackground(true);
    imgStarfield = named(new QLabel(picSample), "imgStarfield");
    imgStarfield->setGeometry(0, 0, 275, 56);
    imgStarfield->setPixmap(options::StarfieldPicture());
    imgStarfield->setAccessibleName(QStringLiteral("Starfield"));
    lblListText = named(new QLabel(QStringLiteral("Text Appearance"), picSample), "lblListText");
    // The text layer lets the back colour or the starfield show through it.
    lblListText->setAttribute(Qt::WA_TranslucentBackground);
    lblListText->setIndent(12);
    // Only the position is set here; fitListText sizes the label.
    lblListText->move(0, 16);
    fitListText();
    // Grey horizontal lines for the gridline sample; placeGridLines gives them their places.
    for (size_t i = 0; i < lLine.size(); ++i) {
        lLine[i] = new QFrame(picSample);
        lLine[i]->setObjectName(QStringLiteral("lLine_%1").arg(i));
        lLine[i]->setFrameShape(QFrame::HLine);
        lLine[i]->setFrameShadow(QFrame::Plain);
        lLine[i]->setStyleSheet(QStringLiteral("color: #808080;"));
    }
    chkStarfield = check(g4, QStringLiteral("Show Starfield Image Background"), "chkStarfield");
    chkListGridlines = check(g4, QStringLiteral("Show List Gridlines"), "chkListGridlines");
    chkUseLinks = check(g4, QStringLiteral("Link Style UI"), "chkUseLinks");
    chkCloneShots = check(g4, QStringLiteral("Show Parent Screen Shot For Clones"), "chkCloneShots");
    chkMergedROMs = check(g4, QStringLiteral("Merged ROM Sets"), "chkMergedROMs");
    // r counts up as the loop runs, giving tops of 1020, 1350, 1680, 2010 and 2340 twips.
    int r = 0;
    for (QCheckBox* c : {chkStarfield, chkListGridlines, chkUseLinks, chkCloneShots, chkMergedROMs})
        place(c, {4860, 1020 + kRowPitch * r++, 4300, 300});
    chkMergedROMs->setToolTip(
        QStringLiteral("Gallivex Will Assume All Clones Are Installed If The Parent ROM Is Installed"));
    const QString notOther = QStringLiteral("Does Not Apply To Other Machines List");
    for (QWidget* w : std::initializer_list<QWidget*>{chkStarfield, lblListFontSize, lblListFontColor, lblListBackColor})
        w->setToolTip(notOther);
}

void frmOptions::buildPathRows()
{
    fraSearchPaths = named(new QGroupBox(QStringLiteral("Core Search Path Options"), picOptionsInsert), "fraSearchPaths");
    fraOutputDirectories =
        named(new QGroupBox(QStringLiteral("Core Output Directory Options"), picOptionsInsert), "fraOutputDirectories");
    lblMultiplePathsAllowed = named(
        new QLabel(QStringLiteral("* Multiple Paths Separated By A Semicolon Are Supported"), picOptionsInsert),
        "lblMultiplePathsAllowed");

    // index is both the key in Label and the number in the caption's object name. The indexes are
    // not consecutive, so Label is a map rather than an array.
    auto row = [&](QGroupBox* frame, std::vector<RowWidgets>& rows, int index, const QString& caption,
                   QLineEdit*& box, QPushButton*& picker, const char* name, std::optional<Folder> folder) {
        auto* l = new QLabel(caption, frame);
        l->setObjectName(QStringLiteral("Label_%1").arg(index));
        // Shows the caption exactly as written, with its leading spaces and asterisk.
        l->setTextFormat(Qt::PlainText);
        Label[index] = l;
        box = new QLineEdit(frame);
        // Builds the same name as the member: "ArcadeROM" gives "txtArcadeROMPath".
        box->setObjectName(QString::fromLatin1("txt") + QLatin1String(name) + QStringLiteral("Path"));
        // Trimmed, with the colon removed: "         Hash:" becomes "Hash" and "Arcade ROMs *:"
        // becomes "Arcade ROMs *".
        box->setAccessibleName(caption.trimmed().remove(QLatin1Char(':')));
        picker = new QPushButton(QStringLiteral("..."), frame);
        picker->setObjectName(QString::fromLatin1("cmdSelect") + QLatin1String(name));
        picker->setAccessibleName(QStringLiteral("Select ") + caption.trimmed().remove(QLatin1Char(':')));
        l->setBuddy(box);
        // Push order is the order on the form. Form_Resize pairs these rows by position with the
        // layout's row places.
        rows.push_back({l, box, picker});
        // Only rows that carry a folder are collected. The MAME Exe row passes std::nullopt, so it
        // stays out of folderRows_ and uses its own picker handler.
        if (folder) folderRows_.push_back({box, picker, *folder});
    };
    auto& s = searchRows_;
    row(fraSearchPaths, s, 1, QStringLiteral("MAME Exe:"), txtMAMEPath, cmdSelectMAME, "MAME", std::nullopt);
    row(fraSearchPaths, s, 2, QStringLiteral("Arcade ROMs *:"), txtArcadeROMPath, cmdSelectArcadeROM, "ArcadeROM",
        Folder::ArcadeROM);
    row(fraSearchPaths, s, 4, QStringLiteral("Other ROMs *:"), txtMESSROMPath, cmdSelectMESSROM, "MESSROM",
        Folder::MESSROM);
    // The leading spaces indent Hash and Software under Other ROMs.
    row(fraSearchPaths, s, 5, QStringLiteral("         Hash:"), txtMESSHashPath, cmdSelectMESSHash, "MESSHash",
        Folder::MESSHash);
    row(fraSearchPaths, s, 6, QStringLiteral("         Software *:"), txtMESSSoftwarePath, cmdSelectMESSSoftware,
        "MESSSoftware", Folder::MESSSoftware);
    row(fraSearchPaths, s, 8, QStringLiteral("Samples:"), txtSamPath, cmdSelectSam, "Sam", Folder::Sam);
    row(fraSearchPaths, s, 9, QStringLiteral("Artwork *:"), txtArtworkPath, cmdSelectArtwork, "Artwork",
        Folder::Artwork);
    row(fraSearchPaths, s, 10, QStringLiteral("Controller:"), txtCtrlrPath, cmdSelectCtrlr, "Ctrlr", Folder::Ctrlr);
    row(fraSearchPaths, s, 13, QStringLiteral("Cheat:"), txtCheatPath, cmdSelectCheat, "Cheat", Folder::Cheat);
    row(fraSearchPaths, s, 15, QStringLiteral("Plugins:"), txtPluginsPath, cmdSelectPlugins, "Plugins",
        Folder::Plugins);
    row(fraSearchPaths, s, 16, QStringLiteral("Language:"), txtLanguagePath, cmdSelectLanguage, "Language",
        Folder::Language);
    auto& o = outputRows_;
    row(fraOutputDirectories, o, 17, QStringLiteral("Cfg:"), txtCfgPath, cmdSelectCfg, "Cfg", Folder::Cfg);
    row(fraOutputDirectories, o, 18, QStringLiteral("Nvram:"), txtNvramPath, cmdSelectNvram, "Nvram", Folder::Nvram);
    row(fraOutputDirectories, o, 19, QStringLiteral("Input:"), txtInpPath, cmdSelectInp, "Inp", Folder::Inp);
    row(fraOutputDirectories, o, 20, QStringLiteral("State:"), txtStatePath, cmdSelectState, "State", Folder::State);
    row(fraOutputDirectories, o, 21, QStringLiteral("Snapshot:"), txtSnapPath, cmdSelectSnap, "Snap", Folder::Snap);
    row(fraOutputDirectories, o, 22, QStringLiteral("Diff:"), txtDiffPath, cmdSelectDiff, "Diff", Folder::Diff);

    // The "Future Use" row: hidden, taking no room.
    auto* future = new QLabel(QStringLiteral("Future Use"), fraSearchPaths);
    // Kept under Label[3] so the caption can still be found by its index, although it never shows.
    future->setObjectName(QStringLiteral("Label_3"));
    future->hide();
    Label[3] = future;
    // Not added to searchRows_, so Form_Resize never gives these two a place, and they stay
    // hidden.
    txtOtherMAMEROMPath = named(new QLineEdit(fraSearchPaths), "txtOtherMAMEROMPath");
    cmdSelectOtherMAMEROM = named(new QPushButton(QStringLiteral("..."), fraSearchPaths), "cmdSelectOtherMAMEROM");
    txtOtherMAMEROMPath->hide();
    cmdSelectOtherMAMEROM->hide();
}

// The buttons are children of the dialog, not of the scrolled panel, so they stay put while the
// content scrolls.
void frmOptions::buildButtons()
{
    // Each button is 1215 twips wide, and the lefts step by 1335, which leaves a 120-twip gap.
    auto button = [this](const QString& caption, const char* name, int left) {
        auto* b = named(new QPushButton(caption, this), name);
        place(b, {left, 9690, 1215, 420});
        return b;
    };
    cmdReset = button(QStringLiteral("Defaults"), "cmdReset", 180);
    cmdMyDefaults = button(QStringLiteral("Presets"), "cmdMyDefaults", 1515);
    cmdPrintLB = button(QStringLiteral("Print LB"), "cmdPrintLB", 2850);
    cmdBack = button(QStringLiteral("< &Back"), "cmdBack", 5190);
    cmdNext = button(QStringLiteral("&Next >"), "cmdNext", 6525);
    cmdOK = button(QStringLiteral("OK"), "cmdOK", 7860);
    cmdCancel = button(QStringLiteral("Cancel"), "cmdCancel", 9195);
    cmdReset->setToolTip(QStringLiteral("Puts The Filters And The Appearance Back To Their Defaults"));
    cmdMyDefaults->setToolTip(QStringLiteral("Applies A Preset Selection Of Filters And Appearance"));
    cmdPrintLB->hide();
    cmdBack->hide();
    cmdNext->hide();
    // Enter triggers OK whenever the focused control does not consume the key itself.
    cmdOK->setDefault(true);
}

// ---------------------------------------------------------------------------
// Layout and scrolling

void frmOptions::Form_Resize()
{
    // Builds the whole layout from the viewport's inner height in twips, border excluded, then
    // applies it. At the end it raises the sample's layers one by one, so the one raised last, the
    // second grid line, ends up on top.
    options::OptionsLayoutInput in;
    in.viewportInnerHeight = picOptions->contentsRect().height() * kTwipsPerPixel;
    layout_ = options::ComputeOptionsLayout(in);
    const options::OptionsLayout& l = layout_;

    // Places the panels inside fraPreferences before placing fraPreferences itself; their
    // rectangles are relative to the group.
    for (size_t k = 0; k < fraPreferencesInsert.size(); ++k) place(fraPreferencesInsert[k], l.groups[k]);
    place(fraPreferences, l.fraPreferences);
    place(fraSearchPaths, l.fraSearchPaths);
    auto rows = [this](const std::vector<RowWidgets>& widgets, const std::vector<options::PathRowPlace>& places) {
        // Stops at the shorter of the two lists, so a layout with fewer places than rows leaves
        // the extra rows where they were.
        for (size_t i = 0; i < widgets.size() && i < places.size(); ++i) {
            place(widgets[i].label, places[i].label);
            place(widgets[i].box, places[i].box);
            place(widgets[i].button, places[i].button);
        }
    };
    rows(searchRows_, l.searchRows);
    place(lblMultiplePathsAllowed, l.lblMultiplePathsAllowed);
    place(fraOutputDirectories, l.fraOutputDirectories);
    rows(outputRows_, l.outputRows);
    // The content keeps where the scroll bar has put it.
    place(picOptionsInsert, {l.picOptionsInsert.Left, insertTop_, l.picOptionsInsert.Width, l.picOptionsInsert.Height});

    place(VScroll, l.VScroll);
    // Clamps at zero so a layout that fits leaves the range as 0..0.
    VScroll->setRange(0, std::max(0, l.vscrollMax));
    VScroll->setEnabled(l.scrolls);
    // The step sizes are set only when the content is taller than the viewport.
    if (l.scrolls) SetScrollChanges();

    // The sample's layers: back colour at the bottom, the lines on top.
    for (QWidget* w : std::initializer_list<QWidget*>{lblListBack, imgStarfield, lblListText, lLine[0], lLine[1]})
        w->raise();
}

// Does nothing while the layout fits. Otherwise it turns the scroll bar's pixel value into a top
// in twips through ScrolledTop and moves the content there.
void frmOptions::ScrollOptionsPanel()
{
    if (!layout_.scrolls) return;
    // Stored so the next Form_Resize keeps the scrolled position instead of snapping back.
    insertTop_ = options::ScrolledTop(VScroll->value());
    const TwipsRect& r = layout_.picOptionsInsert;
    place(picOptionsInsert, {r.Left, insertTop_, r.Width, r.Height});
}

void frmOptions::SetScrollChanges()
{
    VScroll->setSingleStep(options::kScrollSmallChange);
    VScroll->setPageStep(options::kScrollLargeChange);
}

// The base handler runs first, so the new size is in place before Form_Resize reads the viewport's
// contents rectangle.
void frmOptions::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    Form_Resize();
}

// Wheel events that reach an unfocused combo box are always consumed: they go to the scroll bar if
// it is enabled and are dropped otherwise. A focused combo box falls through to its normal
// handling.
bool frmOptions::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Wheel) {
        auto* list = qobject_cast<QComboBox*>(watched);
        if (list && !list->hasFocus()) {
            // The same event object is handed to the scroll bar, which moves as if the wheel had
            // turned over it.
            if (VScroll->isEnabled()) QApplication::sendEvent(VScroll, e);
            return true;
        }
        // Wheel events that reach the viewport scroll only while scrolling is enabled; otherwise
        // they pass on to the default handling.
        if (watched == picOptions && VScroll->isEnabled()) {
            QApplication::sendEvent(VScroll, e);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}
