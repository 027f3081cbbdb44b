// What the picture decoders do, counted where they do it, for the tests of how
// much work a read does: the bytes zlib inflates (a PNG's walk and its
// decoder inflate its pixels' data, a compressed byte of it up to a thousand
// bytes of rows), the steps of libjpeg's decoders (a row of blocks taken
// in from a scan of many, a call putting rows out), every decoder's, the
// program's and the image reader's, and the bytes read from files (a
// decoder's work on what no library counts: a GIF's codes, a bitmap's rows, a
// JPEG's header). Work, not time: the same in every build and on a machine of
// any load. The calls of zlib's inflate, libjpeg's entry points and read() in
// the program this is linked into (the core, machines and app tests,
// tests/CMakeLists.txt), the libraries' too, pass through counts of their own;
// so does its clock_gettime, which notes the work done when a thread asks its
// CPU clock.
#pragma once

#include <atomic>
#include <functional>

namespace testenv {

struct DecoderWork {
    long long inflated = 0;   // bytes zlib inflated
    long long jpegSteps = 0;  // libjpeg's decoders' steps
    long long readBytes = 0;  // bytes read() gave (from files, and pipes where any are read)

    DecoderWork operator-(const DecoderWork& before) const
    {
        return {inflated - before.inflated, jpegSteps - before.jpegSteps, readBytes - before.readBytes};
    }
};

// What the decoders of this process have done so far, every thread's.
DecoderWork WorkSoFar();
// What the decoders have done so far on the calling thread.
DecoderWork ThreadWorkSoFar();
// What the decoders of this process do while `work` runs.
DecoderWork WorkOf(const std::function<void()>& work);
// What the decoders had done on the calling thread when it last asked its
// own CPU clock: a picture read's budget asks it (core::BudgetClock) until
// it finds the budget spent, and no more after.
DecoderWork ThreadWorkAtCpuClock();

// While it lives, sets `flag` once the decoders of this process, every
// thread's, have done `inflated` more bytes, `jpegSteps` more steps or read
// `readBytes` more bytes than when it was made (whichever is given, above 0),
// at the end of the call that reached it; what they had done then is `atMark`.
class WorkMark {
public:
    WorkMark(std::atomic<bool>& flag, long long inflated, long long jpegSteps = 0, long long readBytes = 0);
    ~WorkMark();
    WorkMark(const WorkMark&) = delete;
    WorkMark& operator=(const WorkMark&) = delete;
    // Whether the mark was reached, and the work done by then.
    bool reached() const;
    DecoderWork atMark() const;
};

struct InflatedBytes {
    long long whole = 0;       // what the work inflated
    long long afterMark = -1;  // of it, what it inflated after `mark` was set; -1 where it never was
};

// The bytes zlib inflates on the calling thread while `work` runs; once they
// reach `markAt`, `mark` is set, where given (at the end of the inflate call
// that reached it: what that call made past it counts after the mark).
InflatedBytes InflatedBy(const std::function<void()>& work, long long markAt = -1,
                         std::atomic<bool>* mark = nullptr);

}  // namespace testenv
