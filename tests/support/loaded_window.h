// A real main window whose lists hold the test databases' machines: the three
// arcade lists from an arcadeinfo.txt, the other-machines list from an
// otherinfo.txt, and a ROM folder holding the archives that make machines
// available.
#pragma once

#include "machines/machine_lists.h"
#include "shell/main_shell.h"
#include "main_window_env.h"

#include <QDir>

struct LoadedWindow {
    MainWindowEnv env;
    core::Globals& g = env.prog.g;
    frmMain& f = *env.frm;
    QString roms = env.dir.path() + QStringLiteral("/roms");

    // `archives`: short names whose .zip lies in the ROM folder before the load.
    explicit LoadedWindow(const QByteArray& arcadeinfo = testenv::readAll(testenv::fixture("lists/arcadeinfo.txt")),
                          const QStringList& archives = {},
                          const QByteArray& otherinfo = QByteArray())
    {
        const QString data = env.dir.path();
        QDir().mkpath(data + QStringLiteral("/output"));
        QDir().mkpath(roms);
        for (const QString& a : archives) testenv::writeAll(roms + '/' + a + QStringLiteral(".zip"), "PK");
        g.strPath[core::Folder::ArcadeROM] = roms;
        g.arrArcadeROMPaths = {roms};
        g.strPath[core::Folder::Snap] = data + QStringLiteral("/snap");
        testenv::writeAll(data + QStringLiteral("/output/arcadeinfo.txt"), arcadeinfo);
        g.strListView = QStringLiteral("All Arcade Machines");
        // Sorted lists, as the window's load leaves them.
        for (ListViewControl* lv : {f.lvAll, f.lvAvailable, f.lvUnavailable, f.lvMESSMachine, f.lvMESSSoftware})
            lv->setSorted(true);
        env.prog.lists().LoadListsArcade();
        if (!otherinfo.isNull()) {
            g.strPath[core::Folder::MESSROM] = roms;
            g.arrMESSROMPaths = {roms};
            testenv::writeAll(data + QStringLiteral("/output/otherinfo.txt"), otherinfo);
            env.prog.lists().LoadListsOther();
        }
    }
    machines::MachineLists& lists() { return env.prog.lists(); }
    app::StartUp& startUp() { return env.prog.startUp(); }
    shell::MainShell& shell() { return env.prog.shell(); }
    QStringList messages() const { return env.fakes.prompter.texts(); }
};
