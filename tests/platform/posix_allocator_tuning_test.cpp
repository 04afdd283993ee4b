// The allocator setting the window starts with: a large block comes from the
// heap rather than from pages mapped for it alone.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>

#include "platform/allocator_tuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace corvina {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizerAllocator = true;  // it ignores the C library's settings
#else
constexpr bool kSanitizerAllocator = false;
#endif

TEST(AllocatorTuning, KeepsLargeBlocksInTheHeap) {
#if defined(__GLIBC__)
    if (kSanitizerAllocator) GTEST_SKIP() << "a sanitizer's allocator serves this build";
    KeepLargeBlocksInHeap();
    const std::size_t mappedBefore = mallinfo2().hblks;
    // Far above the allocator's own first threshold (128 KiB), which a fresh
    // process has not moved yet.
    void* block = std::malloc(std::size_t{8} << 20);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(mallinfo2().hblks, mappedBefore);
    std::free(block);
#else
    GTEST_SKIP() << "only the GNU C library's allocator is set";
#endif
}

}  // namespace
}  // namespace corvina
