// A program with its main window over a temporary data folder, a MAME folder
// holding a copy of the fake MAME script, and one arcade machine in the lists.
#pragma once

#include "core/program.h"
#include "app/start_up.h"
#include "machines/machine_lists.h"
#include "fake_services.h"
#include "launch/launcher.h"
#include "machines/list_columns.h"
#include "shell/frm_main.h"
#include "stand_ins.h"
#include "test_env.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>

namespace launchtest {

// The lists as they are, but giving the focus back to a list is only counted.
class FocusCountingLists : public machines::MachineLists {
public:
    using MachineLists::MachineLists;
    void FocusList() override { ++focusCalls; }
    int focusCalls = 0;
};

class LaunchTest : public ::testing::Test {
protected:
    // realProcesses: the production runner (fake MAME script or the real MAME).
    void Make(bool realProcesses)
    {
        testenv::ensureApp();
        ASSERT_TRUE(tmp.isValid());
        services.emplace(fakes.services(realProcesses));
        prog = std::make_unique<core::Program>(*services);
        lists = &standin::Install<FocusCountingLists>(*prog);
        StandIns();
        form = std::make_unique<frmMain>(*prog);
        prog->mainWindow = form.get();
        core::Globals& g = prog->g;
        data = tmp.path() + "/Data Folder";
        mame = tmp.path() + "/MAME";
        for (const char* sub : {"/settings", "/output", "/temp"}) QDir().mkpath(data + sub);
        for (const char* sub : {"/cfg", "/inp", "/roms", "/snap", "/nvram", "/sta", "/diff", "/bgfx", "/hlsl", "/ctrlr",
                                "/plugins", "/language"})
            QDir().mkpath(mame + sub);
        g.strDataPath = data;
        g.strINIPath = data + "/temp";
        g.strPath[core::Folder::MAME] = mame;
        g.strExecutable = "mame";
        g.strPath[core::Folder::ArcadeROM] = mame + "/roms";
        g.strPath[core::Folder::Cfg] = mame + "/cfg";
        g.strPath[core::Folder::Inp] = mame + "/inp";
        g.strPath[core::Folder::Snap] = mame + "/snap";
        g.strPath[core::Folder::Nvram] = mame + "/nvram";
        g.strPath[core::Folder::State] = mame + "/sta";
        g.strPath[core::Folder::Diff] = mame + "/diff";
        g.strPath[core::Folder::Ctrlr] = mame + "/ctrlr";
        g.strPath[core::Folder::Plugins] = mame + "/plugins";
        g.strPath[core::Folder::Language] = mame + "/language";
        g.strListView = "All Arcade Machines";
        g.blnNoScroll = true;
        QFile::copy(testenv::fixture("fake-mame/mame"), mame + "/mame");
        QFile(mame + "/mame").setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        frmMain& f = *form;
        for (ListViewControl* lv : {f.lvAll, f.lvAvailable, f.lvUnavailable})
            if (lv->columnCount() == 0) machines::DesignArcadeColumns(*lv);
        for (ListViewControl* lv : {f.lvAll, f.lvAvailable}) {
            platform::ListItem row = lv->add("k.pong", "Pong");
            row.setSubItem(machines::arcade_col::Images, "Raster");
            row.setSubItem(machines::arcade_col::ROM, "pong");
            lv->setSelectedItem(row);
        }
        f.lblPanel[2]->setText("pong");
        f.lblPanel[4]->setText("H");
        f.lblPanel[6]->setText("Raster Settings");
        f.show();
    }

    // Puts further stand-ins in the program before the main window is built.
    virtual void StandIns() {}

    core::Globals& g() { return prog->g; }
    frmMain& f() { return *form; }
    QString mameIni() const { return data + "/temp/mame.ini"; }
    QString read(const QString& path) const { return QString::fromUtf8(testenv::readAll(path)); }
    void writeSettings(const QString& stem, const QString& otherCommands)
    {
        testenv::writeAll(data + "/settings/" + stem + ".cfg",
                          ("[Miscellaneous]\r\nOther Commands=" + otherCommands + "\r\n").toUtf8());
    }
    // The arguments the fake MAME was started with, one a line; nothing when it did not run.
    std::optional<QStringList> fakeArguments() const
    {
        QFile file(mame + "/argv.txt");
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }

    QTemporaryDir tmp;
    QString data, mame;
    fakes::FakeServices fakes;
    std::optional<platform::Services> services;
    std::unique_ptr<core::Program> prog;
    std::unique_ptr<frmMain> form;
    FocusCountingLists* lists = nullptr;
};

}  // namespace launchtest
