// A program the runner started ends with the program that started it, also
// when that one is killed: nobody is left to read what it writes.
#include "platform/qt_services.h"

#include "test_env.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

const char kPidFile[] = "GX_RUNNER_TEST_PID_FILE";
const char kSignalFile[] = "GX_RUNNER_TEST_SIGNAL_FILE";

// Gone, or a zombie left for its new parent to reap.
bool ended(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) == "Z";
}

}  // namespace

// Run by the test below in a process of its own, which it then kills.
TEST(ProcessRunnerChild, RunsALongProgram)
{
    const QString pidFile = qEnvironmentVariable(kPidFile);
    if (pidFile.isEmpty()) GTEST_SKIP() << "run by ProcessRunner.WhatItStartedEndsWithTheProgram";
    testenv::ensureApp();
    platform::QtProcessRunner runner;
    platform::ProcessRequest request;
    request.program = QStringLiteral("/bin/sh");
    // It writes down the signal it is sent and ends, as a program that takes
    // the signal as a request does; a signal nobody can catch leaves no name.
    request.arguments = {QStringLiteral("-c"),
                         QStringLiteral("for s in TERM INT HUP QUIT USR1 USR2; do "
                                        "trap \"echo $s > '$1'; kill \\$! 2>/dev/null; exit 0\" $s; done; "
                                        "echo $$ > \"$0\"; while :; do sleep 60 & wait $!; done"),
                         pidFile, qEnvironmentVariable(kSignalFile)};
    runner.run(request, {}, 200);
}

TEST(ProcessRunner, WhatItStartedEndsWithTheProgram)
{
    testenv::ensureApp();
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal);
        QTemporaryDir dir;
        const QString pidFile = dir.filePath(QStringLiteral("started.pid"));
        const QString signalFile = dir.filePath(QStringLiteral("signal.txt"));
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kPidFile), pidFile);
        env.insert(QString::fromLatin1(kSignalFile), signalFile);
        program.setProcessEnvironment(env);
        program.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ProcessRunnerChild.*")});
        ASSERT_TRUE(program.waitForStarted());
        qint64 started = 0;
        for (int i = 0; i < 300 && started <= 0; ++i) {
            QThread::msleep(100);
            QFile f(pidFile);
            if (f.open(QIODevice::ReadOnly)) started = f.readAll().trimmed().toLongLong();
        }
        ASSERT_GT(started, 0) << "the runner started nothing";

        ::kill(pid_t(program.processId()), signal);
        program.waitForFinished();
        bool gone = false;
        for (int i = 0; i < 300 && !gone; ++i) {
            gone = ended(started);
            if (!gone) QThread::msleep(100);
        }
        EXPECT_TRUE(gone) << "still running after the program was killed";
        if (!gone) ::kill(pid_t(started), SIGKILL);
        // SIGTERM, which a program can take as a request, not a kill it cannot answer.
        EXPECT_EQ(testenv::readAll(signalFile).trimmed(), QByteArray("TERM")) << "the signal it was sent";
    }
}
