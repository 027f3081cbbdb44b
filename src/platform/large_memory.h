// Memory for the large tables a list load fills in one go (a database's text,
// the cells of its rows): asked for in 2 MB pages where the kernel allows it,
// so that filling it costs a few page faults instead of one per 4 KB page. On
// a virtual machine each fault is dear, and a warm start fills some 10 MB.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace platform {

// Blocks at least this large go to 2 MB pages; smaller ones are ordinary.
inline constexpr std::size_t kLargeBlock = std::size_t(1) << 20;

// Throws std::bad_alloc when the memory cannot be had; FreeLarge takes the size asked for.
void* AllocateLarge(std::size_t bytes);
void FreeLarge(void* block, std::size_t bytes) noexcept;

// A std::vector of this allocator keeps a large reserve in 2 MB pages.
template <class T>
struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <class U>
    LargeAllocator(const LargeAllocator<U>&) noexcept {}
    T* allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(AllocateLarge(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { FreeLarge(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const LargeAllocator<U>&) const noexcept { return true; }
};

}  // namespace platform
