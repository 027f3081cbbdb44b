// SIGTERM while a listener lives is known at once to every thread, and arrives
// as a signal on the main thread, once no command runs; once the listener is
// gone, SIGTERM is handled as it was before.
#include "platform/application.h"
#include "platform/termination_signal.h"

#include "test_env.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

TEST(TerminationSignal, ArrivesAsASignalAndIsGivenBackAfterwards)
{
    testenv::ensureApp();
    struct sigaction before {};
    ::sigaction(SIGTERM, nullptr, &before);
    for (int listening = 1; listening <= 2; ++listening) {
        platform::TerminationSignal listener;
        EXPECT_FALSE(platform::TerminationArrived()) << "a request before this listener was counted";
        QSignalSpy received(&listener, &platform::TerminationSignal::received);
        for (int round = 1; round <= 2; ++round) {
            ::raise(SIGTERM);
            // Known as the handler returns, before this thread has handled any event.
            EXPECT_TRUE(platform::TerminationArrived());
            ASSERT_TRUE(received.wait(5000));
            EXPECT_EQ(received.count(), round);
        }
    }
    EXPECT_FALSE(platform::TerminationArrived()) << "still known once nothing listens";
    struct sigaction after {};
    ::sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

namespace {

// A dialog that waits for its user while SIGTERM comes from outside; answered a while after.
void RunDialogMeetingAnEnd(bool& sent)
{
    QDialog dialog;
    const auto term = testenv::AnswerAfterOutsideTerm(&dialog, [&dialog] { dialog.accept(); });
    dialog.exec();
    sent = term->sent();
}

// The command goes on after its dialog, letting input through as a long loop does.
void LetInputThroughFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

// A request that comes while a command's dialog waits for the user is given
// only once the whole command has ended: the command run from an event, or
// work counted as one (the start's last steps, run straight from main()).
// Until then it is seen waiting (pending), and no longer once given.
TEST(TerminationSignal, WaitsUntilTheCommandItCameDuringHasEnded)
{
    testenv::app();
    platform::TerminationSignal listener;
    QSignalSpy received(&listener, &platform::TerminationSignal::received);

    bool sent = false, ended = false;
    int receivedDuringCommand = -1;
    bool pendingDuringCommand = false;
    QTimer::singleShot(0, &listener, [&] {
        RunDialogMeetingAnEnd(sent);
        LetInputThroughFor(300);
        receivedDuringCommand = received.count();
        pendingDuringCommand = listener.pending();
        ended = true;
    });
    EXPECT_FALSE(listener.pending()) << "pending before any request";
    ASSERT_TRUE(received.wait(10000)) << "never received";
    EXPECT_TRUE(sent);
    EXPECT_TRUE(ended);
    EXPECT_EQ(receivedDuringCommand, 0) << "received while the command ran";
    EXPECT_TRUE(pendingDuringCommand) << "not seen waiting while the command ran";
    EXPECT_FALSE(listener.pending()) << "still pending once received";

    {
        const platform::CountedAsEvent lastSteps;
        RunDialogMeetingAnEnd(sent);
        LetInputThroughFor(300);
        EXPECT_TRUE(sent);
        EXPECT_EQ(received.count(), 1) << "received during work counted as an event";
        EXPECT_TRUE(listener.pending()) << "not seen waiting during work counted as an event";
    }
    ASSERT_TRUE(received.wait(10000)) << "never received after the work";
    EXPECT_EQ(received.count(), 2);
    EXPECT_FALSE(listener.pending()) << "still pending once received";
}
