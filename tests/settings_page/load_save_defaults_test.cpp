// Loading a settings file into the settings page, saving the page, setting the
// defaults (all or one group) and checking them, on a real page.
#include "settings_page_env.h"

#include "test_env.h"

#include "settings_page/settings_page.h"
#include "settings/settings_table.h"
#include "settings_page/page_controls.h"

#include <QDir>
#include <QFile>
#include <QScopedValueRollback>
#include <gtest/gtest.h>

using core::Globals;

using namespace settings;
using namespace settings_page;

namespace {

// Tests the settings page's load, save, set-defaults and check-defaults operations on a real page
// bound to a temporary raster.cfg. ModelEnv opens the Raster Settings page on that file. It finds
// a control by its control name and reads its text. Its changeEverything moves each control it can
// off its default, so a later SetDefaults or LoadControls visibly acts on each one. The tests
// cover the exact bytes saved, round trips with lower-casing and fill-in values, failed writes
// that leave the old file, and load errors reported in page order. They also cover what counts as
// all defaults, resets limited to one group, and a control that refuses its default and stops the
// run.
struct ModelEnv : SettingsPageEnv {
    ModelEnv()
    {
        file = dir.path() + QStringLiteral("/settings/raster.cfg");
        prog.g.strSettingsFile = file;
        testenv::OpenSettingsPage(prog, QStringLiteral("Raster Settings"));
    }
    SettingsPage& model() { return prog.settingsPage(); }
    // Searches load order for a matching control name; an unknown name throws logic_error carrying
    // that name, so a typo fails the test instead of acting on the wrong control.
    SettingControl& at(const char* control)
    {
        for (const Setting* s : SettingsLoadOrder())
            if (qstrcmp(s->Control, control) == 0) return c().control(*s);
        throw std::logic_error(control);
    }
    QString text(const char* control) { return at(control).text(); }
    // Gives every control a value other than its default where it has one.
    void changeEverything()
    {
        for (const Setting* s : SettingsLoadOrder()) {
            SettingControl& ctl = c().control(*s);
            // An on-off box gets "0" when its default starts with '1', and "1" otherwise.
            if (s->Kind == SettingKind::OnOff) {
                ctl.setText(s->Default[0] == '1' ? QStringLiteral("0") : QStringLiteral("1"));
            } else if (auto* list = dynamic_cast<ListBox*>(&ctl)) {
                for (int i = 0; i < list->count(); ++i)
                    if (list->itemText(i) != s->defaultText()) {
                        list->setCurrentIndex(i);
                        break;
                    }
            } else {
                // Every other control gets the same non-default word, which the BIOS test later
                // expects to survive a stopped run.
                ctl.setText(QStringLiteral("changed"));
            }
        }
    }
    QString file;
};

// Splits on CRLF and drops the single empty piece that a trailing CRLF leaves, so "a\r\nb\r\n"
// gives ["a","b"]; a line ended by a bare LF stays joined to the next one.
QStringList lines(const QByteArray& bytes)
{
    QStringList l = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

}  // namespace

TEST(LoadSaveDefaults, AllDefaultsPageSavesTheGoldenFileWhateverTheOldFileHeld)
{
    ModelEnv e;
    // An old file with a section of its own, another order and a stray key.
    testenv::writeAll(e.file, "[Old Section]\r\nFoo=1\r\n[Miscellaneous]\r\nOther Commands=-x\r\n"
                              "[Core Performance Options]\r\nThrottle=0\r\nBogus=1\r\n");
    // Every control is moved away first, so SetDefaults has to reset each one for the file to
    // match the fixture.
    e.changeEverything();
    e.model().SetDefaults();
    // CheckDefaults is what sets blnAllDefaults, and it must find nothing changed right after
    // SetDefaults.
    e.model().CheckDefaults();
    EXPECT_TRUE(e.prog.g.blnAllDefaults);
    e.model().SaveControls();

    const QByteArray saved = testenv::readAll(e.file);
    // Byte for byte equal to the fixture: the old file's own section, its stray key and its order
    // leave no trace.
    EXPECT_EQ(saved, testenv::readAll(testenv::fixture(QStringLiteral("settings/all_defaults.cfg"))));
    const QStringList l = lines(saved);
    // Headers and key=value lines are counted separately; a blank line between sections matches
    // neither pattern.
    EXPECT_EQ(l.filter(QRegularExpression(QStringLiteral("^\\[.*\\]$"))).size(), 29);
    EXPECT_EQ(l.filter(QRegularExpression(QStringLiteral("^[^\\[].*=.*$"))).size(), 210);
    EXPECT_EQ(l.first(), "[Core Performance Options]");
    EXPECT_EQ(l.last(), "Other Commands=");
    // The file ends with one CRLF, not a blank line.
    EXPECT_FALSE(saved.endsWith("\r\n\r\n"));
    // Nothing of the temporary file is left beside it.
    EXPECT_EQ(QDir(e.dir.path() + "/settings").entryList(QDir::Files), QStringList{"raster.cfg"});
}

TEST(LoadSaveDefaults, SaveAndLoadRoundTripWithLowerCasingAndFillIns)
{
    ModelEnv e;
    e.model().SetDefaults();
    e.at("txtHLSL(0)").setText("HLSL");
    // Lower-cased on save: 2048E0 is written as 2048e0, while the page keeps showing 2048E0 until
    // it is loaded again.
    e.at("txtHLSL(1)").setText("2048E0");
    e.at("txtBGFX(0)").setText("/home/Ann/BGFX");
    e.at("txtFallbackArtwork").setText("MyArt");
    // The option words are lower-cased, while the path after -cfg_directory keeps its capitals, as
    // the expected line shows.
    e.at("txtOtherCommands").setText("-Seconds_To_Run 2 -cfg_directory /home/Ann/Cfg");
    e.at("txtGLSL(2)").setText("/home/Ann/GLSL/Scan");
    // Emptied boxes and lists with no selection are saved with a fill-in value instead, such as 0,
    // Auto or None, and the fill-in also appears on the page.
    e.at("txtIntScaleX").setText("");
    e.at("txtAspect(2)").setText("");
    e.at("txtGLSL(5)").setText("");
    qobject_cast<ListBox*>(e.c().find("cboScreens"))->setCurrentIndex(-1);
    qobject_cast<ListBox*>(e.c().find("cboResolutions"))->setCurrentIndex(-1);
    e.at("chkThrottle").setText("0");
    e.at("txtPluginEnable").setText("");
    e.model().SaveControls();

    const QStringList l = lines(testenv::readAll(e.file));
    for (const char* expected :
         {"HLSL Path=HLSL", "HLSL Snap Width=2048e0", "BGFX Path=/home/Ann/BGFX", "Fallback Artwork=MyArt",
          "Other Commands=-seconds_to_run 2 -cfg_directory /home/Ann/Cfg", "GLSL Shader MAME 2=/home/Ann/GLSL/Scan",
          "Int Scale X=0", "Aspect2=Auto", "GLSL Shader Screen 1=None", "Screens=Auto", "Resolutions=Auto",
          "Throttle=0", "Plugin Enable="})
        EXPECT_TRUE(l.contains(QString::fromLatin1(expected))) << expected;
    // The fill-ins show on the page; a lower-cased box keeps what it shows.
    EXPECT_EQ(e.text("txtIntScaleX"), "0");
    EXPECT_EQ(e.text("txtAspect(2)"), "Auto");
    EXPECT_EQ(e.text("txtGLSL(5)"), "None");
    EXPECT_EQ(e.text("cboScreens"), "Auto");
    EXPECT_EQ(e.text("txtHLSL(1)"), "2048E0");
    // In Core Input Options "Offscreen Reload" comes before "Steady Key" in the file.
    EXPECT_LT(l.indexOf("Offscreen Reload=0"), l.indexOf("Steady Key=0"));
    EXPECT_LT(l.indexOf("HLSL Oversampling=0"), l.indexOf("HLSL Path=HLSL"));

    // Loading it back gives the saved values: lower-cased ones without capitals.
    e.model().SetDefaults();
    e.prog.g.blnLoadingSettings = true;
    // An empty argument loads from strSettingsFile, which here is the raster.cfg just saved.
    e.model().LoadControls(QString());
    e.page().ControlStateAll();
    // No prompts: every saved value, fill-ins included, is accepted on reload.
    EXPECT_TRUE(e.fakes.prompter.messages.empty());
    EXPECT_EQ(e.text("txtHLSL(1)"), "2048e0");
    EXPECT_EQ(e.text("txtHLSL(0)"), "HLSL");
    EXPECT_EQ(e.text("txtOtherCommands"), "-seconds_to_run 2 -cfg_directory /home/Ann/Cfg");
    EXPECT_EQ(e.text("txtIntScaleX"), "0");
    EXPECT_EQ(e.text("chkThrottle"), "0");
    EXPECT_EQ(e.text("cboResolutions"), "Auto");
    // Saving again writes the same file.
    const QByteArray first = testenv::readAll(e.file);
    // Saving, loading and saving again produce identical bytes.
    e.model().SaveControls();
    EXPECT_EQ(testenv::readAll(e.file), first);
}

TEST(LoadSaveDefaults, AFailedSaveKeepsTheOldFileAndSaysWhy)
{
    ModelEnv e;
    testenv::writeAll(e.file, "[Miscellaneous]\r\nOther Commands=-old\r\n");
    e.model().SetDefaults();
    {
        const testenv::FileSizeLimit full(512);  // the disk fills while the file is written
        // The write fails partway and SaveControls throws runtime_error; the old file keeps its
        // content and no other file is left in the folder.
        EXPECT_THROW(e.model().SaveControls(), std::runtime_error);
    }
    EXPECT_EQ(testenv::readAll(e.file), "[Miscellaneous]\r\nOther Commands=-old\r\n");
    EXPECT_EQ(QDir(e.dir.path() + "/settings").entryList(QDir::Files), QStringList{"raster.cfg"});

    // A list that should take its fill-in but lacks it fails the save as well.
    auto* screens = qobject_cast<ListBox*>(e.c().find("cboScreens"));
    // Removing Auto and clearing the selection leaves the list with no value and no fill-in to
    // take, which SaveControls treats as an error, again without touching the file.
    screens->removeItem(screens->findText("Auto"));
    screens->setCurrentIndex(-1);
    EXPECT_THROW(e.model().SaveControls(), std::runtime_error);
    EXPECT_EQ(testenv::readAll(e.file), "[Miscellaneous]\r\nOther Commands=-old\r\n");
}

TEST(LoadSaveDefaults, LoadingFillsEveryControlAndReportsRefusalsInPageOrder)
{
    ModelEnv e;
    // A missing file reads as the defaults, silently.
    e.changeEverything();
    // The file does not exist, so every control returns to its default and no message appears.
    e.prog.g.strSettingsFile = e.dir.path() + "/settings/missing.cfg";
    e.model().LoadControls(QString());
    e.model().CheckDefaults();
    EXPECT_TRUE(e.prog.g.blnAllDefaults);
    EXPECT_TRUE(e.fakes.prompter.messages.empty());

    e.prog.g.strSettingsFile = e.file;
    // The lower-case section header is still matched, since Flip is found and reported, and bare
    // LF endings are read, since Gamma loads; three values are refused.
    testenv::writeAll(e.file, "[core rotation options]\nFlip=Sideways\n[Core Performance Options]\n"
                              "Frame Skip=Bogus\nThrottle=yes\n[Core Screen Options]\nGamma=1.10\n");
    e.model().LoadControls(QString());
    const QStringList texts = e.fakes.prompter.texts();
    // Messages follow page order (Frame Skipping, Throttle, Flip Screen), not file order, where
    // Flip comes first; each message names the MAME default the control got instead.
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[0].startsWith("Error loading Frame Skipping.  The MAME default value \"None\""));
    EXPECT_TRUE(texts[1].startsWith("Error loading Throttle.  The MAME default value \"1\""));
    EXPECT_TRUE(texts[2].startsWith("Error loading Flip Screen.  The MAME default value \"None\""));
    EXPECT_EQ(e.text("cboGamma"), "1.10");
    EXPECT_EQ(e.text("cboFlip"), "None");
}

TEST(LoadSaveDefaults, CheckReadsTheControlsAsText)
{
    ModelEnv e;
    e.model().SetDefaults();
    struct Case {
        const char* control;
        QString value;
        bool allDefaults;
    } cases[] = {
        {"txtControllerMap", "NONE", true}, {"txtBGFX(0)", "BGFX", true},   {"txtIntScaleX", "00", false},
        {"chkThrottle", "2", false},        {"chkThrottle", "0", false},   {"txtFallbackArtwork", " ", false},
        {"cboRoll", "Left", false},        {"txtOtherCommands", "", true},
    };
    // Each case starts from defaults and changes one control, so the flag reflects that control
    // alone. "NONE" in the controller map and "BGFX" in the first BGFX box still count as default,
    // while "00" in the scale box and a single space in the artwork box do not.
    for (const Case& c : cases) {
        e.model().SetDefaults();
        // setText returns false when a control refuses a value; every value here must be accepted.
        ASSERT_TRUE(e.at(c.control).setText(c.value)) << c.control;
        e.model().CheckDefaults();
        EXPECT_EQ(e.prog.g.blnAllDefaults, c.allDefaults) << c.control << " " << c.value.toStdString();
    }
}

TEST(LoadSaveDefaults, FullRunSetsEveryDefault)
{
    ModelEnv e;
    e.changeEverything();
    e.model().SetDefaults();
    // After a full run, each control in load order shows its own setting's default text.
    for (const Setting* s : SettingsLoadOrder()) EXPECT_EQ(e.c().control(*s).text(), s->defaultText()) << s->Key;
    EXPECT_EQ(e.text("cboFrameSkip"), "None");
    EXPECT_EQ(e.text("cboSpeed"), "100%");
    EXPECT_EQ(e.text("cboInputDev(7)"), "Mouse");
    EXPECT_EQ(e.text("cboBIOS"), "Default");
    // Counts the on-off boxes that are ticked by default.
    int ticked = 0;
    for (const Setting* s : SettingsLoadOrder())
        if (s->Kind == SettingKind::OnOff) ticked += e.c().control(*s).text() == "1" ? 1 : 0;
    EXPECT_EQ(ticked, 14);
    EXPECT_TRUE(e.fakes.prompter.messages.empty());
}

TEST(LoadSaveDefaults, GroupRunsSetOnlyTheirGroupAndApplyItsRules)
{
    struct Case {
        // Pointer to the Globals flag that limits SetDefaults to one group.
        bool Globals::*flag;
        int members;
        const char* first;
        const char* last;
    } cases[] = {
        {&Globals::blnHLSLDefaults, 49, "chkHLSL", "txtHLSL(46)"},
        {&Globals::blnYIQDefaults, 13, "chkYIQ", "txtYIQ(11)"},
        {&Globals::blnVectorPostDefaults, 3, "txtVectorPost(0)", "txtVectorPost(2)"},
        {&Globals::blnBloomPostDefaults, 16, "txtBloomPost(0)", "txtBloomPost(13)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        ModelEnv e;
        e.changeEverything();
        auto atDefault = [&e] {
            int n = 0;
            for (const Setting* s : SettingsLoadOrder()) n += e.c().control(*s).text() == s->defaultText() ? 1 : 0;
            return n;
        };
        const int unchangeable = atDefault();  // lists that offer their default alone, such as the BIOS list
        // The flag is raised only around this SetDefaults and is put back when the loop body ends.
        const QScopedValueRollback<bool> hold(e.prog.g.*c.flag, true);
        e.model().SetDefaults();
        // Exactly the group's members move back to their defaults, and nothing else.
        EXPECT_EQ(atDefault(), unchangeable + c.members);
        const auto& order = SettingsLoadOrder();
        // The neighbours just outside the group keep their changed values.
        for (size_t k = 0; k < order.size(); ++k) {
            if (qstrcmp(order[k]->Control, c.first) == 0) {
                // order[k - 1] and order[k + 1] assume a group neither starts at the first setting
                // nor ends at the last one.
                EXPECT_NE(e.c().control(*order[k - 1]).text(), order[k - 1]->defaultText());
            }
            if (qstrcmp(order[k]->Control, c.last) == 0) {
                EXPECT_NE(e.c().control(*order[k + 1]).text(), order[k + 1]->defaultText());
            }
        }
        EXPECT_TRUE(e.fakes.prompter.messages.empty());
    }

    // HLSL: "hlsl", "2048", the chroma gains; HLSL unticked and its values disabled at once.
    ModelEnv e;
    // HLSL is ticked and D3D selected so that ControlStateAll enables the HLSL value boxes before
    // the reset.
    e.c().chkHLSL->setValue(1);
    e.c().cboVideo->setText("D3D");
    e.page().ControlStateAll();
    e.at("txtHLSL(0)").setText("x");
    ASSERT_TRUE(e.c().txtHLSL[1]->isEnabled());
    const QScopedValueRollback<bool> hold(e.prog.g.blnHLSLDefaults, true);
    // In HLSL mode SetDefaults also unticks HLSL and disables its boxes at once, without another
    // ControlStateAll.
    e.model().SetDefaults();
    EXPECT_EQ(e.text("txtHLSL(0)"), "hlsl");
    EXPECT_EQ(e.text("txtHLSL(46)"), "0.2126,0.7152,0.0722");
    EXPECT_EQ(e.text("chkHLSL"), "0");
    EXPECT_FALSE(e.c().txtHLSL[1]->isEnabled());
    EXPECT_TRUE(e.prog.g.blnHLSLDefaults);  // the caller clears its flag
}

TEST(LoadSaveDefaults, AControlThatRefusesItsDefaultEndsTheRunWithItsName)
{
    ModelEnv e;
    e.changeEverything();
    e.c().cboBIOS->clear();  // no "Default" to select
    // SetDefaults stops at the first control that refuses its default and reports it in one
    // critical message that names the error and the control.
    e.model().SetDefaults();
    ASSERT_EQ(e.fakes.prompter.messages.size(), 1u);
    const platform::Message& m = e.fakes.prompter.messages[0];
    EXPECT_EQ(m.text, "Error In SetDefaults: \"Default\" is not one of the list's entries\r\rLine Number: 1210\r"
                      "Control: cboBIOS");
    EXPECT_EQ(m.icon, platform::Icon::Critical);
    EXPECT_EQ(m.title, "Gallivex");
    const auto& order = SettingsLoadOrder();
    // The first 57 settings in load order, those before BIOS, were reset; those after it still
    // hold changeEverything's values.
    for (size_t k = 0; k < 57; ++k) EXPECT_EQ(e.c().control(*order[k]).text(), order[k]->defaultText()) << order[k]->Key;
    EXPECT_EQ(order[57]->key(), "BIOS");
    EXPECT_EQ(e.text("chkPlugins"), "0");  // after BIOS: as changed
    EXPECT_EQ(e.text("txtOtherCommands"), "changed");
}
