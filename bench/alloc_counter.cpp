#include "bench/alloc_counter.h"

#include <atomic>
#include <cstddef>

// glibc's own allocator under its internal names; the definitions below take
// the place of malloc, calloc and realloc for the whole process (shared
// libraries included) and hand every call on to it.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* block, std::size_t size);

namespace {
std::atomic<std::uint64_t> allocations{0};
}

extern "C" void* malloc(std::size_t size) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

extern "C" void* calloc(std::size_t count, std::size_t size) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* block, std::size_t size) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(block, size);
}

namespace tidewell::bench {

std::uint64_t AllocationsSoFar() {
    return allocations.load(std::memory_order_relaxed);
}

}  // namespace tidewell::bench
