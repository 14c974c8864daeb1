// Recycled storage for what a running game makes and drops every frame (entities, components,
// routine frames, their lists): freed blocks wait in per-size free lists for the next of their
// size, so a template spawned over and over stops touching the heap after its first copies.
#pragma once

#include <cstddef>
#include <type_traits>

namespace vl::recycler {

// A block of at least `size` bytes, aligned for any ordinary type; from the free list when one waits.
[[nodiscard]] void* Take(std::size_t size);
// Back to the calling thread's free list; `size` is what was asked of Take.
void Give(void* block, std::size_t size) noexcept;

// For standard containers whose storage should be recycled too.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() noexcept = default;
    template <class U>
    Allocator(const Allocator<U>& /*other*/) noexcept {}  // NOLINT: rebinding is implicit
    [[nodiscard]] T* allocate(std::size_t n) { return static_cast<T*>(Take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { Give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>& /*other*/) const noexcept {
        return true;
    }
    static_assert(alignof(T) <= alignof(std::max_align_t), "over-aligned types need their own storage");
};

}  // namespace vl::recycler
