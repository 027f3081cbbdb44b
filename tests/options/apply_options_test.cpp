#include "options/apply_options.h"

#include "core/program.h"
#include "fake_services.h"
#include "machines/machine_lists.h"
#include "machines/software_lists.h"
#include "options/options_dialog.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"
#include "stand_ins.h"
#include "test_env.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

using core::Folder;
using core::Globals;
using core::PathList;
using core::Program;

namespace {

// Sets every folder and the one BIOS entry that the cases below edit, so each edit really differs
// from the kept copy. For example, OtherFoldersRemoved only means something because MESSROM starts
// out non-empty here.
Globals base()
{
    Globals g;
    g.strPath[Folder::MAME] = "/usr/games";
    g.strPath[Folder::ArcadeROM] = "/r/arcade";
    g.strPath[Folder::MESSROM] = "/r/other";
    g.strPath[Folder::MESSHash] = "/r/hash";
    g.strPath[Folder::MESSSoftware] = "/r/soft";
    g.strPath[Folder::Artwork] = "/r/art";
    g.strPath[Folder::Snap] = "/r/snap";
    g.strPath[Folder::Sam] = "/r/samples";
    g.arrBIOSFilter = {{"Neo-Geo Machines: Neogeo", true}};
    return g;
}

// One row of the plan table: a test name, an edit made to Globals after KeepOptions, and the plan
// PlanOptions must return. A default plan {} means no work at all.
struct Change {
    const char* name;
    std::function<void(Globals&)> change;
    options::OptionsPlan plan;
};
// Failure messages name the case rather than dump its bytes.
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

// Plan for edits that reload the machine lists. The three arguments add, in order, the arcade path
// rebuild, the other path rebuild and the software cache kill, so reload(false, true) means reload
// plus rebuildOtherPaths and nothing else.
options::OptionsPlan reload(bool arcade = false, bool other = false, bool softs = false)
{
    options::OptionsPlan p;
    p.reloadLists = true;
    p.rebuildArcadePaths = arcade;
    p.rebuildOtherPaths = other;
    p.killSoftwareCaches = softs;
    return p;
}

class PlanTable : public ::testing::TestWithParam<Change> {};

// KeepOptions runs before the edit so that the kept copy holds the base values and PlanOptions
// sees exactly one difference. EXPECT_EQ relies on OptionsPlan having an equality operator.
TEST_P(PlanTable, DoesOnlyTheWorkAChangeCallsFor)
{
    Globals g = base();
    const options::OptionsKept kept = options::KeepOptions(g);
    GetParam().change(g);
    EXPECT_EQ(options::PlanOptions(kept, g), GetParam().plan);
}

// Sets the one flag named by the pointer to member and leaves every other field at its default.
// For example, only(&OptionsPlan::setTheme) is a plan with setTheme alone.
options::OptionsPlan only(bool options::OptionsPlan::*flag)
{
    options::OptionsPlan p;
    p.*flag = true;
    return p;
}

// Colours, starfield, gridlines, the samples folder and the settings level need no work at all. A
// new non-empty other ROM folder rebuilds the other paths, but clearing it only reloads. Software
// folders kill the caches only while other ROM folders are set, as the contrast between
// SoftwareFolders and SoftwareWithoutOtherROMs shows.
INSTANTIATE_TEST_SUITE_P(
    Changes, PlanTable,
    ::testing::Values(
        Change{"Nothing", [](Globals&) {}, {}},
        Change{"TextColourOnly", [](Globals& g) { g.lngListFontColor = 0; }, {}},
        Change{"BackColourAndStarfield", [](Globals& g) { g.blnUseStarfield = !g.blnUseStarfield; }, {}},
        Change{"GridlinesOnly", [](Globals& g) { g.blnListGridlines = true; }, {}},
        Change{"ThemeOnly", [](Globals& g) { g.strTheme = "Ruby"; }, only(&options::OptionsPlan::setTheme)},
        Change{"LinksOnly", [](Globals& g) { g.blnUseLinks = false; }, only(&options::OptionsPlan::applyLinkStyle)},
        Change{"SamplesFolderOnly", [](Globals& g) { g.strPath[Folder::Sam] = "/x"; }, {}},
        Change{"SettingsLevelOnly", [](Globals& g) { g.intSettingsLevel = 2; }, {}},
        Change{"ArtworkOnly", [](Globals& g) { g.strPath[Folder::Artwork] = "/x"; },
               only(&options::OptionsPlan::rebuildArtworkPaths)},
        Change{"SnapshotFolder", [](Globals& g) { g.strPath[Folder::Snap] = "/x"; },
               only(&options::OptionsPlan::loadSnapshot)},
        Change{"CloneShots", [](Globals& g) { g.blnCloneShots = true; }, only(&options::OptionsPlan::loadSnapshot)},
        Change{"BiosEntryAdded", [](Globals& g) { g.arrBIOSFilter.push_back({"PlayChoice-10", true}); }, reload()},
        Change{"BiosFilterEmptied", [](Globals& g) { g.arrBIOSFilter.clear(); }, reload()},
        Change{"BiosEntryRenamed", [](Globals& g) { g.arrBIOSFilter[0].Name = "Other"; }, reload()},
        Change{"CategoryAdded", [](Globals& g) { g.arrCategoryFilter = {{"Maze", true}}; }, reload()},
        Change{"ArcadeFolders", [](Globals& g) { g.strPath[Folder::ArcadeROM] = "/a;/b"; }, reload(true)},
        Change{"MameFolder", [](Globals& g) { g.strPath[Folder::MAME] = "/opt/mame"; }, reload()},
        Change{"OtherFolders", [](Globals& g) { g.strPath[Folder::MESSROM] = "/o;/p"; }, reload(false, true)},
        Change{"OtherFoldersRemoved", [](Globals& g) { g.strPath[Folder::MESSROM].clear(); }, reload()},
        Change{"HashFolder", [](Globals& g) { g.strPath[Folder::MESSHash] = "/h"; }, reload()},
        Change{"SoftwareFolders", [](Globals& g) { g.strPath[Folder::MESSSoftware] = "/s"; },
               reload(false, false, true)},
        Change{"SoftwareWithoutOtherROMs",
               [](Globals& g) {
                   // Emptying the other ROM folder in the same edit is what drops the cache kill
                   // that SoftwareFolders expects, leaving a plain reload.
                   g.strPath[Folder::MESSROM].clear();
                   g.strPath[Folder::MESSSoftware] = "/s";
               },
               reload()},
        Change{"HideFlag", [](Globals& g) { g.blnHideImperfect = true; }, reload()},
        Change{"CatverFound", [](Globals& g) { g.blnCatverFound = true; }, reload()},
        Change{"YearLimit", [](Globals& g) { g.strHideYear = "1990"; }, reload()},
        Change{"FontSize", [](Globals& g) { g.strListFontSize = "12"; }, reload()},
        Change{"MergedROMSets", [](Globals& g) { g.blnMergedROMSets = true; }, reload()},
        Change{"GuiFont",
               [](Globals& g) { g.strGUIFont = "Arial"; },
               [] {
                   // The font case needs both a reload and setGUIFont. reload() has no argument
                   // for setGUIFont, so an immediately invoked lambda adds it.
                   auto p = reload();
                   p.setGUIFont = true;
                   return p;
               }()}),
    [](const auto& info) { return std::string(info.param.name); });

// KeepOptions also fills strPathOld, including folders that no plan looks at, such as samples.
TEST(KeepOptions, SetsTheOldFolderValues)
{
    Globals g = base();
    options::KeepOptions(g);
    EXPECT_EQ(g.strPathOld[Folder::ArcadeROM], "/r/arcade");
    EXPECT_EQ(g.strPathOld[Folder::Sam], "/r/samples");
    EXPECT_EQ(g.strPathOld[Folder::MAME], "/usr/games");
}

// A true fourth argument appends " *". With the second argument true, the third argument's text
// replaces the first, and each & is doubled so that a Qt label shows it instead of treating it as
// a shortcut marker.
TEST(ListFrameCaption, MarksFiltersAndDoublesAmpersandsOfOtherMachines)
{
    EXPECT_EQ(options::ListFrameCaption("All Arcade Machines", false, "", true), "All Arcade Machines *");
    EXPECT_EQ(options::ListFrameCaption("Available Arcade Machines", false, "", false), "Available Arcade Machines");
    EXPECT_EQ(options::ListFrameCaption("", true, "Tandy & Co", true), "Tandy && Co *");
}

// What Options asks of the appearance and the lists, recorded; the theme and
// the GUI font are also applied, so a main window shows them.
class RecordedShell : public shell::MainShell {
public:
    using MainShell::MainShell;
    // The call is logged and then passed on to the base class, so the theme is really applied.
    void SetTheme() override
    {
        *calls << "SetTheme";
        MainShell::SetTheme();
    }
    // The call is passed on to the base class as well, which lets
    // TheListFontSizeOutlastsTheNewGUIFont check the font on a real main window.
    void SetGUIFont() override
    {
        *calls << "SetGUIFont";
        MainShell::SetGUIFont();
    }
    // Dereferenced without a check, so it must point at Env::calls before Options runs; Env's
    // constructor sets it.
    QStringList* calls = nullptr;
};

class RecordedLists : public machines::MachineLists {
public:
    using MachineLists::MachineLists;
    // The suffix records whether blnReloadOther was set at the moment of the call. Nothing else
    // happens, so no list is actually built.
    void RefreshListsArcade() override { *calls << (blnReloadOther ? "RefreshListsArcade+other" : "RefreshListsArcade"); }
    void RefreshListsOther() override { *calls << (blnReloadOther ? "RefreshListsOther+arcade" : "RefreshListsOther"); }
    void LoadSnapshot() override { *calls << "LoadSnapshot"; }
    QStringList* calls = nullptr;
};

class RecordedSoftwareLists : public machines::SoftwareLists {
public:
    using SoftwareLists::SoftwareLists;
    // The machine argument is logged in parentheses. NewFoldersRebuildTheirListsAndReloadBothModes
    // expects "KillSoftsOther()", which is an empty machine name.
    void KillSoftsOther(const QString& machine) override { *calls << "KillSoftsOther(" + machine + ")"; }
    QStringList* calls = nullptr;
};

struct Env {
    fakes::FakeServices fakes;
    // fakes must be declared before services, and services before prog, because each member is
    // built from the one before it.
    platform::Services services = fakes.services();
    Program prog{services};
    QStringList calls;
    std::function<void(Globals&)> dialog;  // what the user does in the dialog

    Env()
    {
        prog.g = base();
        standin::Install<RecordedShell>(prog).calls = &calls;
        standin::Install<RecordedLists>(prog).calls = &calls;
        standin::Install<RecordedSoftwareLists>(prog).calls = &calls;
        // "ShowOptions" is logged before the test's edit runs, so every expected log starts with
        // it.
        standin::Install<standin::OptionsDialog>(prog).dialog = [this] {
            calls << "ShowOptions";
            if (dialog) dialog(prog.g);
        };
    }
    void Options() { prog.options().Options(); }
};

// A folder changes, yet blnCancel stops all work after the dialog. Options also sets blnCancel
// back to false, so a later run is not treated as cancelled.
TEST(Options, CancelAppliesNothingAndClearsTheFlag)
{
    Env env;
    env.dialog = [](Globals& g) {
        g.strPath[Folder::ArcadeROM] = "/changed";
        g.blnCancel = true;
    };
    env.Options();
    EXPECT_EQ(env.calls, QStringList{"ShowOptions"});
    EXPECT_FALSE(env.prog.g.blnCancel);
}

// Expected order: the theme first, then the software cache kill, then a single arcade refresh. The
// "+other" suffix shows blnReloadOther was set during that refresh, and the last check shows it is
// false again afterwards. Each ';'-separated folder string is split into its path list.
TEST(Options, NewFoldersRebuildTheirListsAndReloadBothModes)
{
    Env env;
    env.dialog = [](Globals& g) {
        g.strPath[Folder::ArcadeROM] = "/a1;/a2";
        g.strPath[Folder::MESSSoftware] = "/s1;/s2";
        g.strPath[Folder::Artwork] = "/art1;/art2";
        g.strTheme = "Onyx";
    };
    env.Options();
    EXPECT_EQ(env.calls, (QStringList{"ShowOptions", "SetTheme", "KillSoftsOther()", "RefreshListsArcade+other"}));
    EXPECT_EQ(env.prog.g.arrArcadeROMPaths, (PathList{"/a1", "/a2"}));
    EXPECT_EQ(env.prog.g.arrMESSSoftwarePaths, (PathList{"/s1", "/s2"}));
    EXPECT_EQ(env.prog.g.arrArtworkPaths, (PathList{"/art1", "/art2"}));
    EXPECT_FALSE(env.prog.lists().blnReloadOther);
}

// With blnMESSView set, the other list is refreshed instead of the arcade list, again with
// blnReloadOther set while the call runs.
TEST(Options, InTheOtherMachinesViewTheOtherListIsRefreshed)
{
    Env env;
    env.prog.g.blnMESSView = true;
    env.dialog = [](Globals& g) { g.blnHideOtherClones = true; };
    env.Options();
    EXPECT_EQ(env.calls, (QStringList{"ShowOptions", "RefreshListsOther+arcade"}));
}

// A real frmMain is used, so the new GUI font really reaches the views. Both list views must still
// end at point size 12 from strListFontSize, so applying the GUI font must not reset the list font
// size.
TEST(Options, TheListFontSizeOutlastsTheNewGUIFont)
{
    Env env;
    testenv::ensureApp();
    frmMain form(env.prog);
    env.prog.mainWindow = &form;
    env.prog.g.strListFontSize = "10";
    env.dialog = [](Globals& g) {
        g.strGUIFont = "Arial";
        g.strListFontSize = "12";
    };
    env.Options();
    // form is destroyed before env, so prog's pointer is cleared while form is still alive.
    env.prog.mainWindow = nullptr;
    for (QWidget* v : {static_cast<QWidget*>(form.lvAll), static_cast<QWidget*>(form.lvMESSSoftware)})
        EXPECT_EQ(v->font().pointSize(), 12) << v->objectName().toStdString();
    EXPECT_EQ(form.lvAll->font().family(), "Arial");
}

// A fatal error set in the dialog ends the program, and nothing after the dialog runs.
TEST(Options, AFatalErrorInTheDialogEndsTheRun)
{
    Env env;
    env.dialog = [](Globals& g) { g.blnFatalError = true; };
    env.Options();
    EXPECT_TRUE(env.prog.ended());
    EXPECT_EQ(env.calls, QStringList{"ShowOptions"});
}

}  // namespace
