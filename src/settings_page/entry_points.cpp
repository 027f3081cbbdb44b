// Opening the settings page: on an arcade settings class through the class
// list of Arcade Settings, on the class of the other machines, or on one
// machine's own settings. Each opening fills the page from the settings file
// (or with MAME's defaults), covers the lists and applies the page's rules.
#include "core/program.h"
#include "core/shared_procedures.h"
#include "machines/list_columns.h"
#include "settings/settings_class.h"
#include "settings/settings_model.h"
#include "settings_page/page_controls.h"
#include "settings_page/settings_page.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

using core::FileExists;
using core::Globals;
using core::IsPathLikeName;

namespace settings_page {

namespace {

// The page frame's title while it shows one machine's settings; the entry points compare the title
// with it to tell whether a custom page is open.
const QString kCustom = QStringLiteral("Custom Settings");

// Pairs the text shown in the class list with the stem that is stored in strSettingsType and names
// the class's file, stem plus ".cfg" in the settings folder.
struct ClassEntry {
    const char* text;
    const char* stem;
};

// The classes the class list offers at each Settings Level.
const std::vector<ClassEntry>& ClassEntries(int level)
{
    // Levels 0, 1 and 2 offer 3, 5 and 9 classes, with "LCD" at each; any other level gets the
    // empty list and the class list stays empty.
    static const std::vector<ClassEntry> level0 = {{"Raster", "raster"}, {"Vector", "vector"}, {"LCD", "lcd"}};
    static const std::vector<ClassEntry> level1 = {{"Raster - Color", "raster-c"},
                                                   {"Raster - Monochrome", "raster-m"},
                                                   {"Vector - Color", "vector-c"},
                                                   {"Vector - Monochrome", "vector-m"},
                                                   {"LCD", "lcd"}};
    static const std::vector<ClassEntry> level2 = {
        {"Raster - Col   Hor", "raster-ch"}, {"Raster - Col   Ver", "raster-cv"}, {"Raster - Mon   Hor", "raster-mh"},
        {"Raster - Mon   Ver", "raster-mv"}, {"Vector - Col   Hor", "vector-ch"}, {"Vector - Col   Ver", "vector-cv"},
        {"Vector - Mon   Hor", "vector-mh"}, {"Vector - Mon   Ver", "vector-mv"}, {"LCD", "lcd"}};
    static const std::vector<ClassEntry> none;
    switch (level) {
    case 0: return level0;
    case 1: return level1;
    case 2: return level2;
    default: return none;
    }
}

// Only level 2 abbreviates its texts, so only it gets a tooltip; the other levels clear it.
QString ClassListToolTip(int level)
{
    return level == 2 ? QStringLiteral("Col   Hor = Color Horizontal   Col   Ver = Color Vertical   Mon   Hor = "
                                       "Monochrome Horizontal   Mon   Ver = Monochrome Vertical")
                      : QString();
}

// Ends in a slash so a file name can be appended directly.
QString settingsFolder(const Globals& g) { return g.strDataPath + QStringLiteral("/settings/"); }

// The selected row of the arcade list shown; a null item in any other view.
platform::ListItem selectedArcadeRow(const frmMain& f, const QString& view, bool withUnavailable)
{
    if (view == QLatin1String("All Arcade Machines")) return f.lvAll->selectedItem();
    if (view == QLatin1String("Available Arcade Machines")) return f.lvAvailable->selectedItem();
    // The unavailable list counts only when asked for; CustomSettings does not ask.
    if (withUnavailable && view == QLatin1String("Unavailable Arcade Machines"))
        return f.lvUnavailable->selectedItem();
    return {};
}

void takeArcadeRow(Globals& g, const platform::ListItem& row)
{
    g.recMachine.Machine = row.text();
    // Only the first six characters of the Images column are kept.
    g.recMachine.Images = row.subItem(machines::arcade_col::Images).left(6);
    g.recMachine.ROM = row.subItem(machines::arcade_col::ROM);
}

}  // namespace

// ---------------------------------------------------------------- the slot list

void SettingsPage::DisableListSlots()
{
    // Clearing the text as well leaves no earlier machine's slots on view.
    frmMain& f = prog_.form();
    for (QWidget* w : {static_cast<QWidget*>(f.lblBLinks[25]), static_cast<QWidget*>(f.lblListSlots),
                       static_cast<QWidget*>(f.rtfListSlots)})
        w->setEnabled(false);
    f.rtfListSlots->clear();
}

// Enabling also clears the text; ListSlots fills it again on demand.
void SettingsPage::EnableListSlots()
{
    frmMain& f = prog_.form();
    for (QWidget* w : {static_cast<QWidget*>(f.lblBLinks[25]), static_cast<QWidget*>(f.lblListSlots),
                       static_cast<QWidget*>(f.rtfListSlots)})
        w->setEnabled(true);
    f.rtfListSlots->clear();
}

// ---------------------------------------------------------------- groups the entry points switch

void SettingsPage::enableVectorGroup(bool on)
{
    PageControls& c = *controls();
    frmMain& f = c.form;
    // The vector group: its frames, beam and flicker lists, defaults button, link, five setting
    // labels and each vector post label with its text box, walked in step by txtVectorPost's size.
    std::vector<QWidget*> group{f.Frame.at(6), c.cboBeamMin, c.cboBeamMax, c.cboBeamDotSize, c.cboBeamWeight,
                                c.cboFlicker, f.Frame.at(26), f.cmdVectorPostDefaults, f.lblBLinks[22]};
    for (int i : {22, 36, 73, 37, 23}) group.push_back(c.lblSetting.at(i));
    for (size_t i = 0; i < c.txtVectorPost.size(); ++i) {
        group.push_back(c.lblVectorPost[i]);
        group.push_back(c.txtVectorPost[i]);
    }
    for (QWidget* w : group) w->setEnabled(on);
}

void SettingsPage::enableUIModeKey(bool on)
{
    // Setting label 38 goes with the UI mode key box; only the other machines' page turns them on.
    controls()->lblSetting.at(38)->setEnabled(on);
    controls()->txtUIModeKey->setEnabled(on);
}

void SettingsPage::setRestoreCaptions(const QString& what)
{
    frmMain& f = prog_.form();
    // The button keeps its & mnemonic; the link label shows the same words without it.
    f.cmdRestore->setText(QStringLiteral("R&estore ") + what);
    f.lblBLinks[8]->setText(QStringLiteral("Restore ") + what);
}

void SettingsPage::finishOpening()
{
    // Shared last steps of the class pages and the other machines' page: processor choice,
    // tooltip, raising the defaults frame, then the page's rules and the focus.
    frmMain& f = prog_.form();
    // Outside Windows the processor count is MAME's own choice.
    if (prog_.g.strOS != QLatin1String("Windows_NT")) {
        controls()->lblSetting.at(15)->setEnabled(false);
        controls()->cboNumProcessors->setEnabled(false);
        controls()->cboNumProcessors->setText(QStringLiteral("Auto"));
    }
    f.fraScroll->setToolTip(QString());
    f.fraDefaults->raise();
    ControlStateAll();
    FocusInView(0);
}

// ---------------------------------------------------------------- the class pages

void SettingsPage::openClassPage(const QString& caption, bool vector)
{
    // ValueListsNeeded returns false when filling failed and the program is ending, so no page is
    // opened then.
    if (!controls() || !ValueListsNeeded()) return;
    frmMain& f = prog_.form();
    Globals& g = prog_.g;
    // Raised before LoadControls or SetDefaults fill the controls.
    g.blnLoadingSettings = true;
    ResetScroll(0);
    // A custom page opened on its class keeps the machine's panel.
    if (f.fraDefaults->title() != kCustom) prog_.shell().PanelTextHide();
    f.picIcon->hide();
    f.lblArtwork->hide();
    f.lblScroll->clear();
    f.fraList->setEnabled(false);
    f.fraDefaults->setEnabled(true);
    f.fraDefaults->setTitle(caption);
    g.intPageShown = 1;
    prog_.shell().DisableFormButtons();

    // The lower-cased class stem names the file, e.g. "raster-cv" gives settings/raster-cv.cfg; an
    // empty or path-like stem, or a missing file, gives MAME's defaults.
    const QString stem = f.strSettingsType.toLower();
    const QString file = settingsFolder(g) + stem + QStringLiteral(".cfg");
    if (!stem.isEmpty() && !IsPathLikeName(stem) && FileExists(file)) {
        g.strSettingsFile = file;
        prog_.settingsPage().LoadControls(QString());
    } else {
        prog_.settingsPage().SetDefaults();
    }
    // Only the vector page turns the vector group on; the UI mode key stays off on every class
    // page.
    enableVectorGroup(vector);
    enableUIModeKey(false);
    setRestoreCaptions(QStringLiteral("MAME Defaults"));
    finishOpening();
}

void SettingsPage::RasterSettings() { openClassPage(QStringLiteral("Raster Settings"), false); }

void SettingsPage::VectorSettings() { openClassPage(QStringLiteral("Vector Settings"), true); }

void SettingsPage::LCDSettings()
{
    // The LCD page has one class at every level, whoever opens it.
    if (prog_.mainWindow) prog_.form().strSettingsType = QStringLiteral("lcd");
    // Opened on its own (its link and menu item), the BIOS list may be empty or
    // still hold the last custom page's machine: the class offers MAME's own.
    LoadcboBIOS();
    openClassPage(QStringLiteral("LCD Settings"), false);
}

// Fills the class list for the current Settings Level and, when a selected arcade machine's class
// is among its entries, opens that class's page.
void SettingsPage::SettingsArcade()
{
    if (!controls()) return;
    frmMain& f = prog_.form();
    Globals& g = prog_.g;
    DisableListSlots();
    QComboBox* list = f.cboSettings;
    {
        // Blocked so that clearing the list does not reach cboSettings_Click.
        const QSignalBlocker quiet(list);
        list->clear();
    }
    list->setEnabled(true);
    list->show();
    list->raise();

    // Without a selected machine no class is preselected: the user chooses one.
    const platform::ListItem row = selectedArcadeRow(f, g.strListView, true);
    const bool machine = !row.isNull();
    // The row's machine must be in recMachine before LoadcboBIOS and SetSettingsType read it.
    if (machine) takeArcadeRow(g, row);
    LoadcboBIOS();
    if (machine)
        prog_.settings().SetSettingsType({g.recMachine.Images, g.recMachine.ROM, f.lblPanel[4]->text()},
                                         f.strSettingsType);

    const std::vector<ClassEntry>& entries = ClassEntries(g.intSettingsLevel);
    // A level outside 0..2 leaves the class list empty but enabled.
    if (entries.empty()) return;
    // Stays -1 without a machine or when its stem is not among this level's entries; then no page
    // opens and the user picks a class.
    int selected = -1;
    {
        const QSignalBlocker quiet(list);
        for (int i = 0; i < int(entries.size()); ++i) {
            list->addItem(QString::fromLatin1(entries[i].text));
            if (machine && f.strSettingsType == QLatin1String(entries[i].stem)) selected = i;
        }
        list->setToolTip(ClassListToolTip(g.intSettingsLevel));
        list->setCurrentIndex(selected);
    }
    // The selection was made under the blocker, so the page is opened here once, by a direct call.
    if (selected >= 0) cboSettings_Click();
}

// Searches the texts of all three levels and uses the first match; "LCD" is found at level 0
// whatever the level. The stem's prefix picks the page, and a text matching no entry only moves
// the focus.
void SettingsPage::cboSettings_Click()
{
    frmMain& f = prog_.form();
    const QString text = f.cboSettings->currentText();
    for (int level = 0; level <= 2; ++level) {
        for (const ClassEntry& e : ClassEntries(level)) {
            if (text != QLatin1String(e.text)) continue;
            const QString stem = QString::fromLatin1(e.stem);
            f.strSettingsType = stem;
            if (stem.startsWith(QLatin1String("raster")))
                RasterSettings();
            else if (stem.startsWith(QLatin1String("vector")))
                VectorSettings();
            else
                LCDSettings();
            f.cboSettings->setFocus();
            return;
        }
    }
    f.cboSettings->setFocus();
}

// ---------------------------------------------------------------- the other machines' page

void SettingsPage::SettingsOther()
{
    if (!controls() || !ValueListsNeeded()) return;
    frmMain& f = prog_.form();
    Globals& g = prog_.g;
    // Set before LoadcboBIOS so that the BIOS list is filled for the other machines' class.
    f.strSettingsType = QStringLiteral("other");
    LoadcboBIOS();
    EnableListSlots();
    g.blnLoadingSettings = true;
    ResetScroll(0);
    if (f.fraDefaults->title() != kCustom) {
        prog_.shell().PanelTextHide();
    } else {
        // The description gives way; the short name stays.
        QPalette p = f.lblPanel[1]->palette();
        // The description label takes the window's background colour, so it vanishes while keeping
        // its place in the panel.
        p.setColor(QPalette::WindowText, f.palette().color(QPalette::Window));
        f.lblPanel[1]->setPalette(p);
        f.lblPanel[1]->setToolTip(QString());
    }
    f.picIcon->hide();
    f.lblArtwork->hide();
    f.lblScroll->clear();
    f.fraList->setEnabled(false);
    f.fraDefaults->setEnabled(true);
    f.fraDefaults->setTitle(QStringLiteral("Other Settings"));
    g.intPageShown = 1;
    prog_.shell().DisableFormButtons();

    // The other machines' class has a single file, with no per-level stems.
    const QString file = settingsFolder(g) + QStringLiteral("other.cfg");
    if (FileExists(file)) {
        g.strSettingsFile = file;
        prog_.settingsPage().LoadControls(QString());
    } else {
        prog_.settingsPage().SetDefaults();
    }
    // This page is the only one that turns on both the vector group and the UI mode key.
    enableVectorGroup(true);
    enableUIModeKey(true);
    setRestoreCaptions(QStringLiteral("MAME Defaults"));
    finishOpening();
}

// ---------------------------------------------------------------- one machine's page

void SettingsPage::CustomSettings()
{
    if (!controls()) return;
    frmMain& f = prog_.form();
    Globals& g = prog_.g;

    // The machine first: without one, or with a name that is no file name,
    // there is nothing to edit and the lists stay as they are.
    const bool arcade = g.strListView == QLatin1String("All Arcade Machines")
                        || g.strListView == QLatin1String("Available Arcade Machines");
    // Non-arcade views read lvMESSMachine; the unavailable arcade list is never used here.
    const platform::ListItem row = arcade ? selectedArcadeRow(f, g.strListView, false) : f.lvMESSMachine->selectedItem();
    if (row.isNull()) {
        prog_.MsgBox(QStringLiteral("Select a machine in the list first.  Custom settings belong to one machine."),
                     platform::Icon::Information, platform::Buttons::Ok, 1, kCustom);
        return;
    }
    // The ROM sits in a different column for each kind of list. A path-like name returns before
    // anything on the page changes.
    const QString rom = arcade ? row.subItem(machines::arcade_col::ROM) : row.subItem(machines::other_col::ROM);
    if (IsPathLikeName(rom) || !ValueListsNeeded()) return;

    f.fraList->setEnabled(false);
    g.blnLoadingSettings = true;
    ResetScroll(0);
    f.fraDefaults->setEnabled(true);
    f.fraDefaults->setTitle(kCustom);
    g.intPageShown = 1;
    prog_.shell().DisableFormButtons();

    if (arcade) {
        takeArcadeRow(g, row);
    } else {
        // An other machine is marked by Images "Other", which skips SetSettingsType below.
        g.recMachine.Images = QStringLiteral("Other");
        g.recMachine.ROM = rom;
    }
    LoadcboBIOS();
    if (g.recMachine.Images != QLatin1String("Other"))
        prog_.settings().SetSettingsType({g.recMachine.Images, rom, f.lblPanel[4]->text()}, f.strSettingsType);

    // The family decides which page opens and what Restore offers.
    const QString family = settings::DisplayFamily(g.recMachine.Images);
    const QString machineFile = settingsFolder(g) + rom + QStringLiteral(".cfg");
    // A machine's own file is loaded directly. Example: family "Vector" whose class file exists
    // gives "Restore Vector Settings", and without it "Restore MAME Defaults"; family "N/A" is
    // named "Raster".
    if (FileExists(machineFile)) {
        if (family == QLatin1String("Other"))
            f.strSettingsType = QStringLiteral("other");
        else if (family == QLatin1String("LCD"))
            f.strSettingsType = QStringLiteral("lcd");
        const bool classFile = !IsPathLikeName(f.strSettingsType)
                               && FileExists(settingsFolder(g) + f.strSettingsType + QStringLiteral(".cfg"));
        const QString familyName = family == QLatin1String("N/A") ? QStringLiteral("Raster") : family;
        if (classFile)
            setRestoreCaptions(familyName + QStringLiteral(" Settings"));
        else
            setRestoreCaptions(family == QLatin1String("Other") ? QStringLiteral("Other Defaults")
                                                                : QStringLiteral("MAME Defaults"));
        g.strSettingsFile = machineFile;
        prog_.settingsPage().LoadControls(QString());
        enableVectorGroup(family == QLatin1String("Vector"));
        enableUIModeKey(false);
        // This branch applies the page's rules and the focus itself instead of calling
        // finishOpening.
        ControlStateAll();
        FocusInView(0);
        // For an other machine the panel's second label shows the ROM name.
        if (family == QLatin1String("Other")) f.lblPanel[2]->setText(rom);
    } else if (family == QLatin1String("Vector")) {
        VectorSettings();
    } else if (family == QLatin1String("LCD")) {
        LCDSettings();
    } else if (family == QLatin1String("Other")) {
        SettingsOther();
    } else {
        RasterSettings();
    }

    // Repeated after every branch, so only other machines keep the slot list, including when their
    // own file was loaded.
    if (family == QLatin1String("Other"))
        EnableListSlots();
    else
        DisableListSlots();
    prog_.shell().SetScrollSettingsName();
    // The class pages set their own title, so kCustom is set again at the end.
    f.fraDefaults->setTitle(kCustom);
    f.fraDefaults->raise();
}

}  // namespace settings_page
