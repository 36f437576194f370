#include "ModelHeap.h"

#include "HeapPolicy.h"

#include <array>
#include <cstdlib>
#include <mutex>
#include <new>

namespace {

constexpr std::size_t granule = 8;
constexpr std::size_t largestPooled = 256;
// Blocks of one huge page: a file of millions of objects then costs a page fault per 2 MB
// instead of one per 4 KB, where the system lends huge pages on request.
constexpr std::size_t blockBytes = 2 * 1024 * 1024;

// A block of blockBytes aligned to its size, from the C library's heap so that memory it
// holds free is used first. throws std::bad_alloc
char *newBlock()
{
    void *block = std::aligned_alloc(blockBytes, blockBytes);
    if (!block)
        throw std::bad_alloc();
    preferHugePages(block, blockBytes);
    return static_cast<char *>(block);
}

// A freed object, linked to the next free one of its size.
struct FreeObject
{
    FreeObject *next;
};

class Pool
{
public:
    void *allocate(std::size_t size)
    {
        const std::size_t sizeClass = classOf(size);
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (FreeObject *object = m_free[sizeClass]) {
            m_free[sizeClass] = object->next;
            return object;
        }
        const std::size_t bytes = (sizeClass + 1) * granule;
        if (m_left < bytes) {
            m_next = newBlock();
            m_left = blockBytes;
        }
        void *object = m_next;
        m_next += bytes;
        m_left -= bytes;
        return object;
    }

    void release(void *memory, std::size_t size) noexcept
    {
        const std::size_t sizeClass = classOf(size);
        const std::lock_guard<std::mutex> lock(m_mutex);
        auto *object = static_cast<FreeObject *>(memory);
        object->next = m_free[sizeClass];
        m_free[sizeClass] = object;
    }

private:
    static std::size_t classOf(std::size_t size) { return (size + granule - 1) / granule - 1; }

    std::mutex m_mutex;
    std::array<FreeObject *, largestPooled / granule> m_free{};
    char *m_next = nullptr;
    std::size_t m_left = 0;
};

Pool &pool()
{
    // Never destroyed: objects may be freed by static destructors that run after this file's.
    static Pool *instance = new Pool;
    return *instance;
}

} // namespace

namespace ModelHeap {

void *allocate(std::size_t size)
{
    if (size == 0 || size > largestPooled)
        return ::operator new(size);
    return pool().allocate(size);
}

void release(void *memory, std::size_t size) noexcept
{
    if (!memory)
        return;
    if (size == 0 || size > largestPooled) {
        ::operator delete(memory);
        return;
    }
    pool().release(memory, size);
}

} // namespace ModelHeap
