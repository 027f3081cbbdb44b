// The ticker: its motion, the click on the strip and the two fills.
#include "shell/ticker.h"
#include "shell/twips_geometry.h"

#include "appearance_env.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTimer>

using core::Globals;

using namespace shell;

namespace {

TEST(Ticker, MovesLeftAndReentersOnlyWhenTheTextHasLeftTheStrip)
{
    struct Case {
        int left, width, window, next;
    };
    const Case cases[] = {
        {2430, 600, 2430, 2415},  // entering at the right edge
        {0, 600, 2430, -15},
        {-584, 600, 2430, -599},  // one pixel of text still in the strip
        {-585, 600, 2430, 2430},  // right edge reaches the left edge: back at the right
        {-90, 100, 2430, 2430},   // narrow text: still scrolls out completely first
        {-80, 100, 2430, -95},
        {10, 0, 2430, 2430},      // empty text
    };
    for (const Case& c : cases) EXPECT_EQ(NextTickerLeft(c.left, c.width, c.window), c.next) << c.left;
}

TEST(Ticker, SettingsClassTexts)
{
    const std::pair<const char*, const char*> cases[] = {
        {"raster", "Raster"},       {"vector", "Vector"},         {"raster-c", "Color"},
        {"vector-cv", "Color"},     {"raster-mh", "Monochrome"},  {"vector-m", "Monochrome"},
        {"lcd", "LCD"},             {"other", "OTHER"},           {"pacman", "PACMAN"},
        {"Raster", "RASTER"},       {"raster-cn", "RASTER-CN"},
    };
    for (const auto& [type, text] : cases) EXPECT_EQ(SettingsTickerText(QString::fromLatin1(type)), QString::fromLatin1(text));
}

struct TickerEnv : AppearanceEnv {
    TickerEnv()
    {
        for (auto* lv : {frm->lvAll, frm->lvMESSSoftware})
            while (lv->columnCount() < 8) lv->addColumn(QStringLiteral("c"));
    }
    Rect carrier() const { return GetTwips(frm->picScrollInsert); }
    int window() const { return GetTwips(frm->picScroll).Width; }
    void click(QWidget* w) { testenv::leftClick(w, QPointF(2, 2)); }
};

TEST(Ticker, WrapsAroundOnTheWindow)
{
    TickerEnv env;
    frmMain& f = *env.frm;
    env.prog.g.strListView = QStringLiteral("All Arcade Machines");
    platform::ListItem row = f.lvAll->add(QStringLiteral("k.pong"), QStringLiteral("Pong"));
    row.setSubItem(7, QStringLiteral("Atari"));
    f.lvAll->setSelectedItem(row);
    f.tmrScroll->start();
    SetScrollInfo(env.prog);
    const int width = env.carrier().Width;
    ASSERT_GT(width, 0);
    EXPECT_EQ(env.carrier().Left, env.window());  // running: enters from the right edge

    int ticks = 0;
    int lastLeft = env.carrier().Left;
    while (env.carrier().Left <= lastLeft && ticks < 10000) {
        lastLeft = env.carrier().Left;
        tmrScroll_Timer(env.prog);
        ++ticks;
    }
    // It went all the way out on the left before coming back at the right edge.
    EXPECT_LE(lastLeft + width, 15);
    EXPECT_GT(lastLeft + width, 0);
    EXPECT_EQ(env.carrier().Left, env.window());
    EXPECT_EQ(ticks, (env.window() + width) / 15);
    f.tmrScroll->stop();
}

TEST(Ticker, ClickStopsAndRestarts)
{
    TickerEnv env;
    frmMain& f = *env.frm;
    f.lblScroll->setText(QStringLiteral("NAMCO"));
    f.tmrScroll->start();
    SetScrollSettingsName(env.prog);  // fits the carrier (and stops: started again below)
    f.tmrScroll->start();
    const int width = env.carrier().Width;

    env.click(f.lblScroll);  // the text lies over the frame: a click on it counts
    EXPECT_FALSE(f.tmrScroll->isActive());
    EXPECT_TRUE(env.prog.g.blnNoScroll);
    EXPECT_EQ(env.carrier().Left, (env.window() - width) / 2);

    env.click(f.fraScroll);
    EXPECT_TRUE(f.tmrScroll->isActive());
    EXPECT_FALSE(env.prog.g.blnNoScroll);
    EXPECT_EQ(env.carrier().Left, env.window());
    f.tmrScroll->stop();
}

TEST(Ticker, SetScrollInfoFromTheListShown)
{
    TickerEnv env;
    frmMain& f = *env.frm;
    Globals& g = env.prog.g;

    EXPECT_EQ(f.fraScroll->toolTip(), QStringLiteral("Game Manufacturer"));  // before the first fill
    g.strListView = QStringLiteral("All Arcade Machines");
    f.lblScroll->setText(QStringLiteral("OLD"));
    SetScrollInfo(env.prog);  // empty list
    EXPECT_EQ(f.lblScroll->text(), QString());
    EXPECT_EQ(f.fraScroll->toolTip(), QStringLiteral("Manufacturer"));

    platform::ListItem row = f.lvAll->add(QStringLiteral("k.galaga"), QStringLiteral("Galaga"));
    row.setSubItem(7, QStringLiteral("Namco (Midway license)"));
    f.lvAll->setSelectedItem(row);
    SetScrollInfo(env.prog);
    EXPECT_EQ(f.lblScroll->text(), QStringLiteral("NAMCO (MIDWAY LICENSE)"));
    EXPECT_EQ(GetTwips(f.lblScroll).Left, 0);
    EXPECT_EQ(env.carrier().Width, GetTwips(f.lblScroll).Width);
    // Rows but none selected (the user deselected it): no manufacturer, no error.
    f.lvAll->setSelectedItem(platform::ListItem());
    SetScrollInfo(env.prog);
    EXPECT_EQ(f.lblScroll->text(), QString());
    f.lvAll->setSelectedItem(row);
    SetScrollInfo(env.prog);

    // Other-machines view: no software row selected keeps the text; a zero count empties it.
    g.strListView.clear();
    f.intAvailableSoftware = 3;
    f.optMESSSoftware[0]->setChecked(true);
    SetScrollInfo(env.prog);
    EXPECT_EQ(f.lblScroll->text(), QStringLiteral("NAMCO (MIDWAY LICENSE)"));
    EXPECT_EQ(f.fraScroll->toolTip(), QStringLiteral("Publisher"));
    platform::ListItem soft = f.lvMESSSoftware->add(QStringLiteral("k.s"), QStringLiteral("Soft"));
    soft.setSubItem(3, QStringLiteral("Acme"));
    f.lvMESSSoftware->setSelectedItem(soft);
    SetScrollInfo(env.prog);
    EXPECT_EQ(f.lblScroll->text(), QStringLiteral("ACME"));
    f.optMESSSoftware[1]->setChecked(true);
    f.intUnavailableSoftware = 0;
    SetScrollInfo(env.prog);
    EXPECT_EQ(f.lblScroll->text(), QString());
}

TEST(Ticker, SettingsNameStopsWithoutTouchingTheUsersChoice)
{
    for (const bool noScroll : {false, true}) {
        TickerEnv env;
        frmMain& f = *env.frm;
        env.prog.g.blnNoScroll = noScroll;
        if (!noScroll) f.tmrScroll->start();
        f.fraScroll->setToolTip(QStringLiteral("Manufacturer"));
        f.strSettingsType = QStringLiteral("raster-mh");
        SetScrollSettingsName(env.prog);
        EXPECT_EQ(f.lblScroll->text(), QStringLiteral("Monochrome"));
        EXPECT_FALSE(f.tmrScroll->isActive());
        EXPECT_EQ(env.prog.g.blnNoScroll, noScroll);
        EXPECT_EQ(f.fraScroll->toolTip(), QString());
        EXPECT_EQ(env.carrier().Left, (env.window() - env.carrier().Width) / 2);
    }
}

}  // namespace
