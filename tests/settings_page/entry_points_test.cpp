// Opening the settings page: Arcade Settings with its class list, the class
// pages, Other Settings and Custom Settings.
#include "page_flow_env.h"

#include "settings_page/page_controls.h"

#include <QApplication>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

const QByteArray kRasterM = "[Core Screen Options]\r\nGamma=1.10\r\n";
const QByteArray kVector = "[Core Screen Options]\r\nGamma=0.90\r\n";

QStringList entries(const QComboBox* list)
{
    QStringList l;
    for (int i = 0; i < list->count(); ++i) l << list->itemText(i);
    return l;
}

}  // namespace

TEST(EntryPoints, ArcadeSettingsOffersTheLevelsClassesAndOpensTheMachinesClassFile)
{
    PageFlowEnv e;
    e.prog.g.intSettingsLevel = 1;
    testenv::writeAll(e.dir.path() + "/support/monochrome.ini", "[ROOT_FOLDER]\r\nmonoman\r\n");
    e.arcade("monoman", "Raster");
    e.writeSettings("raster-m", kRasterM);
    e.page().SettingsArcade();

    EXPECT_EQ(entries(e.frm->cboSettings), (QStringList{"Raster - Color", "Raster - Monochrome", "Vector - Color",
                                                        "Vector - Monochrome", "LCD"}));
    EXPECT_EQ(e.frm->cboSettings->currentText(), "Raster - Monochrome");
    EXPECT_TRUE(e.frm->cboSettings->isVisibleTo(e.frm));
    EXPECT_EQ(e.frm->strSettingsType, "raster-m");
    EXPECT_EQ(e.caption(), "Raster Settings");
    EXPECT_TRUE(e.pageOpen());
    EXPECT_FALSE(e.frm->fraList->isEnabled());
    EXPECT_FALSE(e.prog.g.blnLoadingSettings);
    EXPECT_EQ(e.value("cboGamma"), "1.10");
    EXPECT_EQ(e.prog.g.strSettingsFile, e.settingsFile("raster-m"));
    EXPECT_FALSE(e.vectorGroup());
    EXPECT_FALSE(e.c().txtUIModeKey->isEnabled());
    EXPECT_EQ(e.frm->cmdRestore->text(), "R&estore MAME Defaults");
    EXPECT_EQ(e.frm->lblBLinks[8]->text(), "Restore MAME Defaults");
    EXPECT_FALSE(e.frm->cmdMAMESettings->isEnabled());  // the list page's buttons wait
    EXPECT_EQ(e.frm->lblScroll->text(), "");
    EXPECT_TRUE(e.fakes.prompter.messages.empty());

    // Another class from the list reloads the page without asking.
    e.setValue("cboGamma", "1.20");
    e.writeSettings("vector-c", kVector);
    e.frm->cboSettings->setCurrentIndex(2);
    emit e.frm->cboSettings->activated(2);
    EXPECT_EQ(e.frm->strSettingsType, "vector-c");
    EXPECT_EQ(e.caption(), "Vector Settings");
    EXPECT_EQ(e.value("cboGamma"), "0.90");
    EXPECT_TRUE(e.vectorGroup());
    EXPECT_TRUE(e.c().cboBeamMin->isEnabled());
    EXPECT_FALSE(e.c().txtUIModeKey->isEnabled());

    // A class without a file opens on MAME's defaults.
    e.frm->cboSettings->setCurrentIndex(4);
    emit e.frm->cboSettings->activated(4);
    EXPECT_EQ(e.frm->strSettingsType, "lcd");
    EXPECT_EQ(e.caption(), "LCD Settings");
    EXPECT_EQ(e.value("cboGamma"), "1.00");
    EXPECT_FALSE(e.vectorGroup());
}

TEST(EntryPoints, ArcadeSettingsWithoutAMatchingClassOrMachineOpensNothing)
{
    {
        // Level 2 with an orientation that is neither H nor V.
        PageFlowEnv e;
        e.prog.g.intSettingsLevel = 2;
        e.arcade("pong", "Raster", "N");
        e.page().SettingsArcade();
        EXPECT_EQ(entries(e.frm->cboSettings).size(), 9);
        EXPECT_EQ(entries(e.frm->cboSettings)[1], "Raster - Col   Ver");
        EXPECT_EQ(e.frm->cboSettings->currentIndex(), -1);
        EXPECT_TRUE(e.frm->cboSettings->toolTip().startsWith("Col   Hor = Color Horizontal   Col   Ver = Color "));
        EXPECT_FALSE(e.pageOpen());
        EXPECT_TRUE(e.frm->fraList->isEnabled());
    }
    {
        // No selected machine: the list waits for the user's choice.
        PageFlowEnv e;
        e.page().SettingsArcade();
        EXPECT_EQ(entries(e.frm->cboSettings), (QStringList{"Raster", "Vector", "LCD"}));
        EXPECT_EQ(e.frm->cboSettings->currentIndex(), -1);
        EXPECT_FALSE(e.pageOpen());
        e.frm->cboSettings->setCurrentIndex(1);
        emit e.frm->cboSettings->activated(1);
        EXPECT_EQ(e.caption(), "Vector Settings");
        EXPECT_EQ(e.frm->strSettingsType, "vector");
    }
    {
        // Rows in the list, none selected (the user deselected it): Arcade Settings
        // has no machine to take the class from and says so, leaving no class
        // list behind; Custom Settings says what it needs.
        PageFlowEnv e;
        e.arcade("pong", "Raster");
        e.frm->lvAll->setSelectedItem(platform::ListItem());
        e.frm->cmdMAMESettings->click();
        EXPECT_FALSE(e.pageOpen());
        EXPECT_TRUE(e.frm->cboSettings->isHidden());
        EXPECT_EQ(e.fakes.prompter.texts(), QStringList{"Select a machine in the list first."});
        e.fakes.prompter.messages.clear();
        e.page().CustomSettings();
        EXPECT_FALSE(e.pageOpen());
        ASSERT_EQ(e.fakes.prompter.messages.size(), 1u);
        EXPECT_EQ(e.fakes.prompter.messages[0].text,
                  "Select a machine in the list first.  Custom settings belong to one machine.");
        EXPECT_EQ(e.fakes.prompter.messages[0].title, "Custom Settings");
    }
}

TEST(EntryPoints, OtherSettingsOpensOtherCfgWithTheUIModeKeyAndTheSlotList)
{
    PageFlowEnv e;
    e.other("apple2e");
    e.writeSettings("other", "[OSD Input Mapping Options]\r\nUI Mode Key=SCRLOCK\r\n");
    e.page().SettingsOther();
    EXPECT_EQ(e.caption(), "Other Settings");
    EXPECT_EQ(e.frm->strSettingsType, "other");
    EXPECT_EQ(e.value("txtUIModeKey"), "SCRLOCK");
    EXPECT_TRUE(e.c().txtUIModeKey->isEnabled());
    EXPECT_TRUE(e.vectorGroup());
    EXPECT_TRUE(e.frm->lblBLinks[25]->isEnabled());
    EXPECT_TRUE(e.frm->rtfListSlots->isEnabled());
    EXPECT_EQ(e.c().cboBIOS->count(), 1);
}

TEST(EntryPoints, CustomSettingsOpensTheMachinesFileOrItsClass)
{
    {
        // A raster machine without a file of its own: its class file, the panel kept.
        PageFlowEnv e;
        e.arcade("pong", "Raster");
        e.writeSettings("raster", kRasterM);
        e.page().CustomSettings();
        EXPECT_EQ(e.caption(), "Custom Settings");
        EXPECT_EQ(e.value("cboGamma"), "1.10");
        EXPECT_EQ(e.frm->lblScroll->text(), "Raster");
        EXPECT_NE(e.frm->lblPanel[2]->palette().color(QPalette::WindowText),
                  e.frm->palette().color(QPalette::Window));
        EXPECT_EQ(e.frm->lblPanel[2]->text(), "pong");
        EXPECT_FALSE(e.frm->lblBLinks[25]->isEnabled());
        EXPECT_TRUE(e.pageOpen());
    }
    {
        // A vector machine with its own file and a class file.
        PageFlowEnv e;
        e.arcade("asteroid", "Vector");
        e.writeSettings("vector", kVector);
        e.writeSettings("asteroid", "[Core Screen Options]\r\nGamma=1.30\r\n");
        e.page().CustomSettings();
        EXPECT_EQ(e.frm->cmdRestore->text(), "R&estore Vector Settings");
        EXPECT_EQ(e.frm->lblBLinks[8]->text(), "Restore Vector Settings");
        EXPECT_EQ(e.prog.g.strSettingsFile, e.settingsFile("asteroid"));
        EXPECT_EQ(e.value("cboGamma"), "1.30");
        EXPECT_TRUE(e.vectorGroup());
        EXPECT_FALSE(e.c().txtUIModeKey->isEnabled());
        EXPECT_EQ(e.caption(), "Custom Settings");
        EXPECT_FALSE(e.prog.g.blnLoadingSettings);
    }
    {
        // An other machine with its own file and no other.cfg.
        PageFlowEnv e;
        e.other("apple2e");
        e.writeSettings("apple2e", "[Core Screen Options]\r\nGamma=1.30\r\n");
        e.page().CustomSettings();
        EXPECT_EQ(e.frm->strSettingsType, "other");
        EXPECT_EQ(e.value("cboGamma"), "1.30");
        EXPECT_FALSE(e.vectorGroup());
        EXPECT_FALSE(e.c().txtUIModeKey->isEnabled());
        EXPECT_EQ(e.frm->lblBLinks[8]->text(), "Restore Other Defaults");
        EXPECT_EQ(e.frm->lblPanel[2]->text(), "apple2e");
        EXPECT_TRUE(e.frm->lblBLinks[25]->isEnabled());
        EXPECT_EQ(e.frm->lblScroll->text(), "OTHER");
    }
    {
        // A machine with another display kind runs with the class that kind picks.
        PageFlowEnv e;
        e.arcade("svgtoy", "Svg");
        e.page().CustomSettings();
        EXPECT_EQ(e.frm->strSettingsType, "lcd");
        EXPECT_TRUE(e.pageOpen());
        EXPECT_EQ(e.caption(), "Custom Settings");
    }
    {
        // Without a selected machine there is nothing to edit.
        PageFlowEnv e;
        e.page().CustomSettings();
        EXPECT_FALSE(e.pageOpen());
        EXPECT_TRUE(e.frm->fraList->isEnabled());
        EXPECT_EQ(e.caption(), "");
    }
}
