#include "core/picture_read.h"

#include "core/picture_file.h"
#include "png_bytes.h"
#include "test_env.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using core::PictureRead;

// Lets events through until `read` neither runs nor waits; a minute at most.
void Ended(const PictureRead& read)
{
    const QDeadlineTimer deadline(60000);
    while (read.busy() && !deadline.hasExpired()) QTest::qWait(2);
    ASSERT_FALSE(read.busy());
    QCoreApplication::processEvents();
}

// Waits until `done` holds, ten seconds at most.
bool Within(const std::function<bool()>& done)
{
    const QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}

// What the reads of one test did.
struct Log {
    std::atomic<int> running{0}, mostAtOnce{0};
    std::vector<std::string> started, finished, stoppedWhenUnwanted;
    std::mutex mutex;

    // A read named `name` that works until `until` holds (or it is no longer
    // wanted, with `untilUnwanted`), then gives a Finish that notes it.
    PictureRead::Work Read(const std::string& name, std::function<bool()> until, bool untilUnwanted = false)
    {
        return [this, name, until, untilUnwanted](const std::atomic<bool>& unwanted) -> PictureRead::Finish {
            const int now = ++running;
            for (int most = mostAtOnce; now > most && !mostAtOnce.compare_exchange_weak(most, now);) {
            }
            {
                std::lock_guard lock(mutex);
                started.push_back(name);
            }
            EXPECT_NE(std::this_thread::get_id(), mainThread);
            Within([&] { return until() || (untilUnwanted && unwanted.load()); });
            if (unwanted.load()) {
                std::lock_guard lock(mutex);
                stoppedWhenUnwanted.push_back(name);
            }
            --running;
            return [this, name] {
                EXPECT_EQ(std::this_thread::get_id(), mainThread);
                finished.push_back(name);
            };
        };
    }
    const std::thread::id mainThread = std::this_thread::get_id();
};

}  // namespace

// A read runs beside the thread that asked for it, which goes on at once; what
// it gives is run on the asking thread once it has ended, once; and a read
// whose picture has not come a moment after it was asked for runs its `late`,
// once, where a quick one never does.
TEST(PictureRead, RunsBesideTheAskingThreadAndFinishesOnIt)
{
    testenv::ensureApp();
    PictureRead read(nullptr);
    Log log;
    std::atomic<bool> go{false};
    int late = 0;
    read.Start(log.Read("slow", [&] { return go.load(); }), [&] { ++late; });
    EXPECT_TRUE(read.busy());
    QTest::qWait(PictureRead::kLateMs + 100);
    EXPECT_EQ(late, 1);
    EXPECT_TRUE(log.finished.empty());
    go = true;
    Ended(read);
    EXPECT_EQ(log.finished, std::vector<std::string>{"slow"});

    read.Start(log.Read("quick", [] { return true; }), [&] { ++late; });
    Ended(read);
    QTest::qWait(PictureRead::kLateMs + 100);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(log.finished, (std::vector<std::string>{"slow", "quick"}));
}

// A newer request makes the read under way no longer wanted at once; of the
// requests made meanwhile only the newest runs, once the one under way has
// ended and requests have rested; one read runs at a time, and only the
// newest gives its result. Stop leaves none wanted: nothing is given.
TEST(PictureRead, OnlyTheNewestRequestRunsAndGivesItsResult)
{
    testenv::ensureApp();
    PictureRead read(nullptr);
    Log log;
    const auto never = [] { return false; };
    read.Start(log.Read("first", never, true));
    ASSERT_TRUE(Within([&] { return log.running == 1; }));
    read.Start(log.Read("second", never, true));
    read.Start(log.Read("third", never, true));
    read.Start(log.Read("newest", [] { return true; }));
    Ended(read);
    EXPECT_EQ(log.started, (std::vector<std::string>{"first", "newest"}));
    EXPECT_EQ(log.stoppedWhenUnwanted, std::vector<std::string>{"first"});
    EXPECT_EQ(log.finished, std::vector<std::string>{"newest"});
    EXPECT_EQ(log.mostAtOnce, 1);

    read.Start(log.Read("stopped", never, true));
    ASSERT_TRUE(Within([&] { return log.running == 1; }));
    read.Stop();
    Ended(read);
    EXPECT_EQ(log.finished, std::vector<std::string>{"newest"});
    EXPECT_EQ(log.stoppedWhenUnwanted, (std::vector<std::string>{"first", "stopped"}));
}

// Freed while a read runs, a PictureRead marks it unwanted and waits for it:
// nothing it gives reaches the freed object.
TEST(PictureRead, FreedDuringAReadStopsItAndGivesNothing)
{
    testenv::ensureApp();
    Log log;
    auto read = std::make_unique<PictureRead>(nullptr);
    read->Start(log.Read("freed", [] { return false; }, true));
    ASSERT_TRUE(Within([&] { return log.running == 1; }));
    read.reset();
    EXPECT_EQ(log.running, 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.finished.empty());
    EXPECT_EQ(log.stoppedWhenUnwanted, std::vector<std::string>{"freed"});
}

namespace {

// The CPU time `thread` has taken; negative once it has ended.
double CpuOf(pthread_t thread)
{
    clockid_t clock{};
    timespec t{};
    if (pthread_getcpuclockid(thread, &clock) != 0 || clock_gettime(clock, &t) != 0) return -1;
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

}  // namespace

// A read no longer wanted stops at its decoder's next read of the file: once
// marked, it takes next to no more time, and gives no picture. Marked before
// it starts, it decodes nothing.
TEST(ReadPicture, StopsAtItsNextReadOnceNoLongerWanted)
{
    testenv::ensureApp();
    QTemporaryDir dir;
    const QString path = dir.path() + "/pong.png";
    // 5792x5792 of zeros: some time to decode, a few KB of the file a read.
    testenv::writeAll(path, testenv::ZerosPng(5792, 5792));
    double whole = testenv::CpuSeconds();
    ASSERT_FALSE(core::ReadPicture(path).isNull());
    whole = testenv::CpuSeconds() - whole;
    std::atomic<bool> unwanted{false};
    const core::PictureBudget budget = PictureRead::BudgetFor(unwanted);
    QImage picture;
    QString error;
    std::atomic<bool> done{false};
    // Joined however the test ends, so that a failed check below fails the test alone.
    std::jthread reader([&] {
        picture = core::ReadPicture(path, &error, {}, budget);
        done = true;
    });
    // Marked once the reader has worked a tenth of a second.
    const pthread_t handle = reader.native_handle();
    ASSERT_TRUE(Within([&] { return done || CpuOf(handle) > 0.1; }));
    ASSERT_FALSE(done.load()) << "read too quickly to be stopped";
    const double marked = CpuOf(handle);
    double last = marked;
    unwanted = true;
    while (!done) {
        last = std::max(last, CpuOf(handle));
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    reader.join();
    EXPECT_TRUE(picture.isNull());
    EXPECT_EQ(error, "Invalid picture: Unable to read image data");
    EXPECT_LT(last - marked, whole / 5);

    const double cpu = testenv::CpuSeconds();
    EXPECT_TRUE(core::ReadPicture(path, nullptr, {}, budget).isNull());
    EXPECT_TRUE(core::ReadBestPicture(path, [](QSize) { return 0; }, budget).isNull());
    EXPECT_LT(testenv::CpuSeconds() - cpu, whole / 20);
}
