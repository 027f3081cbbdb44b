// The one table of designed geometry and the layout pass that reads it.
#include "shell/designed_geometry.h"

#include "shell/layout.h"

#include <gtest/gtest.h>

#include <set>

using namespace shell;

// The pass places and reads only the controls the table marks as laid out:
// it never falls back on a control the window does not hand it.
TEST(DesignedGeometry, LayoutReadsOnlyTheLaidOutControls)
{
    Geometry laidOut;
    for (const CtlKey& k : LayoutControls()) laidOut[k] = DesignedGeometry().at(k);
    ASSERT_LT(laidOut.size(), DesignedGeometry().size());
    for (auto [W, H, state] : {std::tuple{15360, 11520, WindowState::Normal}, {28800, 16200, WindowState::Maximised},
                               {15360, 4500, WindowState::Normal}}) {
        LayoutInput in;
        in.W = W;
        in.H = H;
        in.OW = W;
        in.state = state;
        in.strTheme = QStringLiteral("Gallivex");
        in.geometry = laidOut;
        const LayoutResult r = ComputeLayout(in);
        std::set<CtlKey> keys;
        for (const auto& [k, rect] : r.geometry) keys.insert(k);
        std::set<CtlKey> want;
        for (const auto& [k, rect] : laidOut) want.insert(k);
        EXPECT_EQ(keys, want) << W << "x" << H;
        for (const CtlKey& k : r.placed) EXPECT_TRUE(want.count(k)) << k.first.toStdString() << " " << k.second;
    }
}

// Figures the table must hold as the layout describes them at the designed
// 15360 x 11520 twips: the values the pass reads and never sets.
TEST(DesignedGeometry, ValuesTheLayoutReads)
{
    const Geometry& g = DesignedGeometry();
    EXPECT_EQ(g.at(K("shpBorder")), (Rect{0, 0, 15360, 11520}));
    for (const char* f : {"fraList", "fraDefaults", "fraVerify", "fraMaintenance"}) {
        EXPECT_EQ(g.at(K(f)).Left, 180) << f;
        EXPECT_EQ(g.at(K(f)).Top, 960) << f;
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g.at(K("imgWindowState", i)).Top, 45);
        EXPECT_EQ(g.at(K("imgWindowState", i)).Width, 135);
        EXPECT_EQ(g.at(K("imgWindowState", i)).Height, 135);
    }
    EXPECT_EQ(g.at(K("txtOtherCommands")).Left, 2640);
    EXPECT_EQ(g.at(K("lblListSlots")).Height, 495);
    EXPECT_EQ(g.at(K("lblBLinks", 25)).Height, 240);
    EXPECT_EQ(g.at(K("rtfListSlots")).Height, 3015);
    for (int i = 4; i <= 11; ++i) EXPECT_EQ(g.at(K("lblBLinks", i)).Height, 240) << i;
    EXPECT_EQ(g.at(K("lblBLinks", 4)).Width, 525);
    EXPECT_EQ(g.at(K("lblBLinks", 5)).Width, 525);
    EXPECT_EQ(g.at(K("lblBLinks", 6)).Width, 1155);
    EXPECT_EQ(g.at(K("cmdMAMESettings")).Width, 2040);
    EXPECT_EQ(g.at(K("picMESSStringEdit")).Height, 375);
    EXPECT_EQ(g.at(K("picMESSSoftware")).Height, 915);
    EXPECT_EQ(g.at(K("lblShots")).Width, 3600);
    EXPECT_EQ(g.at(K("lblShots")).Height, 3210);
    const int heights[] = {1170, 1545, 1170, 1170, 1170, 1545, 1170, 2275, 1920, 2280, 1575, 1200, 1170, 795, 1545,
                           4170, 795,  795,  4185, 795,  1170, 1935, 795,  10290, 3540, 1295, 3915, 1170, 795};
    for (int i = 1; i <= 29; ++i) {
        EXPECT_EQ(g.at(K("Frame", i)).Height, heights[i - 1]) << i;
        EXPECT_EQ(g.at(K("Frame", i)).Width, 9840) << i;
    }
    EXPECT_EQ(g.at(K("Frame", 40)).Height, 1575);
    EXPECT_EQ(g.at(K("Frame", 41)).Height, 2410);
    EXPECT_EQ(g.at(K("Frame", 42)).Height, 6040);
}
