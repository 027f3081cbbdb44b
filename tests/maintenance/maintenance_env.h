// A real main window for the maintenance tests: fake dialogs, the desktop's
// own trash under a temporary XDG_DATA_HOME, MAME's output folders in a
// temporary folder, and a machine-list stand-in that counts the refreshes.
#pragma once

#include "core/program.h"
#include "machines/list_columns.h"
#include "machines/machine_lists.h"
#include "maintenance/maintenance.h"
#include "maintenance/page_controls.h"
#include "shell/frm_main.h"

#include "fake_services.h"
#include "stand_ins.h"
#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace maintenancetest {

// Overrides the arcade refresh to count the calls instead of reloading, so tests can tell whether
// an operation asked for the lists to be loaded again.
class CountingLists : public machines::MachineLists {
public:
    using machines::MachineLists::MachineLists;
    void RefreshListsArcade() override { ++refreshes; }
    int refreshes = 0;
};

using platform::Answer;

// Members are built in declaration order, so fakes exists before services are taken from it, and
// services before the program that uses them. The constructor body then sets the program's folders
// before the main window is made.
struct MaintenanceEnv {
    MaintenanceEnv()
    {
        testenv::ensureApp();
        // The old value and whether it was set at all are kept, so the destructor can restore it
        // or unset it.
        oldXdg = qgetenv("XDG_DATA_HOME");
        hadXdg = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        // The desktop trash now lives under the temporary home folder, in its Trash subfolder.
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        // The fake desktop moves files into that real trash; the permission test turns this off to
        // fake a failure.
        fakes.desktop.realTrash = true;
        core::Globals& g = prog.g;
        g.strDataPath = data.path();
        g.strOptionsIni = data.path() + QStringLiteral("/settings/options.ini");
        for (const char* sub : {"settings", "output"}) QDir(data.path()).mkpath(QString::fromLatin1(sub));
        using core::Folder;
        // Each folder kind the program looks up gets its own subfolder of the temporary data
        // folder.
        const std::pair<Folder, const char*> folders[] = {{Folder::MAME, "mame"}, {Folder::Cfg, "cfg"},
                                                           {Folder::Inp, "inp"},   {Folder::Nvram, "nvram"},
                                                           {Folder::Snap, "snap"}, {Folder::Sam, "samples"}};
        for (const auto& [kind, name] : folders) {
            g.strPath[kind] = path(name);
            QDir().mkpath(g.strPath[kind]);
        }
        // Two ROM folders, so tests can check that every arcade ROM folder is searched.
        g.arrArcadeROMPaths = {path("roms"), path("roms2")};
        for (const QString& folder : g.arrArcadeROMPaths) QDir().mkpath(folder);
        lists = &standin::Install<CountingLists>(prog);
        frm = new frmMain(prog);
        // The destructor clears this before deleting the window, so the program never points at a
        // deleted window.
        prog.mainWindow = frm;
        // The lists get their columns, so the ROM and ROMOf subitems set by addArcade and addOther
        // have somewhere to go.
        machines::DesignArcadeColumns(*frm->lvAll);
        machines::DesignArcadeColumns(*frm->lvAvailable);
        machines::DesignArcadeColumns(*frm->lvUnavailable);
        machines::DesignOtherMachineColumns(*frm->lvMESSMachine);
    }
    ~MaintenanceEnv()
    {
        prog.mainWindow = nullptr;
        delete frm;
        if (hadXdg)
            qputenv("XDG_DATA_HOME", oldXdg);
        else
            qunsetenv("XDG_DATA_HOME");
    }

    QString path(const QString& relative) const { return data.path() + u'/' + relative; }
    // A small file (its folders made).
    void touch(const QString& relative) const { testenv::writeAll(path(relative), "x"); }
    bool exists(const QString& relative) const { return QFileInfo::exists(path(relative)); }
    // What the desktop's trash holds, by name.
    QStringList inTrash() const
    {
        // This is where the desktop puts the trashed files themselves. The names are sorted so
        // comparisons do not depend on directory order.
        QStringList names = QDir(home.path() + QStringLiteral("/Trash/files")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }
    // The texts of the messages shown, in order.
    QStringList texts() const { return fakes.prompter.texts(); }
    // Answers are queued in order for the fake prompter; a question with none left falls back to
    // its default.
    void answer(std::initializer_list<Answer> answers)
    {
        for (Answer a : answers) fakes.prompter.answers.push_back(a);
    }
    // An arcade row: key "k." + short name.
    platform::ListItem addArcade(platform::ListView& lv, const QString& rom, const QString& description,
                                 const QString& romOf = QStringLiteral("N/A"))
    {
        // The row key is "k." followed by the short name, and the description is the row's text.
        platform::ListItem row = lv.add(QStringLiteral("k.") + rom, description);
        row.setSubItem(machines::arcade_col::ROM, rom);
        row.setSubItem(machines::arcade_col::ROMOf, romOf);
        return row;
    }
    platform::ListItem addOther(const QString& rom, const QString& romOf = QStringLiteral("N/A"))
    {
        // Other-machine rows use the short name as their text, since no description is taken.
        platform::ListItem row = frm->lvMESSMachine->add(QStringLiteral("k.") + rom, rom);
        row.setSubItem(machines::other_col::ROM, rom);
        row.setSubItem(machines::other_col::ROMOf, romOf);
        return row;
    }

    maintenance::Maintenance& m() { return prog.maintenance(); }
    maintenance::PageControls& c() { return *prog.maintenance().controls(); }

    // This order is required: services are made from fakes and the program from services.
    fakes::FakeServices fakes;
    platform::Services services = fakes.services();
    core::Program prog{services};
    QTemporaryDir data;
    QTemporaryDir home;  // XDG_DATA_HOME: the trash lives in its Trash folder
    QByteArray oldXdg;
    bool hadXdg = false;
    CountingLists* lists = nullptr;
    frmMain* frm = nullptr;
};

}  // namespace maintenancetest
