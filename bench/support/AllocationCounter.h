// Counts heap allocations by replacing the global operator new and delete. Include it in exactly one
// source file of a benchmark program (the replacements are definitions).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace vl::bench {

inline std::atomic<std::size_t> g_allocations{0};
// When set, only threads that marked themselves count: a GL driver's worker threads are not ours.
inline std::atomic<bool> g_countMarkedThreadsOnly{false};
inline thread_local bool t_markedForCounting = false;

[[nodiscard]] inline std::size_t Allocations() { return g_allocations.load(std::memory_order_relaxed); }

inline void CountAllocation() {
    if (!g_countMarkedThreadsOnly.load(std::memory_order_relaxed) || t_markedForCounting)
        g_allocations.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace vl::bench

// GCC cannot see that these replacements pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    vl::bench::CountAllocation();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    vl::bench::CountAllocation();
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
