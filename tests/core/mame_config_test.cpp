// MAME's -showconfig: reading its output and asking MAME through the runner.
#include "core/mame_config.h"

#include "core/program.h"
#include "fake_services.h"
#include "test_env.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using core::Folder;
using core::Program;

namespace {

TEST(ShowConfig, ReadsMamesFolderOptions)
{
    // ParseShowConfig maps each option name in a fixture of MAME 0.251's -showconfig output to its
    // raw value text.
    const auto options =
        core::ParseShowConfig(QString::fromUtf8(testenv::readAll(testenv::fixture("options/showconfig-0.251.txt"))));
    struct Case {
        const char* option;
        QStringList folders;
    };
    // m is passed as MAME's own folder, which relative paths resolve against, and h as the home
    // folder that $HOME stands for.
    const QString m = "/usr/games", h = "/home/ann";
    for (const Case& c : {
             Case{"rompath", {h + "/mame/roms", "/usr/local/share/games/mame/roms", "/usr/share/games/mame/roms"}},
             Case{"hashpath", {"/usr/share/games/mame/hash"}},
             Case{"swpath", {"/usr/games/software"}},  // relative: MAME runs in its own folder
             Case{"homepath", {"/usr/games"}},
             Case{"cfg_directory", {h + "/.mame/cfg"}},
             Case{"diff_directory", {h + "/.mame/diff"}},
             Case{"state", {}},  // printed with no value
             Case{"nosuchpath", {}},
         })
        EXPECT_EQ(core::MameOptionFolders(options.value(c.option), m, h), c.folders) << c.option;
    // Options that are not folders keep their raw value text, and comment lines give no entry.
    EXPECT_EQ(options.value("writeconfig"), "0");
    EXPECT_FALSE(options.contains("#"));

    // Forms a user's own mame.ini brings.
    const auto own = core::ParseShowConfig("rompath   \"$HOME/my roms;${HOME}/b\"\r\n"
                                           "artpath   $HOMEPATH/art;;roms/../art/\r"
                                           "rompath   /second\n");
    // Quotes are removed, CRLF and a lone CR both end lines, and $HOME and ${HOME} both expand.
    // The first rompath line is the one kept, so "/second" is not listed.
    EXPECT_EQ(core::MameOptionFolders(own.value("rompath"), m, h), (QStringList{h + "/my roms", h + "/b"}));
    // $HOMEPATH is not expanded, so the path stays relative and goes under m. The empty entry
    // between ";;" is dropped, and "roms/../art/" is normalized to /usr/games/art.
    EXPECT_EQ(core::MameOptionFolders(own.value("artpath"), m, h),
              (QStringList{"/usr/games/$HOMEPATH/art", "/usr/games/art"}));
}

// A program over the real process runner with a data folder; nothing stored
// as its MAME folder yet, as in a first run.
struct Env {
    fakes::FakeServices fakes;
    platform::Services services = fakes.services(true);
    Program prog{services};
    QTemporaryDir dir;
    // Counts calls of onEndProgram, so a test can check that a failed MAME run never ended the
    // program.
    int ends = 0;

    Env()
    {
        testenv::ensureApp();
        // The data path is the temporary folder, so any file the run leaves, such as
        // temp/showconfig.txt, lands where the test can look for it.
        prog.g.strDataPath = dir.path();
        prog.onEndProgram = [this] { ++ends; };
    }
    QString program(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        testenv::writeAll(path, bytes);
        // Without the execute bits the runner does not start the file at all (see the last test).
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
        return path;
    }
};

TEST(MameShowConfig, TheRealMameGivesItsSettings)
{
    const QString mame = testenv::realMame();
    if (mame.isEmpty()) GTEST_SKIP() << "MAME is not installed";
    Env env;
    const testenv::RealMameFolder real;
    const auto answer = core::MameShowConfig(env.prog, real.executable(), real.folder());
    EXPECT_TRUE(answer.failure.isEmpty()) << answer.failure.toStdString();
    EXPECT_TRUE(answer.text.contains("rompath")) << answer.text.left(200).toStdString();
    EXPECT_EQ(env.prog.g.strPath[Folder::MAME], "");  // only OK stores the MAME folder
    // The file the output was captured in is removed once read.
    EXPECT_FALSE(QFileInfo::exists(env.dir.filePath("temp/showconfig.txt")));
}

TEST(MameShowConfig, AProgramThatCannotRunHereIsReportedAndTheProgramGoesOn)
{
    Env env;
    // A Windows executable with the execute bit, as on an exFAT mount.
    const QString exe = env.program("mame.exe", QByteArray("MZ\x90\x00\x03\x00\x00\x00", 8) + QByteArray(200, '\0'));
    const auto answer = core::MameShowConfig(env.prog, exe, env.dir.path());
    EXPECT_FALSE(answer.failure.isEmpty());
    EXPECT_TRUE(answer.text.isEmpty());
    // The failure reaches the caller only through answer.failure: no prompt is shown and the
    // program is not ended.
    EXPECT_EQ(env.ends, 0);
    EXPECT_FALSE(env.prog.ended());
    EXPECT_TRUE(env.fakes.prompter.messages.empty()) << env.fakes.prompter.texts().join('|').toStdString();
}

TEST(MameShowConfig, AProgramThatIgnoresTheOptionIsStoppedAtTheTimeLimit)
{
    Env env;
    const QString exe = env.program("mame", "#!/bin/sh\nexec sleep 30\n");
    QElapsedTimer timer;
    timer.start();
    // The last argument is the time limit in milliseconds; the failure text states it in seconds,
    // 500 giving "0.5".
    const auto answer = core::MameShowConfig(env.prog, exe, env.dir.path(), 500);
    // Ending well under the script's 30 s sleep shows the process was stopped at the limit rather
    // than waited for.
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_TRUE(answer.failure.contains("did not end within 0.5 seconds")) << answer.failure.toStdString();
    EXPECT_TRUE(answer.text.isEmpty());
    EXPECT_FALSE(env.prog.ended());
    EXPECT_TRUE(env.fakes.prompter.messages.empty());
}

TEST(MameShowConfig, AFileThatIsNoProgramIsNotRun)
{
    Env env;
    const QString plain = env.dir.filePath("mame");
    testenv::writeAll(plain, "#!/bin/sh\necho rompath x\n");  // no execute bit
    const auto answer = core::MameShowConfig(env.prog, plain, env.dir.path());
    EXPECT_TRUE(answer.text.isEmpty());
    // A file without the execute bit gives neither text nor a failure: it is passed over silently.
    EXPECT_TRUE(answer.failure.isEmpty());
}

}  // namespace
