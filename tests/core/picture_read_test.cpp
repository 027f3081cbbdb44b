#include "core/picture_read.h"

#include "core/picture_file.h"
#include "arithmetic_jpeg.h"
#include "gif_bytes.h"
#include "decoder_work.h"
#include "picture_samples.h"
#include "marked_read.h"
#include "png_bytes.h"
#include "segmented_jpeg.h"
#include "test_env.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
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

// What a read of `path` as the window reads it does to its end, with no
// budget to stop it, and the CPU seconds it takes.
struct WholeRead {
    testenv::DecoderWork work;
    double seconds = 0;
};

WholeRead ReadWhole(const QString& path)
{
    WholeRead whole;
    const double cpu = testenv::CpuSeconds();
    whole.work = testenv::WorkOf(
        [&] { EXPECT_FALSE(core::ReadPicture(path, nullptr, {}, core::PictureBudget{1e9, 0}).isNull()); });
    whole.seconds = testenv::CpuSeconds() - cpu;
    return whole;
}

// Files whose decoders work long on what they read, of every kind a decoder
// was seen to go on with alone once its read was refused, and what their
// decoders' work is counted in.
struct CostlyFile {
    const char* name;
    std::function<QByteArray()> bytes;
    long long testenv::DecoderWork::*work;
};

const CostlyFile kCostlyFiles[] = {
    {"5792x5792 PNG of zeros", [] { return testenv::ZerosPng(5792, 5792); }, &testenv::DecoderWork::inflated},
    {"an icon file of a 4096x4096 PNG of zeros", [] { return testenv::IconFileOf({{testenv::ZerosPng(4096, 4096)}}); },
     &testenv::DecoderWork::inflated},
    {"sequential arithmetic-coded JPEG of noise",
     [] { return testenv::ArithmeticJpegOf(testenv::Noise(1024, 1024), false, 100, true); },
     &testenv::DecoderWork::jpegSteps},
    {"progressive arithmetic-coded JPEG of noise",
     [] { return testenv::ArithmeticJpegOf(testenv::Noise(1024, 1024), true, 100, true); },
     &testenv::DecoderWork::jpegSteps},
    {"progressive CMYK JPEG of noise", [] { return testenv::CmykJpegOf(testenv::Noise(2048, 2048), true); },
     &testenv::DecoderWork::jpegSteps},
    {"progressive Huffman-coded JPEG of noise", [] { return testenv::JpegOf(testenv::Noise(2048, 2048), true, 100); },
     &testenv::DecoderWork::jpegSteps},
    {"GIF of longest strings", [] { return testenv::LongestStringsGif(QSize(2048, 2048), 128 * 1024); },
     &testenv::DecoderWork::readBytes},
};

}  // namespace

// Each of the files above a test of its own, which the test shards share.
class ReadPictureStops : public testing::TestWithParam<CostlyFile> {};

// A read no longer wanted, or whose budget is spent, stops at once in every
// decoder: marked no longer wanted three quarters into its decoder's work, it
// does no more than the step under way then (testenv::kUnderWay: the rest of
// a read of the file, a PNG's piece, a JPEG's row) and gives no picture;
// spent a quarter into the read, no more than that once its clock finds it
// spent, and it says the picture took too long to read. Marked before it
// starts, it decodes nothing.
TEST_P(ReadPictureStops, AtOnceInEveryDecoderOnceNoLongerWantedOrSpent)
{
    testenv::ensureApp();
    QTemporaryDir dir;
    const QString path = dir.path() + "/pong.png";
    const CostlyFile& c = GetParam();
    testenv::writeAll(path, c.bytes());
    const WholeRead whole = ReadWhole(path);

    testenv::DecoderWork threeQuarters;
    threeQuarters.*c.work = whole.work.*c.work * 3 / 4;
    testenv::ExpectStopsAtOnceMarkedAt(path, threeQuarters);

    // Marked before it starts, it decodes nothing.
    std::atomic<bool> unwanted{true};
    const core::PictureBudget budget = PictureRead::BudgetFor(unwanted);
    const testenv::DecoderWork none = testenv::WorkOf([&] {
        EXPECT_TRUE(core::ReadPicture(path, nullptr, {}, budget).isNull());
        EXPECT_TRUE(core::ReadBestPicture(path, [](QSize) { return 0; }, budget).isNull());
    });
    EXPECT_EQ(none.inflated, 0);
    EXPECT_EQ(none.jpegSteps, 0);
    EXPECT_LE(none.readBytes, testenv::kUnderWay.readBytes);

    // Spent a quarter into the read.
    core::PictureBudget quarter{whole.seconds / 4, 0};
    quarter.perArithmeticByte = quarter.perHuffmanByte = 0;
    testenv::ExpectSpentReadsStopAtOnce(path, quarter);
}

INSTANTIATE_TEST_SUITE_P(CostlyFile, ReadPictureStops, testing::ValuesIn(kCostlyFiles),
                         [](const testing::TestParamInfo<CostlyFile>& info) {
                             return testenv::TestNameOf(info.param.name);
                         });

// A JPEG of as many segments as the walk lets through, a test of its own.
struct SegmentedJpeg {
    const char* name;
    std::function<QByteArray()> bytes;
};
class ReadPictureStopsAtOnce : public testing::TestWithParam<SegmentedJpeg> {};

// A JPEG's header of the most comment or ICC segments the walk lets through
// (67 MB before a 64x64 picture) is work on them from its first read to its
// last text set on the picture, and every stretch of it asks the mark: marked
// no longer wanted anywhere in it (at each eighth of the bytes a whole read
// reads), a read does no more than the step under way, and gives no picture.
// (The image reader's handler, asked the size, and a conversion of every
// comment to texts went on unasked for most of such a read.)
TEST_P(ReadPictureStopsAtOnce, AmidAJpegsSegmentsOnceNoLongerWanted)
{
    testenv::ensureApp();
    QTemporaryDir dir;
    const QString path = dir.path() + "/pong.png";
    testenv::writeAll(path, GetParam().bytes());
    const long long whole = ReadWhole(path).work.readBytes;
    for (int eighth = 1; eighth < 8; ++eighth) {
        SCOPED_TRACE(testing::Message() << "marked at " << eighth << " eighths of " << whole << " bytes read");
        testenv::ExpectStopsAtOnceMarkedAt(path, {0, 0, whole * eighth / 8});
    }
}

INSTANTIATE_TEST_SUITE_P(JpegOfManySegments, ReadPictureStopsAtOnce,
                         testing::Values(SegmentedJpeg{"1,024 comment segments of 64 KB", testenv::ManyCommentsJpeg},
                                         SegmentedJpeg{"an ICC profile in 1,024 pieces of 64 KB",
                                                       testenv::ManyIccPiecesJpeg}),
                         [](const testing::TestParamInfo<SegmentedJpeg>& info) {
                             return testenv::TestNameOf(info.param.name);
                         });

namespace {

// A PNG of zeros, its 268 MB of rows and more in a few hundred KB, as a
// window reads it.
struct ZerosRead {
    const char* name;
    std::function<QByteArray()> bytes;
    bool best = false;  // read as the best of the file's pictures
};

QImage ReadAsTheWindow(const ZerosRead& r, const QString& path, const core::PictureBudget& budget)
{
    return r.best ? core::ReadBestPicture(path, [](QSize) { return 0; }, budget)
                  : core::ReadPicture(path, nullptr, {}, budget);
}

}  // namespace

class ReadPictureInflates : public testing::TestWithParam<ZerosRead> {};

// A PNG's walk and its decoder inflate its pixels' data, a compressed byte of
// these zeros to a thousand bytes of rows, and every stretch of it asks the
// mark: marked no longer wanted anywhere in a read (at each eighth of what the
// whole read inflates), a read inflates less than 2 MB after the mark, and
// gives no picture. (The decoder went on with the 8 KB it asks for at a read,
// 8 MB of rows; the walk with the 64 KB piece of the file it had read, 66 MB.)
// Counted in bytes, which the machine's speed and load leave as they are.
TEST_P(ReadPictureInflates, LittleOnceNoLongerWanted)
{
    testenv::ensureApp();
    const ZerosRead& r = GetParam();
    QTemporaryDir dir;
    const QString path = dir.path() + "/pong.png";
    testenv::writeAll(path, r.bytes());
    const long long whole =
        testenv::InflatedBy([&] { EXPECT_FALSE(ReadAsTheWindow(r, path, core::PictureBudget{1e9, 0}).isNull()); })
            .whole;
    // The walk's and the decoder's, each the picture's rows and more.
    ASSERT_GT(whole, 2 * 8192LL * 4096 * 4);
    for (int eighth = 1; eighth < 8; ++eighth) {
        SCOPED_TRACE(testing::Message() << "marked at " << eighth << " eighths");
        std::atomic<bool> unwanted{false};
        const core::PictureBudget budget = PictureRead::BudgetFor(unwanted);
        QImage picture;
        const testenv::InflatedBytes marked = testenv::InflatedBy(
            [&] { picture = ReadAsTheWindow(r, path, budget); }, whole * eighth / 8, &unwanted);
        EXPECT_TRUE(picture.isNull());
        EXPECT_GE(marked.afterMark, 0);
        EXPECT_LT(marked.afterMark, 2 << 20) << "of " << whole << " bytes a whole read inflates";
    }
}

INSTANTIATE_TEST_SUITE_P(
    ZerosPng, ReadPictureInflates,
    testing::Values(
        ZerosRead{"interlaced 8192x4096", [] { return testenv::ZerosPng(8192, 4096, false, true); }},
        ZerosRead{"interlaced 8192x4096 as the best picture", [] { return testenv::ZerosPng(8192, 4096, false, true); },
                  true},
        ZerosRead{"an icon file of an 8192x4096",
                  [] { return testenv::IconFileOf({{testenv::ZerosPng(8192, 4096)}}); }}),
    [](const testing::TestParamInfo<ZerosRead>& info) { return testenv::TestNameOf(info.param.name); });
