// The heap allocation count kept by the replaced operator new of AllocationCounter.h, for the other
// source files of a program that includes that header once.
#pragma once

#include <atomic>
#include <cstddef>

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
