#include "HeapPolicy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void configureHeapForDocuments()
{
#if defined(__GLIBC__)
    constexpr int keptFreeBytes = 64 * 1024 * 1024;
    constexpr int largestHeapBlock = 32 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, keptFreeBytes);
    mallopt(M_MMAP_THRESHOLD, largestHeapBlock);
#endif
}
