/*
 * Tests UCMenu without a main window: Recorder fills the hooks the menu calls to ask which view is
 * shown and which other-machine row is selected, to clear a menu label's hover and to run an
 * operation, so each click can be checked as a list of recorded OpCalls. The first tests check the
 * captions a user sees, design-hidden items, check marks and the dispatch of every item in both
 * views. The menu-state tests build MenuStateInput values with arcade and otherView, pass them to
 * the Set*Menu functions and read the enabled flags back as a string of ones and zeros. Every test
 * that builds a UCMenu first calls testenv::ensureApp.
 */
#include "shell/menu_states.h"
#include "shell/uc_menu.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

using namespace shell;
using core::Op;
using core::OpCall;
using core::OpName;

namespace {

// The captions a user sees in a menu, separators as "-".
QStringList shown(QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions())
        if (a->isVisible()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

struct Recorder {
    std::vector<OpCall> calls;
    std::vector<int> cleared;
    bool mess = false;
    // When unset, the hook returns nullopt, which stands for no other machine being selected.
    std::optional<QString> row;  // every column of the selected row reads this
    void hook(UCMenu& m)
    {
        m.hooks.messView = [this] { return mess; };
        m.hooks.selectedOtherMachine = [this](int column) -> std::optional<QString> {
            if (!row) return std::nullopt;
            // The column number is appended, so an expected text such as "row#8" shows which
            // column the item read.
            return *row + QStringLiteral("#") + QString::number(column);
        };
        m.hooks.clearMenuLabelHover = [this](int l) { cleared.push_back(l); };
        // Calls are recorded instead of run, so dispatch can be checked without any window or
        // data.
        m.hooks.run = [this](const OpCall& c) { calls.push_back(c); };
    }
};

}  // namespace

TEST(UCMenu, TreeShowsWhatTheUserSees)
{
    // QMenu and QAction need a QApplication, so one must exist before UCMenu is built.
    testenv::ensureApp();
    UCMenu m;
    EXPECT_EQ(shown(m.MView()->menu()),
              QStringList({"All Arcade Machines", "Available Arcade Machines", "Unavailable Arcade Machines",
                           "Favorite Arcade Machines", "-", "Other Machines", "Favorite Other Machines", "-",
                           "Refresh", "-", "Snapshots"}));
    EXPECT_EQ(shown(m.MHelp()->menu()),
              QStringList({"Gallivex Info", "Gallivex News", "-", "Check For Update", "-", "About Gallivex"}));
    EXPECT_EQ(shown(m.MMain()->menu()), QStringList({"Start", "Audit", "Information", "-", "Export List", "-", "Exit"}));
    // Counted rather than listed; the next check shows the hidden LCD item is not among the
    // twelve.
    EXPECT_EQ(shown(m.MTools()->menu()).size(), 12);  // LCD Settings... hidden
    EXPECT_FALSE(shown(m.MTools()->menu()).contains("LCD Settings..."));
    EXPECT_EQ(shown(m.MReports()->menu()),
              QStringList({"ROMs", "Software", "Samples", "-", "What's Changed", "-", "Rebuild Settings Report",
                           "Favorite Arcade Machine Changes", "Favorite Other Machine Changes", "-", "MAME.Ini"}));
    EXPECT_EQ(shown(m.MReportsSoftware()->menu()),
              QStringList({"Verify All Software", "Last All Software Report", "-", "Verify Machine's Software",
                           "Last Machine's Software Report (May Not Be Current Selected Machine)"}));
    EXPECT_EQ(shown(m.MRClick()->menu()), QStringList({"Add To Favorites", "Remove From Favorites", "-",
                                                       "Refresh Software", "-", "Delete ROM", "Delete &Samples"}));
    // The caption keeps its ampersand, the marker of the keyboard shortcut letter.
    EXPECT_EQ(m.MMain()->Caption(), QStringLiteral("&Main"));
}

TEST(UCMenu, ItemsHiddenAtDesignAreNeverShown)
{
    testenv::ensureApp();
    UCMenu m;
    const QStringList hidden = {"mnuReportsSets", "mnuToolsLCD", "mnuHelpCommandLines", "mnuHelpDefaultKeys",
                                "mnuHelpBGFX", "mnuHelpHLSL", "mnuHelpGLSL", "mnuViewHyphen1",
                                "mnuViewHyphen3", "mnuHelpHyphen1"};
    for (MenuItem* item : m.items()) {
        const bool designHidden = hidden.contains(item->Name());
        // Every item is forced enabled and visible, yet items hidden at design time must stay
        // hidden.
        item->setEnabled(true);
        item->setVisible(true);
        EXPECT_EQ(item->Visible(), !designHidden) << item->Name().toStdString();
        EXPECT_EQ(item->action()->isVisible(), !designHidden) << item->Name().toStdString();
    }
    // An item that is shown may still be hidden by the window.
    m.MToolsOpenDataFolder()->setVisible(false);
    EXPECT_FALSE(m.MToolsOpenDataFolder()->action()->isVisible());
}

TEST(UCMenu, CheckMarkBelongsToTheOperationsNotToTheClick)
{
    testenv::ensureApp();
    UCMenu m;
    Recorder rec;
    rec.hook(m);
    m.MViewShots()->setChecked(true);
    EXPECT_TRUE(m.MViewShots()->action()->isChecked());
    // Triggering from the pop-up must not toggle the mark: only setChecked changes it, and the
    // click just records one ViewShots call.
    m.MViewShots()->action()->trigger();  // chosen in the pop-up
    EXPECT_TRUE(m.MViewShots()->Checked());
    EXPECT_TRUE(m.MViewShots()->action()->isChecked());
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].op, Op::ViewShots);
    m.MViewShots()->setChecked(false);
    // Unchecking also makes the action non-checkable, so no empty box is drawn beside it.
    EXPECT_FALSE(m.MViewShots()->action()->isCheckable());  // no empty box drawn
}

// One row per item: the label cleared, and the calls in the arcade and the other-machines view.
struct DispatchCase {
    const char* item;
    // The index of the menu label whose hover is cleared, or -1 for pop-up items, which clear
    // none.
    int label;
    std::vector<OpCall> arcade;
    std::vector<OpCall> other;
};

TEST(UCMenu, EveryItemReachesItsOperationByView)
{
    testenv::ensureApp();
    // Every expected call uses -1 as its third field; the text defaults to empty.
    auto c = [](Op op, QString text = QString()) { return OpCall{op, text, -1}; };
    const DispatchCase cases[] = {
        {"mnuMainPlay", 0, {c(Op::PlayArcade)}, {c(Op::PlayOther)}},
        {"mnuMainAudit", 0, {c(Op::AuditArcade)}, {c(Op::AuditOther)}},
        {"mnuMainInfo", 0, {c(Op::Info)}, {c(Op::Info)}},
        {"mnuMainExport", 0, {c(Op::Export)}, {c(Op::Export)}},
        {"mnuMainExit", 0, {c(Op::Exit)}, {c(Op::Exit)}},
        {"mnuViewAll", 1, {c(Op::ViewAllArcade)}, {c(Op::ViewAllArcade)}},
        {"mnuViewMESSMachines", 1, {c(Op::ViewOther)}, {c(Op::ViewOther)}},
        {"mnuViewMAMEFavorites", 1, {c(Op::ViewFavoritesArcade)}, {c(Op::ViewFavoritesArcade)}},
        {"mnuViewRefresh", 1, {c(Op::RefreshListsArcade)}, {c(Op::RefreshListsOther)}},
        {"mnuToolsOptions", 2, {c(Op::Options), c(Op::FixAllHidden)}, {c(Op::Options), c(Op::FixAllHidden)}},
        {"mnuToolsLCD", 2, {c(Op::LCDSettings)}, {c(Op::LCDSettings)}},
        {"mnuToolsOpenDataFolder", 2, {c(Op::OpenDataFolder)}, {c(Op::OpenDataFolder)}},
        {"mnuReportsVerifyAllSoftware", 3, {c(Op::VerifySoftware, "")}, {c(Op::VerifySoftware, "")}},
        {"mnuReportsLastAllSoftware", 3, {c(Op::LastSoftware, "")}, {c(Op::LastSoftware, "")}},
        {"mnuReportsVerifyMachinesSoftware", 3, {c(Op::VerifySoftware, "row#8")}, {c(Op::VerifySoftware, "row#8")}},
        {"mnuReportsLastMachinesSoftware", 3, {c(Op::LastSoftware, "row#0")}, {c(Op::LastSoftware, "row#0")}},
        {"mnuReportsWhatROMsChanged", 3, {c(Op::CompareCRCInfos)}, {c(Op::CompareCRCInfos)}},
        {"mnuReportsFind", 3, {c(Op::Find)}, {c(Op::Find)}},
        {"mnuReportsVerifySets", -1, {}, {}},
        {"mnuReportsLastSets", -1, {}, {}},
        {"mnuHelpHLSL", 4, {c(Op::MAMEHLSL)}, {c(Op::MAMEHLSL)}},
        {"mnuHelpAbout", 4, {c(Op::About)}, {c(Op::About)}},
        {"mnuAddFavorite", -1, {c(Op::AddFavoriteArcade)}, {c(Op::AddFavoriteOther)}},
        {"mnuRemoveFavorite", -1, {c(Op::RemoveFavoriteArcade)}, {c(Op::RemoveFavoriteOther)}},
        {"mnuRefreshSoftware", -1, {c(Op::KillSoftsOther, "row#5")}, {c(Op::KillSoftsOther, "row#5")}},
        {"mnuDeleteSamples", -1, {c(Op::DeleteSamples)}, {c(Op::DeleteSamples)}},
    };
    // A fresh menu and recorder for each item in each view, so calls cannot pile up across cases.
    for (const DispatchCase& dc : cases) {
        for (bool mess : {false, true}) {
            UCMenu m;
            Recorder rec;
            rec.hook(m);
            rec.mess = mess;
            // A selected row is given, so the items that need one dispatch instead of doing
            // nothing.
            rec.row = QStringLiteral("row");
            m.Click(QString::fromLatin1(dc.item));
            // Compares whole call lists, so an item running two operations, as Options does, must
            // run both in that order.
            EXPECT_EQ(rec.calls, mess ? dc.other : dc.arcade) << dc.item << " mess=" << mess;
            EXPECT_EQ(rec.cleared, dc.label >= 0 ? std::vector<int>{dc.label} : std::vector<int>{}) << dc.item;
        }
    }
}

TEST(UCMenu, ClearsTheLabelBeforeTheOperationStarts)
{
    testenv::ensureApp();
    UCMenu m;
    std::vector<QString> order;
    m.hooks.clearMenuLabelHover = [&](int) { order.push_back("clear"); };
    m.hooks.run = [&](const OpCall& c) { order.push_back(OpName(c.op)); };
    // Triggering the action goes the same way as a real menu choice, unlike Click by name used
    // above.
    m.MReportsVerifyROMs()->action()->trigger();
    // The hover is cleared before the operation runs, so the label is already reset if the
    // operation opens a window.
    EXPECT_EQ(order, (std::vector<QString>{"clear", "VerifyROMs"}));
}

TEST(UCMenu, ItemsNeedingASelectedOtherMachineDoNothingWithoutOne)
{
    testenv::ensureApp();
    for (const char* item : {"mnuReportsVerifyMachinesSoftware", "mnuReportsLastMachinesSoftware", "mnuRefreshSoftware"}) {
        UCMenu m;
        Recorder rec;
        rec.hook(m);
        // The other-machines view with no row set: the row hook returns nullopt, so these three
        // items run nothing.
        rec.mess = true;
        m.Click(QString::fromLatin1(item));
        EXPECT_TRUE(rec.calls.empty()) << item;
    }
}

// ------------------------------------------------------------------ menu states

namespace {

// Both counts are non-zero and the other-ROMs folder is set, so only the field a case changes can
// disable an item.
MenuStateInput arcade(const char* list)
{
    MenuStateInput in;
    in.strListView = QString::fromLatin1(list);
    in.availableCount = 5;
    in.unavailableCount = 5;
    in.strMESSROMPath = QStringLiteral("/roms/other");
    return in;
}

// A selected row and three software entries are given, so the row state is the only thing a case
// varies.
MenuStateInput otherView(SelectedRow selected)
{
    MenuStateInput in;
    in.blnMESSView = true;
    in.selectedOther = selected;
    in.softwareCount = 3;
    in.strMESSROMPath = QStringLiteral("/roms/other");
    return in;
}

QString states(std::initializer_list<MenuItem*> items)
{
    QString s;
    // One character per item in the order given: Start disabled with the other three on reads
    // "0111".
    for (MenuItem* m : items) s += m->Enabled() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

}  // namespace

TEST(MenuStates, MainAndCustomSettingsByListShown)
{
    testenv::ensureApp();
    struct Case {
        const char* what;
        MenuStateInput in;
        const char* main;  // Start Audit Information Export
        bool custom;
    };
    // Each variant starts from a full arcade or other view and changes a single field.
    MenuStateInput allUnavail = arcade("All Arcade Machines");
    allUnavail.selectedAll = SelectedRow::Unavailable;
    MenuStateInput availEmpty = arcade("Available Arcade Machines");
    availEmpty.availableCount = 0;
    MenuStateInput unavailEmpty = arcade("Unavailable Arcade Machines");
    unavailEmpty.unavailableCount = 0;
    MenuStateInput page = arcade("All Arcade Machines");
    // A page being shown disables all four main items and custom settings, whatever the list.
    page.intPageShown = 1;
    MenuStateInput otherUnavailSoftware = otherView(SelectedRow::Startable);
    otherUnavailSoftware.unavailableSoftwareSelected = true;
    const Case cases[] = {
        {"page", page, "0000", false},
        {"all, row unavailable", allUnavail, "0111", false},
        {"all", arcade("All Arcade Machines"), "1111", true},
        {"available", arcade("Available Arcade Machines"), "1111", true},
        {"available, empty", availEmpty, "0000", false},
        {"unavailable", arcade("Unavailable Arcade Machines"), "0111", false},
        {"unavailable, empty", unavailEmpty, "0000", false},
        {"other, row unavailable", otherView(SelectedRow::Unavailable), "0111", false},
        {"other, unavailable software", otherUnavailSoftware, "0111", true},
        {"other", otherView(SelectedRow::Startable), "1111", true},
        {"other, no selected row", otherView(SelectedRow::None), "0001", false},
    };
    for (const Case& c : cases) {
        UCMenu m;
        SetMainMenu(m, c.in);
        // SetToolsMenu is called as well because the custom settings item belongs to the Tools
        // menu.
        SetToolsMenu(m, c.in);
        EXPECT_EQ(states({m.MMainPlay(), m.MMainAudit(), m.MMainInfo(), m.MMainExport()}), QLatin1String(c.main))
            << c.what;
        // Exit stays enabled in every case.
        EXPECT_TRUE(m.MMainExit()->Enabled()) << c.what;
        EXPECT_EQ(m.MToolsCustom()->Enabled(), c.custom) << c.what;
    }
}

TEST(MenuStates, ViewMenu)
{
    testenv::ensureApp();
    struct Case {
        const char* what;
        MenuStateInput in;
        const char* want;  // All Avail Unavail Refresh Shots FavArcade Other FavOther
        bool favOtherStaysOn;
    };
    MenuStateInput page = arcade("All Arcade Machines");
    page.intPageShown = 1;
    MenuStateInput noFolder = arcade("All Arcade Machines");
    noFolder.strMESSROMPath.clear();
    const Case cases[] = {
        {"page", page, "00000000", true},
        {"other view (FavArcade unchanged: off)", otherView(SelectedRow::Startable), "11111011", true},
        {"arcade, folder set", arcade("All Arcade Machines"), "11111110", true},
        {"arcade, no other-ROMs folder", noFolder, "11111100", false},
    };
    for (const Case& c : cases) {
        UCMenu m;
        // The menu starts as switching to the other list leaves it, so the case can show whether
        // SetViewMenu touches these two items.
        m.MViewMAMEFavorites()->setEnabled(false);  // as switching to the other list leaves it
        m.MViewMESSFavorites()->setChecked(true);
        bool blnFavoriteOther = true;
        // blnFavoriteOther is passed in and out: set true here, it turns false together with the
        // check mark only when the other-ROMs folder is missing.
        SetViewMenu(m, c.in, blnFavoriteOther);
        EXPECT_EQ(states({m.MViewAll(), m.MViewAvailable(), m.MViewUnavailable(), m.MViewRefresh(), m.MViewShots(),
                          m.MViewMAMEFavorites(), m.MViewMESSMachines(), m.MViewMESSFavorites()}),
                  QLatin1String(c.want))
            << c.what;
        EXPECT_EQ(blnFavoriteOther, c.favOtherStaysOn) << c.what;
        EXPECT_EQ(m.MViewMESSFavorites()->Checked(), c.favOtherStaysOn) << c.what;
    }
}

// Tools and Reports are enabled according to the view; the LCD item stays hidden in every case.
TEST(MenuStates, ToolsAndReportsByView)
{
    testenv::ensureApp();
    MenuStateInput page = arcade("All Arcade Machines");
    page.intPageShown = 1;
    MenuStateInput otherNoSoftware = otherView(SelectedRow::Startable);
    // With no software, Verify Machine's Software turns off while Last Machine's Software Report
    // stays on.
    otherNoSoftware.softwareCount = 0;
    struct Case {
        const char* what;
        MenuStateInput in;
        const char* tools;    // Arcade Other Rebuild Maintenance Options App Data
        const char* reports;  // ROMs Software VerifyMachSw LastMachSw Samples VerifySamples WhatsChanged Rebuild FavArc FavOther Find
    };
    const Case cases[] = {
        {"page", page, "0000000", "00000000000"},
        {"arcade", arcade("All Arcade Machines"), "1011111", "10001111101"},
        {"other", otherView(SelectedRow::Startable), "0111111", "11110111011"},
        {"other, empty software list", otherNoSoftware, "0111111", "11010111011"},
    };
    for (const Case& c : cases) {
        UCMenu m;
        SetToolsMenu(m, c.in);
        SetReportsMenu(m, c.in);
        EXPECT_EQ(states({m.MToolsArcade(), m.MToolsOther(), m.MToolsRebuild(), m.MToolsMaintenance(),
                          m.MToolsOptions(), m.MToolsOpenAppFolder(), m.MToolsOpenDataFolder()}),
                  QLatin1String(c.tools))
            << c.what;
        EXPECT_EQ(states({m.MReportsROMs(), m.MReportsSoftware(), m.MReportsVerifyMachinesSoftware(),
                          m.MReportsLastMachinesSoftware(), m.MReportsSamples(), m.MReportsVerifySamples(),
                          m.MReportsWhatsChanged(), m.MReportsRebuild(), m.MReportsFavoriteArcadeChanges(),
                          m.MReportsFavoriteOtherChanges(), m.MReportsFind()}),
                  QLatin1String(c.reports))
            << c.what;
        EXPECT_FALSE(m.MToolsLCD()->Visible());
    }
}

TEST(MenuStates, HelpFollowsTheReportPageHeading)
{
    testenv::ensureApp();
    struct Case {
        int page;
        const char* caption;
        const char* docs;  // Gallivex CommandLines DefaultKeys BGFX GLSL HLSL
        bool newsAndUpdates;
    };
    const Case cases[] = {
        {0, "Gallivex Info", "111111", true},
        {1, "Gallivex Info", "011111", false},
        {1, "MAME BGFX", "111011", false},
        {1, "MAME HLSL", "111110", false},
        {1, "ROMs Report", "000000", false},
        {1, "gallivex info", "000000", false},
    };
    // The caption is matched with its exact case: "gallivex info" turns every documentation item
    // off, like an unrelated heading.
    for (const Case& c : cases) {
        UCMenu m;
        MenuStateInput in;
        in.intPageShown = c.page;
        in.fraVerifyCaption = QString::fromLatin1(c.caption);
        SetHelpMenu(m, in);
        EXPECT_EQ(states({m.MHelpGallivex(), m.MHelpCommandLines(), m.MHelpDefaultKeys(), m.MHelpBGFX(),
                          m.MHelpGLSL(), m.MHelpHLSL()}),
                  QLatin1String(c.docs))
            << c.caption;
        // News and updates are on only while no page is shown.
        EXPECT_EQ(m.MHelpNews()->Enabled(), c.newsAndUpdates);
        EXPECT_EQ(m.MHelpUpdates()->Enabled(), c.newsAndUpdates);
        EXPECT_TRUE(m.MHelpAbout()->Enabled());
    }
}

TEST(MenuStates, PopupPointAndLabels)
{
    // The pop-up point keeps the rectangle's horizontal position.
    EXPECT_EQ(MenuPopupPoint(Rect{300, 60, 600, 240}), QPoint(300, 310));
    EXPECT_EQ(MenuOfLabel(0), QStringLiteral("mnuMain"));
    EXPECT_EQ(MenuOfLabel(4), QStringLiteral("mnuHelp"));
    // Label numbers outside 0 to 4 name no menu.
    EXPECT_TRUE(MenuOfLabel(5).isEmpty());
    EXPECT_TRUE(MenuOfLabel(-1).isEmpty());
    testenv::ensureApp();
    UCMenu m;
    bool fav = true;
    MenuStateInput in;
    in.intPageShown = 1;
    // Label 5 names no menu, so SetMenuStates reports false and leaves every item as it was.
    EXPECT_FALSE(SetMenuStates(5, m, in, fav));
    EXPECT_TRUE(m.MMainPlay()->Enabled());  // nothing changed
    // Label 0 updates the Main menu; with a page shown, Start becomes disabled.
    EXPECT_TRUE(SetMenuStates(0, m, in, fav));
    EXPECT_FALSE(m.MMainPlay()->Enabled());
}
