// Scrolling the settings and maintenance pages.
#include "loaded_window.h"
#include "settings_page_env.h"

#include "app/start_up.h"
#include "settings_page/setting_controls.h"
#include "shell/main_shell.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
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

// A group's Defaults turns its switch off, and with it the control that had the
// focus (the box just edited, or the Defaults button itself): the page stays
// where the user clicked, and the focus stays on something in view.
TEST(PageScrolling, AGroupsDefaultsLeaveThePageWhereItWas)
{
    struct Case {
        const char* name;
        std::vector<const char*> switches;  // ticked before the edit
        const char* box;                    // the box edited
        const char* defaults;               // the button or link clicked
        bool links;                         // the page shows links instead of buttons
        bool vector;                        // the vector page (vector post-processing)
        const char* reset;                  // the edited box's text after the click
    } cases[] = {
        {"HLSL button", {"chkHLSL"}, "txtHLSL(1)", "cmdHLSLDefaults", false, false, "2048"},
        {"HLSL link", {"chkHLSL"}, "txtHLSL(1)", "lblBLinks(20)", true, false, "2048"},
        {"YIQ button", {"chkHLSL", "chkYIQ"}, "txtYIQ(1)", "cmdYIQDefaults", false, false, "3.57954545"},
        {"YIQ link", {"chkHLSL", "chkYIQ"}, "txtYIQ(1)", "lblBLinks(21)", true, false, "3.57954545"},
        {"vector post button", {"chkHLSL"}, "txtVectorPost(0)", "cmdVectorPostDefaults", false, true, "0.0"},
        {"vector post link", {"chkHLSL"}, "txtVectorPost(0)", "lblBLinks(22)", true, true, "0.0"},
        {"bloom button", {"chkHLSL", "chkBloomLUT"}, "txtBloomPost(12)", "cmdBloomPostDefaults", false, false,
         "lut-default.png"},
        {"bloom link", {"chkHLSL", "chkBloomLUT"}, "txtBloomPost(12)", "lblBLinks(23)", true, false,
         "lut-default.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsPageEnv e;
        e.prog.g.blnUseLinks = c.links;
        e.prog.shell().ApplyLinkStyle();
        e.frm->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(e.frm));
        testenv::OpenSettingsPage(e.prog, QStringLiteral("Raster Settings"), c.vector);
        for (const char* name : c.switches) {
            auto* on = dynamic_cast<settings_page::OnOffBox*>(e.c().find(name));
            ASSERT_TRUE(on && on->setValue(1)) << name;
        }
        e.page().ControlStateAll();
        QWidget* inner = e.frm->picDefaultsInsert;
        QWidget* clip = e.frm->picDefaults;
        QScrollBar* bar = e.frm->VScroll[0];
        auto inView = [&](QWidget* w) {
            return clip->rect().contains(QRect(w->mapTo(clip, QPoint(0, 0)), w->size()));
        };

        auto* box = qobject_cast<QLineEdit*>(e.c().find(c.box));
        QWidget* defaults = e.c().find(c.defaults);
        ASSERT_TRUE(box && defaults);
        ASSERT_TRUE(defaults->isVisible() && defaults->isEnabled());
        box->setFocus();
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClicks(box, "7");
        // Scrolled to the group's Defaults, the box out of sight or not.
        bar->setValue(std::clamp(defaults->mapTo(inner, QPoint(0, 0)).y() - clip->height() / 2, 0, bar->maximum()));
        ASSERT_TRUE(inView(defaults));
        const int before = bar->value();

        QTest::mouseClick(defaults, Qt::LeftButton);

        EXPECT_EQ(box->text(), c.reset);
        EXPECT_EQ(bar->value(), before);
        EXPECT_EQ(inner->y(), -before);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        if (inner->isAncestorOf(focus)) {
            EXPECT_TRUE(inView(focus)) << focus->objectName().toStdString();
        }
    }
}

// A page opened from the list that had the focus: disabling the list leaves the
// window without a focused control, and when the window is next activated Qt
// gives the focus to the first control of its tab order, the last box of the
// settings page. The page stays at its top and the focus lands in view.
TEST(PageScrolling, APageOpenedFromTheFocusedListStartsAtItsTop)
{
    struct Case {
        const char* name;
        bool other;  // from the other-machines view, else from All
        core::Op op;
        int page;  // 0 the settings page, 1 the maintenance page
        // A settings file that is no settings file: the opening says so in a
        // message, whose window takes the activation while it is open.
        const char* damaged = nullptr;
    } cases[] = {
        {"Other Settings", true, core::Op::SettingsOther, 0},
        {"Custom Settings of an other machine", true, core::Op::CustomSettings, 0},
        {"Custom Settings of an arcade machine", false, core::Op::CustomSettings, 0},
        {"LCD Settings", false, core::Op::LCDSettings, 0},
        {"Arcade Settings (the class list takes the focus)", false, core::Op::SettingsArcade, 0},
        {"Maintenance", false, core::Op::Maintenance, 1},
        {"Custom Settings with a damaged file", false, core::Op::CustomSettings, 0, "pacman"},
        {"Arcade Settings with a damaged class file", false, core::Op::SettingsArcade, 0, "raster"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadedWindow w(testenv::readAll(testenv::fixture("lists/arcadeinfo.txt")), {"pacman", "a2600"},
                       testenv::readAll(testenv::fixture("lists/otherinfo.txt")));
        w.f.resize(1024, 768);
        w.f.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.f));
        w.shell().Form_Resize();
        platform::ListView* list = c.other ? w.f.lvMESSMachine : w.f.lvAll;
        if (c.other)
            w.lists().ViewOther();
        else
            w.lists().ViewAllArcade();
        list->setSelectedItem(list->item(c.other ? QStringLiteral("k.a2600") : QStringLiteral("k.pacman")));
        list->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(list->hasFocus());

        if (c.damaged) {
            testenv::writeAll(w.env.dir.path() + "/settings/" + c.damaged + ".cfg", "Gamma=1.10\r\n");
            w.env.fakes.prompter.onMessage = [&w](const platform::Message&) {
                QApplication::setActiveWindow(nullptr);
                QCoreApplication::processEvents();
                // The message closes: the window is active again.
                QApplication::setActiveWindow(&w.f);
                QCoreApplication::processEvents();
            };
        }
        w.shell().Run({c.op, QString(), -1});
        QCoreApplication::processEvents();
        if (c.damaged) {
            ASSERT_EQ(w.messages().size(), 1) << w.messages().join('|').toStdString();
        }
        // Another window came and went: the window is activated again.
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(&w.f);
        QCoreApplication::processEvents();

        QWidget* clip = c.page == 0 ? w.f.picDefaults : w.f.picMaintenance;
        QWidget* inner = c.page == 0 ? w.f.picDefaultsInsert : w.f.picMaintenanceInsert;
        ASSERT_TRUE(clip->isVisible());
        EXPECT_EQ(w.f.VScroll[c.page]->value(), 0);
        EXPECT_EQ(inner->y(), 0);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(focus->isVisible() && focus->isEnabled()) << focus->objectName().toStdString();
        if (inner->isAncestorOf(focus)) {
            const int top = focus->mapTo(clip, QPoint(0, 0)).y();
            EXPECT_GE(top, 0) << focus->objectName().toStdString();
            EXPECT_LE(top + focus->height(), clip->height()) << focus->objectName().toStdString();
        }
    }
}
