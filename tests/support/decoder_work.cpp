#include "decoder_work.h"
#include "next_symbol.h"

#include <time.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <jpeglib.h>

namespace testenv {

namespace {

// Every thread's work, and the calling thread's.
std::atomic<long long> inflatedSoFar{0}, jpegStepsSoFar{0}, readBytesSoFar{0};
thread_local DecoderWork threadWork;
// The calling thread's work when it last asked its CPU clock.
thread_local DecoderWork atCpuClock;

// The mark a WorkMark sets, while one lives.
struct Mark {
    std::atomic<bool>* flag = nullptr;
    DecoderWork at;                    // where it is reached (a count at 0 or below: not counted)
    std::atomic<bool> reached{false};
    DecoderWork atMark;
};
std::atomic<Mark*> mark{nullptr};

// What InflatedBy marks on its thread, while it runs there.
struct Counting {
    long long markAt = -1;
    long long start = 0;
    std::atomic<bool>* mark = nullptr;
    long long markedAt = -1;
};
thread_local Counting* counting = nullptr;

// Counts `inflated` bytes, `steps` of libjpeg or `read` bytes, and sets a mark they reach.
void Count(long long inflated, long long steps, long long read = 0)
{
    threadWork.inflated += inflated;
    threadWork.jpegSteps += steps;
    threadWork.readBytes += read;
    const DecoderWork now{inflatedSoFar += inflated, jpegStepsSoFar += steps, readBytesSoFar += read};
    if (Counting* c = counting; c && c->mark && c->markedAt < 0 && c->markAt >= 0 &&
                                threadWork.inflated - c->start >= c->markAt) {
        c->markedAt = c->markAt;
        c->mark->store(true);
    }
    Mark* m = mark.load();
    if (!m || m->reached) return;
    if ((m->at.inflated > 0 && now.inflated >= m->at.inflated) ||
        (m->at.jpegSteps > 0 && now.jpegSteps >= m->at.jpegSteps) ||
        (m->at.readBytes > 0 && now.readBytes >= m->at.readBytes)) {
        bool was = false;
        if (!m->reached.compare_exchange_strong(was, true)) return;
        m->atMark = now;
        m->flag->store(true);
    }
}

// libjpeg's progress monitors, each decoder's own where it has one (the
// program's asks its read's budget), counted: each is called at every row of
// blocks a decoder takes in from a scan of many and at every call putting
// rows out.
using Monitor = void (*)(j_common_ptr);
std::mutex monitorsGuard;
std::vector<std::pair<jpeg_progress_mgr*, Monitor>> monitors;

extern "C" void CountedStep(j_common_ptr info)
{
    Count(0, 1);
    Monitor own = nullptr;
    {
        std::lock_guard lock(monitorsGuard);
        for (const auto& [progress, monitor] : monitors)
            if (progress == info->progress) own = monitor;
    }
    if (own) own(info);
}

// Has the decoder's steps counted from now on: its own monitor in its place,
// or one of the count's own where it has none (a permanent allocation of the
// decoder's, freed with it).
void CountSteps(j_decompress_ptr info)
{
    if (!info->progress) {
        auto* progress = static_cast<jpeg_progress_mgr*>(
            (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(jpeg_progress_mgr)));
        *progress = {};
        info->progress = progress;
    }
    if (info->progress->progress_monitor == CountedStep) return;
    std::lock_guard lock(monitorsGuard);
    std::erase_if(monitors, [info](const auto& m) { return m.first == info->progress; });
    monitors.emplace_back(info->progress, info->progress->progress_monitor);
    info->progress->progress_monitor = CountedStep;
}

}  // namespace

DecoderWork WorkSoFar() { return {inflatedSoFar.load(), jpegStepsSoFar.load(), readBytesSoFar.load()}; }

DecoderWork ThreadWorkSoFar() { return threadWork; }

DecoderWork ThreadWorkAtCpuClock() { return atCpuClock; }

DecoderWork WorkOf(const std::function<void()>& work)
{
    const DecoderWork before = WorkSoFar();
    work();
    return WorkSoFar() - before;
}

WorkMark::WorkMark(std::atomic<bool>& flag, long long inflated, long long jpegSteps, long long readBytes)
{
    auto* m = new Mark;
    m->flag = &flag;
    const DecoderWork now = WorkSoFar();
    m->at = {inflated > 0 ? now.inflated + inflated : 0, jpegSteps > 0 ? now.jpegSteps + jpegSteps : 0,
             readBytes > 0 ? now.readBytes + readBytes : 0};
    Mark* none = nullptr;
    if (!mark.compare_exchange_strong(none, m)) std::abort();  // one mark at a time
}

WorkMark::~WorkMark()
{
    // Whatever count holds it now ends its call before the mark is freed: the
    // marked work has ended by the time its test lets the mark go.
    delete mark.exchange(nullptr);
}

bool WorkMark::reached() const { return mark.load()->reached; }

DecoderWork WorkMark::atMark() const { return mark.load()->atMark; }

InflatedBytes InflatedBy(const std::function<void()>& work, long long markAt, std::atomic<bool>* flag)
{
    Counting count{markAt, threadWork.inflated, flag};
    counting = &count;
    try {
        work();
    } catch (...) {
        counting = nullptr;
        throw;
    }
    counting = nullptr;
    const long long whole = threadWork.inflated - count.start;
    return {whole, count.markedAt >= 0 ? whole - count.markedAt : -1};
}

}  // namespace testenv

// zlib's own inflate, counted: the program's walks, and the decoders in the
// libraries, call this one in its place (the test program exports it).
extern "C" int inflate(z_streamp stream, int flush)
{
    static const auto zlibs = testenv::NextSymbol<int (*)(z_streamp, int)>("inflate");
    const uInt room = stream->avail_out;
    const int result = zlibs(stream, flush);
    testenv::Count(room - stream->avail_out, 0);
    return result;
}

// The C library's read, counted: every read of a file in this program,
// Qt's and the decoders', calls this one in its place.
extern "C" ssize_t read(int fd, void* data, size_t most)
{
    static const auto libcs = testenv::NextSymbol<ssize_t (*)(int, void*, size_t)>("read");
    const ssize_t got = libcs(fd, data, most);
    if (got > 0) testenv::Count(0, 0, got);
    return got;
}

// The C library's clock_gettime, which notes the work a thread has done when
// it asks its own CPU clock.
extern "C" int clock_gettime(clockid_t clock, timespec* time)
{
    static const auto libcs = testenv::NextSymbol<int (*)(clockid_t, timespec*)>("clock_gettime");
    if (clock == CLOCK_THREAD_CPUTIME_ID) testenv::atCpuClock = testenv::threadWork;
    return libcs(clock, time);
}

// libjpeg's own, each decoder's steps counted from its header on (the
// program's decoder sets its monitor before it reads the header; the
// reader's has none).
extern "C" int jpeg_read_header(j_decompress_ptr info, boolean requireImage)
{
    static const auto libjpegs = testenv::NextSymbol<int (*)(j_decompress_ptr, boolean)>("jpeg_read_header");
    testenv::CountSteps(info);
    return libjpegs(info, requireImage);
}

extern "C" boolean jpeg_start_decompress(j_decompress_ptr info)
{
    static const auto libjpegs = testenv::NextSymbol<boolean (*)(j_decompress_ptr)>("jpeg_start_decompress");
    testenv::CountSteps(info);
    return libjpegs(info);
}

extern "C" void jpeg_destroy_decompress(j_decompress_ptr info)
{
    static const auto libjpegs = testenv::NextSymbol<void (*)(j_decompress_ptr)>("jpeg_destroy_decompress");
    {
        std::lock_guard lock(testenv::monitorsGuard);
        std::erase_if(testenv::monitors, [info](const auto& m) { return m.first == info->progress; });
    }
    libjpegs(info);
}
