#pragma once

#include <cstddef>

// Memory for the small model objects a file may hold millions of (exams, question sets):
// carved from large blocks, without the per-block header and rounding of the C library, so
// that an empty exam costs its own size. Freed objects are kept for the next ones of their
// size; the blocks stay with the process. Safe to use from any thread.
namespace ModelHeap {

// Memory for an object of size bytes, aligned for any object of that size.
// throws std::bad_alloc
void *allocate(std::size_t size);
// Gives back memory that allocate returned for the same size.
void release(void *memory, std::size_t size) noexcept;

} // namespace ModelHeap

// Declares class-level allocation through ModelHeap for a class and everything derived from it.
#define OXA_MODEL_HEAP_ALLOCATED                                                                   \
    static void *operator new(std::size_t size) { return ModelHeap::allocate(size); }             \
    static void operator delete(void *memory, std::size_t size) noexcept { ModelHeap::release(memory, size); }
