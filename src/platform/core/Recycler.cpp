#include "platform/core/Recycler.h"

#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VL_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define VL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define VL_POISON(p, n) ((void)(p), (void)(n))
#define VL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace vl::recycler {
namespace {

constexpr std::size_t kGranule = 16;
// Bigger blocks (level-sized buffers) are rare and go straight to the heap.
constexpr std::size_t kLargest = 64 * 1024;

// Set once this thread's lists are gone: blocks freed by static objects after that go to the heap.
thread_local bool t_listsGone = false;

struct FreeBlock {
    FreeBlock* next;
};

std::size_t ClassOf(std::size_t size) { return (size == 0 ? 1 : size + kGranule - 1) / kGranule; }

// One per thread, so no locks; a block freed on another thread than it came from simply joins that
// thread's lists. Free blocks are poisoned, so a use after destruction still trips the sanitizer.
class FreeLists {
public:
    FreeLists() = default;
    FreeLists(const FreeLists&) = delete;
    FreeLists& operator=(const FreeLists&) = delete;
    ~FreeLists() {
        t_listsGone = true;
        for (std::size_t c = 0; c < heads_.size(); ++c) {
            FreeBlock* b = heads_[c];
            while (b != nullptr) {
                VL_UNPOISON(b, c * kGranule);
                FreeBlock* next = b->next;
                ::operator delete(b);
                b = next;
            }
        }
    }

    void* Take(std::size_t cls) {
        if (cls < heads_.size() && heads_[cls] != nullptr) {
            FreeBlock* b = heads_[cls];
            VL_UNPOISON(b, cls * kGranule);
            heads_[cls] = b->next;
            return b;
        }
        return ::operator new(cls * kGranule);
    }

    void Give(void* block, std::size_t cls) {
        if (cls >= heads_.size()) heads_.resize(cls + 1, nullptr);
        auto* b = static_cast<FreeBlock*>(block);
        b->next = heads_[cls];
        heads_[cls] = b;
        VL_POISON(b, cls * kGranule);
    }

private:
    std::vector<FreeBlock*> heads_ = std::vector<FreeBlock*>(ClassOf(1024), nullptr);
};

FreeLists& Lists() {
    thread_local FreeLists lists;
    return lists;
}

}  // namespace

void* Take(std::size_t size) {
    if (size > kLargest || t_listsGone) return ::operator new(size);
    return Lists().Take(ClassOf(size));
}

void Give(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    if (size > kLargest || t_listsGone) {
        ::operator delete(block);
        return;
    }
    Lists().Give(block, ClassOf(size));
}

}  // namespace vl::recycler
