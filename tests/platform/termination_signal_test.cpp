// SIGTERM while a listener lives arrives as a signal on the main thread; once
// the listener is gone, SIGTERM is handled as it was before.
#include "platform/termination_signal.h"

#include "test_env.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>

TEST(TerminationSignal, ArrivesAsASignalAndIsGivenBackAfterwards)
{
    testenv::ensureApp();
    struct sigaction before {};
    ::sigaction(SIGTERM, nullptr, &before);
    {
        platform::TerminationSignal listener;
        QSignalSpy received(&listener, &platform::TerminationSignal::received);
        for (int round = 1; round <= 2; ++round) {
            ::raise(SIGTERM);
            ASSERT_TRUE(received.wait(5000));
            EXPECT_EQ(received.count(), round);
        }
    }
    struct sigaction after {};
    ::sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}
