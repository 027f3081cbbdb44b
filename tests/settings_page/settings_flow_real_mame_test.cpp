// The whole road of a setting with the installed MAME: Arcade Settings for
// pong, a value changed, OK, and pong started: the value reaches the mame.ini
// MAME runs with, and MAME reads it from there.
#include "launch/launch_fixture.h"

#include "settings_page/page_controls.h"
#include "settings_page/settings_page.h"

#include <QComboBox>
#include <QGroupBox>
#include <QTimer>

using core::Folder;

namespace launchtest {
namespace {

class SettingsFlowTest : public LaunchTest {
protected:
    void SetUp() override { Make(true); }
};

TEST_F(SettingsFlowTest, RealMameRunsPongWithTheValueSavedOnTheSettingsPage)
{
    if (testenv::realMame().isEmpty()) GTEST_SKIP() << "MAME is not installed";
    qputenv("SDL_VIDEODRIVER", "dummy");
    qputenv("SDL_AUDIODRIVER", "dummy");
    const QFileInfo real(testenv::realMame());
    g().strPath[Folder::MAME] = real.absolutePath();
    g().strExecutable = real.fileName();
    g().strOS = "Windows_NT";
    settings_page::SettingsPage& page = prog->settingsPage();
    page.DefineCombos();

    // Arcade Settings for the selected pong opens the raster class page.
    f().cmdMAMESettings->setEnabled(true);
    f().cmdMAMESettings->click();
    ASSERT_EQ(f().fraDefaults->title(), "Raster Settings");
    settings_page::PageControls& c = *page.controls();
    ASSERT_TRUE(c.cboSampleRate->setText("44100"));
    // Typed with capitals: the option words are stored lower-cased, as MAME knows them.
    f().txtOtherCommands->setText("-Video None -Sound None -Seconds_To_Run 2");
    f().cmdOK->click();
    ASSERT_EQ(f().fraDefaults->title(), "");
    ASSERT_TRUE(QFile::exists(data + "/settings/raster.cfg"));

    // Start pong; keep the mame.ini it runs with (the core is rewritten after the run).
    const QString kept = tmp.path() + "/kept";
    QDir().mkpath(kept);
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        // mame.ini is written only once MAME has told its own folders (-showconfig).
        if (!QFile::exists(mameIni())) return;
        const QString ini = read(mameIni());
        if (ini.contains("# CORE SOUND OPTIONS") && !QFile::exists(kept + "/mame.ini"))
            testenv::writeAll(kept + "/mame.ini", ini.toUtf8());
    });
    probe.start(20);
    prog->launcher().PlayArcade();
    probe.stop();
    EXPECT_TRUE(fakes.prompter.messages.empty()) << fakes.prompter.texts().join(" | ").toStdString();

    const QString ini = read(kept + "/mame.ini");
    ASSERT_FALSE(ini.isEmpty()) << "mame.ini was not seen during the run";
    EXPECT_TRUE(ini.contains("\r\nsamplerate\t44100\r\n"));
    EXPECT_EQ(testenv::readAll(data + "/output/lastrun.txt"),
              ("mame -inipath \"" + data + "/temp\" pong -video none -sound none -seconds_to_run 2 > \"" + data +
               "/temp/results.txt\" 2> \"" + data + "/temp/error.txt\"\r\n")
                  .toUtf8());

    // MAME itself reads the value from that file.
    platform::ProcessRequest showConfig;
    showConfig.program = testenv::realMame();
    showConfig.arguments = {"-inipath", kept, "-showconfig"};
    showConfig.workingFolder = tmp.path();
    showConfig.stdoutFile = tmp.path() + "/showconfig.txt";
    const platform::ProcessResult r = fakes.realRunner.run(showConfig, [] {}, 200);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitStatus, 0);
    const QString config = read(tmp.path() + "/showconfig.txt");
    EXPECT_TRUE(QRegularExpression("\nsamplerate +44100\n").match(config).hasMatch()) << config.left(2000).toStdString();
}

}  // namespace
}  // namespace launchtest
