/*
 * Reads pictures while counting the decoders' work, to check that a read stops soon after it is no
 * longer wanted or after its budget is spent. A `WorkMark` sets the read's "unwanted" flag once
 * the given amount of work is reached, and the work done past that point is measured. Separately,
 * the work done since the read last asked its CPU clock is measured. Both figures are checked
 * against `kUnderWay`.
 */
#include "marked_read.h"

#include "core/picture_file.h"
#include "core/picture_read.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace testenv {

MarkedRead ReadMarked(const QString& path, const DecoderWork& markAt)
{
    MarkedRead m;
    std::atomic<bool> unwanted{false};
    // This machine's budget measured before the mark, which counts the work of every thread.
    const core::PictureBudget budget = core::PictureRead::BudgetFor(unwanted);
    const WorkMark mark(unwanted, markAt.inflated, markAt.jpegSteps, markAt.readBytes);
    // The read runs on a thread of its own and is joined, so the mark is looked at only after the
    // read has ended.
    std::thread([&] { m.picture = core::ReadPicture(path, &m.error, {}, budget); }).join();
    m.endedFirst = !mark.reached();
    if (!m.endedFirst) m.after = WorkSoFar() - mark.atMark();
    return m;
}

SpentRead ReadSpent(const std::function<void()>& read)
{
    const DecoderWork before = ThreadWorkSoFar();
    read();
    const DecoderWork end = ThreadWorkSoFar();
    // The second figure is the work done after the budget's last clock check, which is the work
    // done after the read found its budget spent.
    return {end - before, end - ThreadWorkAtCpuClock()};
}

void ExpectStoppedAtOnce(const DecoderWork& after)
{
    // The inflated bytes must stay strictly below the limit, while the other counts may reach
    // theirs.
    EXPECT_LT(after.inflated, kUnderWay.inflated);
    EXPECT_LE(after.jpegSteps, kUnderWay.jpegSteps);
    EXPECT_LE(after.readBytes, kUnderWay.readBytes);
}

void ExpectSpentReadsStopAtOnce(const QString& path, const core::PictureBudget& budget, bool snapshotOnly)
{
    QString error;
    ExpectStoppedAtOnce(ReadSpent([&] { EXPECT_TRUE(core::ReadPicture(path, &error, {}, budget).isNull()); }).after);
    EXPECT_EQ(error, core::TooSlowPicture(budget.seconds));
    if (snapshotOnly) return;
    ExpectStoppedAtOnce(ReadSpent([&] {
                            // The chooser returns 0 for every size.
                            EXPECT_TRUE(core::ReadBestPicture(path, [](QSize) { return 0; }, budget).isNull());
                        }).after);
}

void ExpectStopsAtOnceMarkedAt(const QString& path, const DecoderWork& markAt)
{
    const MarkedRead marked = ReadMarked(path, markAt);
    // If the read finished before the mark was reached, nothing is left to check, and the test
    // stops here.
    ASSERT_FALSE(marked.endedFirst) << "read too quickly to be stopped";
    EXPECT_TRUE(marked.picture.isNull());
    ExpectStoppedAtOnce(marked.after);
}

}  // namespace testenv
