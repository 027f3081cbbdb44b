// The real MAME reads the mame.ini we write: -showconfig prints what it took
// from it.
#include "settings_fixture.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>

using core::Folder;
using core::Globals;

using settingstest::SettingsTest;

namespace {

// "name   value" lines of -showconfig; quotes around a value removed.
std::map<QString, QString> parseShowConfig(const QString& text)
{
    // The first run of non-blank characters is the option name, and the rest, without trailing
    // whitespace, is its value. Empty lines and lines starting with # are skipped, and a later
    // line with the same name replaces an earlier one.
    std::map<QString, QString> options;
    static const QRegularExpression line(QStringLiteral("^(\\S+)[ \\t]*(.*?)\\s*$"));
    for (const QString& l : text.split(QRegularExpression("\r\n|\n"))) {
        if (l.isEmpty() || l.startsWith('#')) continue;
        const auto m = line.match(l);
        if (!m.hasMatch()) continue;
        QString v = m.captured(2);
        // Only one pair of quotes is taken off, and only when the value both starts and ends with
        // one.
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"')) v = v.mid(1, v.size() - 2);
        options[m.captured(1)] = v;
    }
    return options;
}

}  // namespace

TEST_F(SettingsTest, RealMameReadsTheGeneratedIni)
{
    const QString mame = testenv::realMame();
    if (mame.isEmpty()) GTEST_SKIP() << "MAME is not installed";
    testenv::ensureApp();

    Globals& g = prog->g;
    // The ini folder holds a blank and a #, and the ROM path joins two such folders with ';'. The
    // expected values below check that MAME keeps these characters in the value.
    g.strINIPath = tmp.path() + "/ini #1 dir";
    QDir().mkpath(g.strINIPath);
    g.strPath[Folder::ArcadeROM] = tmp.path() + "/roms #1;" + tmp.path() + "/my roms";
    g.strSettingsFile = writeSettings("raster-ch",
                                      "[Core Performance Options]\n"
                                      "Frame Skip=7 Of 12\n"
                                      "Speed=250%\n"
                                      "Throttle=0\n"
                                      "[Core Rotation Options]\n"
                                      "Flip=Both\n"
                                      "Roll=AutoLeft\n"
                                      "[Core Screen Options]\n"
                                      "Brightness=1.50\n"
                                      "[Core Sound Options]\n"
                                      "Volume=-12dB\n"
                                      "[Core Misc Options]\n"
                                      "BIOS=Europe> euro\n"
                                      "Language=Chinese (Simplified)\n"
                                      "[OSD Video Options]\n"
                                      "Video=Soft\n"
                                      "Window=1\n"
                                      "[OSD Sound Options]\n"
                                      "Audio Latency=2/5 To 3/5\n");
    // The pong passed here shows up below as record pong.inp.
    model().CreateMAMEIni(settings::CoreIniInput{false, false, true, "pong", 0, std::nullopt});
    model().BuildIni(settings::CoreIniInput{});
    ASSERT_FALSE(g.blnFatalError);

    platform::ProcessRequest req;
    req.program = mame;
    req.arguments = {"-inipath", g.strINIPath, "-showconfig"};
    req.workingFolder = tmp.path();
    req.stdoutFile = tmp.path() + "/out.txt";
    req.stderrFile = tmp.path() + "/err.txt";
    // The SDL dummy drivers let MAME run without a display or a sound device.
    req.extraEnvironment = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    const platform::ProcessResult r = fake.realRunner.run(req, [] {}, 200);
    ASSERT_TRUE(r.started) << r.errorText.toStdString();
    EXPECT_EQ(r.exitStatus, 0);
    // An empty stderr means MAME printed nothing about any line of the ini.
    EXPECT_EQ(testenv::readAll(req.stderrFile), QByteArray());  // no warning about any line

    auto o = parseShowConfig(QString::fromUtf8(testenv::readAll(req.stdoutFile)));
    // Display values arrive converted: "7 Of 12" becomes frameskip 7 with autoframeskip 0, 250%
    // becomes speed 2.50, Flip=Both sets flipx and flipy to 1, Roll=AutoLeft sets autorol to 1,
    // -12dB becomes volume -12, "Europe> euro" becomes bios euro, and "2/5 To 3/5" becomes
    // audio_latency 2.
    const std::map<QString, QString> expected = {
        {"rompath", g.strPath[Folder::ArcadeROM]},  // "#" and blanks intact
        {"inipath", g.strINIPath},
        {"cfg_directory", "/mame/cfg"},
        {"record", "pong.inp"},
        {"snapname", "%g/%i"},
        {"autoframeskip", "0"},
        {"frameskip", "7"},
        {"speed", "2.50"},
        {"throttle", "0"},
        {"flipx", "1"},
        {"flipy", "1"},
        {"autorol", "1"},
        {"ror", "0"},
        {"brightness", "1.50"},
        {"volume", "-12"},
        {"bios", "euro"},
        {"language", "Chinese (Simplified)"},
        {"video", "soft"},
        {"window", "1"},
        {"audio_latency", "2"},
        {"dtd", "0"},
    };
    // Only the listed options are checked, and options that are missing stop the test at the first
    // one.
    for (const auto& [key, value] : expected) {
        ASSERT_TRUE(o.count(key)) << key.toStdString();
        EXPECT_EQ(o[key], value) << key.toStdString();
    }
}
