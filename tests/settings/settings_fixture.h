// A program object over fake services with a data folder in a temporary
// directory, MAME folders set, and helpers to write settings files and read
// the generated mame.ini.
#pragma once

#include "core/program.h"
#include "fake_services.h"
#include "settings/settings_model.h"
#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Failures show texts, not bytes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace settingstest {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        prog = std::make_unique<Program>(services);
        Globals& g = prog->g;
        g.strDataPath = tmp.path();
        g.strINIPath = tmp.path() + "/temp";
        QDir().mkpath(g.strINIPath);
        QDir().mkpath(tmp.path() + "/settings");
        g.strArcadeROMPath = "/mame/roms";
        g.strMESSROMPath = "/mame/other";
        g.strMESSSoftwarePath = "/mame/software";
        g.strMESSHashPath = "/usr/share/games/mame/hash";
        g.strSamPath = "/mame/samples";
        g.strArtworkPath = "/mame/artwork";
        g.strCtrlrPath = "/mame/ctrlr";
        g.strCheatPath = "/mame/cheat";
        g.strCrosshairPath = "/mame/crosshair";
        g.strPluginsPath = "/mame/plugins";
        g.strLanguagePath = "/mame/language";
        g.strCfgPath = "/mame/cfg";
        g.strNvramPath = "/mame/nvram";
        g.strInpPath = "/mame/inp";
        g.strStatePath = "/mame/sta";
        g.strSnapPath = "/mame/snap";
        g.strDiffPath = "/mame/diff";
    }

    settings::SettingsModel& model() { return prog->settings(); }
    QString settingsPath(const QString& stem) const { return tmp.path() + "/settings/" + stem + ".cfg"; }
    QString mameIni() const { return prog->g.strINIPath + "/mame.ini"; }

    // Writes a settings file as given (CR LF line ends).
    QString writeSettings(const QString& stem, const QString& text)
    {
        const QString path = settingsPath(stem);
        QString t = text;
        t.replace("\n", "\r\n");
        testenv::writeAll(path, t.toUtf8());
        prog->ini.Forget(path);
        return path;
    }

    // A golden file with its placeholder for the ini folder filled in.
    QByteArray golden(const QString& name) const
    {
        QByteArray b = testenv::readAll(testenv::fixture("settings/" + name));
        b.replace("@INIPATH@", prog->g.strINIPath.toUtf8());
        return b;
    }

    QStringList mameIniLines() const
    {
        QString t = QString::fromUtf8(testenv::readAll(mameIni()));
        EXPECT_TRUE(t.endsWith("\r\n"));
        t.chop(2);
        return t.split("\r\n");
    }

    QTemporaryDir tmp;
    fakes::FakeServices fake;
    platform::Services services = fake.services();
    std::unique_ptr<Program> prog;
};

}  // namespace settingstest
