// A picture read as the window reads it, on a thread of its own, marked no
// longer wanted partway: what the read takes once marked, for the tests and
// the picture response benchmark of how soon a read stops.
#pragma once

#include <QImage>
#include <QString>

namespace testenv {

struct MarkedRead {
    bool endedFirst = false;  // the read ended before it could be marked
    double marked = 0;        // the reading thread's CPU seconds at the mark
    double after = 0;         // what the thread took after the mark, to its end
    long long readAfter = 0;  // the bytes of files the thread read after the mark
    QImage picture;           // what the read gave
    QString error;
};

// Reads `path` with the budget the window's reads have (this machine's,
// spent at once when marked), on a thread of its own, and marks it no longer
// wanted once that thread has taken `markAt` seconds of CPU.
MarkedRead ReadMarked(const QString& path, double markAt);

}  // namespace testenv
