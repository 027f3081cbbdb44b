#include "marked_read.h"

#include "core/picture_file.h"
#include "core/picture_read.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace testenv {

namespace {

// The CPU seconds `thread` has taken; negative once it has ended.
double CpuOf(pthread_t thread)
{
    clockid_t clock{};
    timespec t{};
    if (pthread_getcpuclockid(thread, &clock) != 0 || clock_gettime(clock, &t) != 0) return -1;
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

}  // namespace

MarkedRead ReadMarked(const QString& path, double markAt)
{
    MarkedRead m;
    std::atomic<bool> unwanted{false}, done{false};
    const core::PictureBudget budget = core::PictureRead::BudgetFor(unwanted);
    // Joined however the caller ends.
    std::jthread reader([&] {
        m.picture = core::ReadPicture(path, &m.error, {}, budget);
        done = true;
    });
    const pthread_t handle = reader.native_handle();
    while (!done && CpuOf(handle) < markAt) std::this_thread::sleep_for(std::chrono::microseconds(200));
    m.marked = CpuOf(handle);
    double last = m.marked;
    unwanted = true;
    m.endedFirst = done;
    while (!done) {
        last = std::max(last, CpuOf(handle));
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    reader.join();
    m.after = last - m.marked;
    return m;
}

}  // namespace testenv
