#include "platform/render/shell/HeapTuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vl {

void KeepHeapAcrossFrames() {
#if defined(__GLIBC__)
    constexpr int kMiB = 1024 * 1024;
    // Far above what one frame frees, so the top of the heap is never trimmed between frames.
    mallopt(M_TRIM_THRESHOLD, 512 * kMiB);
    // Large frame buffers come from the reusable heap instead of fresh mappings; 32 MiB is the
    // allocator's upper bound for this setting.
    mallopt(M_MMAP_THRESHOLD, 32 * kMiB);
    mallopt(M_TOP_PAD, 16 * kMiB);
#endif
}

}  // namespace vl
