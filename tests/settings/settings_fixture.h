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

namespace settingstest {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        prog = std::make_unique<core::Program>(services);
        core::Globals& g = prog->g;
        g.strDataPath = tmp.path();
        g.strINIPath = tmp.path() + "/temp";
        QDir().mkpath(g.strINIPath);
        QDir().mkpath(tmp.path() + "/settings");
        g.strPath[core::Folder::ArcadeROM] = "/mame/roms";
        g.strPath[core::Folder::MESSROM] = "/mame/other";
        g.strPath[core::Folder::MESSSoftware] = "/mame/software";
        g.strPath[core::Folder::MESSHash] = "/usr/share/games/mame/hash";
        g.strPath[core::Folder::Sam] = "/mame/samples";
        g.strPath[core::Folder::Artwork] = "/mame/artwork";
        g.strPath[core::Folder::Ctrlr] = "/mame/ctrlr";
        g.strPath[core::Folder::Cheat] = "/mame/cheat";
        g.strPath[core::Folder::Crosshair] = "/mame/crosshair";
        g.strPath[core::Folder::Plugins] = "/mame/plugins";
        g.strPath[core::Folder::Language] = "/mame/language";
        g.strPath[core::Folder::Cfg] = "/mame/cfg";
        g.strPath[core::Folder::Nvram] = "/mame/nvram";
        g.strPath[core::Folder::Inp] = "/mame/inp";
        g.strPath[core::Folder::State] = "/mame/sta";
        g.strPath[core::Folder::Snap] = "/mame/snap";
        g.strPath[core::Folder::Diff] = "/mame/diff";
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
    std::unique_ptr<core::Program> prog;
};

}  // namespace settingstest
