#include "marked_read.h"

#include "core/picture_file.h"
#include "core/picture_read.h"

#include "test_env.h"

#include <pthread.h>
#include <unistd.h>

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
    std::atomic<bool> unwanted{false}, done{false}, measured{false};
    std::atomic<long> id{0};
    long long readAtEnd = 0;
    const core::PictureBudget budget = core::PictureRead::BudgetFor(unwanted);
    // Joined however the caller ends; the thread's own figures stay to be
    // asked until the mark's are taken.
    std::jthread reader([&] {
        id = long(gettid());
        m.picture = core::ReadPicture(path, &m.error, {}, budget);
        readAtEnd = ThreadBytesRead();
        done = true;
        while (!measured) std::this_thread::sleep_for(std::chrono::microseconds(200));
    });
    const struct Measured {
        std::atomic<bool>& measured;
        ~Measured() { measured = true; }
    } lets{measured};
    const pthread_t handle = reader.native_handle();
    while (!done && (id == 0 || CpuOf(handle) < markAt)) std::this_thread::sleep_for(std::chrono::microseconds(200));
    m.endedFirst = done;
    unwanted = true;
    // Its figures taken once it is marked: this thread may be held up between
    // any two of its steps on a loaded machine, while the reader goes on, and
    // what it did before the mark is not what it does after it.
    const long long readAtMark = m.endedFirst ? 0 : ThreadBytesRead(id);
    m.marked = CpuOf(handle);
    double last = m.marked;
    while (!done) {
        last = std::max(last, CpuOf(handle));
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    m.after = last - m.marked;
    if (!m.endedFirst) m.readAfter = readAtEnd - readAtMark;
    return m;
}

}  // namespace testenv
