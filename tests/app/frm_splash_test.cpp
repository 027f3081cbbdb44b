// The splash window's own picture and its running counts: every count sets the text, but the
// label is repainted at once only for the first, then at most every 100 ms,
// and always for the last.
#include "app/frm_splash.h"
#include "core/picture_budget.h"
#include "decoder_work.h"
#include "progressive_jpeg.h"
#include "test_env.h"

#include <QDir>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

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

// A splash.jpg beside the program is the splash window's picture, and its
// size the window's. Only a picture is taken: a FIFO is not opened, a file of
// gigabytes without a picture (a sparse file) is read no further than its
// first bytes, with little memory to spare, and a JPEG whose scans would cost
// half a minute is not decoded. Each leaves the window plain.
TEST(SplashPicture, OnlyAPictureIsTakenAndNoMoreOfItsFileIsRead)
{
    testenv::ensureApp();
    struct Case {
        const char* file;
        std::function<void(const QString&)> make;
        QSize size;
    };
    const Case cases[] = {
        {"a picture",
         [](const QString& path) { ASSERT_TRUE(QImage(200, 120, QImage::Format_RGB32).save(path, "JPG")); },
         QSize(200, 120)},
        {"none", [](const QString&) {}, QSize(480, 300)},
        {"3 GB without a picture", [](const QString& path) { testenv::writeSparse(path, "", 3LL << 30, ""); },
         QSize(480, 300)},
        {"a JPEG of 6,000 scans, each walking all its blocks",
         [](const QString& path) { testenv::writeAll(path, testenv::ProgressiveGreyJpeg(2000, 2000, 5999)); },
         QSize(480, 300)},
    };
    // This machine's slowness, which the first read of a run measures by
    // decoding reference pictures, measured before: that is no read's work.
    core::MachineSlowness();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir app;
        c.make(app.path() + "/splash.jpg");
        const long long read = testenv::BytesRead();
        const testenv::DecoderWork work = testenv::WorkSoFar();
        const testenv::MemoryLimit memory(256LL << 20);
        app::frmSplash splash(app.path(), "10.4.0");
        EXPECT_EQ(splash.size(), c.size);
        EXPECT_LT(testenv::BytesRead() - read, 64LL << 20);
        // No more decoding than the picture's 120 rows put out: one scan of the 2000x2000 JPEG's
        // would take 250 steps (its rows of blocks).
        EXPECT_LE((testenv::WorkSoFar() - work).jpegSteps, 120);
    }
    QTemporaryDir app;
    const testenv::Fifo fifo(app.path() + "/splash.jpg");
    {
        app::frmSplash splash(app.path(), "10.4.0");
        EXPECT_EQ(splash.size(), QSize(480, 300));
    }
    EXPECT_FALSE(fifo.opened());
}

}  // namespace
