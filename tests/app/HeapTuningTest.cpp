#include <gtest/gtest.h>

#include "app/HeapTuning.h"

#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace ditmora::app {
namespace {

// AddressSanitizer brings its own allocator, which glibc's settings do not reach.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// After a large mapped block is freed, glibc would serve the next blocks of that
// size from the ordinary heap; with the tuning on they keep getting mappings of
// their own (and so grow by remapping instead of copying).
TEST(HeapTuning, LargeBlocksGetMappingsOfTheirOwnEvenAfterOneWasFreed)
{
    keepLargeBlocksMapped();
    void* first = std::malloc(8 << 20);
    ASSERT_NE(first, nullptr);
    std::free(first);  // the free that raises glibc's own threshold
    const int mappedBefore = mallinfo2().hblks;
    void* block = std::malloc(4 << 20);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(mallinfo2().hblks, mappedBefore + 1);
    std::free(block);
}
#endif

}  // namespace
}  // namespace ditmora::app
