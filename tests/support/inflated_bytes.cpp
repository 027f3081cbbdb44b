#include "inflated_bytes.h"

#include <dlfcn.h>
#include <zlib.h>

#include <cstdlib>

namespace testenv {

namespace {

struct Counting {
    long long made = 0;
    long long markAt = -1;
    std::atomic<bool>* mark = nullptr;
    bool marked = false;
};

// The calling thread's count, while InflatedBy runs on it.
thread_local Counting* counting = nullptr;

}  // namespace

InflatedBytes InflatedBy(const std::function<void()>& work, long long markAt, std::atomic<bool>* mark)
{
    Counting count{0, markAt, mark};
    counting = &count;
    try {
        work();
    } catch (...) {
        counting = nullptr;
        throw;
    }
    counting = nullptr;
    return {count.made, count.marked ? count.made - count.markAt : -1};
}

}  // namespace testenv

// zlib's own inflate, counted: the program's walks, and the decoders in the
// libraries, call this one in its place (the test program exports it).
extern "C" int inflate(z_streamp stream, int flush)
{
    using Inflate = int (*)(z_streamp, int);
    static const auto zlibs = reinterpret_cast<Inflate>(dlsym(RTLD_NEXT, "inflate"));
    if (!zlibs) std::abort();
    const uInt room = stream->avail_out;
    const int result = zlibs(stream, flush);
    if (testenv::Counting* c = testenv::counting) {
        c->made += room - stream->avail_out;
        if (c->mark && !c->marked && c->markAt >= 0 && c->made >= c->markAt) {
            c->marked = true;
            c->mark->store(true);
        }
    }
    return result;
}
