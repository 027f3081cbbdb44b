/*
 * Exercises the process runner behind ExecCmd and ExecCmdStreamed, both with the fake services
 * runner, which records requests, and with real child processes, mostly a fixture script standing
 * in for the emulator. A request names the program, its arguments, a file for standard output and
 * a file for standard error. The runner checks the configured emulator folder, which is also the
 * child's working folder, then opens the output file, then starts the process and waits while
 * letting pending events through. Some failures are shown as critical messages, and some of them
 * also end the program through onEndProgram. StartAhead lets a run begin early, to be taken over
 * by a later identical request.
 */
#include "core/exec_cmd.h"
#include "core/program.h"
#include "fake_services.h"
#include "test_env.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

using core::Folder;
using core::Program;

namespace {

// Expected whole when the process cannot be started or waited on, including its three carriage
// returns.
const QString kWaitFailure = QStringLiteral(
    "Error in ExecCmd: -1\r\r\rThere was a problem waiting for a -list or - verify command to complete.");

// A program whose MAME folder is a fresh temporary folder; `real` picks the
// production process runner instead of the fake one.
struct Env {
    explicit Env(bool realProcesses) : real(realProcesses)
    {
        testenv::ensureApp();
        prog.g.strPath[Folder::MAME] = dir.path();
        // Counts calls to the end hook, so a test can see whether a failure ends the program
        // without the test process itself exiting.
        prog.onEndProgram = [this] { ++ends; };
    }
    fakes::FakeServices fakes;
    bool real = true;
    // Members are built in declaration order: real gets the constructor's argument before services
    // is made from fakes, and prog is built from services after that.
    platform::Services services = fakes.services(real);
    Program prog{services};
    // The constructor body runs after every member exists, so it can store dir.path() as the
    // emulator folder even though dir is declared after prog.
    QTemporaryDir dir;
    int ends = 0;

    QString path(const QString& name) const { return dir.path() + "/" + name; }
    // Every call goes through the program's own runner, so its messages reach the fake prompter
    // and its end hook is counted.
    int exec(const core::ExecRequest& request) { return prog.runner().ExecCmd(request); }
};

struct RealEnv : Env {
    RealEnv() : Env(true) {}
};

QString fakeMame() { return testenv::fixture("fake-mame/mame"); }

TEST(ExecCmd, RealMameListXmlIsWrittenWholeToTheOutputFile)
{
    // Skipped rather than failed when no real emulator can be found.
    if (testenv::realMame().isEmpty()) GTEST_SKIP() << "MAME is not installed";
    RealEnv env;
    const testenv::RealMameFolder real;
    env.prog.g.strPath[Folder::MAME] = real.folder();
    // What MAME prints when run directly, to compare the runner's file with byte for byte.
    QProcess direct;
    direct.start(testenv::realMame(), {"-listxml", "pong"});
    ASSERT_TRUE(direct.waitForFinished(60000));
    const QByteArray expected = direct.readAllStandardOutput();
    // The direct run must have produced complete XML before it can serve as the reference.
    ASSERT_TRUE(expected.endsWith("</mame>\n"));
    // An older, longer file of the same name is replaced, not written over in part.
    testenv::writeAll(env.path("one.xml"), QByteArray(4 * expected.size(), 'x'));
    for (const QString& name : {QStringLiteral("one.xml"), QStringLiteral("two.xml")}) {
        // one.xml already exists and two.xml does not, so both replacing a file and creating one
        // are checked.
        const int status = env.exec({testenv::realMame(), {"-listxml", "pong"}, env.path(name), env.path("err.txt")});
        ASSERT_EQ(status, 0);
        const QByteArray xml = testenv::readAll(env.path(name));
        EXPECT_TRUE(xml.contains("<machine name=\"pong\""));
        EXPECT_EQ(xml, expected) << name.toStdString();
    }
    // A clean run puts nothing in the error file, shows no message and leaves the runner idle.
    EXPECT_TRUE(testenv::readAll(env.path("err.txt")).isEmpty());
    EXPECT_TRUE(env.fakes.prompter.messages.empty());
    EXPECT_FALSE(env.prog.runner().running());
}

TEST(ExecCmd, RejectedOptionGivesStatusAndErrorTextFromTheFakeAndTheRealMame)
{
    // The fixture script always runs, and the real emulator is added only when found, so both must
    // reject the option with the same wording.
    QStringList programs{fakeMame()};
    if (!testenv::realMame().isEmpty()) programs << testenv::realMame();
    for (const QString& program : programs) {
        RealEnv env;
        const int status = env.exec({program, {"-bogus"}, env.path("out.txt"), env.path("err.txt")});
        // A rejected option shows only in the returned status and the error file: no message box
        // and no end of program.
        EXPECT_NE(status, 0) << program.toStdString();
        EXPECT_TRUE(testenv::readAll(env.path("err.txt")).contains("unknown option: -bogus")) << program.toStdString();
        EXPECT_TRUE(env.fakes.prompter.messages.empty());
        EXPECT_EQ(env.ends, 0);
    }
}

TEST(ExecCmd, ArgumentsReachTheProgramUnchangedInTheMameFolder)
{
    RealEnv env;
    const QString marker = env.path("marker");
    // The arguments mix a path with a space, an empty string and shell syntax, and each marker
    // file would appear only if some argument were passed through a shell.
    const QStringList arguments{"-inipath", env.path("ini folder"), "",
                                "pong; touch " + marker + "1", "$(touch " + marker + "2)",
                                "`touch " + marker + "3`", "a\"b' > " + marker + "4", "-str"};
    core::ExecRequest request{fakeMame(), arguments, env.path("out.txt"), QString()};
    // extraEnvironment adds variables to the child's environment, and the fixture reads
    // FAKE_MAME_MODE to choose what it does.
    request.extraEnvironment << "FAKE_MAME_MODE=ok";
    ASSERT_EQ(env.exec(request), 0);

    QStringList expected = arguments;
    expected.removeAll(QString());  // empty arguments are dropped
    // The fake writes argv.txt into its working folder: the MAME folder.
    EXPECT_EQ(QString::fromUtf8(testenv::readAll(env.path("argv.txt"))), expected.join('\n') + '\n');
    // The fixture's output starts with its working folder, which must be the configured emulator
    // folder rather than the test's own.
    EXPECT_TRUE(testenv::readAll(env.path("out.txt")).startsWith("cwd=" + env.dir.path().toUtf8() + "\n"));
    // None of the shell constructs ran, so no marker file exists.
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(QFileInfo::exists(marker + QString::number(i))) << i;
}

TEST(ExecCmd, ProgramThatCannotStartEndsTheProgram)
{
    // An absolute path that does not exist and a bare program name are each expected to return -1;
    // a fresh environment each time makes the message and end counts start at zero.
    for (const QString& program : {QStringLiteral("/nonexistent-gallivex/mame"), QStringLiteral("mame")}) {
        RealEnv env;
        EXPECT_EQ(env.exec({program, {"-listxml"}, env.path("out.txt"), QString()}), -1);
        ASSERT_EQ(env.fakes.prompter.messages.size(), 1u) << program.toStdString();
        const platform::Message& m = env.fakes.prompter.messages[0];
        EXPECT_EQ(m.text, kWaitFailure);
        EXPECT_EQ(m.title, "Gallivex");
        EXPECT_EQ(m.icon, platform::Icon::Critical);
        // Unlike a rejected option, a failure to start calls the end hook exactly once.
        EXPECT_EQ(env.ends, 1);
        EXPECT_TRUE(env.prog.ended());
    }
}

TEST(ExecCmd, MameFolderProblems)
{
    struct Case {
        QString folder;  // relative names are made inside the temporary folder
        QString message;
        bool ends;
    };
    // A missing folder, a path that is a regular file and an empty setting each show the system's
    // error text and end the program; a folder under the unmounted-media location only asks the
    // user to try again.
    const std::vector<Case> cases = {
        {"missing/mame", "Error In ExecCmd: No such file or directory", true},
        {"a-file", "Error In ExecCmd: Not a directory", true},
        {"", "Error In ExecCmd: No such file or directory", true},
        // Removable media that is not mounted: the drive is not ready, nothing more.
        {"/media/gallivex-absent-drive/mame", "There is a problem communicating with the drive MAME is on.  Try again.",
         false},
    };
    for (const Case& c : cases) {
        // The fake runner is used so that its requests list would record any attempt to start a
        // process.
        Env env(false);
        testenv::writeAll(env.path("a-file"), "x");
        // Empty and absolute settings are used as written, and relative ones are placed inside the
        // temporary folder.
        env.prog.g.strPath[Folder::MAME] =
            c.folder.isEmpty() || c.folder.startsWith('/') ? c.folder : env.path(c.folder);
        EXPECT_EQ(env.exec({fakeMame(), {"-listxml"}, env.path("out.txt"), QString()}), -1);
        // The folder is checked before anything is started.
        EXPECT_TRUE(env.fakes.runner.requests.empty()) << "nothing may run";
        ASSERT_EQ(env.fakes.prompter.messages.size(), 1u);
        EXPECT_EQ(env.fakes.prompter.messages[0].text, c.message);
        EXPECT_EQ(env.fakes.prompter.messages[0].icon, platform::Icon::Critical);
        EXPECT_EQ(env.prog.ended(), c.ends) << c.folder.toStdString();
        EXPECT_FALSE(env.prog.runner().running());
    }
}

TEST(ExecCmd, OutputFileThatCannotBeCreatedRunsNothing)
{
    Env env(false);
    // The output file's parent folder does not exist, so the file cannot be opened: -1 comes back
    // before anything starts, and unlike most folder problems this does not end the program.
    EXPECT_EQ(env.exec({fakeMame(), {"-listxml"}, env.path("no-folder/out.txt"), QString()}), -1);
    EXPECT_TRUE(env.fakes.runner.requests.empty());
    EXPECT_FALSE(env.prog.ended());
}

TEST(ExecCmd, InputIsLetThroughButACallWhileWaitingIsRefused)
{
    RealEnv env;
    int inner = 0;
    bool runningInside = false;
    // Fires only when the runner lets pending events through while it waits.
    QTimer::singleShot(0, [&] {
        runningInside = env.prog.runner().running();
        // The nested call is refused with -1 while the first run is still in progress.
        inner = env.exec({fakeMame(), {"second"}, env.path("out2.txt"), QString()});
    });
    core::ExecRequest request{fakeMame(), {"first"}, env.path("out.txt"), QString()};
    // Sleep mode keeps the fixture alive long enough for the queued timer to fire.
    request.extraEnvironment << "FAKE_MAME_MODE=sleep";
    EXPECT_EQ(env.exec(request), 0);
    EXPECT_TRUE(runningInside);
    EXPECT_EQ(inner, -1);
    // Only the first run wrote argv.txt; the refused call started nothing and created no out2.txt.
    EXPECT_EQ(testenv::readAll(env.path("argv.txt")), "first\n");
    EXPECT_FALSE(QFileInfo::exists(env.path("out2.txt")));
    EXPECT_TRUE(env.fakes.prompter.messages.empty());
    EXPECT_FALSE(env.prog.runner().running());
}

TEST(ExecCmd, StreamedOutputArrivesInPiecesWhileTheProgramRuns)
{
    const QString listing = testenv::fixture("machines/listinfo.xml");
    const QByteArray expected = testenv::readAll(listing);
    struct Case {
        const char* mode;
        int status;
        bool crashed;
        qsizetype bytes;
    };
    // listxml-fail writes the whole listing and then exits with 3, while listxml-killed dies
    // halfway, so status -1, crashed true and half the bytes are expected.
    const Case cases[] = {
        {"listxml", 0, false, expected.size()},
        {"listxml-fail", 3, false, expected.size()},
        {"listxml-killed", -1, true, expected.size() / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        RealEnv env;
        core::ExecRequest request{fakeMame(), {"-listxml", "-nodtd"}, env.path("listing.xml"), QString()};
        // FAKE_MAME_LISTING names the file that the fixture prints.
        request.extraEnvironment << QStringLiteral("FAKE_MAME_MODE=%1").arg(c.mode)
                                 << "FAKE_MAME_LISTING=" + listing;
        QByteArray received;
        int pieces = 0;
        int ticksAtFirstPiece = -1;
        int ticks = 0;
        // Counts the times pending events are let through while the runner waits.
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        // A 20 ms timer whose ticks can only be counted while the runner is processing events.
        timer.start(20);
        bool crashed = false;
        const int status = env.prog.runner().ExecCmdStreamed(
            request,
            [&](QByteArrayView piece) {
                // Records the tick count at the first piece; since this must be below the final
                // count, the first piece arrived while the run was still going.
                if (ticksAtFirstPiece < 0) ticksAtFirstPiece = ticks;
                received.append(piece);
                ++pieces;
            },
            &crashed);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(crashed, c.crashed);
        // The received bytes are a prefix of the listing: all of it on a normal or failing exit,
        // half of it when killed.
        EXPECT_EQ(received, expected.left(c.bytes));
        // The script prints in parts a quarter of a second apart: the first part
        // arrives while the runner still waits and lets input through.
        EXPECT_GE(pieces, 2);
        EXPECT_GE(ticks, 2);
        EXPECT_LT(ticksAtFirstPiece, ticks);
        // The program wrote its file at its own pace; the pieces are that file.
        EXPECT_EQ(testenv::readAll(env.path("listing.xml")), received);
        EXPECT_TRUE(env.fakes.prompter.messages.empty());
        EXPECT_FALSE(env.prog.runner().running());
    }
}

// A run started ahead is the run that follows when the request is the same:
// one process, its whole output streamed from the start of its file. Another
// request stops it and runs its own; a run nobody takes is stopped.
TEST(ExecCmd, ARunStartedAheadIsTakenByTheSameRequestOnly)
{
    RealEnv env;
    const QString script = env.path("counting-mame");
    // On every start the script appends a line to starts.txt in its working folder, sleeps 0.3 s,
    // then prints the file named by its first argument, so starts.txt counts the processes
    // started.
    testenv::writeAll(script, "#!/bin/sh\necho started >> \"$PWD/starts.txt\"\nsleep 0.3\ncat \"$1\"\n");
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    testenv::writeAll(env.path("one.txt"), "one\n");
    testenv::writeAll(env.path("two.txt"), "two\n");
    // The two requests differ only in their argument and share one output file.
    const core::ExecRequest one{script, {env.path("one.txt")}, env.path("out.txt"), QString()};
    const core::ExecRequest two{script, {env.path("two.txt")}, env.path("out.txt"), QString()};
    auto streamed = [&env](const core::ExecRequest& request, QByteArray& received) {
        return env.prog.runner().ExecCmdStreamed(request, [&](QByteArrayView piece) { received.append(piece); });
    };

    env.prog.runner().StartAhead(one, env.dir.path());
    // Running before it is asked for.
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(env.path("starts.txt")) && waited.elapsed() < 5000) QThread::msleep(10);
    QByteArray received;
    // The identical request takes over the running process: starts.txt holds a single line and the
    // whole output still arrives from the start of the file.
    EXPECT_EQ(streamed(one, received), 0);
    EXPECT_EQ(received, "one\n");
    EXPECT_EQ(testenv::readAll(env.path("starts.txt")), "started\n");

    // Started early with one but asked for two, the early run is stopped and two runs in its
    // place, so out.txt holds only two's text.
    env.prog.runner().StartAhead(one, env.dir.path());
    received.clear();
    EXPECT_EQ(streamed(two, received), 0);
    EXPECT_EQ(received, "two\n");
    EXPECT_EQ(testenv::readAll(env.path("out.txt")), "two\n");

    // Removed so that a stray write from the dropped run would show up.
    QFile::remove(env.path("out.txt"));
    env.prog.runner().StartAhead(one, env.dir.path());
    env.prog.runner().DropAhead();
    // The wait is twice the script's sleep, long enough for an undropped run to have printed;
    // out.txt still holding nothing shows DropAhead stopped it.
    QThread::msleep(600);
    EXPECT_EQ(testenv::readAll(env.path("out.txt")), "");
    EXPECT_TRUE(env.fakes.prompter.messages.empty());
}

}  // namespace
