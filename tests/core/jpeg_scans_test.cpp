#include "core/jpeg_scans.h"

#include <gtest/gtest.h>

namespace {

// A read hands the decoder no more than up to the next costly scan's start,
// from wherever it starts: one at a scan's start reads that scan, never
// nothing (the decoder would take it for the file's end), nor on into the
// scan after.
TEST(JpegWalk, AReadEndsAtTheNextScansStart)
{
    const std::vector<qint64> starts{100, 5000, 9000};
    const struct {
        qint64 at, most, bytes;
    } cases[] = {
        {0, 16384, 100},        // up to the first scan
        {99, 16384, 1},         // a byte short of it
        {100, 16384, 4900},     // at a scan's start: that scan, up to the next
        {101, 16384, 4899},
        {4999, 16384, 1},
        {5000, 16384, 4000},
        {9000, 16384, 16384},   // past the last start: as much as asked
        {20000, 16384, 16384},
        {0, 50, 50},            // asked for less than is up to the next
        {100, 4096, 4096},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.at << ", " << c.most << " asked");
        EXPECT_EQ(core::BytesUpToNextScan(starts, c.at, c.most), c.bytes);
    }
    EXPECT_EQ(core::BytesUpToNextScan({}, 100, 16384), 16384);
}

}  // namespace
