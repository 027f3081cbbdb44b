// A picture read as the window reads it, on a thread of its own, marked no
// longer wanted partway, and a read stopped by its budget of CPU seconds:
// what each does once marked or spent, for the tests of how soon a read stops.
#pragma once

#include "decoder_work.h"

#include "core/picture_budget.h"

#include <QImage>
#include <QString>

#include <functional>

namespace testenv {

struct MarkedRead {
    bool endedFirst = false;  // the read ended before it reached the mark
    DecoderWork after;        // what its decoders did after the mark, to its end (the bytes of files it read too)
    QImage picture;           // what the read gave
    QString error;
};

// Reads `path` with the budget the window's reads have (this machine's,
// spent at once when marked), on a thread of its own, and marks it no longer
// wanted once its decoders have done the work `markAt` gives (whichever of
// its figures above 0 they reach first).
MarkedRead ReadMarked(const QString& path, const DecoderWork& markAt);

// A read stopped by its budget of CPU seconds, run on the calling thread:
// what its decoders did in all, and after its budget's clock found it spent.
struct SpentRead {
    DecoderWork work;
    DecoderWork after;
};
SpentRead ReadSpent(const std::function<void()>& read);

// What a read stopped at once may do after its mark: end the read of the
// file under way then (a walk's piece at the most), inflate the piece of a
// PNG's data its decoder holds (1 KB of it inflates to 1 MB of rows at most;
// a walk's stretch is 64 KB) and end the row of blocks a JPEG's decoder is at.
inline constexpr DecoderWork kUnderWay{2 << 20, 1, 64 * 1024};

// Checks that `after`, what a read did once marked or spent, is no more than that.
void ExpectStoppedAtOnce(const DecoderWork& after);

// Reads `path` with `budget` as a snapshot and, unless `snapshotOnly`, as
// the best picture of its file: each refused as too slow to read for it, and
// stopped at once once its clock found it spent.
void ExpectSpentReadsStopAtOnce(const QString& path, const core::PictureBudget& budget, bool snapshotOnly = false);

// Reads `path` marked at `markAt` (ReadMarked) and checks that the mark was
// reached, the read gave no picture and it stopped at once.
void ExpectStopsAtOnceMarkedAt(const QString& path, const DecoderWork& markAt);

}  // namespace testenv
