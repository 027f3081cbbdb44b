// The splash window's running counts: every count sets the text, but the
// label is repainted at once only for the first, then at most every 100 ms,
// and always for the last.
#include "app/frm_splash.h"
#include "test_env.h"

#include <QEvent>
#include <QLabel>
#include <QThread>

#include <gtest/gtest.h>

namespace {

struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

TEST(SplashCounts, RepaintAtMostEveryTenthOfASecond)
{
    testenv::ensureApp();
    app::frmSplash splash(QString(), "10.4.0");
    splash.show();
    PaintCounter counter;
    splash.lblArcadeCount->installEventFilter(&counter);

    // A load's counts, as fast as a load gives them: 1, 25, 50, ... 2000.
    splash.setCaption(machines::SplashLabel::ArcadeCount, "1");
    EXPECT_EQ(counter.paints, 1);  // the first at once
    for (int n = 25; n <= 2000; n += 25) splash.setCaption(machines::SplashLabel::ArcadeCount, QString::number(n));
    EXPECT_EQ(splash.lblArcadeCount->text(), "2000");  // every count sets the text
    EXPECT_LE(counter.paints, 3);  // 81 counts, a few paints

    QThread::msleep(110);
    int before = counter.paints;
    splash.SetCount(splash.lblArcadeCount, "2025");  // 100 ms after the last paint
    EXPECT_EQ(counter.paints, before + 1);
    before = counter.paints;
    splash.SetCount(splash.lblArcadeCount, "2031", true);  // the final count
    EXPECT_EQ(counter.paints, before + 1);
    EXPECT_EQ(splash.lblArcadeCount->text(), "2031");

    // Status texts are no counts: each is painted at once.
    PaintCounter messages;
    splash.lblMessage->installEventFilter(&messages);
    for (const char* text : {"Creating listinfo.xml...", "Creating Gallivex assist files...", "Populating lists..."})
        splash.setCaption(machines::SplashLabel::Message, text);
    EXPECT_EQ(messages.paints, 3);
}

}  // namespace
