// Loading one setting with recovery: a refused value is reported on an open
// page and repaired in the file while the page is closed (Rebuild Settings).
#include "settings_page_env.h"

#include "settings/settings_table.h"

#include <QFile>
#include <QGroupBox>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace settings_page;

namespace {

QByteArray readAll(const QString& path)
{
    // Returns an empty array when the file cannot be opened, so a missing file compares as empty
    // rather than failing inside this helper.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Points the program's settings file at raster.cfg under the environment's folder, so write() and
// load() both work on that one file; write() has to come before a load for the load to see the
// text.
struct LoaderEnv : SettingsPageEnv {
    LoaderEnv()
    {
        file = dir.path() + QStringLiteral("/settings/raster.cfg");
        prog.g.strSettingsFile = file;
    }
    void write(const QByteArray& text)
    {
        // Opening write-only truncates, so each write replaces the whole file rather than
        // appending to it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    void load(const char* section, const char* key, const QString& label = QString())
    {
        // The setting is dereferenced as found, so section and key must name a row of the settings
        // table. Page loads leave the label empty; repair loads pass the file name that later
        // heads each line of the verify list.
        page().LoadSetting(*settings::FindSetting(QString::fromLatin1(section), QString::fromLatin1(key)), label);
    }
    QString file;
};

// Gives null when the control is missing or is not a ListBox.
ListBox* frameSkip(LoaderEnv& e) { return qobject_cast<ListBox*>(e.c().find(QStringLiteral("cboFrameSkip"))); }

// Frame Skip, Throttle and BIOS hold values their controls refuse, while Uneven Stretch X=2 is
// accepted. The tests compare the file against these exact bytes, so any rewrite shows.
const QByteArray kBad =
    "[Core Performance Options]\r\nFrame Skip=Bogus\r\nThrottle=yes\r\n\r\n[Core Misc Options]\r\nBIOS=Foo> foo\r\n"
    "\r\n[Core Render Options]\r\nUneven Stretch X=2\r\n";

}  // namespace

TEST(SettingLoader, RefusedValueOnAnOpenPageIsReportedAndTheDefaultShownFileUntouched)
{
    LoaderEnv e;
    e.write(kBad);
    testenv::OpenSettingsPage(e.prog, QStringLiteral("Raster Settings"));
    // A value other than the default is set first, so reading "None" afterwards proves the loader
    // put the default there and did not just leave the control alone.
    frameSkip(e)->setText(QStringLiteral("Auto"));
    e.load("Core Performance Options", "Frame Skip");
    e.load("Core Performance Options", "Throttle");
    // One message per refused setting, in load order: Frame Skip first, then Throttle.
    ASSERT_EQ(e.fakes.prompter.messages.size(), 2u);
    const platform::Message& m = e.fakes.prompter.messages[0];
    EXPECT_EQ(m.text, "Error loading Frame Skipping.  The MAME default value \"None\" will be used.\r\n"
                      "You should run Rebuild Settings from the Tools pull-down menu above to correct this problem.");
    EXPECT_EQ(m.title, "Raster Settings");
    EXPECT_EQ(m.icon, platform::Icon::Information);
    EXPECT_EQ(e.fakes.prompter.messages[1].text,
              "Error loading Throttle.  The MAME default value \"1\" will be used.\r\n"
              "You should run Rebuild Settings from the Tools pull-down menu above to correct this problem.");
    EXPECT_EQ(frameSkip(e)->text(), "None");
    EXPECT_EQ(e.c().chkThrottle->value(), 1);
    // With the page open the loader only reports: the file keeps its bytes, nothing is marked
    // fixed and the verify list stays empty.
    EXPECT_EQ(readAll(e.file), kBad);
    EXPECT_FALSE(e.prog.g.blnSettingFixed);
    EXPECT_TRUE(e.frm->rtfVerify->toPlainText().isEmpty());
}

TEST(SettingLoader, RefusedValueInARepairLoadIsWrittenBackAndListed)
{
    LoaderEnv e;
    e.write(kBad);
    // A disabled fraDefaults marks the page as closed. Together with blnLoadingSettings, this
    // turns refusals into repairs instead of prompts.
    ASSERT_FALSE(e.frm->fraDefaults->isEnabled());  // the page is closed: Rebuild Settings
    e.prog.g.blnLoadingSettings = true;
    e.load("Core Performance Options", "Frame Skip", QStringLiteral("raster.cfg"));
    e.load("Core Performance Options", "Throttle", QStringLiteral("raster.cfg"));
    // Uneven Stretch X=2 is accepted, so it is neither listed nor rewritten.
    e.load("Core Render Options", "Uneven Stretch X", QStringLiteral("raster.cfg"));
    EXPECT_TRUE(e.fakes.prompter.messages.empty());
    EXPECT_TRUE(e.prog.g.blnSettingFixed);
    // Each repaired setting adds one "label<TAB>caption" line, so the two refusals give two lines.
    EXPECT_EQ(e.frm->rtfVerify->toPlainText(), "raster.cfg\tFrame Skipping\nraster.cfg\tThrottle\n");
    // Only the two refused values change in place. The blank lines, the other sections and even
    // the BIOS line, which was not loaded here, keep their bytes.
    EXPECT_EQ(readAll(e.file),
              "[Core Performance Options]\r\nFrame Skip=None\r\nThrottle=1\r\n\r\n[Core Misc Options]\r\n"
              "BIOS=Foo> foo\r\n\r\n[Core Render Options]\r\nUneven Stretch X=2\r\n");
    EXPECT_EQ(frameSkip(e)->text(), "None");
    EXPECT_EQ(e.c().chkUnevenStretchX->checkState(), Qt::PartiallyChecked);  // 2 is a state it holds
}

TEST(SettingLoader, BiosMissingFromTheMachinesListGivesOnlyTheBiosMessage)
{
    LoaderEnv e;
    e.write(kBad);
    // On the machine (Custom) page, a BIOS value the list lacks gives its own message: titled with
    // the program's name, with no icon and only OK, and without the Error loading text.
    testenv::OpenSettingsPage(e.prog, QStringLiteral("Custom Settings"));
    e.load("Core Misc Options", "BIOS");
    ASSERT_EQ(e.fakes.prompter.messages.size(), 1u);
    const platform::Message& m = e.fakes.prompter.messages[0];
    EXPECT_EQ(m.text, "BIOS options are different with this machine.  If any are available, they will appear in "
                      "the BIOS drop-down menu.  Otherwise, the MAME default value will be used.");
    EXPECT_EQ(m.title, "Gallivex");
    EXPECT_EQ(m.icon, platform::Icon::None);
    EXPECT_EQ(m.buttons, platform::Buttons::Ok);
    // The BIOS list falls back to "Default".
    EXPECT_EQ(e.c().cboBIOS->text(), "Default");
}

TEST(SettingLoader, MissingKeysLoadDefaultsSilentlyAndTextIsTakenAsStored)
{
    LoaderEnv e;
    // Plugin Enable is present with an empty value, while Throttle and Gamma are absent from the
    // file altogether.
    e.write("[Core Artwork Options]\r\nFallback Artwork=My Art\r\n[Scripting Options]\r\nPlugin Enable=\r\n");
    testenv::OpenSettingsPage(e.prog, QStringLiteral("Raster Settings"));
    // Values other than the defaults are set first, so each load must overwrite them: "x" becomes
    // the stored empty text, and Throttle goes back to its default 1.
    e.c().txtPluginEnable->setText(QStringLiteral("x"));
    e.c().chkThrottle->setValue(0);
    e.load("Core Artwork Options", "Fallback Artwork");
    e.load("Scripting Options", "Plugin Enable");
    e.load("Core Performance Options", "Throttle");
    e.load("Core Screen Options", "Gamma");
    EXPECT_TRUE(e.fakes.prompter.messages.empty());
    EXPECT_EQ(e.c().find(QStringLiteral("txtFallbackArtwork"))->property("text").toString(), "My Art");
    // An empty stored value is taken as it stands and is not replaced by a default.
    EXPECT_EQ(e.c().txtPluginEnable->text(), "");
    EXPECT_EQ(e.c().chkThrottle->value(), 1);
    EXPECT_EQ(qobject_cast<ListBox*>(e.c().find(QStringLiteral("cboGamma")))->text(), "1.00");
}

TEST(SettingLoader, ADefaultTheListRefusesTooLeavesTheControlAsItWas)
{
    LoaderEnv e;
    e.write("[Core Rotation Options]\r\nRoll=Sideways\r\n");
    testenv::OpenSettingsPage(e.prog, QStringLiteral("Raster Settings"));
    auto* roll = qobject_cast<ListBox*>(e.c().find(QStringLiteral("cboRoll")));
    roll->setText(QStringLiteral("Left"));
    // Removing the default entry leaves the list able to take neither the stored "Sideways" nor
    // the fallback "None".
    roll->removeItem(roll->findText(QStringLiteral("None")));  // a list without its default
    e.load("Core Rotation Options", "Roll");
    ASSERT_EQ(e.fakes.prompter.messages.size(), 1u);
    EXPECT_TRUE(e.fakes.prompter.messages[0].text.startsWith("Error loading Roll Screen."));
    // Neither set succeeds, so after the error the control still shows "Left".
    EXPECT_EQ(roll->text(), "Left");
}
