#include "app/HeapTuning.h"

#include <cstdlib>  // defines __GLIBC__ where glibc is the C library

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace ditmora::app {

namespace {

// Blocks from this size up are mapped on their own.
constexpr int kMappedBlockBytes = 1 << 20;

}  // namespace

void keepLargeBlocksMapped()
{
#ifdef __GLIBC__
    // glibc raises its mapping threshold after a large mapped block is freed,
    // up to 32 MiB. A buffer that then grows past a few megabytes comes from
    // the ordinary heap, and each time it grows glibc copies it whole into
    // fresh memory: loading a 20 MB text held the window for 60 to 90 ms at a
    // time in one such copy. With a fixed threshold a growing block is moved by
    // mremap, page tables only. Blocks this large are rare, so the extra
    // mappings cost nothing measurable.
    mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes);
#endif
}

}  // namespace ditmora::app
