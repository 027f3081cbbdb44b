// The layout, menus, links and Enter key on the real main window.
#include "core/program.h"
#include "machines/list_columns.h"
#include "shell/frm_main.h"
#include "shell/main_shell.h"
#include "shell/snapshot_placement.h"
#include "shell/twips_geometry.h"
#include "shell/uc_menu.h"

#include "fake_services.h"
#include "main_window_env.h"
#include "stand_ins.h"
#include "test_env.h"

#include <gtest/gtest.h>
#include <stdexcept>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeView>

using core::Folder;
using core::Program;

using namespace shell;
using core::Op;
using core::OpCall;
using core::OpName;

namespace {


// The stretch mode of imgShots as last placed.
bool SnapshotStretched(const frmMain& frm)
{
    const QVariant v = frm.imgShots->property("gxStretch");
    return v.isValid() ? v.toBool() : true;
}

struct Env {
    Env()
    {
        testenv::ensureApp();
        prog.g.strDataPath = dir.path();
        QDir(dir.path()).mkpath(QStringLiteral("settings"));
        frm = new frmMain(prog);
    }
    ~Env() { delete frm; }

    // Sizes the window's inner area in pixels and runs the pass.
    void size(int w, int h)
    {
        frm->resize(w, h);
        prog.shell().Form_Resize();
    }
    Rect twips(QWidget* w) const { return GetTwips(w); }
    std::vector<Op> ops() const { return operations.ops(); }

    fakes::FakeServices fakes;
    platform::Services services = fakes.services();
    Program prog{services};
    QTemporaryDir dir;
    // What the window asks for is recorded, not run.
    standin::Operations& operations = standin::Install<standin::Operations>(prog);
    std::vector<OpCall>& calls = operations.calls;
    frmMain* frm = nullptr;
};

// A key press as the window system delivers it: to the control with the focus.
void keyClick(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    w->setFocus();
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(target, &release);
}

void mouseClick(QWidget* w) { testenv::leftClick(w); }

}  // namespace

TEST(MainShell, AppliesTheLayoutToTheWindowAtScreenSizes)
{
    Env e;
    for (auto [w, h] : {std::pair{1024, 768}, {1920, 1080}, {800, 600}}) {
        e.size(w, h);
        const int W = w * 15, H = h * 15;
        frmMain& f = *e.frm;
        EXPECT_EQ(f.lblPanel[6]->geometry().right() + 1, w);
        EXPECT_EQ(f.lblPanel[0]->x(), 0);
        EXPECT_EQ(e.twips(f.lblPanel[1]).Width, W - 7410);
        EXPECT_EQ(e.twips(f.fraList), (Rect{180, 960, W - 3120, H - 1440}));
        EXPECT_EQ(e.twips(f.lvAll).Height, H - 2430);
        EXPECT_EQ(e.twips(f.picDefaultsInsert).Height, 71235);
        EXPECT_EQ(e.twips(f.Frame[22]).Top, 39760);
        EXPECT_EQ(e.twips(f.Frame[29]).Top, 65220);
        EXPECT_EQ(e.twips(f.picMaintenanceInsert).Height, 4645);
        EXPECT_EQ(e.twips(f.cmdExit).Top, H - 855);
        EXPECT_EQ(f.VScroll[0]->maximum(), RoundHalfEven((71235.0 - (H - 2430)) / 15));
        // The side column's buttons share one left edge, centred in the column.
        EXPECT_EQ(2 * e.twips(f.cmdMAMESettings).Left + e.twips(f.cmdMAMESettings).Width, W + W - 2940);
        EXPECT_EQ(f.cmdFind->x(), f.cmdMAMESettings->x());
        EXPECT_EQ(e.twips(f.lblVersion).Left, W - 2820);  // the version keeps to the caption's right end
        // The stretched snapshot starts level with the lists, so a widened list covers all of it.
        EXPECT_EQ(e.twips(f.imgShots).Top, e.twips(f.lvAll).Top);
        EXPECT_EQ(e.twips(f.imgShots).Height, e.twips(f.lvAll).Height);
        EXPECT_EQ(e.prog.g.intWindowState, 0);
    }
}

TEST(MainShell, TooSmallWindowTellsTheUserOnce)
{
    Env e;
    e.size(1024, 768);
    EXPECT_TRUE(e.fakes.prompter.messages.empty());
    // Under 4800 twips high the software list cannot be placed.
    e.size(700, 300);
    e.size(690, 290);
    e.size(680, 280);
    ASSERT_EQ(e.fakes.prompter.messages.size(), 1u);
    const platform::Message& m = e.fakes.prompter.messages[0];
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("Error in Form_Resize: Invalid property value\rLine Number: ")));
    EXPECT_EQ(m.icon, platform::Icon::Information);
    EXPECT_EQ(m.title, QStringLiteral("Gallivex"));
    // The rest of the layout still followed the window.
    EXPECT_EQ(e.frm->lblPanel[6]->geometry().right() + 1, 680);
    // Big enough again, then too small again: one more message.
    e.size(1024, 768);
    e.size(680, 280);
    EXPECT_EQ(e.fakes.prompter.messages.size(), 2u);
}

// The too-small message is open while the user makes the window larger (or
// another size still too small): the resizes find the pass running. Once the
// message is answered, the controls stand as a pass made at that size places
// them, and no second message comes for a window still too small.
TEST(MainShell, TheLayoutFollowsAWindowResizedWhileTheTooSmallMessageIsOpen)
{
    struct Case {
        const char* what;
        QSize during;
    };
    for (const Case& c : {Case{"made large", {1280, 1024}}, Case{"still too small", {660, 270}}}) {
        SCOPED_TRACE(c.what);
        Env e;
        e.frm->show();
        e.size(1024, 768);
        e.fakes.prompter.onMessage = [&](const platform::Message&) { e.frm->resize(c.during); };
        // The window's own resize event runs the pass, as when the user drags its edge.
        e.frm->resize(680, 280);
        ASSERT_EQ(e.fakes.prompter.messages.size(), 1u);
        EXPECT_EQ(e.frm->size(), c.during);

        Env direct;
        direct.frm->show();
        direct.size(1024, 768);
        direct.frm->resize(c.during);
        int compared = 0;
        for (const CtlKey& k : LayoutControls()) {
            QWidget* placed = e.prog.shell().control(k);
            QWidget* expected = direct.prog.shell().control(k);
            if (!placed || !expected) continue;
            ++compared;
            EXPECT_EQ(placed->geometry(), expected->geometry()) << k.first.toStdString() << "(" << k.second << ")";
        }
        EXPECT_GT(compared, 100);
        EXPECT_EQ(e.fakes.prompter.messages.size(), 1u);
    }
}

TEST(MainShell, NothingWhileTheRunIsEnding)
{
    Env e;
    e.size(1024, 768);
    const QRect before = e.frm->lvAll->geometry();
    e.prog.g.blnFatalError = true;
    e.size(800, 600);
    EXPECT_EQ(e.frm->lvAll->geometry(), before);
}

TEST(MainShell, NoStretchFileIsReadAtEveryPlacement)
{
    Env e;
    const QString ini = NoStretchIniPath(e.dir.path());
    testenv::writeAll(ini, "[Size]\r\nWidth=3000\r\n");
    e.frm->blnNoStretch = true;
    e.prog.g.blnSnapshots = true;
    e.size(1024, 768);
    EXPECT_EQ(e.twips(e.frm->imgShots), (Rect{4140, 285, 3000, 4760}));
    EXPECT_FALSE(SnapshotStretched(*e.frm));
    EXPECT_EQ(e.twips(e.frm->lvAll).Width, e.twips(e.frm->fraList).Width - 3525);
    // Edited while the program runs: the next placement takes it.
    testenv::writeAll(ini, "[Position]\r\nLeft=600\r\n");
    QString error;
    EXPECT_TRUE(PlaceSnapshot(*e.frm, &error));
    EXPECT_EQ(e.twips(e.frm->imgShots), (Rect{600, 285, 4760, 4760}));
    testenv::writeAll(ini, "[Position]\r\nTop=abc\r\n");
    EXPECT_FALSE(PlaceSnapshot(*e.frm, &error));
    EXPECT_EQ(error, QStringLiteral("Type mismatch"));
    EXPECT_EQ(e.twips(e.frm->imgShots).Left, 4140);
}

TEST(MainShell, EnterKeyByThePageInFront)
{
    Env e;
    e.frm->show();
    e.prog.g.blnUseLinks = true;
    QGroupBox* pages[] = {e.frm->fraList, e.frm->fraDefaults, e.frm->fraVerify, e.frm->fraMaintenance};
    for (QGroupBox* p : pages) p->setEnabled(true);
    keyClick(e.frm, Qt::Key_Return);
    e.prog.g.blnMESSView = true;
    keyClick(e.frm->lvAll, Qt::Key_Enter);
    for (int shown = 1; shown < 4; ++shown) {
        pages[shown - 1]->setEnabled(false);
        keyClick(e.frm, Qt::Key_Return, shown == 2 ? Qt::ShiftModifier : Qt::NoModifier);
    }
    pages[3]->setEnabled(false);
    keyClick(e.frm, Qt::Key_Return);  // no page enabled
    EXPECT_EQ(e.ops(), (std::vector<Op>{Op::PlayArcade, Op::PlayOther, Op::OK, Op::ReturnList1, Op::ReturnList2}));
    // Links off: Enter does nothing.
    e.calls.clear();
    e.prog.g.blnUseLinks = false;
    e.frm->fraList->setEnabled(true);
    keyClick(e.frm, Qt::Key_Return);
    EXPECT_TRUE(e.calls.empty());
}

// With push buttons (links off) Enter presses the button with the focus, else
// the window's default button, as in a dialog; a button that cannot be
// pressed is passed over. With links in use the Enter key's own handler
// starts the machine, once.
TEST(MainShell, EnterPressesTheDefaultButtonWithLinksOff)
{
    Env e;
    frmMain& f = *e.frm;
    f.show();
    f.activateWindow();
    QApplication::processEvents();
    int plays = 0;
    e.operations.onRun = [&](const OpCall& c) { plays += c.op == Op::PlayArcade; };
    int starts = 0, audits = 0;
    QObject::connect(f.cmdStart, &QPushButton::clicked, [&] { ++starts; });
    QObject::connect(f.cmdVerify, &QPushButton::clicked, [&] { ++audits; });
    auto enter = [&](QWidget* focus, Qt::Key key) {
        plays = starts = audits = 0;
        focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), focus);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(focus, &press);
    };
    struct Case {
        const char* what;
        bool links, isDefault, enabled;
        QWidget* focus;
        Qt::Key key;
        int starts, audits, plays;
    };
    const Case cases[] = {
        {"default button, focus in the list", false, true, true, f.lvAll, Qt::Key_Return, 1, 0, 1},
        {"keypad Enter", false, true, true, f.lvAll, Qt::Key_Enter, 1, 0, 1},
        {"default button, focus in a text box", false, true, true, f.txtOtherCommands, Qt::Key_Return, 1, 0, 1},
        {"no default button", false, false, true, f.lvAll, Qt::Key_Return, 0, 0, 0},
        {"default button disabled", false, true, false, f.lvAll, Qt::Key_Return, 0, 0, 0},
        {"focus on another button", false, true, true, f.cmdVerify, Qt::Key_Return, 0, 1, 0},
        {"links in use", true, true, true, f.lvAll, Qt::Key_Return, 0, 0, 1},
    };
    f.fraDefaults->setEnabled(true);
    for (const Case& c : cases) {
        e.prog.g.blnUseLinks = c.links;
        f.cmdStart->setDefault(c.isDefault);
        f.cmdStart->setEnabled(c.enabled);
        enter(c.focus, c.key);
        EXPECT_EQ(starts, c.starts) << c.what;
        EXPECT_EQ(audits, c.audits) << c.what;
        EXPECT_EQ(plays, c.plays) << c.what;
    }
}

TEST(MainShell, LinkClicksReachTheirOperations)
{
    Env e;
    e.frm->show();
    QLabel* arcade = e.frm->lblBLinks[0];
    arcade->show();
    mouseClick(arcade);
    // A disabled link does nothing.
    arcade->setEnabled(false);
    mouseClick(arcade);
    e.prog.shell().lblBLinks_Click(20);
    EXPECT_EQ(e.ops(), (std::vector<Op>{Op::SettingsArcade, Op::SetDefaultsHLSL}));

    // Shader and controller-map links lose their hover look after the choice.
    QLabel* glsl = e.frm->lblGLSLBLinks[3];
    QFont italic = glsl->font();
    italic.setItalic(true);
    glsl->setFont(italic);
    e.prog.shell().lblGLSLBLinks_Click(3);
    EXPECT_FALSE(glsl->font().italic());
    EXPECT_EQ(e.calls.back(), (OpCall{Op::GLSLShader, QString(), 3}));

    // The gradient link does nothing once painting the gradient has failed.
    e.calls.clear();
    e.frm->blnGradientFailed = true;
    e.prog.shell().lblGradient_Click();
    EXPECT_TRUE(e.calls.empty());
    e.frm->blnGradientFailed = false;
    e.prog.shell().lblGradient_Click();
    EXPECT_EQ(e.ops(), std::vector<Op>{Op::GradientDialog});
}

TEST(MainShell, AFailingOperationIsReportedUnderItsNameAndTheWindowGoesOn)
{
    Env e;
    e.frm->show();
    e.operations.onRun = [](const OpCall& c) {
        if (c.op == Op::SettingsArcade) throw std::runtime_error("Object variable or With block variable not set");
        if (c.op == Op::SetDefaultsHLSL) throw std::runtime_error("Invalid property value");
    };
    QLabel* arcade = e.frm->lblBLinks[0];
    arcade->show();
    mouseClick(arcade);
    e.prog.shell().lblBLinks_Click(20);

    ASSERT_EQ(e.fakes.prompter.messages.size(), 2u);
    EXPECT_EQ(e.fakes.prompter.messages[0].text,
              "Error In SettingsArcade: Object variable or With block variable not set\rLine Number: 0");
    EXPECT_EQ(e.fakes.prompter.messages[0].icon, platform::Icon::Critical);
    EXPECT_EQ(e.fakes.prompter.messages[0].title, "Gallivex");
    EXPECT_EQ(e.fakes.prompter.messages[1].text, "Error In SetDefaultsHLSL: Invalid property value\rLine Number: 0");
    EXPECT_FALSE(e.prog.ended());
    EXPECT_TRUE(e.frm->isVisible());
}

TEST(MainShell, MenuBarLabelSetsStatesAndPopsUpUnderTheLabel)
{
    Env e;
    e.frm->show();
    e.size(1024, 768);
    UCMenu& m = *e.frm->UCMenu1;
    e.prog.g.intPageShown = 1;
    QLabel* main = e.frm->lblMLinks[0];
    QFont italic = main->font();
    italic.setItalic(true);
    main->setFont(italic);
    e.prog.shell().lblMLinks_Click(0);
    EXPECT_FALSE(m.MMainPlay()->Enabled());
    EXPECT_TRUE(m.MMainExit()->Enabled());
    QMenu* menu = m.MMain()->menu();
    EXPECT_TRUE(menu->isVisible());
    const Rect label = GetTwips(main);
    const QPoint want = main->parentWidget()->mapToGlobal(
        QPoint(TwipsToPixels(label.Left), TwipsToPixels(label.Top + label.Height + 10)));
    EXPECT_EQ(menu->pos(), want);
    // Choosing an item clears the label's hover look before the operation.
    m.MMainExit()->setEnabled(true);
    e.operations.onRun = [&](const OpCall&) { EXPECT_FALSE(main->font().italic()); };
    m.MMainExit()->action()->trigger();
    menu->hide();
    EXPECT_FALSE(main->font().italic());

    // The View menu with no other-ROMs folder switches the favourite-other filter off.
    e.prog.g.intPageShown = 0;
    e.prog.g.blnMESSView = false;
    e.prog.g.strPath[Folder::MESSROM].clear();
    e.prog.g.blnFavoriteOther = true;
    e.prog.shell().lblMLinks_Click(1);
    EXPECT_FALSE(e.prog.g.blnFavoriteOther);
    EXPECT_FALSE(m.MViewMESSMachines()->Enabled());
    m.MView()->menu()->hide();
}

TEST(MainShell, HoverLooksClearOverThePages)
{
    Env e;
    e.frm->show();
    e.prog.shell().lblMLinks_MouseMove(2);
    e.prog.shell().lblSelectControllerMapBLink_MouseMove(0);
    EXPECT_TRUE(e.frm->lblMLinks[2]->font().italic());
    EXPECT_TRUE(e.frm->lblSelectControllerMapBLink[0]->font().italic());
    // The settings page's inner area clears only the button links.
    e.prog.shell().picDefaultsInsert_MouseMove();
    EXPECT_TRUE(e.frm->lblMLinks[2]->font().italic());
    EXPECT_FALSE(e.frm->lblSelectControllerMapBLink[0]->font().italic());
    // A page frame clears them all: a real mouse move over the list frame.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), e.frm->fraList->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(e.frm->fraList, &move);
    EXPECT_FALSE(e.frm->lblMLinks[2]->font().italic());
}

TEST(MainShell, MenuStatesFollowTheRowsAvailabilityNotItsLooks)
{
    Env e;
    frmMain& f = *e.frm;
    UCMenu& m = *f.UCMenu1;
    machines::DesignArcadeColumns(*f.lvAll);
    machines::DesignOtherMachineColumns(*f.lvMESSMachine);
    platform::ListItem arcade = f.lvAll->add("k.pacman", "Pac-Man");
    f.lvAll->setSelectedItem(arcade);
    platform::ListItem other = f.lvMESSMachine->add("k.coco", "Color Computer");
    f.lvMESSMachine->setSelectedItem(other);
    struct Case {
        const char* what;
        bool otherView;
        platform::Availability availability;
        QColor drawn;      // the row's text colour (a theme may recolour it)
        QString status;    // lblPanel(6) as it reads
        bool start;
    };
    const Case cases[] = {
        {"arcade row unavailable, stale status", false, platform::Availability::Unavailable, Qt::black, "Raster Settings", false},
        {"arcade row available, stale status", false, platform::Availability::Available, Qt::black, "Unavailable", true},
        {"other row unavailable, drawn black", true, platform::Availability::Unavailable, Qt::black, "", false},
        {"other row available, drawn red", true, platform::Availability::Available, QColor(255, 0, 0), "", true},
    };
    for (const Case& c : cases) {
        e.prog.g.blnMESSView = c.otherView;
        e.prog.g.strListView = c.otherView ? QString() : QStringLiteral("All Arcade Machines");
        platform::ListItem row = c.otherView ? other : arcade;
        row.setAvailability(c.availability);
        row.setForeColor(c.drawn);
        f.lblPanel[6]->setText(c.status);
        SetMainMenu(m, e.prog.shell().CurrentMenuState());
        SetToolsMenu(m, e.prog.shell().CurrentMenuState());
        EXPECT_EQ(m.MMainPlay()->Enabled(), c.start) << c.what;
        EXPECT_EQ(m.MToolsCustom()->Enabled(), c.start) << c.what;
    }
}
