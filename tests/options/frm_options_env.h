// A program over fake services with a data folder and MAME folders, for the
// Options dialog's tests.
#pragma once

#include "core/program.h"
#include "fake_services.h"
#include "test_env.h"

#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>

struct OptionsEnv {
    fakes::FakeServices fakes;
    platform::Services services;
    Program prog{services};
    QTemporaryDir dir;
    QString d;

    explicit OptionsEnv(bool realProcesses = false) : services(fakes.services(realProcesses))
    {
        testenv::ensureApp();
        d = dir.path();
        for (const char* f : {"settings", "output", "support", "temp", "mame/roms", "mame/samples", "mame/artwork",
                              "mame/ctrlr", "mame/plugins", "mame/language"})
            QDir(d).mkpath(QString::fromLatin1(f));
        Globals& g = prog.g;
        g.strDataPath = d;
        g.strOptionsIni = d + "/settings/options.ini";
        g.strINIPath = d + "/temp";
    }
    void validFolders()
    {
        Globals& g = prog.g;
        g.strPath[Folder::MAME] = "/usr/games";
        g.strExecutable = "mame";
        g.strPath[Folder::ArcadeROM] = d + "/mame/roms";
        g.strPath[Folder::Sam] = d + "/mame/samples";
        g.strPath[Folder::Artwork] = d + "/mame/artwork";
        g.strPath[Folder::Ctrlr] = d + "/mame/ctrlr";
        g.strPath[Folder::Cheat] = d + "/mame/cheat";  // may be missing
        g.strPath[Folder::Plugins] = d + "/mame/plugins";
        g.strPath[Folder::Language] = d + "/mame/language";
        g.strPath[Folder::Cfg] = d + "/mame/cfg";
    }
    QStringList entries(QListWidget* l) const
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
        return out;
    }
    QStringList selected(QListWidget* l) const
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->isSelected()) out << l->item(i)->text();
        return out;
    }
};
