#include "refused_thread.h"
#include "next_symbol.h"

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace testenv {

namespace {

std::atomic<bool> armed{false}, refusedOne{false};

}  // namespace

RefusedThread::RefusedThread()
{
    refusedOne = false;
    armed = true;
}

RefusedThread::~RefusedThread() { armed = false; }

bool RefusedThread::refused() const { return refusedOne; }

}  // namespace testenv

// The system's own pthread_create, but for the one refused: the program's
// threads, and the libraries', are made by this one (the test program exports it).
extern "C" int pthread_create(pthread_t* __restrict thread, const pthread_attr_t* __restrict attributes,
                              void* (*run)(void*), void* __restrict argument) noexcept
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto systems = testenv::NextSymbol<Create>("pthread_create");
    if (testenv::armed.exchange(false)) {
        testenv::refusedOne = true;
        return EAGAIN;
    }
    return systems(thread, attributes, run, argument);
}
