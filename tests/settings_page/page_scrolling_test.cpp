// Scrolling the settings and maintenance pages.
#include "settings_page_env.h"

#include "shell/main_shell.h"

#include <QScrollBar>
#include <gtest/gtest.h>

TEST(PageScrolling, TheBarMovesTheInnerPanelPixelForPixel)
{
    SettingsPageEnv e;
    e.frm->resize(1024, 768);
    e.prog.shell().Form_Resize();
    QWidget* inner = e.frm->picDefaultsInsert;
    QWidget* clip = e.frm->picDefaults;
    QScrollBar* bar = e.frm->VScroll[0];
    ASSERT_GT(inner->height(), clip->height());

    e.page().ResetScroll(0);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(bar->maximum(), inner->height() - clip->height());
    // Arrow and page steps on a 96-dpi screen.
    EXPECT_EQ(bar->singleStep(), 15);
    EXPECT_EQ(bar->pageStep(), 240);

    bar->setValue(1000);
    EXPECT_EQ(inner->y(), -1000);
    bar->setValue(bar->maximum());  // the end of the panel at the end of the viewport
    EXPECT_EQ(inner->y() + inner->height(), clip->height());
    // A drag moves it too, and a new opening starts at the top.
    bar->setSliderPosition(300);
    e.page().VScroll_Scroll(0);
    EXPECT_EQ(inner->y(), -300);
    e.page().ResetScroll(0);
    EXPECT_EQ(inner->y(), 0);

    // A control that takes the focus is scrolled into view.
    e.frm->show();
    testenv::OpenSettingsPage(e.prog, QStringLiteral("Raster Settings"));
    e.frm->txtOtherCommands->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(e.frm->txtOtherCommands->hasFocus());
    const int top = e.frm->txtOtherCommands->mapTo(clip, QPoint(0, 0)).y();
    EXPECT_GE(top, 0);
    EXPECT_LE(top + e.frm->txtOtherCommands->height(), clip->height());
}

TEST(PageScrolling, APageThatFitsDoesNotMove)
{
    SettingsPageEnv e;
    e.frm->resize(1024, 768);
    e.prog.shell().Form_Resize();
    QWidget* inner = e.frm->picMaintenanceInsert;
    ASSERT_LE(inner->height(), e.frm->picMaintenance->height());
    const int top = inner->y();
    e.frm->VScroll[1]->setMaximum(100);
    e.frm->VScroll[1]->setValue(50);
    e.page().ScrollPanel(1);
    EXPECT_EQ(inner->y(), top);
    e.page().ScrollPanel(2);  // no such page: nothing
}
