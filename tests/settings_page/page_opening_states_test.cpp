// What an opening of the settings page leaves besides the values: the Restore
// button's caption (what Restore will do) and the number-of-processors pair,
// which the system's kind decides.
#include "page_flow_env.h"

#include "settings_page/page_controls.h"
#include "shell/main_shell.h"
#include "core/operations.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Class-file gamma of 0.90 is what Restore on a Custom page must bring back when the class file
// exists.
const QByteArray kClassGamma = "[Core Screen Options]\r\nGamma=0.90\r\n";
// Machine gamma of 1.30 differs from both 0.90 and the default 1.00, so each source of the value
// can be told apart.
const QByteArray kMachineGamma = "[Core Screen Options]\r\nGamma=1.30\r\n";
// Processors=2 differs from "Auto", so a test can tell whether the stored value was loaded or
// overridden.
const QByteArray kTwoProcessors = "[OSD Performance Options]\r\nProcessors=2\r\n";

// One way into the settings page: the caption it must show, the stem of the file it loads and
// saves, and the steps that select a machine and open the page.
struct Page {
    const char* name;
    const char* stem;  // the file the page edits
    std::function<void(PageFlowEnv&)> open;
};

// The operations read the selected row and the panel labels, so each lambda selects a machine
// before it opens the page.
std::vector<Page> Pages()
{
    return {
        {"Raster Settings", "raster",
         [](PageFlowEnv& e) {
             e.arcade("pong", "Raster");
             e.page().SettingsArcade();
         }},
        {"Vector Settings", "vector",
         [](PageFlowEnv& e) {
             e.arcade("asteroid", "Vector");
             e.page().SettingsArcade();
         }},
        {"LCD Settings", "lcd",
         [](PageFlowEnv& e) {
             e.arcade("gameboy", "LCD");
             e.page().SettingsArcade();
         }},
        {"Other Settings", "other",
         [](PageFlowEnv& e) {
             e.other("apple2e");
             e.page().SettingsOther();
         }},
        {"Custom Settings", "pong",
         [](PageFlowEnv& e) {
             e.arcade("pong", "Raster");
             e.page().CustomSettings();
         }},
    };
}

}  // namespace

TEST(PageOpeningStates, OnWindowsNTEveryPageKeepsTheStoredProcessorCountThroughOK)
{
    for (const Page& p : Pages()) {
        SCOPED_TRACE(p.name);
        PageFlowEnv e;
        // Windows_NT is the environment's default system. Asserting it first makes a change of
        // default fail plainly.
        ASSERT_EQ(e.prog.g.strOS, "Windows_NT");
        e.writeSettings(p.stem, kTwoProcessors);
        p.open(e);
        ASSERT_EQ(e.caption(), p.name);
        EXPECT_EQ(e.value("cboNumProcessors"), "2");
        // On Windows_NT the pair (the combo and label 15) stays enabled, so the loaded 2 can pass
        // through OK.
        EXPECT_TRUE(e.c().cboNumProcessors->isEnabled());
        EXPECT_TRUE(e.c().lblSetting.at(15)->isEnabled());
        e.frm->cmdOK->click();
        // stored() rereads the saved file past the INI cache, so "2" here means that OK wrote the
        // value back.
        EXPECT_EQ(e.stored(p.stem, "OSD Performance Options", "Processors"), "2");
        // Any message shown along the way fails the test, and the prompter's texts are printed for
        // the trace.
        EXPECT_TRUE(e.fakes.prompter.messages.empty()) << e.fakes.prompter.texts().join(" | ").toStdString();
    }
}

TEST(PageOpeningStates, OnAnotherSystemEveryClassPageLocksTheProcessorsOnAuto)
{
    for (const Page& p : Pages()) {
        if (QLatin1String(p.name) == QLatin1String("Custom Settings")) continue;  // it leaves the pair as it is
        SCOPED_TRACE(p.name);
        PageFlowEnv e;
        // On a system other than Windows_NT, each class page shows Auto and disables the pair,
        // even though the file holds 2.
        e.prog.g.strOS = QStringLiteral("Linux");
        e.writeSettings(p.stem, kTwoProcessors);
        p.open(e);
        ASSERT_EQ(e.caption(), p.name);
        EXPECT_EQ(e.value("cboNumProcessors"), "Auto");
        EXPECT_FALSE(e.c().cboNumProcessors->isEnabled());
        EXPECT_FALSE(e.c().lblSetting.at(15)->isEnabled());
    }
}

TEST(PageOpeningStates, CustomRestoreCaptionNamesWhatRestoreWillLoad)
{
    const struct {
        const char* rom;
        const char* images;
        const char* classStem;
        bool classFile;
        // The caption continues after "Restore ". Without a class file, arcade classes fall back
        // to "MAME Defaults" and other machines to "Other Defaults", and gamma falls back to 1.00.
        const char* restores;  // the caption after "Restore "
        const char* gammaAfterRestore;
    } cases[] = {
        {"pong", "Raster", "raster", true, "Raster Settings", "0.90"},
        {"pong", "Raster", "raster", false, "MAME Defaults", "1.00"},
        {"nacho", "N/A", "raster", true, "Raster Settings", "0.90"},
        {"nacho", "N/A", "raster", false, "MAME Defaults", "1.00"},
        {"asteroid", "Vector", "vector", true, "Vector Settings", "0.90"},
        {"asteroid", "Vector", "vector", false, "MAME Defaults", "1.00"},
        {"gameboy", "LCD", "lcd", true, "LCD Settings", "0.90"},
        {"gameboy", "LCD", "lcd", false, "MAME Defaults", "1.00"},
        {"apple2e", "Other", "other", true, "Other Settings", "0.90"},
        {"apple2e", "Other", "other", false, "Other Defaults", "1.00"},
    };
    // The "nacho" rows have Images "N/A" and still restore from raster.cfg, the same as a Raster
    // machine.
    for (const auto& t : cases) {
        SCOPED_TRACE(std::string(t.images) + (t.classFile ? " with " : " without ") + t.classStem + ".cfg");
        PageFlowEnv e;
        // A row with Images "Other" is selected through the other-machines view, and every other
        // row through the arcade lists.
        if (QLatin1String(t.images) == QLatin1String("Other"))
            e.other(t.rom);
        else
            e.arcade(t.rom, t.images);
        if (t.classFile) e.writeSettings(t.classStem, kClassGamma);
        // Every case writes the machine file, so the opening always loads 1.30. Only Restore
        // reveals which fallback the page picked.
        e.writeSettings(t.rom, kMachineGamma);
        e.page().CustomSettings();
        ASSERT_EQ(e.caption(), "Custom Settings");
        ASSERT_EQ(e.value("cboGamma"), "1.30");
        // The button caption has an & accelerator before "estore". The link label shows the same
        // words without it.
        EXPECT_EQ(e.frm->cmdRestore->text(), QStringLiteral("R&estore ") + t.restores);
        EXPECT_EQ(e.frm->lblBLinks[8]->text(), QStringLiteral("Restore ") + t.restores);
        e.frm->cmdRestore->click();
        EXPECT_EQ(e.value("cboGamma"), t.gammaAfterRestore);
    }
}

TEST(PageOpeningStates, TheLCDOperationOffersOnlyMAMEsOwnBIOS)
{
    PageFlowEnv e;
    // bios.ini lists a machine's BIOS choices separated by ";;". Here mslug has two choices.
    testenv::writeAll(e.dir.path() + "/output/bios.ini", "[BIOS]\r\nmslug=Europe MVS (Ver. 2)> euro;;US MVS> us\r\n");
    e.writeSettings("lcd", kClassGamma);
    // mslug's own file selects the second of its choices.
    e.writeSettings("mslug", "[Core Misc Options]\r\nBIOS=US MVS> us\r\n");
    auto biosEntries = [&e] {
        QStringList l;
        for (int i = 0; i < e.c().cboBIOS->count(); ++i) l << e.c().cboBIOS->itemText(i);
        return l.join(" | ").toStdString();
    };
    // The first page after start-up: the class file loads without a word.
    e.prog.shell().Run({core::Op::LCDSettings, QString(), -1});
    ASSERT_EQ(e.caption(), "LCD Settings");
    EXPECT_EQ(e.value("cboGamma"), "0.90");
    // Only "Default" is offered, and no set from bios.ini appears.
    EXPECT_EQ(biosEntries(), "Default");
    EXPECT_EQ(e.value("cboBIOS"), "Default");
    // An empty join means that the prompter showed no message at all.
    EXPECT_EQ(e.fakes.prompter.texts().join(" | ").toStdString(), "");
    // Cancel closes the page without saving, so the next opening starts fresh.
    e.frm->cmdCancel->click();

    // After a machine's own page the class page offers no machine's BIOS sets.
    e.arcade("mslug", "Raster");
    e.page().CustomSettings();
    // The machine's page lists Default followed by the bios.ini entries in file order, and selects
    // the stored choice.
    ASSERT_EQ(biosEntries(), "Default | Europe MVS (Ver. 2)> euro | US MVS> us");
    ASSERT_EQ(e.value("cboBIOS"), "US MVS> us");
    e.frm->cmdCancel->click();
    // Reopening the class page must drop the machine's entries that the previous page left in the
    // combo.
    e.prog.shell().Run({core::Op::LCDSettings, QString(), -1});
    ASSERT_EQ(e.caption(), "LCD Settings");
    EXPECT_EQ(biosEntries(), "Default");
    EXPECT_EQ(e.value("cboBIOS"), "Default");
    EXPECT_EQ(e.fakes.prompter.texts().join(" | ").toStdString(), "");
}
