// The cabinet picture of the side column and the artwork mark on it.
#include "shell/cabinet_picture.h"

#include "shell/gui_font.h"
#include "shell/main_shell.h"
#include "shell/themes.h"
#include "shell/twips_geometry.h"

#include "appearance_env.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>

using namespace shell;

namespace {

int lightness(QRgb c) { return qGray(c); }

// The mark's white caption and the icon's black ground need dark places under them.
TEST(CabinetPicture, DarkMarqueeAndScreenWhereTheMarkAndIconGo)
{
    testenv::ensureApp();
    const QImage img = CabinetPicture().toImage();
    ASSERT_EQ(img.size(), QSize(60, 100));
    // Marquee: the mark sits 7 pixels in and 1 down, 46 x 13.
    for (int x = 10; x < 50; x += 4)
        for (int y = 3; y < 12; y += 3) EXPECT_LT(lightness(img.pixel(x, y)), 80) << x << "," << y;
    // Screen: the 32 x 32 icon 14 pixels in and 16 down.
    for (int x = 15; x < 45; x += 5)
        for (int y = 17; y < 47; y += 5) EXPECT_LT(lightness(img.pixel(x, y)), 20) << x << "," << y;
    // The cabinet fills its picture from top to bottom.
    EXPECT_GT(qAlpha(img.pixel(30, 0)), 0);
    EXPECT_GT(qAlpha(img.pixel(30, 99)), 0);
}

TEST(CabinetPicture, WindowShowsTheCabinetWithTheWholeArtworkCaption)
{
    AppearanceEnv env;
    frmMain& f = *env.frm;
    env.prog.g.strGUIFont = QStringLiteral("Verdana");
    SetGUIFont(env.prog);
    env.prog.g.strTheme = QStringLiteral("Silver");
    SetTheme(env.prog);
    f.resize(1024, 768);
    env.prog.shell().Form_Resize();

    ASSERT_FALSE(f.imgCabinet->pixmap().isNull());
    EXPECT_EQ(f.imgCabinet->pixmap().size(), f.imgCabinet->size());

    EXPECT_EQ(f.lblArtwork->text(), QStringLiteral("Artwork"));
    const QFontMetrics fm(f.lblArtwork->font());
    EXPECT_GE(f.lblArtwork->width(), fm.horizontalAdvance(f.lblArtwork->text()));
    EXPECT_GE(f.lblArtwork->height(), fm.height() - 2);  // the font's leading may be cut, not its letters
    // The mark lies on the cabinet.
    EXPECT_TRUE(f.imgCabinet->geometry().contains(f.lblArtwork->geometry()));
}

}  // namespace
