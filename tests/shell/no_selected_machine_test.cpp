// The commands of the five views when the list shown has rows but none
// selected (a right-click below the last row leaves it so), and of an empty
// Unavailable list: each command that needs a machine is off or says "Select a
// machine in the list first." and does nothing else; the panel shows no
// machine; nothing ends the program.
#include "app/start_up.h"
#include "loaded_window.h"
#include "machines/list_clicks.h"
#include "machines/list_columns.h"
#include "shell/main_shell.h"
#include "shell/menu_states.h"
#include "shell/uc_menu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

using core::Folder;
using core::Globals;
using core::Program;

namespace {

namespace ac = machines::arcade_col;

// The five views, and an Unavailable list that is empty.
enum V { All, Available, Unavailable, Favorites, Other, EmptyUnavailable, ViewCount };
const char* const kViewNames[] = {"All", "Available", "Unavailable", "Favorites", "Other", "empty Unavailable"};

// The database, or only its machines whose archives are there (and noroms).
QByteArray ArcadeInfo(bool availableOnly)
{
    const QByteArray all = testenv::readAll(testenv::fixture("lists/arcadeinfo.txt"));
    if (!availableOnly) return all;
    QByteArrayList kept;
    for (const QByteArray& line : all.split('\n'))
        if (line.startsWith("\"pacman\",") || line.startsWith("\"vsmario\",") || line.startsWith("\"noroms\","))
            kept << line;
    return kept.join('\n');
}

const QString kSelectFirst = QStringLiteral("Select a machine in the list first.");

void Mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPoint at, Qt::KeyboardModifiers mods = {})
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, mods);
    QApplication::sendEvent(w, &e);
}

void Click(QWidget* w, Qt::MouseButton button, QPoint at, Qt::KeyboardModifiers mods = {})
{
    Mouse(w, QEvent::MouseButtonPress, button, at, mods);
    Mouse(w, QEvent::MouseButtonRelease, button, at, mods);
}

// Every file under the folder with its bytes.
QMap<QString, QByteArray> Files(const QString& folder)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(path, testenv::readAll(path));
    }
    return out;
}

// The files added, removed or rewritten.
QStringList Changed(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after)
{
    QStringList out;
    for (auto it = after.begin(); it != after.end(); ++it)
        if (before.value(it.key(), QByteArray("\x01missing")) != it.value()) out << it.key();
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!after.contains(it.key())) out << it.key();
    return out;
}

// A main window over the test databases (pacman, vsmario and a2600 available),
// its start-up buttons attached, in one of the views.
struct Window {
    explicit Window(V v)
        : w(std::make_unique<LoadedWindow>(ArcadeInfo(v == EmptyUnavailable), QStringList{"pacman", "vsmario", "a2600"},
                                           testenv::readAll(testenv::fixture("lists/otherinfo.txt")))),
          f(w->f), g(w->g), prog(w->env.prog), view(v)
    {
        const QString data = w->env.dir.path();
        g.strAppPath = data + QStringLiteral("/app");
        testenv::writeAll(g.strAppPath + QStringLiteral("/support/gallivex.txt"), "Help\r\n");
        g.strINIPath = data + QStringLiteral("/ini");
        g.strPath[Folder::MAME] = data + QStringLiteral("/mame");
        g.strExecutable = QStringLiteral("mame");
        for (const QString& sub : {g.strINIPath, g.strPath[Folder::MAME], data + QStringLiteral("/temp")})
            QDir().mkpath(sub);
        // MAME ends at once, having done nothing.
        w->env.fakes.runner.handler = [](const platform::ProcessRequest&) {
            return platform::ProcessResult{true, false, 0, {}};
        };
        prog.startUp().AttachWindow(f);
        prog.listClicks().popupMenu = [this](QMenu* menu, const QPoint&) { popups.push_back(menu); };
        f.resize(1000, 700);
        f.show();
        machines::MachineLists& lists = prog.lists();
        switch (v) {
        case All: lists.ViewAllArcade(); break;
        case Available: lists.ViewAvailableArcade(); break;
        case Unavailable:
        case EmptyUnavailable: lists.ViewUnavailableArcade(); break;
        case Favorites:
            lists.ViewAllArcade();
            // Two machines of the database as the user's favourites.
            testenv::writeAll(data + QStringLiteral("/output/arcadefavs.txt"),
                              testenv::readAll(testenv::fixture("lists/arcadeinfo.txt")).split('\n').mid(6, 2).join('\n'));
            prog.shell().Run({core::Op::ViewFavoritesArcade, QString(), -1});
            break;
        case Other: lists.ViewOther(); break;
        case ViewCount: break;
        }
    }

    platform::ListView& list() const
    {
        switch (view) {
        case Available: return *f.lvAvailable;
        case Unavailable:
        case EmptyUnavailable: return *f.lvUnavailable;
        case Other: return *f.lvMESSMachine;
        default: return *f.lvAll;
        }
    }
    QPoint belowLastRow() const { return QPoint(5, list().viewport()->height() - 2); }

    // The user leaves the list without a selected row: a right-click below the
    // last row, or Ctrl with a click on the selected row in the Unavailable
    // list, which has no right-click menu. An empty list has none anyway.
    void Deselect()
    {
        platform::ListView& lv = list();
        if (view == EmptyUnavailable) return;
        if (view == Unavailable) {
            const QModelIndex i = lv.model()->index(lv.selectedItem().index(), 0);
            Click(lv.viewport(), Qt::LeftButton, lv.visualRect(i).center(), Qt::ControlModifier);
        } else {
            Click(lv.viewport(), Qt::RightButton, belowLastRow());
        }
    }

    std::unique_ptr<LoadedWindow> w;
    frmMain& f;
    Globals& g;
    Program& prog;
    V view;
    std::vector<QMenu*> popups;
};

// 'o': off (disabled); 'm': the one message, with the entry's title; 'n':
// nothing at all; '-': not offered in that view.
struct Entry {
    const char* name;
    const char* outcome;  // one letter per view, in the order of V
    const char* title;
    std::function<bool(Window&)> enabled;
    std::function<void(Window&)> act;
};

bool Always(Window&) { return true; }

// A button of the list page (the buttons are in use, as after start-up here).
Entry ButtonEntry(const char* name, const char* outcome, const char* title, QPushButton* frmMain::*button)
{
    return {name, outcome, title, [button](Window& w) { return (w.f.*button)->isEnabled(); },
            [button](Window& w) { (w.f.*button)->click(); }};
}

// The button's link, with the links in use.
Entry LinkEntry(const char* name, const char* outcome, const char* title, int link)
{
    return {name, outcome, title, [link](Window& w) { return w.f.lblBLinks[link]->isEnabled(); },
            [link](Window& w) {
                w.g.blnUseLinks = true;
                emit w.f.lblBLinks[link]->clicked();
            }};
}

// A menu item as its menu offers it when opened from the menu bar.
Entry MenuEntry(const char* name, const char* outcome, const char* title, int menu,
                shell::MenuItem* (UCMenu::*item)() const)
{
    return {name, outcome, title,
            [menu, item](Window& w) {
                bool favouritesOther = w.g.blnFavoriteOther;
                shell::SetMenuStates(menu, *w.f.UCMenu1, w.prog.shell().CurrentMenuState(), favouritesOther);
                return ((*w.f.UCMenu1).*item)()->Enabled();
            },
            [item](Window& w) { w.f.UCMenu1->Click(((*w.f.UCMenu1).*item)()->Name()); }};
}

// The right-click menu's items that need the machine, as if chosen (the menu
// itself does not open without a selected row).
Entry RightClickEntry(const char* name, const char* outcome, const char* title, const char* item)
{
    return {name, outcome, title, Always, [item](Window& w) { w.f.UCMenu1->Click(QString::fromLatin1(item)); }};
}

std::vector<Entry> Entries()
{
    // Outcome letters: All, Available, Unavailable, Favorites, Other, empty Unavailable.
    return {
        ButtonEntry("Start button", "oooomo", "Start", &frmMain::cmdStart),
        ButtonEntry("Audit button", "oooomo", "Audit", &frmMain::cmdVerify),
        ButtonEntry("Information button", "oooomo", "Gallivex", &frmMain::cmdInfo),
        ButtonEntry("Arcade Settings button", "mmmmom", "Gallivex", &frmMain::cmdMAMESettings),
        ButtonEntry("MAME.Ini button", "mmmmmm", "Gallivex", &frmMain::cmdFind),
        LinkEntry("Start link", "oooomo", "Start", 4),
        LinkEntry("Audit link", "oooomo", "Audit", 5),
        LinkEntry("Information link", "oooomo", "Gallivex", 6),
        LinkEntry("Arcade Settings link", "mmmmom", "Gallivex", 0),
        LinkEntry("MAME.Ini link", "mmmmmm", "Gallivex", 2),
        MenuEntry("Main > Start", "mmomoo", "Start", 0, &UCMenu::MMainPlay),
        MenuEntry("Main > Audit", "mmmmoo", "Audit", 0, &UCMenu::MMainAudit),
        MenuEntry("Main > Information", "mmmmoo", "Gallivex", 0, &UCMenu::MMainInfo),
        MenuEntry("Tools > Arcade Settings", "mmmmom", "Gallivex", 2, &UCMenu::MToolsArcade),
        MenuEntry("Tools > Custom Settings", "mmomoo", "Custom Settings", 2, &UCMenu::MToolsCustom),
        MenuEntry("Reports > MAME.Ini", "mmmmmm", "Gallivex", 3, &UCMenu::MReportsFind),
        MenuEntry("Reports > Verify Machine's Software", "oooooo", "", 3, &UCMenu::MReportsVerifyMachinesSoftware),
        MenuEntry("Reports > Last Machine's Software", "oooooo", "", 3, &UCMenu::MReportsLastMachinesSoftware),
        {"Enter key", "mmmmmm", "Start", Always,
         [](Window& w) {
             w.g.blnUseLinks = true;
             w.f.onFormKeyDown(13, Qt::NoModifier);
         }},
        // The Unavailable list answers a double-click with its own refusal.
        {"double-click below the last row", "mm-mm-", "Start", Always,
         [](Window& w) {
             QWidget* vp = w.view == Other ? w.f.lvMESSSoftware->viewport() : w.list().viewport();
             Mouse(vp, QEvent::MouseButtonDblClick, Qt::LeftButton, QPoint(5, vp->height() - 2));
         }},
        {"right-click below the last row", "nnnnnn", "", Always,
         [](Window& w) { Click(w.list().viewport(), Qt::RightButton, w.belowLastRow()); }},
        RightClickEntry("Add To Favorites", "mmmmmm", "Add To Favorites", "mnuAddFavorite"),
        RightClickEntry("Remove From Favorites", "mmmmmm", "Remove Favorite", "mnuRemoveFavorite"),
        {"Record box", "oooooo", "", [](Window& w) { return w.f.chkRecord->isEnabled(); },
         [](Window& w) { w.f.chkRecord->click(); }},
        {"Don't Start Software box", "----n-", "", [](Window& w) { return w.f.chkMESSRunNoSoftware->isEnabled(); },
         [](Window& w) { w.f.chkMESSRunNoSoftware->click(); }},
    };
}

// One command in one view, the list left without a selected row first.
void CheckCommand(const Entry& e, V v)
{
    const char want = e.outcome[v];
    Window w{v};
    ASSERT_EQ(w.list().count() == 0, v == EmptyUnavailable);
    ASSERT_EQ(w.list().selectedItem().isNull(), v == EmptyUnavailable);
    ASSERT_TRUE(w.list().hitTest(w.belowLastRow()).isNull());
    if (v == Favorites) {
        EXPECT_TRUE(w.g.blnFavoriteArcade);
        EXPECT_EQ(w.list().count(), 2);
    }
    w.Deselect();
    ASSERT_TRUE(w.prog.lists().SelectedMachine().isNull());
    EXPECT_TRUE(w.popups.empty());
    // The panel names no machine.
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(w.f.lblPanel[i]->text(), "") << i;
    EXPECT_TRUE(w.w->messages().isEmpty()) << w.w->messages().join('\n').toStdString();

    w.w->env.fakes.prompter.messages.clear();
    const QMap<QString, QByteArray> before = Files(w.w->env.dir.path());
    const bool enabled = e.enabled(w);
    EXPECT_EQ(enabled, want != 'o');
    if (enabled) e.act(w);

    const auto& messages = w.w->env.fakes.prompter.messages;
    if (want == 'm') {
        ASSERT_EQ(messages.size(), 1u) << w.w->messages().join('\n').toStdString();
        EXPECT_EQ(messages[0].text, kSelectFirst);
        EXPECT_EQ(messages[0].title, e.title);
    } else {
        EXPECT_TRUE(messages.empty()) << w.w->messages().join('\n').toStdString();
    }
    EXPECT_TRUE(w.w->env.fakes.runner.requests.empty());
    EXPECT_EQ(w.g.intPageShown, 0);
    EXPECT_TRUE(w.f.fraList->isEnabled());
    EXPECT_TRUE(w.f.cboSettings->isHidden());
    EXPECT_TRUE(w.popups.empty());
    EXPECT_EQ(Changed(before, Files(w.w->env.dir.path())), QStringList());
    EXPECT_FALSE(w.prog.ended());
    EXPECT_TRUE(w.f.isVisible());
    EXPECT_TRUE(w.prog.lists().SelectedMachine().isNull());
}

TEST(NoSelectedMachine, EveryCommandOfEveryViewIsOffOrAsksForAMachine)
{
    for (const Entry& e : Entries())
        for (int v = 0; v < ViewCount; ++v) {
            if (e.outcome[v] == '-') continue;
            SCOPED_TRACE(std::string(e.name) + " in the " + kViewNames[v] + " view");
            CheckCommand(e, static_cast<V>(v));
        }
}

// Pages that need no machine open and close over the cleared panel: the
// return to the lists shows no machine, says nothing and keeps the program.
TEST(NoSelectedMachine, PagesOpenedWithoutAMachineReturnToTheClearedPanel)
{
    struct Page {
        const char* name;
        core::Op open, close;
    } pages[] = {{"help", core::Op::GallivexHelp, core::Op::ReturnList1},
                 {"verify all ROMs", core::Op::VerifyROMs, core::Op::ReturnList1},
                 {"maintenance", core::Op::Maintenance, core::Op::ReturnList2}};
    for (const Page& page : pages)
        for (int v = 0; v < ViewCount; ++v) {
            SCOPED_TRACE(std::string(page.name) + " in the " + kViewNames[v] + " view");
            Window w{static_cast<V>(v)};
            w.g.blnSnapshots = true;
            w.Deselect();
            w.prog.shell().Run({page.open, QString(), -1});
            ASSERT_EQ(w.g.intPageShown, 1);
            w.w->env.fakes.prompter.messages.clear();

            w.prog.shell().Run({page.close, QString(), -1});

            EXPECT_TRUE(w.w->messages().isEmpty()) << w.w->messages().join('\n').toStdString();
            EXPECT_FALSE(w.prog.ended());
            EXPECT_TRUE(w.f.isVisible());
            EXPECT_EQ(w.g.intPageShown, 0);
            EXPECT_TRUE(w.prog.lists().SelectedMachine().isNull());
            for (int i = 1; i <= 6; ++i) EXPECT_EQ(w.f.lblPanel[i]->text(), "") << i;
            if (v != Other) {
                for (QWidget* c : {static_cast<QWidget*>(w.f.cmdStart), static_cast<QWidget*>(w.f.cmdVerify),
                                   static_cast<QWidget*>(w.f.cmdInfo)})
                    EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
            }
        }
}

// The next row chosen is shown and gives back the commands the list has for
// it; in the other-machines view choosing the machine again loads its software.
TEST(NoSelectedMachine, ChoosingARowAgainGivesItsCommandsBack)
{
    struct Case {
        V view;
        const char* rom;  // the row clicked
        bool start, launchBoxes;
    } cases[] = {
        {All, "noroms", true, true},         {All, "bootcap", false, false},
        {Available, "vsmario", true, true},  {Unavailable, "kof98", false, false},
        {Favorites, "vsmario", true, true},  {Other, "a2600", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kViewNames[c.view]) + ", " + c.rom);
        Window w{c.view};
        w.Deselect();
        platform::ListView& lv = w.list();
        const int column = c.view == Other ? int(machines::other_col::ROM) : int(ac::ROM);
        int row = -1;
        for (int i = 0; i < lv.count(); ++i)
            if (lv.item(i).subItem(column) == c.rom) row = i;
        ASSERT_GE(row, 0);
        lv.scrollTo(lv.model()->index(row, 0));
        Click(lv.viewport(), Qt::LeftButton, lv.visualRect(lv.model()->index(row, 0)).center());

        EXPECT_TRUE(w.w->messages().isEmpty()) << w.w->messages().join('\n').toStdString();
        ASSERT_FALSE(w.prog.lists().SelectedMachine().isNull());
        EXPECT_EQ(w.prog.lists().SelectedMachine().subItem(column), c.rom);
        EXPECT_EQ(w.f.lblPanel[2]->text(), c.rom);
        EXPECT_EQ(w.f.cmdStart->isEnabled(), c.start);
        EXPECT_EQ(w.f.lblBLinks[4]->isEnabled(), c.start);
        for (QWidget* c2 : {static_cast<QWidget*>(w.f.cmdVerify), static_cast<QWidget*>(w.f.lblBLinks[5]),
                            static_cast<QWidget*>(w.f.cmdInfo), static_cast<QWidget*>(w.f.lblBLinks[6])})
            EXPECT_TRUE(c2->isEnabled()) << c2->objectName().toStdString();
        for (QCheckBox* b : {w.f.chkAutoSave, w.f.chkAutoRun, w.f.chkRecord, w.f.chkPlayback})
            EXPECT_EQ(b->isEnabled(), c.launchBoxes) << b->objectName().toStdString();
        if (c.view == Other) {
            EXPECT_TRUE(w.f.tmrMESSSoftware->isActive());
            w.prog.listClicks().tmrMESSSoftware_Timer();
            EXPECT_EQ(w.f.strLoadedSoftwareMachine, "a2600");
        }
    }
}

// The report page's action button needs a machine only as MAME.Ini: listing
// the bad sets of a report works without one.
TEST(NoSelectedMachine, ListBadSetsNeedsNoMachine)
{
    Window w{All};
    w.Deselect();
    w.prog.shell().Run({core::Op::GallivexHelp, QString(), -1});
    ASSERT_EQ(w.g.intPageShown, 1);
    w.f.rtfVerify->setPlainText(QStringLiteral("romset pacman is bad\nromset mslug is good\n"));
    w.f.cmdFind->setText(QStringLiteral("&List Bad Sets"));
    w.f.lblBLinks[2]->setText(QStringLiteral("List Bad Sets"));
    w.f.cmdFind->setEnabled(true);
    w.w->env.fakes.prompter.messages.clear();

    w.f.cmdFind->click();

    EXPECT_TRUE(w.w->messages().isEmpty()) << w.w->messages().join('\n').toStdString();
    EXPECT_EQ(w.f.fraVerify->title(), "List Bad Sets");
    EXPECT_TRUE(w.f.rtfVerify->toPlainText().startsWith("1 bad sets found."));
}

}  // namespace
