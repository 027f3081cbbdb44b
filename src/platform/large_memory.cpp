#include "platform/large_memory.h"

#include <cstdlib>

#include <sys/mman.h>

namespace platform {

namespace {
constexpr std::size_t kHugePage = std::size_t(2) << 20;
}

void* AllocateLarge(std::size_t bytes)
{
    if (bytes < kLargeBlock) return ::operator new(bytes == 0 ? 1 : bytes);
    if (bytes > std::size_t(-1) - kHugePage) throw std::bad_alloc();
    const std::size_t rounded = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    void* block = std::aligned_alloc(kHugePage, rounded);
    if (!block) throw std::bad_alloc();
    // Only advice: where the kernel has no 2 MB page to give, 4 KB pages serve.
    ::madvise(block, rounded, MADV_HUGEPAGE);
    return block;
}

void FreeLarge(void* block, std::size_t bytes) noexcept
{
    if (!block) return;
    if (bytes < kLargeBlock)
        ::operator delete(block);
    else
        std::free(block);
}

}  // namespace platform
