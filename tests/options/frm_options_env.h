// A program over fake services with a data folder and MAME folders, for the
// Options dialog's tests.
#pragma once

#include "core/program.h"
#include "fake_services.h"
#include "test_env.h"

#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>

// fakes, services and prog must keep this order, because services is built from fakes in the
// initialiser list and prog is built from services. realProcesses is passed on to
// fakes.services().
struct OptionsEnv {
    fakes::FakeServices fakes;
    platform::Services services;
    core::Program prog{services};
    // Removed together with its contents when the environment is destroyed.
    QTemporaryDir dir;
    QString d;

    explicit OptionsEnv(bool realProcesses = false) : services(fakes.services(realProcesses))
    {
        testenv::ensureApp();
        d = dir.path();
        // mame/cheat and mame/cfg are not created, so tests can use folders that do not exist.
        for (const char* f : {"settings", "output", "support", "temp", "mame/roms", "mame/samples", "mame/artwork",
                              "mame/ctrlr", "mame/plugins", "mame/language"})
            QDir(d).mkpath(QString::fromLatin1(f));
        core::Globals& g = prog.g;
        g.strDataPath = d;
        g.strOptionsIni = d + "/settings/options.ini";
        // mame.ini is written here; the OK tests look for d/temp/mame.ini.
        g.strINIPath = d + "/temp";
    }
    // The MAME folder points outside the temporary folder, at /usr/games with executable "mame";
    // every other folder is under d.
    void validFolders()
    {
        core::Globals& g = prog.g;
        g.strPath[core::Folder::MAME] = "/usr/games";
        g.strExecutable = "mame";
        g.strPath[core::Folder::ArcadeROM] = d + "/mame/roms";
        g.strPath[core::Folder::Sam] = d + "/mame/samples";
        g.strPath[core::Folder::Artwork] = d + "/mame/artwork";
        g.strPath[core::Folder::Ctrlr] = d + "/mame/ctrlr";
        g.strPath[core::Folder::Cheat] = d + "/mame/cheat";  // may be missing
        g.strPath[core::Folder::Plugins] = d + "/mame/plugins";
        g.strPath[core::Folder::Language] = d + "/mame/language";
        g.strPath[core::Folder::Cfg] = d + "/mame/cfg";
    }
    QStringList entries(QListWidget* l) const
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
        return out;
    }
    // Returns the selected texts in list order, not in the order they were selected.
    QStringList selected(QListWidget* l) const
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->isSelected()) out << l->item(i)->text();
        return out;
    }
};
