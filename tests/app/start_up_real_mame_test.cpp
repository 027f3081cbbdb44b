// Integration: a first start with an empty data folder and the real MAME. The
// Options dialog is answered by choosing /usr/games/mame; start-up then runs
// -listxml, builds the databases, loads the lists and shows the main window.
#include "app/start_up.h"
#include "core/program.h"
#include "fake_services.h"
#include "machines/database_builder.h"
#include "options/options_writer.h"
#include "shell/frm_main.h"
#include "stand_ins.h"
#include "test_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using core::Folder;
using core::Globals;
using core::Program;

namespace {

TEST(StartUpRealMameTest, RealMameFirstStartBuildsTheDatabasesAndShowsTheWindow)
{
    const QString mame = testenv::realMame();
    if (mame.isEmpty()) GTEST_SKIP() << "MAME is not installed";
    const testenv::RealMameFolder real;
    testenv::ensureApp();

    QTemporaryDir tmp;
    const QString app = tmp.path() + "/app";
    const QString data = tmp.path() + "/appdata/Gallivex";
    QDir().mkpath(app + "/support");
    QDir().mkpath(tmp.path() + "/roms");
    // The program's own other.txt, as the build puts it beside the executable.
    const QString bundled = QDir(QStringLiteral(GX_FIXTURES)).filePath("../../support/other.txt");
    ASSERT_TRUE(QFile::copy(bundled, app + "/support/other.txt"));

    fakes::FakeServices fakes;
    // Old news: not shown, and no "Unable to retrieve news" either.
    fakes.network.handler = [](const QString&) { return platform::HttpReply{true, 200, "20200101 Old news.", {}}; };
    platform::Services services = fakes.services(true);
    Program prog(services);
    // The Options dialog's OK with MAME chosen: the variables and options.ini.
    int optionsShown = 0;
    standin::Install<standin::OptionsDialog>(prog).dialog = [&] {
        ++optionsShown;
        Globals& g = prog.g;
        g.strPath[Folder::MAME] = real.folder();
        g.strExecutable = "mame";
        g.strPath[Folder::ArcadeROM] = tmp.path() + "/roms";
        g.strINIPath = g.strDataPath + "/temp";
        options::WriteOptionsIni(prog);
    };
    frmMain form(prog);
    prog.mainWindow = &form;
    app::StartUp& s = prog.startUp();
    s.appPath = app;
    s.appDataRoot = tmp.path() + "/appdata";
    s.instanceName = "gallivex-e2e-" + QString::number(QCoreApplication::applicationPid());

    ASSERT_TRUE(s.Main());

    EXPECT_EQ(optionsShown, 1);
    EXPECT_FALSE(prog.g.blnFatalError);
    EXPECT_FALSE(prog.g.blnCancel);
    EXPECT_FALSE(prog.g.blnStartUp);
    EXPECT_TRUE(fakes.prompter.texts().isEmpty()) << fakes.prompter.texts().join(" | ").toStdString();

    // The bundled other.txt was installed, MAME listed its machines, the databases exist.
    EXPECT_EQ(testenv::readAll(data + "/support/other.txt"), testenv::readAll(bundled));
    EXPECT_TRUE(testenv::readAll(data + "/output/listinfo.xml").trimmed().endsWith("</mame>"));
    for (const char* f : {"arcadeinfo.txt", "otherinfo.txt", "crcinfo.txt", "biosfilter.txt", "arcadebios.txt",
                          "otherbios.txt", "bios.ini", "softfilter.ini"})
        EXPECT_TRUE(QFileInfo(data + "/output/" + f).isFile()) << f;
    EXPECT_TRUE(testenv::readAll(data + "/output/arcadeinfo.txt").contains("\"pong\""));
    EXPECT_TRUE(QFileInfo(data + "/temp/mame.ini").isFile());

    // options.ini holds the sizes of this start and the version.
    const QString opt = data + "/settings/options.ini";
    prog.ini.Forget(opt);
    EXPECT_EQ(prog.ini.ReadIni(opt, "MAME", "Mame.exe Size", "0"), QString::number(QFileInfo(mame).size()));
    EXPECT_EQ(prog.ini.ReadIni(opt, "MAME", "Executable", ""), QFileInfo(mame).fileName());
    EXPECT_EQ(prog.ini.ReadIni(opt, "Miscellaneous", "Other.txt Size", "0"),
              QString::number(QFileInfo(bundled).size()));
    EXPECT_EQ(prog.ini.ReadIni(opt, "Miscellaneous", "Gallivex Version", ""), "10.4.0");

    // The main window is up with the All Arcade Machines list filled; the splash
    // is gone and the builder no longer reports to it.
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(prog.g.strListView, "All Arcade Machines");
    EXPECT_GT(form.lvAll->count(), 1000);
    // First-run look: white text over the star field.
    for (platform::ListView* lv : {form.lvAll, form.lvAvailable, form.lvUnavailable, form.lvMESSSoftware}) {
        EXPECT_TRUE(lv->hasBackgroundPicture());
        EXPECT_EQ(lv->foreColor(), QColor(Qt::white));
    }
    EXPECT_EQ(s.splashIfLoaded(), nullptr);
    EXPECT_EQ(prog.databases().progress(), nullptr);
    form.hide();
}

}  // namespace
