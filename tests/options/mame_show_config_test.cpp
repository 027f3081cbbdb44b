#include "options/mame_show_config.h"

#include "core/program.h"
#include "fake_services.h"
#include "test_env.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A program over the real process runner with a data folder; nothing stored
// as its MAME folder yet, as in a first run.
struct Env {
    fakes::FakeServices fakes;
    platform::Services services = fakes.services(true);
    Program prog{services};
    QTemporaryDir dir;
    // Counts calls to onEndProgram, so a test can show that a failed run leaves the program going.
    int ends = 0;

    Env()
    {
        testenv::ensureApp();
        // Any temp/showconfig.txt the call leaves behind would land inside the temporary folder,
        // where the first test looks for it.
        prog.g.strDataPath = dir.path();
        prog.onEndProgram = [this] { ++ends; };
    }
    QString program(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        testenv::writeAll(path, bytes);
        // The owner execute bit makes the file count as a program; the last test leaves it off on
        // purpose.
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
        return path;
    }
};

TEST(MameShowConfig, TheRealMameGivesItsSettings)
{
    const QString mame = testenv::realMame();
    // An empty path from realMame means no MAME was found, so the test is skipped rather than
    // failed.
    if (mame.isEmpty()) GTEST_SKIP() << "MAME is not installed";
    Env env;
    const auto answer = options::MameShowConfig(env.prog, mame, QFileInfo(mame).absolutePath());
    EXPECT_TRUE(answer.failure.isEmpty()) << answer.failure.toStdString();
    EXPECT_TRUE(answer.text.contains("rompath")) << answer.text.left(200).toStdString();
    EXPECT_EQ(env.prog.g.strPath[Folder::MAME], "");  // only OK stores the MAME folder
    EXPECT_FALSE(QFileInfo::exists(env.dir.filePath("temp/showconfig.txt")));
}

TEST(MameShowConfig, AProgramThatCannotRunHereIsReportedAndTheProgramGoesOn)
{
    Env env;
    // A Windows executable with the execute bit, as on an exFAT mount.
    const QString exe = env.program("mame.exe", QByteArray("MZ\x90\x00\x03\x00\x00\x00", 8) + QByteArray(200, '\0'));
    // This file cannot run here, so the answer carries a failure and no text, and neither the end
    // hook nor the prompter is touched.
    const auto answer = options::MameShowConfig(env.prog, exe, env.dir.path());
    EXPECT_FALSE(answer.failure.isEmpty());
    EXPECT_TRUE(answer.text.isEmpty());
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
    // The 500 ms limit appears in the failure as 0.5 seconds; the 5000 ms bound shows the script's
    // 30 second sleep was cut short.
    const auto answer = options::MameShowConfig(env.prog, exe, env.dir.path(), 500);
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
    const auto answer = options::MameShowConfig(env.prog, plain, env.dir.path());
    EXPECT_TRUE(answer.text.isEmpty());
    // Without the execute bit nothing is run, and the answer is empty in both parts rather than a
    // reported failure.
    EXPECT_TRUE(answer.failure.isEmpty());
}

}  // namespace
