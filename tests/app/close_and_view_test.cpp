// Dragging the borderless main window by its top strip.
#include "app/start_up.h"
#include "shell/frm_main.h"

#include "main_window_env.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

namespace {

// One drag request per press: the window system moves the window on its own,
// and a second request queued behind the release would start a move that
// follows the pointer with no button held.
TEST(WindowDrag, AskedOncePerPressWithinTheTopStripOfANormalWindow)
{
    MainWindowEnv env;
    frmMain& f = *env.frm;
    f.show();
    app::StartUp& s = env.prog.startUp();
    auto press = [&f] {
        const QPointF at(f.width() / 2.0, 5);
        QMouseEvent e(QEvent::MouseButtonPress, at, f.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(&f, &e);
    };

    struct Case {
        const char* what;
        Qt::WindowState state;
        Qt::MouseButtons buttons;
        int yTwips;
        bool asked;
    };
    const Case cases[] = {
        {"left button in the strip", Qt::WindowNoState, Qt::LeftButton, 900, true},
        {"below the strip", Qt::WindowNoState, Qt::LeftButton, 901, false},
        {"right button", Qt::WindowNoState, Qt::RightButton, 100, false},
        {"no button", Qt::WindowNoState, Qt::NoButton, 100, false},
        {"maximised", Qt::WindowMaximized, Qt::LeftButton, 100, false},
    };
    for (const Case& c : cases) {
        f.setWindowState(c.state);
        press();
        EXPECT_FALSE(f.blnDragAsked) << c.what;
        s.Form_MouseMove(c.buttons, 300, c.yTwips);
        EXPECT_EQ(f.blnDragAsked, c.asked) << c.what;
    }
}

}  // namespace
