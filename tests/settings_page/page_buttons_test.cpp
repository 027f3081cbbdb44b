// The settings page's OK, Cancel, Restore and group Defaults, reached through
// their buttons as the user clicks them.
#include "page_flow_env.h"

#include "test_env.h"
#include "settings_page/page_controls.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

// Drives the settings page through its OK, Cancel, Restore and group Defaults buttons, and through
// its links and the Enter key, then checks the settings files on disk and the page state. Each
// test builds a PageFlowEnv, picks an arcade or other machine and its class, writes any class or
// machine file, opens a page and clicks. On a class page OK deletes the file when every value is a
// default, and otherwise rewrites it whole. A machine file survives OK only when it differs from
// its class file, and the panel caption says which file applies. kClassFile is a one-value class
// file shared by the comparisons; expectClosed gathers every sign that the page has closed and the
// list page is back.
const QByteArray kClassFile = "[Core Screen Options]\r\nGamma=0.90\r\n";

// As a click of the user: nothing happens to a disabled button.
void click(QPushButton* b) { b->click(); }

void expectClosed(PageFlowEnv& e)
{
    EXPECT_EQ(e.caption(), "");
    EXPECT_FALSE(e.frm->fraDefaults->isEnabled());
    EXPECT_TRUE(e.frm->fraList->isEnabled());
    EXPECT_EQ(e.prog.g.intPageShown, 0);
    EXPECT_FALSE(e.frm->cboSettings->isVisibleTo(e.frm));
    EXPECT_TRUE(e.frm->cmdMAMESettings->isEnabled());  // the list page's buttons are back
}

}  // namespace

TEST(PageButtons, OKOnAClassPageDeletesAnAllDefaultsFileAndRewritesAChangedOne)
{
    PageFlowEnv e;
    e.arcade("pong", "Raster");
    e.writeSettings("raster", "[Core Screen Options]\r\nGamma=1.10\r\n");
    click(e.frm->cmdMAMESettings);
    ASSERT_EQ(e.caption(), "Raster Settings");
    e.setValue("cboGamma", "1.00");
    // Gamma back to 1.00 leaves every value at its default, so OK deletes raster.cfg instead of
    // saving it.
    click(e.frm->cmdOK);
    EXPECT_FALSE(e.exists("raster"));
    expectClosed(e);
    EXPECT_TRUE(e.fakes.prompter.messages.empty());

    // A second OK with nothing to delete changes nothing on disk.
    click(e.frm->cmdMAMESettings);
    click(e.frm->cmdOK);
    // The settings folder is left with no file at all.
    EXPECT_EQ(QDir(e.dir.path() + "/settings").entryList(QDir::Files), QStringList{});

    // One changed value: the whole file, a blank line before each later header.
    click(e.frm->cmdMAMESettings);
    e.setValue("chkThrottle", "0");
    click(e.frm->cmdOK);
    const QByteArray saved = testenv::readAll(e.settingsFile("raster"));
    // A single change still writes every setting, starting with the first section.
    EXPECT_TRUE(saved.startsWith("[Core Performance Options]\r\nFrame Skip=None\r\nThrottle=0\r\n"));
    EXPECT_TRUE(saved.contains("Low Latency=0\r\n\r\n[Core Render Options]\r\n"));
    // Each header after the first follows a blank line, as counted here.
    EXPECT_EQ(saved.count("\r\n\r\n["), 28);
    expectClosed(e);
}

TEST(PageButtons, OKOnACustomPageKeepsTheMachineFileOnlyWhenItDiffers)
{
    struct EqualCase {
        const char* rom;
        const char* images;
        const char* classStem;
        const char* caption;
    } equalToClass[] = {{"asteroid", "Vector", "vector", "Vector Settings"},
                        {"pong", "N/A", "raster", "Raster* Settings"},
                        {"gameboy", "LCD", "lcd", "LCD Settings"}};
    // The N/A class uses the raster class file, and the panel marks it with an asterisk, as the
    // captions show.
    for (const EqualCase& c : equalToClass) {
        // Equal to the class file: the machine file goes, the panel names the class.
        SCOPED_TRACE(c.images);
        PageFlowEnv e;
        e.arcade(c.rom, c.images);
        e.writeSettings(c.classStem, kClassFile);
        e.writeSettings(c.rom, "[Core Screen Options]\r\nGamma=1.30\r\n");
        // CustomSettings loads the machine's own file, so Gamma starts at 1.30.
        e.page().CustomSettings();
        ASSERT_EQ(e.value("cboGamma"), "1.30");
        // The class value makes the machine's settings equal to the class file.
        e.setValue("cboGamma", "0.90");
        click(e.frm->cmdOK);
        EXPECT_FALSE(e.exists(c.rom));
        EXPECT_EQ(testenv::readAll(e.settingsFile(c.classStem)), kClassFile);
        EXPECT_EQ(e.frm->lblPanel[6]->text(), c.caption);
        expectClosed(e);
    }
    {
        // Different from the class file: kept, "Custom Settings".
        PageFlowEnv e;
        e.arcade("asteroid", "Vector");
        e.writeSettings("vector", kClassFile);
        e.page().CustomSettings();
        e.setValue("cboGamma", "1.20");
        click(e.frm->cmdOK);
        EXPECT_EQ(e.stored("asteroid", "Core Screen Options", "Gamma"), "1.20");
        EXPECT_EQ(e.frm->lblPanel[6]->text(), "Custom Settings");
    }
    struct Case {
        const char* images;
        const char* caption;
    } noClassFile[] = {{"Raster", "Raster Settings"}, {"N/A", "Raster* Settings"}, {"LCD", "LCD Settings"}};
    for (const Case& c : noClassFile) {
        // No class file and all defaults: written, then deleted again.
        SCOPED_TRACE(c.images);
        PageFlowEnv e;
        e.arcade("pong", c.images);
        e.page().CustomSettings();
        click(e.frm->cmdOK);
        // No machine file remains even with no class file to compare against, and the panel shows
        // the class caption.
        EXPECT_FALSE(e.exists("pong"));
        EXPECT_EQ(e.frm->lblPanel[6]->text(), c.caption);
        EXPECT_TRUE(e.fakes.prompter.messages.empty());
    }
    {
        // Custom Settings opened on the class file and confirmed unchanged leaves no machine file.
        PageFlowEnv e;
        e.arcade("pong", "Raster");
        e.writeSettings("raster", "[Core Screen Options]\r\nGamma=1.10\r\n");
        e.page().CustomSettings();
        click(e.frm->cmdOK);
        EXPECT_FALSE(e.exists("pong"));
        EXPECT_EQ(e.frm->lblPanel[6]->text(), "Raster Settings");
    }
    {
        // An other machine: its own file, compared with other.cfg.
        PageFlowEnv e;
        e.other("apple2e");
        e.page().CustomSettings();
        // Option text is lower-cased on save, so -RAMSIZE 64K is stored as -ramsize 64k.
        e.setValue("txtOtherCommands", "-RAMSIZE 64K");
        click(e.frm->cmdOK);
        EXPECT_EQ(e.stored("apple2e", "Miscellaneous", "Other Commands"), "-ramsize 64k");
        EXPECT_EQ(e.frm->lblPanel[6]->text(), "Custom Settings");
    }
}

TEST(PageButtons, RestoreGivesTheClassValuesOnACustomPageAndMAMEDefaultsOtherwise)
{
    {
        PageFlowEnv e;
        e.prog.g.blnUseLinks = false;  // buttons: Restore hands the focus to OK
        // Shown so the window can hold focus and focusWidget reports the button.
        e.frm->show();
        e.arcade("asteroid", "Vector");
        e.writeSettings("vector", kClassFile);
        e.writeSettings("asteroid", "[Core Screen Options]\r\nGamma=1.30\r\n");
        e.page().CustomSettings();
        // On a custom page Restore loads the class values into the controls only; the machine file
        // on disk stays until OK.
        click(e.frm->cmdRestore);
        EXPECT_EQ(e.value("cboGamma"), "0.90");
        EXPECT_EQ(e.frm->focusWidget(), e.frm->cmdOK);
        EXPECT_EQ(testenv::readAll(e.settingsFile("asteroid")), "[Core Screen Options]\r\nGamma=1.30\r\n");
        click(e.frm->cmdOK);
        EXPECT_FALSE(e.exists("asteroid"));
    }
    {
        // Any class page: MAME's defaults, whatever the class file holds; the file stays until OK.
        PageFlowEnv e;
        e.arcade("asteroid", "Vector");
        e.writeSettings("vector", kClassFile);
        e.page().SettingsArcade();
        ASSERT_EQ(e.value("cboGamma"), "0.90");
        // On a class page Restore sets MAME's default Gamma of 1.00 even though the class file
        // says 0.90, and the loading flag is cleared afterwards.
        click(e.frm->cmdRestore);
        EXPECT_EQ(e.value("cboGamma"), "1.00");
        EXPECT_TRUE(e.exists("vector"));
        EXPECT_FALSE(e.prog.g.blnLoadingSettings);
    }
}

TEST(PageButtons, CancelLeavesEveryFileAsItWas)
{
    PageFlowEnv e;
    e.arcade("pong", "Raster");
    e.writeSettings("raster", "[Core Screen Options]\r\nGamma=1.10\r\n");
    e.page().SettingsArcade();
    e.setValue("cboGamma", "1.20");
    e.setValue("chkThrottle", "0");
    // Cancel drops both edits and writes nothing.
    click(e.frm->cmdCancel);
    EXPECT_EQ(testenv::readAll(e.settingsFile("raster")), "[Core Screen Options]\r\nGamma=1.10\r\n");
    expectClosed(e);
}

TEST(PageButtons, GroupDefaultsButtonsResetOnlyTheirGroup)
{
    PageFlowEnv e;
    e.arcade("pong", "Raster");
    e.page().SettingsArcade();
    // D3D with HLSL ticked enables the HLSL boxes, so the reset's disabling can be seen.
    e.c().cboVideo->setText("D3D");
    e.c().chkHLSL->setValue(1);
    e.setValue("txtHLSL(5)", "mask.png");
    e.setValue("txtYIQ(1)", "3.0");
    e.setValue("chkThrottle", "0");
    ASSERT_TRUE(e.c().txtHLSL[5]->isEnabled());
    // Only the HLSL group resets: YIQ and Throttle keep their edits, and the HLSL flag is cleared
    // again after the click.
    click(e.frm->cmdHLSLDefaults);
    EXPECT_EQ(e.value("chkHLSL"), "0");
    EXPECT_EQ(e.value("txtHLSL(5)"), "shadow-mask.png");
    EXPECT_FALSE(e.c().txtHLSL[5]->isEnabled());
    EXPECT_EQ(e.value("txtYIQ(1)"), "3.0");
    EXPECT_EQ(e.value("chkThrottle"), "0");
    EXPECT_FALSE(e.prog.g.blnHLSLDefaults);
    // The bloom group leaves the full-screen settings after it alone.
    e.setValue("txtBloomPost(12)", "x.png");
    e.setValue("chkTripleBuffer", "1");
    // Enabled by hand, since a click on a disabled button does nothing.
    e.frm->cmdBloomPostDefaults->setEnabled(true);
    click(e.frm->cmdBloomPostDefaults);
    EXPECT_EQ(e.value("txtBloomPost(12)"), "lut-default.png");
    EXPECT_EQ(e.value("chkTripleBuffer"), "1");
}

TEST(PageButtons, AFailedSaveIsReportedAndThePageStaysOpen)
{
    PageFlowEnv e;
    e.arcade("pong", "Raster");
    e.writeSettings("raster", "[Core Screen Options]\r\nGamma=1.10\r\n");
    e.page().SettingsArcade();
    e.setValue("cboGamma", "1.20");
    {
        const testenv::FileSizeLimit full(256);
        // The write fails under the size limit; the error reaches the user as a message rather
        // than leaving the click as an exception.
        click(e.frm->cmdOK);
    }
    ASSERT_EQ(e.fakes.prompter.messages.size(), 1u);
    const platform::Message& m = e.fakes.prompter.messages[0];
    EXPECT_TRUE(m.text.startsWith("Error In SaveControls: cannot write " + e.settingsFile("raster")));
    EXPECT_TRUE(m.text.endsWith("\r\rYour settings were not saved; the old file is unchanged."));
    EXPECT_EQ(m.icon, platform::Icon::Critical);
    EXPECT_EQ(testenv::readAll(e.settingsFile("raster")), "[Core Screen Options]\r\nGamma=1.10\r\n");
    EXPECT_EQ(e.caption(), "Raster Settings");
    EXPECT_EQ(e.value("cboGamma"), "1.20");  // nothing the user typed is lost
    // Once the disk has room, OK saves and closes.
    click(e.frm->cmdOK);
    EXPECT_EQ(e.stored("raster", "Core Screen Options", "Gamma"), "1.20");
    expectClosed(e);
}

TEST(PageButtons, LinksAndTheEnterKeyReachTheSameOperations)
{
    PageFlowEnv e;
    e.prog.g.blnUseLinks = true;
    e.arcade("pong", "Raster");
    e.frm->lblBLinks[0]->setEnabled(true);
    // Link 0 opens the page just as the settings button does; it is enabled by hand first.
    emit e.frm->lblBLinks[0]->clicked();
    ASSERT_EQ(e.caption(), "Raster Settings");
    emit e.frm->lblBLinks[9]->clicked();  // Cancel
    expectClosed(e);
    emit e.frm->lblBLinks[0]->clicked();
    e.setValue("chkThrottle", "0");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return sent to the window acts as OK.
    QApplication::sendEvent(e.frm, &enter);  // OK
    EXPECT_EQ(e.stored("raster", "Core Performance Options", "Throttle"), "0");
    expectClosed(e);
}
