// The main window: its controls at their designed places and its own mouse
// handler.
#include "shell/frm_main.h"

#include "core/program.h"
#include "shell/main_shell.h"
#include "shell/twips_geometry.h"

#include "main_window_env.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>

namespace {

void send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Presses and moves over a control reach the window as its own events only
// when they are on its bare surface: a press on a menu label or a title-bar
// button would otherwise start a window drag and swallow the click.
TEST(FrmMain, MouseHandlerSeesOnlyTheWindowsOwnSurface)
{
    MainWindowEnv env;
    frmMain& f = *env.frm;
    f.show();
    std::vector<QWidget*> seen;
    QWidget* target = nullptr;
    f.onFormMouseMove = [&](Qt::MouseButtons, int, int) { seen.push_back(target); };

    struct Case {
        QWidget* w;
        bool reachesForm;
    };
    const Case cases[] = {
        {f.lblMLinks[2], false}, {f.imgWindowState[0], false}, {f.imgWindowState[2], false},
        {f.fraList, false},      {&f, true},
    };
    // A point of the caption strip with no control over it.
    const QPoint bare(f.width() / 2, 5);
    ASSERT_EQ(f.childAt(bare), nullptr);
    for (const Case& c : cases) {
        seen.clear();
        target = c.w;
        const QPoint at = c.w == &f ? bare : QPoint(2, 2);
        send(c.w, QEvent::MouseButtonPress, at, Qt::LeftButton);
        send(c.w, QEvent::MouseMove, at, Qt::LeftButton);
        send(c.w, QEvent::MouseButtonRelease, at, Qt::NoButton);
        EXPECT_EQ(seen.size(), c.reachesForm ? 2u : 0u) << c.w->objectName().toStdString();
    }
}

// Every control of the designed table is on the window under its key and name.
TEST(FrmMain, EveryDesignedControlIsOnTheWindow)
{
    MainWindowEnv env;
    for (const auto& [key, rect] : shell::DesignedGeometry()) {
        const QWidget* w = env.frm->control(key);
        const std::string name = key.first.toStdString() + " " + std::to_string(key.second);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(w->objectName(), key.second < 0 ? key.first : key.first + "_" + QString::number(key.second))
            << name;
    }
}

// Before any layout pass the controls stand where the design puts them: the
// figures the layout reads and, where the layout sets a control, the place
// its formula gives at the designed 15360 x 11520 twips.
TEST(FrmMain, ControlsStartAtTheirDesignedPlaces)
{
    MainWindowEnv env;
    frmMain& f = *env.frm;
    auto at = [](QWidget* w) { return shell::GetTwips(w); };
    // Title-bar buttons at W - 780, W - 540 and W - 270, 45 down.
    const int lefts[3] = {14580, 14820, 15090};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(at(f.imgWindowState[i]).Left, lefts[i]) << i;
        EXPECT_EQ(at(f.imgWindowState[i]).Top, 45) << i;
    }
    // The toggle 160 from the list frame's right edge; the notice centred on the snapshot.
    EXPECT_EQ(at(f.lblToggle).Left, 12240 - 160);
    EXPECT_EQ(at(f.lblToggle).Top, 0);
    EXPECT_EQ(at(f.imgShots), (shell::Rect{3145, 300, 4760, 4760}));
    EXPECT_EQ(at(f.lblShots), (shell::Rect{3725, 1075, 3600, 3210}));
    for (QWidget* page : {f.fraList, f.fraDefaults, f.fraVerify, f.fraMaintenance})
        EXPECT_EQ(at(page), (shell::Rect{180, 960, 12240, 10080})) << page->objectName().toStdString();
    EXPECT_EQ(at(f.lvAll).Left, 180);
    EXPECT_EQ(at(f.lvAll).Top, 300);
    EXPECT_EQ(at(f.rtfVerify).Left, 175);
    EXPECT_EQ(at(f.cmdStart).Left, 180);
    EXPECT_EQ(at(f.cmdOK).Left, 175);
    for (QWidget* b : {f.cmdStart, f.cmdVerify, f.cmdInfo, f.cmdOK, f.cmdRestore, f.cmdCancel}) {
        EXPECT_EQ(at(b).Width, 2775) << b->objectName().toStdString();
        EXPECT_EQ(at(b).Height, 375) << b->objectName().toStdString();
    }
    EXPECT_EQ(at(f.Frame.at(22)).Top, 39760);
    EXPECT_EQ(at(f.Frame.at(29)).Top, 65220);
    EXPECT_EQ(at(f.rtfListSlots).bottom(), 71055);
    EXPECT_EQ(at(f.picDefaultsInsert).Height, 71235);
    EXPECT_EQ(at(f.picMaintenanceInsert).Height, 4645);
    EXPECT_EQ(at(f.imgCabinet), (shell::Rect{13440, 1635, 900, 1500}));
    EXPECT_EQ(at(f.picStatePlayback), (shell::Rect{13125, 9285, 1530, 1215}));
    for (QWidget* l : {f.lblGradient, f.lblStartTime, f.lblClrMAME}) {
        EXPECT_EQ(at(l).Width, 285);
        EXPECT_EQ(at(l).Height, 345);
    }
    EXPECT_EQ(at(f.fraPleaseWait).Width, 6975);
    EXPECT_EQ(at(f.fraPleaseWait).Height, 1125);
    EXPECT_EQ(at(f.lblPanel[0]).Left, 0);
    EXPECT_EQ(at(f.lblPanel[6]).right(), 15360);
    // A link keeps its designed centre at its caption's width.
    const shell::Rect link = at(f.lblBLinks[12]), button = at(f.cmdSelectAll[0]);
    EXPECT_LE(std::abs(2 * link.Left + link.Width - (2 * button.Left + button.Width)), 2 * 15);

    // The layout at the designed size leaves the caption strip where it was.
    f.resize(1024, 768);
    env.prog.shell().Form_Resize();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(at(f.imgWindowState[i]).Left, lefts[i]) << i;
    EXPECT_EQ(at(f.lblToggle).Left, 12080);
}

}  // namespace
