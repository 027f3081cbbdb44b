// The main window's own mouse handler.
#include "shell/frm_main.h"

#include "main_window_env.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>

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

}  // namespace
