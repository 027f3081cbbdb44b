// The title pictures and the window's own title-bar buttons.
#include "app/start_up.h"
#include "shell/main_shell.h"
#include "shell/themes.h"
#include "shell/title_bar.h"

#include "appearance_env.h"

#include <gtest/gtest.h>

#include <QLabel>

using namespace shell;

namespace {

// The button pictures come with the window; a theme's title picture when the
// theme is first applied, made once and kept under its key.
TEST(TitleBar, PicturesOfEveryKeyAtTheirSizes)
{
    // A fresh environment, so no title picture exists yet; the loop below relies on that.
    AppearanceEnv env;
    ImageList& images = env.frm->imgList[0];
    // The eight button pictures, normal and hover for each of minimise, maximise, restore and
    // close, are all 16 by 14.
    for (const char* key : {"MinN", "MinH", "MaxN", "MaxH", "RestoreN", "RestoreH", "CloseN", "CloseH"})
        EXPECT_EQ(images.value(QString::fromLatin1(key)).size(), QSize(16, 14)) << key;
    const struct {
        const char* theme;
        const char* key;
        QSize size;
    } titles[] = {{"Gallivex", "TitleGallivex", QSize(3840, 60)}, {"Amethyst", "TitleAmethyst", QSize(230, 40)},
                  {"Black", "TitleBlack", QSize(230, 40)},       {"Bronze", "TitleBronze", QSize(230, 40)},
                  {"Emerald", "TitleEmerald", QSize(230, 40)},   {"Gold", "TitleGold", QSize(230, 40)},
                  {"Onyx", "TitleOnyx", QSize(230, 40)},         {"Pearl", "TitlePearl", QSize(230, 40)},
                  {"Ruby", "TitleRuby", QSize(230, 40)},         {"Sapphire", "TitleSapphire", QSize(230, 40)},
                  {"Silver", "TitleSilver", QSize(230, 40)},     {"White", "TitleWhite", QSize(230, 40)},
                  {"Windows 11 Dark", "TitleDark", QSize(230, 40)}, {"Windows 11 Light", "TitleLight", QSize(230, 40)}};
    // All themes are applied in turn on one window, so each key must be absent until its own theme
    // first asks for it.
    for (const auto& t : titles) {
        const QString key = QString::fromLatin1(t.key);
        EXPECT_FALSE(images.contains(key)) << t.key;
        env.prog.g.strTheme = QString::fromLatin1(t.theme);
        SetTheme(env.prog);
        EXPECT_EQ(images.value(key).size(), t.size) << t.key;
        const QPixmap* again = TitlePicture(images, QString::fromLatin1(t.theme));
        ASSERT_NE(again, nullptr);
        // TitlePicture returns the stored pixmap itself: the same cache key shows nothing was
        // drawn twice.
        EXPECT_EQ(again->cacheKey(), images.value(key).cacheKey()) << t.key;  // made once
    }
    // An unknown theme name gives no picture.
    EXPECT_EQ(TitlePicture(images, QStringLiteral("Plaid")), nullptr);
    // A picture someone else put in the list stays.
    ImageList mine{{QStringLiteral("MinN"), QPixmap(3, 3)}, {QStringLiteral("TitleRuby"), QPixmap(5, 5)}};
    // Entries already under a key are kept: MinN stays 3 by 3 and TitleRuby stays 5 by 5 rather
    // than being redrawn.
    AddAppearancePictures(mine);
    EXPECT_EQ(mine.value(QStringLiteral("MinN")).size(), QSize(3, 3));
    EXPECT_EQ(TitlePicture(mine, QStringLiteral("Ruby"))->size(), QSize(5, 5));
}

// Each button shows its whole picture, before and after the layout places it,
// and the three stay side by side inside the window.
TEST(TitleBar, ButtonsAreAsLargeAsTheirPictures)
{
    AppearanceEnv env;
    frmMain& f = *env.frm;
    // Two window sizes, each followed by Form_Resize, so the buttons are checked after the layout
    // has placed them.
    for (const QSize size : {QSize(1024, 768), QSize(1600, 1000)}) {
        f.resize(size);
        env.prog.shell().Form_Resize();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(f.imgWindowState[i]->size(), f.imgWindowState[i]->pixmap().size()) << "button " << i;
        // Each button must end before the next begins, and the last inside the window's width.
        EXPECT_LE(f.imgWindowState[0]->geometry().right(), f.imgWindowState[1]->x());
        EXPECT_LE(f.imgWindowState[1]->geometry().right(), f.imgWindowState[2]->x());
        EXPECT_LT(f.imgWindowState[2]->geometry().right(), f.width());
    }
}

TEST(TitleBar, HoverPictureFollowsTheMouse)
{
    AppearanceEnv env;
    frmMain& f = *env.frm;
    // Both lambdas compare cache keys, so a button must show the very pixmap held in imgList[0],
    // not a copy.
    auto shown = [&f](int i) { return f.imgWindowState[i]->pixmap().cacheKey(); };
    auto key = [&f](const char* k) { return f.imgList[0].value(QString::fromLatin1(k)).cacheKey(); };

    struct Case {
        int index;
        bool maximised;
        const char* expected[3];
    };
    const Case cases[] = {
        {0, false, {"MinH", "MaxN", "CloseN"}},
        {1, false, {"MinN", "MaxH", "CloseN"}},
        {2, false, {"MinN", "MaxN", "CloseH"}},
        {1, true, {"MinN", "RestoreH", "CloseN"}},
        {2, true, {"MinN", "RestoreN", "CloseH"}},
    };
    // The window state is set first because the middle button shows RestoreH or RestoreN when
    // maximised and MaxH or MaxN otherwise.
    for (const Case& c : cases) {
        f.setWindowState(c.maximised ? Qt::WindowMaximized : Qt::WindowNoState);
        imgWindowState_MouseMove(f, c.index);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(shown(i), key(c.expected[i])) << c.index << " button " << i;
    }
    // Any other index changes nothing.
    const qint64 before = shown(2);
    // Index 3 names no button, so all pictures stay as the last case left them.
    imgWindowState_MouseMove(f, 3);
    EXPECT_EQ(shown(2), before);
}

TEST(TitleBar, MiddleButtonMaximisesAndRestoresButNotWhenMinimised)
{
    AppearanceEnv env;
    frmMain& f = *env.frm;
    // Screen and form sizes are set explicitly so the maximise and restore steps have fixed values
    // to work with.
    f.lngScreenHeight = 15360;
    f.lngScreenWidth = 19200;
    f.lngFormHeight = 11520;
    f.lngFormWidth = 15360;

    imgWindowState_Click(env.prog, 1);
    EXPECT_TRUE(f.windowState() & Qt::WindowMaximized);
    // The cover shown while the window changes state is closed again when the click returns.
    EXPECT_EQ(env.prog.shell().coverIfLoaded(), nullptr);  // closed again afterwards

    imgWindowState_Click(env.prog, 1);
    EXPECT_FALSE(f.windowState() & Qt::WindowMaximized);

    f.setWindowState(Qt::WindowMinimized);
    env.prog.shell().ShowCover(100, 100, 0, 0);
    // While minimised the middle button changes nothing but still closes the cover that was
    // showing.
    imgWindowState_Click(env.prog, 1);
    EXPECT_EQ(f.windowState(), Qt::WindowMinimized);
    EXPECT_EQ(env.prog.shell().coverIfLoaded(), nullptr);

    // Minimising keeps the state to come back to.
    for (const Qt::WindowState before : {Qt::WindowNoState, Qt::WindowMaximized}) {
        f.setWindowState(before);
        imgWindowState_Click(env.prog, 0);
        // WindowActive is masked off as it depends on focus; minimising keeps the maximised flag,
        // so Qt can restore to the state it had.
        EXPECT_EQ(f.windowState() & ~Qt::WindowActive, Qt::WindowMinimized | before) << before;
    }
}

}  // namespace
