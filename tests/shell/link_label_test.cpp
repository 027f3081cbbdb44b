// Clickable labels and the click filter: what counts as a click.
#include "shell/link_label.h"

#include "shell/frm_main.h"

#include "main_window_env.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QGroupBox>
#include <QMouseEvent>

using namespace shell;

namespace {

// Sends the event directly to the widget. A release reports no buttons held, as the window system
// does after the button is let go.
void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST(LinkLabel, AClickIsAPressAndAReleaseOverTheEnabledLabel)
{
    testenv::ensureApp();
    QWidget parent;
    parent.resize(200, 100);
    // The parent owns the label and deletes it at scope end.
    auto* l = new LinkLabel(QStringLiteral("Start"), &parent);
    l->setGeometry(10, 10, 60, 20);
    int clicks = 0;
    QObject::connect(l, &LinkLabel::clicked, [&] { ++clicks; });
    // in lies inside the 60x20 label; out, at x = 100, lies past its right edge.
    const QPoint in(5, 5), out(100, 5);
    using T = QEvent::Type;
    struct Case {
        const char* what;
        std::vector<std::pair<T, QPoint>> events;
        Qt::MouseButton button;
        bool enabled;
        int clicks;
    };
    // A double click counts once: the double-click event and its release add nothing.
    const Case cases[] = {
        {"press and release", {{T::MouseButtonPress, in}, {T::MouseButtonRelease, in}}, Qt::LeftButton, true, 1},
        {"release alone", {{T::MouseButtonRelease, in}}, Qt::LeftButton, true, 0},
        {"let go outside", {{T::MouseButtonPress, in}, {T::MouseButtonRelease, out}}, Qt::LeftButton, true, 0},
        {"right button", {{T::MouseButtonPress, in}, {T::MouseButtonRelease, in}}, Qt::RightButton, true, 0},
        {"disabled", {{T::MouseButtonPress, in}, {T::MouseButtonRelease, in}}, Qt::LeftButton, false, 0},
        {"double click",
         {{T::MouseButtonPress, in}, {T::MouseButtonRelease, in}, {T::MouseButtonDblClick, in}, {T::MouseButtonRelease, in}},
         Qt::LeftButton, true, 1},
    };
    // All rows reuse one label. clicks is reset for each row, and setEnabled restores the state
    // each row needs.
    for (const Case& c : cases) {
        clicks = 0;
        l->setEnabled(c.enabled);
        for (const auto& [type, at] : c.events) mouse(l, type, at, c.button);
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
}

// A frame made clickable counts a click on a child that does not take it
// once, and the click goes no further.
TEST(ClickFilter, ChildClicksCountOnceForTheControl)
{
    testenv::ensureApp();
    QWidget window;
    auto* strip = new QGroupBox(&window);
    strip->setGeometry(0, 0, 100, 40);
    auto* text = new QLabel(QStringLiteral("ATARI"), strip);
    text->setGeometry(10, 10, 50, 20);
    int clicks = 0;
    // The filter is parented to the strip, which owns it.
    QObject::connect(new ClickFilter(strip), &ClickFilter::clicked, [&] { ++clicks; });
    int windowPresses = 0;
    // Counts presses that reach the window; returning false lets each event carry on.
    struct Counter : QObject {
        int& n;
        explicit Counter(int& c) : n(c) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::MouseButtonPress) ++n;
            return false;
        }
    } counter(windowPresses);
    window.installEventFilter(&counter);
    mouse(text, QEvent::MouseButtonPress, QPoint(2, 2));
    mouse(text, QEvent::MouseButtonRelease, QPoint(2, 2));
    EXPECT_EQ(clicks, 1);
    // No press reached the window, so the filter consumed it at the strip.
    EXPECT_EQ(windowPresses, 0);
}

// Every clickable label of the main window has a name for screen readers:
// its caption, or the name given to a picture or an empty hot spot.
TEST(LinkLabel, EveryLinkOfTheWindowHasAnAccessibleName)
{
    MainWindowEnv env;
    const QList<LinkLabel*> links = env.frm->findChildren<LinkLabel*>();
    ASSERT_GE(links.size(), 27 + 5 + 8 + 1 + 3);
    for (LinkLabel* l : links) {
        // ASSERT_NE stops before a null interface could be dereferenced.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(l);
        ASSERT_NE(a, nullptr) << l->objectName().toStdString();
        EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty()) << l->objectName().toStdString();
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(env.frm->lblBLinks[4])->text(QAccessible::Name),
              QStringLiteral("Start"));
}

}  // namespace
