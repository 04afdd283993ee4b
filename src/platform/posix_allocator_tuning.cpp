#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#include "allocator_tuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace corvina {

void KeepLargeBlocksInHeap() {
#if defined(__GLIBC__)
    constexpr int kLargestHeapBlock = 32 << 20;
    constexpr int kFreeHeapKept = 32 << 20;
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, kFreeHeapKept);
#endif
}

}  // namespace corvina
