// What an opening of the settings page leaves besides the values: the Restore
// button's caption (what Restore will do) and the number-of-processors pair,
// which the system's kind decides.
#include "page_flow_env.h"

#include "settings_page/page_controls.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QByteArray kClassGamma = "[Core Screen Options]\r\nGamma=0.90\r\n";
const QByteArray kMachineGamma = "[Core Screen Options]\r\nGamma=1.30\r\n";
const QByteArray kTwoProcessors = "[OSD Performance Options]\r\nProcessors=2\r\n";

struct Page {
    const char* name;
    const char* stem;  // the file the page edits
    std::function<void(PageFlowEnv&)> open;
};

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
        ASSERT_EQ(e.prog.g.strOS, "Windows_NT");
        e.writeSettings(p.stem, kTwoProcessors);
        p.open(e);
        ASSERT_EQ(e.caption(), p.name);
        EXPECT_EQ(e.value("cboNumProcessors"), "2");
        EXPECT_TRUE(e.c().cboNumProcessors->isEnabled());
        EXPECT_TRUE(e.c().lblSetting.at(15)->isEnabled());
        e.frm->cmdOK->click();
        EXPECT_EQ(e.stored(p.stem, "OSD Performance Options", "Processors"), "2");
        EXPECT_TRUE(e.fakes.prompter.messages.empty()) << e.fakes.prompter.texts().join(" | ").toStdString();
    }
}

TEST(PageOpeningStates, OnAnotherSystemEveryClassPageLocksTheProcessorsOnAuto)
{
    for (const Page& p : Pages()) {
        if (QLatin1String(p.name) == QLatin1String("Custom Settings")) continue;  // it leaves the pair as it is
        SCOPED_TRACE(p.name);
        PageFlowEnv e;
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
    for (const auto& t : cases) {
        SCOPED_TRACE(std::string(t.images) + (t.classFile ? " with " : " without ") + t.classStem + ".cfg");
        PageFlowEnv e;
        if (QLatin1String(t.images) == QLatin1String("Other"))
            e.other(t.rom);
        else
            e.arcade(t.rom, t.images);
        if (t.classFile) e.writeSettings(t.classStem, kClassGamma);
        e.writeSettings(t.rom, kMachineGamma);
        e.page().CustomSettings();
        ASSERT_EQ(e.caption(), "Custom Settings");
        ASSERT_EQ(e.value("cboGamma"), "1.30");
        EXPECT_EQ(e.frm->cmdRestore->text(), QStringLiteral("R&estore ") + t.restores);
        EXPECT_EQ(e.frm->lblBLinks[8]->text(), QStringLiteral("Restore ") + t.restores);
        e.frm->cmdRestore->click();
        EXPECT_EQ(e.value("cboGamma"), t.gammaAfterRestore);
    }
}
