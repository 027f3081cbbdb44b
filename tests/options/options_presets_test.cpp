/*
 * Tests the options dialog's two quick-setting buttons (cmdMyDefaults, the preset, and cmdReset,
 * the defaults), the preset's category word rule, the development-mode select-all buttons and
 * cmdPrintLB's list dump. Each test builds an OptionsEnv, writes biosfilter.txt and catver.ini
 * where it needs filled lists, and sets Globals to values unlike what a button picks. It then
 * opens frmOptions and clicks, and checks the widgets. Globals and options.ini change only through
 * cmdOK, so the tests read the dialog before OK and the stored state after it.
 */
#include "options/options_presets.h"

#include "frm_options_env.h"
#include "options/frm_options.h"
#include "platform/colour_combo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <gtest/gtest.h>

using core::Globals;

using platform::ColourCombo;

namespace {

// Four BIOS entries, one per CRLF line; the preset selects all but the Sega ST-V one. cmdPrintLB
// writes lstBIOS back byte for byte, so these bytes must match the dialog's own line format.
const QByteArray kBiosFilter =
    "Hide Max-A-Flex Machines: Maxaflex\r\nHide Neo-Geo MV-6F Machines: Neogeo\r\n"
    "Hide PlayChoice-10 Machines: Playch10\r\nHide Sega ST-V Machines: Stvbios\r\n";

// The categories of the preset's examples, with two more its words reach.
const QByteArray kCatver =
    "[Category]\r\n"
    "a=Tabletop / Shanghai\r\nb=Tabletop / Go\r\nc=Quiz / Hangman\r\nd=Quiz / Questions In English\r\n"
    "e=Quiz / Japanese\r\nf=Casino / Cards\r\ng=Maze\r\nh=Misc. / Redemption\r\ni=Medical\r\n";

// Packs 243 into each of the three low bytes: 243 + 243*256 + 243*65536 = 15987699, compared with
// listBackValue when the preset picks Windows 11 Light.
constexpr qint32 kWin11Light = 243 | (243 << 8) | (243 << 16);

// Lets the loops over lists of boxes below read as one call per box.
bool ticked(const QCheckBox* box) { return box->isChecked(); }

}  // namespace

// The word rule alone, on the entries the preset is known for.
TEST(OptionsPresets, WordRuleSelectsByWordsAnywhereUnlessAnExceptionOccurs)
{
    // An entry as the category list shows it, "Hide " + category + " Systems", and whether the
    // preset's rule picks it.
    struct Case {
        const char* entry;
        bool selected;
    } cases[] = {
        {"Hide Tabletop / Shanghai Systems", false},       // exception
        {"Hide Tabletop / Go Systems", true},              // "hide tabletop"
        {"Hide Quiz / Hangman Systems", false},            // exception
        {"Hide Quiz / Questions In English Systems", false},
        {"Hide Quiz / Japanese Systems", true},
        {"Hide Casino / Cards Systems", true},
        {"Hide Maze Systems", false},
        {"Hide Misc. / Redemption Systems", true},         // a word anywhere
        {"Hide Medical Systems", true},                    // "medical", not "hide medal"
        {"Hide Medal Game Systems", true},
        {"Hide Electromechanical / Pinball Systems", true},
        {"Hide Music / Player / MP3 Systems", true},       // "player /"
        {"Hide Shooter / Slot Car Systems", false},        // "hide slot" only at the start
        {"HIDE SLOT MACHINE / VIDEO SYSTEMS", true},       // letter case aside
    };
    // Each entry is checked alone, and a failure prints the entry text.
    for (const Case& c : cases)
        EXPECT_EQ(options::PresetSelectsCategory(QString::fromLatin1(c.entry)), c.selected) << c.entry;
}

// Runs once as a normal run and once in development mode (blnIDE); only the chosen theme and its
// sample colours differ between the two.
TEST(OptionsPresets, PresetSetsTheFiltersAndTheAppearanceAndOkStoresThem)
{
    for (bool ide : {false, true}) {
        SCOPED_TRACE(ide ? "development mode" : "normal run");
        OptionsEnv env;
        env.validFolders();
        testenv::writeAll(env.d + "/output/biosfilter.txt", kBiosFilter);
        testenv::writeAll(env.d + "/support/catver.ini", kCatver);
        Globals& g = env.prog.g;
        g.blnIDE = ide;
        // The Sega entry and Maze start selected, so the results show that the preset clears
        // selections it does not want rather than adding to them.
        g.arrBIOSFilter = {{"Sega ST-V Machines: Stvbios", true}};
        g.arrCategoryFilter = {{"Maze", true}};
        // Every appearance and filter global starts opposite to what the preset chooses, so each
        // expectation proves the button set the control.
        g.blnHideImperfect = g.blnHideOtherClones = g.blnListGridlines = g.blnUseStarfield = true;
        g.blnMergedROMSets = g.blnDeleteCFG = true;
        g.blnUseLinks = false;
        g.intSettingsLevel = 2;
        g.strTheme = "Ruby";
        g.strListFontSize = "12";
        g.strGUIFont = "Tahoma";

        frmOptions f(env.prog);
        f.Form_Activate();
        f.cmdMyDefaults->click();

        EXPECT_EQ(env.selected(f.lstBIOS),
                  (QStringList{"Hide Max-A-Flex Machines: Maxaflex", "Hide Neo-Geo MV-6F Machines: Neogeo",
                               "Hide PlayChoice-10 Machines: Playch10"}));
        // Five categories, the ones the word rule picks, in the list's alphabetical order rather
        // than catver.ini's order.
        EXPECT_EQ(env.selected(f.lstCategory),
                  (QStringList{"Hide Casino / Cards Systems", "Hide Medical Systems", "Hide Misc. / Redemption Systems",
                               "Hide Quiz / Japanese Systems", "Hide Tabletop / Go Systems"}));
        // The preset hides arcade clones but not other clones.
        EXPECT_TRUE(ticked(f.chkHideClonesArcade));
        EXPECT_FALSE(ticked(f.chkHideClonesOther));
        for (QCheckBox* box : {f.chkHidePrelim, f.chkHideVS, f.chkHideYear, f.chkHideBoot, f.chkHideCHD})
            EXPECT_TRUE(ticked(box)) << box->objectName().toStdString();
        EXPECT_FALSE(ticked(f.chkHideImperfect));
        // The year box is enabled because chkHideYear is ticked.
        EXPECT_EQ(f.cboHideYear->currentText(), "1990");
        EXPECT_TRUE(f.cboHideYear->isEnabled());
        // optSettingsLevel[1] is level 1, which OK stores as intSettingsLevel 1 below.
        EXPECT_TRUE(f.optSettingsLevel[1]->isChecked());
        EXPECT_TRUE(f.lblSettingsLevel->text().startsWith("You can set options for Raster Color, Raster Monochrome"));
        EXPECT_EQ(f.odclListBackColor->ListIndex(), 25);
        EXPECT_EQ(f.cboListFontSize->currentText(), "10");
        EXPECT_EQ(f.cboGUIFont->currentText(), "Verdana");
        // The sample label's font follows the GUI font combo.
        EXPECT_EQ(f.lblListText->font().family(), "Verdana");
        for (QCheckBox* box : {f.chkStarfield, f.chkListGridlines, f.chkMergedROMs, f.chkKillCFG})
            EXPECT_FALSE(ticked(box)) << box->objectName().toStdString();
        // With chkStarfield and chkListGridlines clear, the star field image and the gridline
        // sample are hidden.
        EXPECT_TRUE(f.imgStarfield->isHidden());
        EXPECT_TRUE(f.lLine[0]->isHidden());
        EXPECT_TRUE(ticked(f.chkUseLinks));
        EXPECT_EQ(f.cboTheme->currentText(), ide ? "Gallivex" : "Windows 11 Light");
        EXPECT_EQ(f.VScroll->value(), 826);
        // Only the Windows 11 Light theme's sample colours are checked; the text value 0 is black.
        if (!ide) {
            // The theme's sample: its back colour and black text.
            EXPECT_EQ(f.listBackValue(), kWin11Light);
            EXPECT_EQ(f.listTextValue(), 0);
        }

        f.cmdOK->click();
        // If OK refuses, the prompter's texts are printed so the reason shows in the failure.
        ASSERT_EQ(f.result(), QDialog::Accepted) << env.fakes.prompter.texts().join('|').toStdString();
        EXPECT_EQ(g.intSettingsLevel, 1);
        EXPECT_EQ(g.strTheme, ide ? "Gallivex" : "Windows 11 Light");
        EXPECT_EQ(g.strHideYear, "1990");
        // Globals keep only the selected entries: three BIOS and five categories.
        EXPECT_EQ(g.arrBIOSFilter.size(), 3u);
        EXPECT_EQ(g.arrCategoryFilter.size(), 5u);
        const QByteArray ini = testenv::readAll(g.strOptionsIni);
        // options.ini is written with CRLF line ends, so keys are matched with "\r\n".
        EXPECT_TRUE(ini.contains("Settings Level=1\r\n"));
        EXPECT_TRUE(ini.contains(ide ? "Theme=Gallivex\r\n" : "Theme=Windows 11 Light\r\n"));
    }
}

// Defaults clears every filter and resets the appearance, but the year text and Clone Shots keep
// their earlier values.
TEST(OptionsPresets, DefaultsResetFiltersAndAppearanceButLeaveTheYearAndCloneShots)
{
    OptionsEnv env;
    testenv::writeAll(env.d + "/support/catver.ini", kCatver);
    Globals& g = env.prog.g;
    g.arrCategoryFilter = {{"Maze", true}, {"Quiz / Japanese", true}};
    g.blnHideArcadeClones = g.blnHidePreliminary = g.blnHideVs = g.blnHideBootleg = g.blnHideCHD = true;
    g.blnHideImperfect = g.blnHideYear = true;
    g.strHideYear = "1990";
    g.blnCloneShots = g.blnListGridlines = g.blnMergedROMSets = g.blnDeleteCFG = true;
    g.blnUseStarfield = false;
    g.blnUseLinks = false;
    g.intSettingsLevel = 2;
    g.strTheme = "Ruby";
    g.strListFontSize = "8";
    g.strGUIFont = "Arial";

    frmOptions f(env.prog);
    f.Form_Activate();
    // Scrolled away from the top so the reset back to 0 below can be seen.
    f.VScroll->setValue(300);
    // No biosfilter.txt: the BIOS list is hidden and empty, and stays so.
    ASSERT_TRUE(f.lstBIOS->isHidden());
    f.cmdReset->click();

    EXPECT_EQ(f.lstBIOS->count(), 0);
    EXPECT_TRUE(f.lstBIOS->isHidden());
    EXPECT_TRUE(env.selected(f.lstCategory).isEmpty());
    // The category list's current row goes back to the first entry.
    EXPECT_EQ(f.lstCategory->currentRow(), 0);
    for (QCheckBox* box : {f.chkHideClonesArcade, f.chkHideClonesOther, f.chkHidePrelim, f.chkHideVS, f.chkHideYear,
                           f.chkHideBoot, f.chkHideCHD, f.chkHideImperfect, f.chkListGridlines, f.chkMergedROMs,
                           f.chkKillCFG})
        EXPECT_FALSE(ticked(box)) << box->objectName().toStdString();
    EXPECT_TRUE(f.optSettingsLevel[0]->isChecked());
    // The same list index as the preset; the text colour, though, becomes white (0xFFFFFF).
    EXPECT_EQ(f.odclListBackColor->ListIndex(), 25);
    EXPECT_EQ(f.listTextValue(), 0xFFFFFF);
    EXPECT_EQ(f.cboListFontSize->currentText(), "10");
    EXPECT_EQ(f.cboGUIFont->currentText(), "Verdana");
    EXPECT_TRUE(ticked(f.chkStarfield));
    EXPECT_FALSE(f.imgStarfield->isHidden());
    // With the star field ticked, the back colour combo is disabled.
    EXPECT_FALSE(f.odclListBackColor->isEnabled());
    EXPECT_TRUE(ticked(f.chkUseLinks));
    EXPECT_EQ(f.cboTheme->currentText(), "Gallivex");
    // Both the scroll bar and the content are back at the top.
    EXPECT_EQ(f.VScroll->value(), 0);
    EXPECT_EQ(f.contentTop(), 0);
    // Left as they were: the year, and Clone Shots, now enabled with both clone boxes clear.
    EXPECT_EQ(f.cboHideYear->currentText(), "1990");
    EXPECT_FALSE(f.cboHideYear->isEnabled());
    EXPECT_TRUE(ticked(f.chkCloneShots));
    EXPECT_TRUE(f.chkCloneShots->isEnabled());
    EXPECT_TRUE(f.chkMergedROMs->isEnabled());
    // Nothing is stored until OK.
    EXPECT_EQ(g.intSettingsLevel, 2);
    EXPECT_EQ(g.strTheme, "Ruby");
    EXPECT_FALSE(QFile::exists(g.strOptionsIni));
}

// Development mode shows the two select-all buttons; cmdPrintLB stays hidden in both modes.
TEST(OptionsPresets, AllButtonsShowInDevelopmentModeAndSelectTheRest)
{
    OptionsEnv env;
    testenv::writeAll(env.d + "/support/catver.ini", kCatver);
    {
        // Built in its own scope, so this dialog is gone before blnIDE is set.
        frmOptions normal(env.prog);
        EXPECT_TRUE(normal.cmdSelectAllBIOS->isHidden());
        EXPECT_TRUE(normal.cmdSelectAllCategory->isHidden());
        EXPECT_TRUE(normal.cmdPrintLB->isHidden());
    }
    env.prog.g.blnIDE = true;
    // Maze starts selected, so select-all is shown adding the rest rather than starting from none.
    env.prog.g.arrCategoryFilter = {{"Maze", true}};
    frmOptions f(env.prog);
    EXPECT_FALSE(f.cmdSelectAllBIOS->isHidden());
    EXPECT_FALSE(f.cmdSelectAllCategory->isHidden());
    EXPECT_TRUE(f.cmdPrintLB->isHidden());

    f.cmdSelectAllBIOS->click();  // an empty list: nothing
    EXPECT_EQ(f.lstBIOS->count(), 0);
    f.cmdSelectAllCategory->click();
    EXPECT_EQ(env.selected(f.lstCategory), env.entries(f.lstCategory));
    // Nine entries, one per line of kCatver's [Category] section.
    EXPECT_EQ(f.lstCategory->count(), 9);
}

// cmdPrintLB writes each list to a text file in strListsFolder and reports success or the first
// failed file.
TEST(OptionsPresets, PrintLBWritesBothListsAndReportsAMissingFolder)
{
    OptionsEnv env;
    testenv::writeAll(env.d + "/output/biosfilter.txt", kBiosFilter);
    frmOptions f(env.prog);
    QDir(env.d).mkpath("Desktop");
    // strListsFolder is pointed at a folder made for the test, so the dump lands inside the
    // temporary tree.
    f.strListsFolder = env.d + "/Desktop";
    f.cmdPrintLB->click();
    EXPECT_EQ(testenv::readAll(env.d + "/Desktop/lstBIOS.txt"), kBiosFilter);
    // No catver.ini: an empty list, an empty file.
    EXPECT_TRUE(QFile::exists(env.d + "/Desktop/lstCategory.txt"));
    EXPECT_EQ(testenv::readAll(env.d + "/Desktop/lstCategory.txt"), QByteArray());
    // A single "Done." message, titled with the program name.
    EXPECT_EQ(env.fakes.prompter.texts(), QStringList{"Done."});
    EXPECT_EQ(env.fakes.prompter.messages.back().title, "Gallivex");

    // Cleared so the second click's messages are counted alone.
    env.fakes.prompter.messages.clear();
    f.strListsFolder = env.d + "/NoDesktop";
    f.cmdPrintLB->click();
    ASSERT_EQ(env.fakes.prompter.messages.size(), 1u);
    // The error text starts with the form and handler name and then the path of lstBIOS.txt, the
    // file the failure is reported for.
    EXPECT_TRUE(env.fakes.prompter.texts().first().startsWith("Error in frmOptions: cmdPrintLB_Click: " + env.d +
                                                             "/NoDesktop/lstBIOS.txt"));
}

// The sample text's colour: Defaults makes it white, the preset leaves it as it
// was. The theme and the star field are already what the button chooses, so no
// change of theirs repaints the sample after the button's own steps.
TEST(OptionsPresets, DefaultsWhitensTheSampleTextAndThePresetLeavesIt)
{
    // The stored font colour every case starts from, named kRed.
    constexpr qint32 kRed = 0x0000FF;
    struct Case {
        const char* what;
        bool preset;  // else Defaults
        bool ide;
        QString theme;
        bool starfield;
        // The expected sample colour: kRed kept by the preset, 0xFFFFFF after Defaults.
        qint32 text;  // the sample text's colour afterwards
    } cases[] = {
        {"preset", true, false, "Windows 11 Light", false, kRed},
        {"preset, development mode", true, true, "Gallivex", false, kRed},
        {"Defaults", false, false, "Gallivex", true, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsEnv env;
        Globals& g = env.prog.g;
        g.blnIDE = c.ide;
        g.strTheme = c.theme;
        g.blnUseStarfield = c.starfield;
        g.lngListFontColor = kRed;
        frmOptions f(env.prog);
        f.Form_Activate();
        // Precondition: the sample shows the stored colour before any click.
        ASSERT_EQ(f.listTextValue(), kRed);

        (c.preset ? f.cmdMyDefaults : f.cmdReset)->click();

        // Theme and star field must be unchanged by the click, or the case would not test what the
        // comment above says.
        ASSERT_EQ(f.cboTheme->currentText(), c.theme);
        ASSERT_EQ(ticked(f.chkStarfield), c.starfield);
        EXPECT_EQ(f.listTextValue(), c.text);
        // The label's palette must agree with the stored value through ColourCombo::toQColor.
        EXPECT_EQ(f.lblListText->palette().color(QPalette::WindowText), ColourCombo::toQColor(c.text));
    }
}
