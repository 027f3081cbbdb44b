#include "file_status.h"
#include "next_symbol.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>

namespace testenv {

namespace {

thread_local long long statusCalls = 0;

}  // namespace

long long ThreadFileStatusCalls() { return statusCalls; }

}  // namespace testenv

// The system's own, counted: the program and the libraries call these in
// their place (the test program exports them).
extern "C" int statx(int dir, const char* path, int flags, unsigned int mask, struct statx* status) noexcept
{
    static const auto libcs = testenv::NextSymbol<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx");
    ++testenv::statusCalls;
    return libcs(dir, path, flags, mask, status);
}

extern "C" int fstat(int fd, struct stat* status) noexcept
{
    static const auto libcs = testenv::NextSymbol<int (*)(int, struct stat*)>("fstat");
    ++testenv::statusCalls;
    return libcs(fd, status);
}

extern "C" int fstat64(int fd, struct stat64* status) noexcept
{
    static const auto libcs = testenv::NextSymbol<int (*)(int, struct stat64*)>("fstat64");
    ++testenv::statusCalls;
    return libcs(fd, status);
}
