/*
 * Tests the Options dialog frmOptions. Loading fills the fixed lists, fills the filter lists from
 * biosfilter.txt and catver.ini or from memory, and paints a sample whose colours follow the
 * theme, the starfield and the font size. OK checks the folders and the MAME executable, then
 * stores the options in Globals and writes mame.ini and options.ini. Cancel and Escape change
 * nothing. The pickers fill path boxes from a chosen executable or folder. Every test builds its
 * own OptionsEnv; the fake prompter hands out queued answers and records each message.
 */
#include "options/frm_options.h"

#include "frm_options_env.h"

#include "core/program.h"
#include "fake_services.h"
#include "platform/colour_combo.h"
#include "test_env.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

using core::Folder;
using core::Globals;
using core::PathList;

using platform::ColourCombo;

namespace {

using Env = OptionsEnv;

// Leaves three category entries: the lowercase and puckman duplicates, the System entries and the
// Unknown entry are dropped, and reading ends at [VerAdded].
const QByteArray kCatver =
    ";; catver.ini 0.251\r\n\r\n[Category]\r\n"
    "pacman=Maze / Collect\r\nmspacman=maze / collect\r\nneogeo=System / BIOS\r\n"
    "dev=System / Device\r\nsf2=Fighter / Versus\r\npuckman=Maze / Collect\r\nx=Unknown / Arcade\r\n"
    "galaxian=Shooter / Gallery\r\n\r\n[VerAdded]\r\npacman=0.01\r\n";

// Both lists are sorted case-insensitively. The saved category "Not There" has no entry and
// selects nothing. Loading sets blnCatverFound and keeps the category list in arrCategoryList.
TEST(frmOptionsLoad, FillsTheFilterListsAndRestoresSelections)
{
    Env env;
    testenv::writeAll(env.d + "/output/biosfilter.txt",
                      "Hide PlayChoice-10 Machines: Playch10\r\nHide Neo-Geo MV-6F Machines: Neogeo\r\n"
                      "Hide atari 7800 Machines: A7800\r\n");
    testenv::writeAll(env.d + "/support/catver.ini", kCatver);
    env.prog.g.arrBIOSFilter = {{"Neo-Geo MV-6F Machines: Neogeo", true}, {"playchoice-10 Machines: Playch10", true}};
    env.prog.g.arrCategoryFilter = {{"Fighter / Versus", true}, {"Not There", true}};

    frmOptions f(env.prog);
    EXPECT_EQ(env.entries(f.lstBIOS), (QStringList{"Hide atari 7800 Machines: A7800",
                                                   "Hide Neo-Geo MV-6F Machines: Neogeo",
                                                   "Hide PlayChoice-10 Machines: Playch10"}));
    // The saved name differing in case selects nothing.
    EXPECT_EQ(env.selected(f.lstBIOS), QStringList{"Hide Neo-Geo MV-6F Machines: Neogeo"});
    EXPECT_EQ(env.entries(f.lstCategory), (QStringList{"Hide Fighter / Versus Systems", "Hide Maze / Collect Systems",
                                                       "Hide Shooter / Gallery Systems"}));
    EXPECT_EQ(env.selected(f.lstCategory), QStringList{"Hide Fighter / Versus Systems"});
    EXPECT_TRUE(env.prog.g.blnCatverFound);
    EXPECT_EQ(env.prog.g.arrCategoryList, env.entries(f.lstCategory));
    EXPECT_FALSE(f.lstBIOS->isHidden());

    // A later opening fills the list from memory, even without the file.
    QFile::remove(env.d + "/support/catver.ini");
    frmOptions again(env.prog);
    EXPECT_EQ(env.entries(again.lstCategory), env.prog.g.arrCategoryList);
    EXPECT_FALSE(again.lstCategory->isHidden());
    EXPECT_TRUE(env.fakes.prompter.messages.empty());
}

// Typing in a filter list moves to the entry that begins with the keys and
// changes no choice, with or without pauses between the keys, and a space
// typed within a name ("Hide ...") is part of it, Shift held or not; Space on
// its own, Ctrl+Space at any time and a click still pick the current entry,
// or drop it. Type-ahead's interval is set short here, its pauses and the keys
// typed apart scaled with it.
TEST(frmOptionsFilterLists, TypingMovesToAnEntryAndChangesNoChoice)
{
    Env env;
    testenv::writeAll(env.d + "/output/biosfilter.txt",
                      "Hide Acclaim PSX Machines: Acpsx\r\nHide Aleck64 Machines: Aleck64\r\n"
                      "Hide ALG 3DO Machines: Alg3do\r\nHide Sammy Medal Game Machines: Sammymdl\r\n"
                      "Hide Sega Lindbergh Machines: Lindbios\r\n");
    testenv::writeAll(env.d + "/support/catver.ini", kCatver);
    env.prog.g.arrBIOSFilter = {{"Aleck64 Machines: Aleck64", true}};
    env.prog.g.arrCategoryFilter = {{"Maze / Collect", true}};
    frmOptions f(env.prog);
    f.show();
    // The system interval is saved and put back by the scope guard, even if an ASSERT leaves the
    // test early, so later tests see the usual value.
    const int interval = QApplication::keyboardInputInterval();
    const auto restore = qScopeGuard([interval] { QApplication::setKeyboardInputInterval(interval); });
    QApplication::setKeyboardInputInterval(200);
    const int pauseMs = 250;  // longer than the interval
    const int keyMs = 50;     // a quarter of it
    // apartMs 0 sends the keys back to back, well inside the interval, so they form one search.
    const auto type = [](QWidget* list, const QString& keys, int apartMs,
                         Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        for (const QChar key : keys) {
            QTest::keyClick(list, key.toLatin1(), modifiers);
            if (apartMs) QTest::qWait(apartMs);
        }
    };
    struct Case {
        const char* name;
        QListWidget* list;
        QString keys;
        int apartMs;  // between the keys
        QString landsOn;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;  // held with every key
    };
    // Traced from row 0 (Acclaim): with pauses, each h starts a new search at the next entry,
    // giving Aleck64, then ALG 3DO, then Sammy. "hid" in one go stops on row 1. In the categories,
    // h moves through Maze and Shooter and wraps back to Fighter.
    const Case cases[] = {
        {"h, a pause, h, a pause, h", f.lstBIOS, "hhh", pauseMs, "Hide Sammy Medal Game Machines: Sammymdl"},
        {"three letters at once", f.lstBIOS, "hid", 0, "Hide Aleck64 Machines: Aleck64"},
        {"round the list, a letter at a time", f.lstCategory, "hhh", pauseMs, "Hide Fighter / Versus Systems"},
        {"a name with a space, a key every 50 ms", f.lstBIOS, "hide sega", keyMs,
         "Hide Sega Lindbergh Machines: Lindbios"},
        {"a name with a space, in the categories", f.lstCategory, "hide s", keyMs, "Hide Shooter / Gallery Systems"},
        {"a name in capitals, Shift held", f.lstBIOS, "HIDE SEGA", keyMs, "Hide Sega Lindbergh Machines: Lindbios",
         Qt::ShiftModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.list->setFocus();
        // NoUpdate moves the current row without touching the selection.
        c.list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        // Waiting longer than the interval ends any earlier type-ahead search.
        QTest::qWait(pauseMs);  // a new search
        const QStringList chosen = env.selected(c.list);
        type(c.list, c.keys, c.apartMs, c.modifiers);
        ASSERT_TRUE(c.list->currentItem());
        EXPECT_EQ(c.list->currentItem()->text(), c.landsOn);
        EXPECT_EQ(env.selected(c.list), chosen);
        // Space after a pause picks the entry typed, or drops it, and Space
        // again at once undoes that.
        const bool picked = c.list->currentItem()->isSelected();
        QTest::qWait(pauseMs);
        QTest::keyClick(c.list, Qt::Key_Space);
        EXPECT_NE(c.list->currentItem()->isSelected(), picked);
        // A Space toggles exactly one entry, so the count changes by one.
        EXPECT_EQ(env.selected(c.list).size(), chosen.size() + (picked ? -1 : 1));
        QTest::keyClick(c.list, Qt::Key_Space);
        EXPECT_EQ(env.selected(c.list), chosen);
        // Ctrl+Space right after a name picks the entry typed, or drops it.
        c.list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        QTest::qWait(pauseMs);
        type(c.list, c.keys, c.apartMs, c.modifiers);
        // Right after the name, a plain Space would continue the search, while Ctrl+Space still
        // toggles the entry.
        QTest::keyClick(c.list, Qt::Key_Space, Qt::ControlModifier);
        EXPECT_EQ(c.list->currentItem()->text(), c.landsOn);
        EXPECT_NE(c.list->currentItem()->isSelected(), picked);
        QTest::keyClick(c.list, Qt::Key_Space, Qt::ControlModifier);
        EXPECT_EQ(env.selected(c.list), chosen);
    }
}

// With neither file present, both lists are hidden behind warnings. A damaged catver gives one
// message and hides only the category list; the box for the MAME executable still shows folder and
// executable joined as /usr/games/mame.
TEST(frmOptionsLoad, WithoutTheFilesTheWarningsShowAndADamagedCatverCostsOnlyItsList)
{
    Env env;
    env.validFolders();
    frmOptions f(env.prog);
    EXPECT_TRUE(f.lstBIOS->isHidden());
    EXPECT_TRUE(f.lblBIOSWarning->text().startsWith("The BIOS Filter will not populate until Gallivex creates"));
    EXPECT_TRUE(f.lstCategory->isHidden());
    EXPECT_TRUE(f.lblCategoryWarning->text().startsWith("The Category Filter will not populate unless catver.ini"));
    EXPECT_FALSE(env.prog.g.blnCatverFound);

    // The line without '=' is the damage, just as in the category reader's tests.
    testenv::writeAll(env.d + "/support/catver.ini", "[Category]\r\npacman\r\n");
    frmOptions damaged(env.prog);
    ASSERT_EQ(env.fakes.prompter.messages.size(), 1u);
    EXPECT_TRUE(env.fakes.prompter.texts().first().startsWith("Error in frmOptions: Form_Load: "));
    EXPECT_TRUE(damaged.lstCategory->isHidden());
    // The rest of the dialog is still loaded.
    EXPECT_EQ(damaged.txtSamPath->text(), env.d + "/mame/samples");
    EXPECT_EQ(damaged.txtMAMEPath->text(), "/usr/games/mame");
}

// A stored size of 14 shows as 12, and the GUI font box falls back to its default. Hiding clones
// in both modes disables clone shots and merged ROMs.
TEST(frmOptionsLoad, FillsTheFixedListsAndTheSample)
{
    Env env;
    Globals& g = env.prog.g;
    g.lngListBackColor = 0x123456;  // in no entry: the default entry takes its place
    g.blnUseStarfield = false;
    g.strTheme = "Windows 11 Dark";
    g.strListFontSize = "14";
    g.intSettingsLevel = 2;
    g.blnHideArcadeClones = g.blnHideOtherClones = true;

    frmOptions f(env.prog);
    // The clock says 2026: the years run to 2025.
    ASSERT_EQ(f.cboHideYear->count(), 51);
    EXPECT_EQ(f.cboHideYear->itemText(0), "1975");
    EXPECT_EQ(f.cboHideYear->currentText(), "2025");
    EXPECT_FALSE(f.cboHideYear->isEnabled());
    EXPECT_EQ(f.cboTheme->count(), 14);
    EXPECT_EQ(f.cboTheme->currentText(), "Windows 11 Dark");
    EXPECT_EQ(f.cboListFontSize->currentText(), "12");
    EXPECT_EQ(f.cboGUIFont->currentText(), "Verdana");
    EXPECT_TRUE(f.optSettingsLevel[2]->isChecked());
    EXPECT_TRUE(f.lblSettingsLevel->text().startsWith("You can set options for Raster Color Horizontal"));
    EXPECT_FALSE(f.chkCloneShots->isEnabled());
    EXPECT_FALSE(f.chkMergedROMs->isEnabled());

    EXPECT_EQ(f.odclListBackColor->ListCount(), 26);
    EXPECT_EQ(f.odclListBackColor->itemText(25), "WindowBackground");
    EXPECT_EQ(f.odclListBackColor->ListIndex(), 25);
    // The replacement colour is also written back to Globals during loading.
    EXPECT_EQ(g.lngListBackColor, ColourCombo::systemColour(5));
    EXPECT_EQ(f.listBackValue(), 0x202020);
    EXPECT_FALSE(f.odclListBackColor->isEnabled());
    EXPECT_EQ(f.listTextValue(), 0xFFFFFF);
}

// The sample after a sequence of user actions.
struct Preview {
    const char* name;
    const char* theme;
    bool starfieldAtStart;
    std::vector<const char*> actions;  // "theme", "star"
    qint32 text;  // -1: not checked
    qint32 back;  // -1: not checked (the starfield covers it)
    bool starfieldShown;
    bool colourListEnabled;
    const char* stored = "Black";  // the theme the dialog opens with
};
// Failure messages name the case rather than dump its bytes.
void PrintTo(const Preview& c, std::ostream* os) { *os << c.name; }

class PreviewTable : public ::testing::TestWithParam<Preview> {};

// Form_Activate is called first, because blnLoading is still set after construction and theme
// changes made while loading paint nothing.
TEST_P(PreviewTable, ThemeAndStarfieldPaintTheSample)
{
    Env env;
    const Preview& p = GetParam();
    env.prog.g.blnUseStarfield = p.starfieldAtStart;
    env.prog.g.strTheme = QString::fromLatin1(p.stored);
    frmOptions f(env.prog);
    f.Form_Activate();
    for (const char* a : p.actions) {
        // "theme" sets the theme box; any other action clicks the starfield box.
        if (QByteArray(a) == "theme") f.cboTheme->setCurrentText(QString::fromLatin1(p.theme));
        else f.chkStarfield->click();
    }
    if (p.text != -1) {
        EXPECT_EQ(f.listTextValue(), p.text);
    }
    if (p.back != -1) {
        EXPECT_EQ(f.listBackValue(), p.back);
    }
    EXPECT_EQ(!f.imgStarfield->isHidden(), p.starfieldShown);
    EXPECT_EQ(f.odclListBackColor->isEnabled(), p.colourListEnabled);
}

// 155, 17, 30 packed with red in the low byte, the same values as the Ruby row of the theme table
// below.
constexpr qint32 kRuby = 155 | (17 << 8) | (30 << 16);
// Only the theme that takes the colour list's entry enables that list; every other case leaves it
// disabled. Turning stars on and off can change the text colour, as Ruby's 0xFFFFFF becoming 0
// shows.
INSTANTIATE_TEST_SUITE_P(
    Themes, PreviewTable,
    ::testing::Values(
        Preview{"RubyWithoutStars", "Ruby", false, {"theme"}, 0xFFFFFF, kRuby, false, false},
        Preview{"RubyStarsOn", "Ruby", false, {"theme", "star"}, 0xFFFFFF, -1, true, false},
        Preview{"RubyStarsOnAndOff", "Ruby", false, {"theme", "star", "star"}, 0, kRuby, false, false},
        Preview{"Win11LightOnStars", "Windows 11 Light", true, {"theme"}, 0, -1, true, false},
        Preview{"Win11LightStarsTwice", "Windows 11 Light", true, {"theme", "star", "star"}, 0xFFFFFF, -1, true,
                false},
        Preview{"GallivexTakesTheDefaultEntry", "Gallivex", false, {"theme"}, 0, ColourCombo::systemColour(5),
                false, true},
        // A stored theme the list does not hold: the starfield box still works.
        Preview{"UnknownThemeStarsOn", "", false, {"star"}, 0xFFFFFF, -1, true, false, "Midnight"},
        Preview{"UnknownThemeStarsOff", "", true, {"star"}, -1, -1, false, false, "Midnight"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every theme but "Gallivex" (which takes the colour list's entry) shows its
// colour in the sample, with its text colour when chosen and with the text
// colour of its own when the star field is switched on and off again.
TEST(frmOptionsPreviews, EveryThemePaintsItsSample)
{
    const struct {
        const char* theme;
        int r, g, b;
        bool whiteWhenChosen, whiteAfterStars;
    } cases[] = {
        {"Amethyst", 153, 102, 204, true, true},   {"Black", 0, 0, 0, true, true},
        {"Bronze", 205, 127, 50, false, false},    {"Emerald", 40, 114, 51, false, false},
        {"Gold", 255, 215, 0, false, false},       {"Onyx", 53, 56, 57, true, true},
        {"Pearl", 234, 224, 200, false, false},    {"Ruby", 155, 17, 30, true, false},
        {"Sapphire", 15, 82, 186, true, false},    {"Silver", 192, 192, 192, false, false},
        {"White", 255, 255, 255, false, false},    {"Windows 11 Dark", 32, 32, 32, true, true},
        {"Windows 11 Light", 243, 243, 243, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theme);
        Env env;
        env.prog.g.blnUseStarfield = false;
        env.prog.g.strTheme = "Gallivex";
        frmOptions f(env.prog);
        f.Form_Activate();
        f.cboTheme->setCurrentText(QString::fromLatin1(c.theme));
        // Packs the three channels with red in the low byte, the form the sample reports.
        const qint32 back = c.r | (c.g << 8) | (c.b << 16);
        EXPECT_EQ(f.listBackValue(), back);
        EXPECT_EQ(f.listTextValue(), c.whiteWhenChosen ? 0xFFFFFF : 0);
        // Two clicks switch the starfield on and off again. The text colour then follows the
        // theme's own setting, which differs from the chosen colour for Ruby and Sapphire.
        f.chkStarfield->click();
        f.chkStarfield->click();
        EXPECT_EQ(f.listBackValue(), back);
        EXPECT_EQ(f.listTextValue(), c.whiteAfterStars ? 0xFFFFFF : 0);
    }
}

// Right after construction blnLoading is set, and the loaded colour is shown as it is. A font size
// of 12 puts the first two grid lines further apart than 8 does, and the sample text becomes 12
// point.
TEST(frmOptionsPreviews, ThemeDuringTheLoadPaintsNothingAndFontSizeMovesTheGridLines)
{
    Env env;
    env.prog.g.blnUseStarfield = false;
    env.prog.g.strTheme = "Gallivex";
    env.prog.g.lngListBackColor = ColourCombo::systemColour(13);
    frmOptions f(env.prog);
    EXPECT_TRUE(f.blnLoading);
    EXPECT_EQ(f.listBackValue(), ColourCombo::systemColour(13));

    f.cboListFontSize->setCurrentText("8");
    const int small = f.lLine[1]->y() - f.lLine[0]->y();
    f.cboListFontSize->setCurrentText("12");
    const int large = f.lLine[1]->y() - f.lLine[0]->y();
    EXPECT_GT(large, small);
    EXPECT_EQ(f.lblListText->font().pointSize(), 12);
    // The grid lines are as long as a list row, whatever the text's width: 4155 twips.
    for (QFrame* line : f.lLine) EXPECT_EQ(line->width(), 4155 / 15) << line->objectName().toStdString();
}

// Hiding clones in both modes unchecks and disables clone shots and merged ROMs. Showing other
// clones again enables clone shots but leaves them unchecked.
TEST(frmOptionsPreviews, DependentBoxes)
{
    Env env;
    env.prog.g.blnCloneShots = true;
    frmOptions f(env.prog);
    f.chkMergedROMs->setChecked(true);
    f.chkHideClonesArcade->click();
    f.chkHideClonesOther->click();
    EXPECT_FALSE(f.chkCloneShots->isChecked());
    EXPECT_FALSE(f.chkMergedROMs->isChecked());
    EXPECT_FALSE(f.chkCloneShots->isEnabled());
    f.chkHideClonesOther->click();
    EXPECT_TRUE(f.chkCloneShots->isEnabled());
    EXPECT_FALSE(f.chkCloneShots->isChecked());

    f.chkHideYear->click();
    EXPECT_TRUE(f.cboHideYear->isEnabled());
    f.chkListGridlines->setChecked(true);
    EXPECT_FALSE(f.lLine[0]->isHidden());

    env.fakes.prompter.colours.push_back(QColor(1, 2, 3));
    f.cmdFontColor->click();
    // The queued 1, 2, 3 is stored as 0x030201.
    EXPECT_EQ(f.listTextValue(), 1 | (2 << 8) | (3 << 16));
    // An empty answer, as when the picker is cancelled, keeps the previous text colour.
    env.fakes.prompter.colours.push_back(std::nullopt);
    f.cmdFontColor->click();
    EXPECT_EQ(f.listTextValue(), 1 | (2 << 8) | (3 << 16));
}

// OK with a missing samples folder keeps the dialog open with a Rejected result, shows one message
// and clears the bad box. No file is written, and even the edits that passed their checks leave
// Globals unchanged. Cancel then sets blnCancel and closes, still without writing.
TEST(frmOptionsOK, AFailedFolderKeepsTheDialogOpenAndChangesNothingThenCancelKeepsTheOldOptions)
{
    Env env;
    env.validFolders();
    testenv::writeAll(env.prog.g.strOptionsIni, "[Preferences Other]\r\nHide Vs=False\r\n");
    // Bytes to compare, proving that options.ini is not touched.
    const QByteArray before = testenv::readAll(env.prog.g.strOptionsIni);
    const Globals old = env.prog.g;

    frmOptions f(env.prog);
    f.chkHideVS->setChecked(true);
    f.cboTheme->setCurrentText("Onyx");
    f.txtArcadeROMPath->setText(env.d + "/mame/roms;" + env.d + "/mame/samples");
    f.txtSamPath->setText(env.d + "/mame/nothing");
    f.show();
    f.cmdOK->click();

    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_EQ(env.fakes.prompter.texts(),
              QStringList{"The " + env.d + "/mame/nothing folder does not exist.  Please select an existing folder."});
    EXPECT_EQ(f.txtSamPath->text(), "");
    EXPECT_EQ(testenv::readAll(env.prog.g.strOptionsIni), before);
    EXPECT_FALSE(QFile::exists(env.d + "/temp/mame.ini"));
    EXPECT_FALSE(env.prog.g.blnHideVs);
    EXPECT_EQ(env.prog.g.strTheme, old.strTheme);
    EXPECT_EQ(env.prog.g.strPath[Folder::ArcadeROM], old.strPath[Folder::ArcadeROM]);
    EXPECT_EQ(env.prog.g.arrArcadeROMPaths, old.arrArcadeROMPaths);

    f.cmdCancel->click();
    EXPECT_TRUE(env.prog.g.blnCancel);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(testenv::readAll(env.prog.g.strOptionsIni), before);
}

TEST(frmOptionsCancel, EscapeCancelsLikeTheButton)
{
    Env env;
    env.validFolders();
    frmOptions f(env.prog);
    f.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&f, &escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(env.prog.g.blnCancel);
    EXPECT_FALSE(env.prog.g.blnFatalError);
    // options.ini is never created.
    EXPECT_FALSE(QFile::exists(env.prog.g.strOptionsIni));
}

TEST(frmOptionsOK, StoresEveryOptionWritesMameIniAndOptionsIni)
{
    Env env;
    env.validFolders();
    env.prog.g.blnUseStarfield = false;
    testenv::writeAll(env.d + "/output/biosfilter.txt", "Hide Neo-Geo MV-6F Machines: Neogeo\r\n");
    testenv::writeAll(env.d + "/support/catver.ini", kCatver);
    frmOptions f(env.prog);
    f.Form_Activate();
    f.lstBIOS->item(0)->setSelected(true);
    f.lstCategory->item(1)->setSelected(true);  // Hide Maze / Collect Systems
    f.txtMAMEPath->setText("/usr/games/mame");
    // The empty entry between ";;" and the trailing slash are both dropped on storing, leaving
    // roms;artwork.
    f.txtArcadeROMPath->setText(env.d + "/mame/roms;;" + env.d + "/mame/artwork/");
    f.optSettingsLevel[1]->setChecked(true);
    f.cboTheme->setCurrentText("Ruby");
    f.cboHideYear->setCurrentText("1990");  // stored though Hide Year is off
    // Debian's MAME keeps its BGFX folder away from /usr/games: mame.ini names MAME's own.
    env.fakes.runner.handler = [](const platform::ProcessRequest& r) {
        testenv::writeAll(r.stdoutFile, testenv::readAll(testenv::fixture("options/showconfig-0.251.txt")));
        return platform::ProcessResult{true, false, 0, {}};
    };
    f.show();
    f.cmdOK->click();

    EXPECT_EQ(f.result(), QDialog::Accepted) << env.fakes.prompter.texts().join("|").toStdString();
    const Globals& g = env.prog.g;
    EXPECT_EQ(g.strPath[Folder::MAME], "/usr/games");
    EXPECT_EQ(g.strExecutable, "mame");
    EXPECT_EQ(g.strPath[Folder::ArcadeROM], env.d + "/mame/roms;" + env.d + "/mame/artwork");
    EXPECT_EQ(g.arrArcadeROMPaths, (PathList{env.d + "/mame/roms", env.d + "/mame/artwork"}));
    ASSERT_EQ(g.arrBIOSFilter.size(), 1u);
    EXPECT_EQ(g.arrBIOSFilter[0].Name, "Neo-Geo MV-6F Machines: Neogeo");
    ASSERT_EQ(g.arrCategoryFilter.size(), 1u);
    EXPECT_EQ(g.arrCategoryFilter[0].Name, "Maze / Collect");
    // Set because a filter entry is chosen.
    EXPECT_TRUE(g.blnFilters);
    EXPECT_EQ(g.intSettingsLevel, 1);
    EXPECT_EQ(g.strTheme, "Ruby");
    // The theme's colour becomes the stored list background.
    EXPECT_EQ(g.lngListBackColor, kRuby);
    EXPECT_EQ(g.strHideYear, "1990");
    EXPECT_FALSE(g.blnHideYear);
    EXPECT_EQ(g.strINIPath, env.d + "/temp");
    // mame.ini entries are a name and a value separated by a tab, with lines ending in CRLF.
    EXPECT_TRUE(testenv::readAll(env.d + "/temp/mame.ini").contains("\r\nbgfx_path\t/usr/share/games/mame/bgfx\r\n"));
    const QString opt = g.strOptionsIni;
    EXPECT_EQ(env.prog.ini.ReadIni(opt, "Preferences Category", "Maze / Collect"), "True");
    EXPECT_EQ(env.prog.ini.ReadIni(opt, "Preferences Other", "Theme"), "Ruby");
    EXPECT_EQ(env.prog.ini.ReadIni(opt, "View", "Filters"), "True");
    EXPECT_FALSE(g.blnCancel);
}

// A bare name, an executable in the root and a folder with no executable each give their own
// message. The stored MAME folder stays /usr/games, and options.ini is not written.
TEST(frmOptionsOK, MameExecutableMessages)
{
    struct Case {
        const char* text;
        const char* message;
    };
    for (const Case& c : {Case{"mame", "It appears that something is wrong with your MAME path.  Please try again."},
                          Case{"/mame", "MAME should not reside in the root."},
                          Case{"/usr/games/", "You must select your MAME executable."}}) {
        Env env;
        env.validFolders();
        frmOptions f(env.prog);
        f.txtMAMEPath->setText(c.text);
        f.cmdOK->click();
        EXPECT_EQ(env.fakes.prompter.texts(), QStringList{c.message}) << c.text;
        EXPECT_EQ(env.prog.g.strPath[Folder::MAME], "/usr/games");
        EXPECT_FALSE(QFile::exists(env.prog.g.strOptionsIni));
    }
}

// The chosen executable fills only empty boxes: the samples box keeps /keep/samples and the
// software box stays empty. The arcade box gets roms/arcade/main even though that folder was never
// created. An executable in the root clears the MAME box. The folder picker appends with ';' and
// keeps the folder's case.
TEST(frmOptionsPickers, MamePickerFillsOnlyEmptyBoxesAndFolderPickerAppends)
{
    Env env;
    const QString mame = env.d + "/emu";
    for (const char* sub : {"roms/other/main", "hash"}) QDir(mame).mkpath(QString::fromLatin1(sub));
    frmOptions f(env.prog);
    f.txtSamPath->setText("/keep/samples");
    env.fakes.prompter.files.push_back(mame + "/mame");
    f.cmdSelectMAME->click();
    EXPECT_EQ(f.txtMAMEPath->text(), mame + "/mame");
    EXPECT_EQ(f.txtArcadeROMPath->text(), mame + "/roms/arcade/main");
    EXPECT_EQ(f.txtMESSROMPath->text(), mame + "/roms/other/main");
    EXPECT_EQ(f.txtMESSHashPath->text(), mame + "/hash");
    EXPECT_EQ(f.txtMESSSoftwarePath->text(), "");
    EXPECT_EQ(f.txtSamPath->text(), "/keep/samples");
    EXPECT_EQ(f.txtStatePath->text(), mame + "/sta");

    env.fakes.prompter.files.push_back("/mame");
    f.cmdSelectMAME->click();
    EXPECT_EQ(env.fakes.prompter.texts().last(), "MAME should not reside in the root.");
    EXPECT_EQ(f.txtMAMEPath->text(), "");

    f.txtArtworkPath->setText("/a");
    env.fakes.prompter.folders.push_back("/d/B");
    f.cmdSelectArtwork->click();
    EXPECT_EQ(f.txtArtworkPath->text(), "/a;/d/B");  // the case of the folder is kept

    env.fakes.prompter.folders.push_back("/");
    // For artwork, the root gives a message and leaves the box as it was.
    f.cmdSelectArtwork->click();
    EXPECT_EQ(env.fakes.prompter.texts().last(), "Artwork should not reside in the root.  Please select a folder.");
    EXPECT_EQ(f.txtArtworkPath->text(), "/a;/d/B");

    env.fakes.prompter.folders.push_back("/");
    // For samples, the root choice empties the box, which still held /keep/samples.
    f.cmdSelectSam->click();
    EXPECT_EQ(f.txtSamPath->text(), "");
}

TEST(frmOptionsPickers, AMameThatCannotRunHereGivesAMessageAndFillsNothing)
{
    Env env(true);
    const QString folder = env.d + "/exfat";
    QDir(folder).mkpath(".");
    // A Windows executable with the execute bit, as an exFAT mount shows it.
    const QString exe = folder + "/mame.exe";
    testenv::writeAll(exe, QByteArray("MZ\x90\x00\x03\x00\x00\x00", 8) + QByteArray(500, '\0'));
    QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner | QFile::ExeUser);
    // Counts calls to onEndProgram, showing that a file that cannot run does not end the program.
    int ends = 0;
    env.prog.onEndProgram = [&ends] { ++ends; };
    frmOptions f(env.prog);
    f.txtMAMEPath->setText("/usr/games/mame");
    f.txtSamPath->setText("/keep/samples");
    env.fakes.prompter.files.push_back(exe);
    f.cmdSelectMAME->click();

    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(env.prog.ended());
    ASSERT_EQ(env.fakes.prompter.messages.size(), 1u) << env.fakes.prompter.texts().join('|').toStdString();
    EXPECT_TRUE(env.fakes.prompter.texts().first().startsWith(exe + " cannot be run on this computer: "))
        << env.fakes.prompter.texts().first().toStdString();
    EXPECT_EQ(env.fakes.prompter.messages.front().title, "Options");
    EXPECT_EQ(f.txtMAMEPath->text(), "/usr/games/mame");
    EXPECT_EQ(f.txtSamPath->text(), "/keep/samples");
    // None of these boxes is filled from a file that cannot be run.
    for (QLineEdit* box : {f.txtArcadeROMPath, f.txtMESSROMPath, f.txtMESSHashPath, f.txtArtworkPath, f.txtCtrlrPath,
                           f.txtCheatPath, f.txtPluginsPath, f.txtLanguagePath, f.txtCfgPath, f.txtDiffPath})
        EXPECT_EQ(box->text(), "") << box->objectName().toStdString();
}

// Skipped without a real MAME. HOME points at a new temporary home that holds only mame/roms, and
// blnStartUp marks a first run.
TEST(frmOptionsPickers, FirstRunWithTheRealMameTakesItsOwnFoldersAndOkAccepts)
{
    if (testenv::realMame().isEmpty()) GTEST_SKIP() << "MAME is not installed";
    const testenv::RealMameFolder real;
    const QString mame = real.executable();
    Env env(true);
    // A new user: MAME's "$HOME/mame/roms" is where the ROMs are, nothing else of theirs exists.
    const QByteArray oldHome = qgetenv("HOME");
    const QString home = env.d + "/home";
    QDir(home).mkpath("mame/roms");
    qputenv("HOME", QFile::encodeName(home));
    env.prog.g.blnStartUp = true;
    frmOptions f(env.prog);
    f.txtSamPath->setText(env.d + "/mame/samples");
    env.fakes.prompter.files.push_back(mame);
    f.cmdSelectMAME->click();
    // HOME is restored before any expectation, so a failed check cannot leave it changed.
    qputenv("HOME", oldHome);

    EXPECT_EQ(f.txtArcadeROMPath->text(), home + "/mame/roms");
    EXPECT_EQ(f.txtSamPath->text(), env.d + "/mame/samples");
    EXPECT_EQ(f.txtMESSHashPath->text(), "/usr/share/games/mame/hash");
    EXPECT_EQ(f.txtCfgPath->text(), home + "/.mame/cfg");
    EXPECT_FALSE(QFileInfo::exists(home + "/.mame"));  // MAME makes its output folders itself
    for (QLineEdit* box : {f.txtArtworkPath, f.txtCtrlrPath, f.txtPluginsPath, f.txtLanguagePath})
        EXPECT_TRUE(QFileInfo(box->text()).isDir()) << box->text().toStdString();
    EXPECT_EQ(env.prog.g.strPath[Folder::MAME], "");  // stored only by OK
    // Picking writes nothing to the temporary folder; files are written only on OK.
    EXPECT_TRUE(QDir(env.d + "/temp").isEmpty());

    f.show();
    f.cmdOK->click();
    EXPECT_EQ(f.result(), QDialog::Accepted) << env.fakes.prompter.texts().join("|").toStdString();
    EXPECT_EQ(env.prog.g.strPath[Folder::MAME], real.folder());
    EXPECT_EQ(env.prog.g.strPath[Folder::ArcadeROM], home + "/mame/roms");
}

}  // namespace
