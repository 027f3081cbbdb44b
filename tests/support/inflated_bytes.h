// What zlib inflates on a thread, counted in bytes, for the tests of how much
// work a read does once it is no longer wanted: a PNG's walk and its decoder
// inflate its pixels' data, a compressed byte of it up to a thousand bytes of
// rows. Every call of zlib's inflate in the program this is linked into (the
// core tests, tests/CMakeLists.txt), the libraries' too, passes through a
// count of its own.
#pragma once

#include <atomic>
#include <functional>

namespace testenv {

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
