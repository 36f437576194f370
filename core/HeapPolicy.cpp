#include "HeapPolicy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#endif

namespace {

#if defined(__GLIBC__)
// Where the first growth of the heap is kept, so that the compiler cannot drop it.
void *volatile heapGrowth = nullptr;
#endif

} // namespace

void configureHeapForDocuments()
{
#if defined(__GLIBC__)
    constexpr int keptFreeBytes = 64 * 1024 * 1024;
    constexpr int largestHeapBlock = 32 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, keptFreeBytes);
    mallopt(M_MMAP_THRESHOLD, largestHeapBlock);
    // A file's blocks fill the heap in one sweep, and every fresh 4 KB page costs a fault that
    // takes more time than reading the block into it. So the heap grows by 64 MB at once and
    // that room is served in 2 MB pages where the system grants them on request (a page is
    // still only taken when it is first touched).
    mallopt(M_TOP_PAD, keptFreeBytes);
    auto *const before = static_cast<char *>(sbrk(0));
    heapGrowth = std::malloc(1024 * 1024);
    std::free(heapGrowth);
    heapGrowth = nullptr;
    auto *const after = static_cast<char *>(sbrk(0));
    if (before != reinterpret_cast<char *>(-1) && after > before)
        preferHugePages(before, std::size_t(after - before));
#endif
}

void preferHugePages(void *data, std::size_t size)
{
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t hugePage = 2 * 1024 * 1024;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t start = (begin + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t end = begin + size;
    if (end > start)
        madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

void releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
