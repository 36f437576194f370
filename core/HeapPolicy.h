#pragma once

#include <cstddef>

// The allocator settings of a process that reads and writes whole exam files. By default the C
// library gives freed memory at the top of its heap back to the system as soon as a little of
// it is free, and serves every block of 128 KB or more with a mapping of its own. A document of
// many thousand blocks, freed last block first, then returns its pages one system call at a
// time, and the next document takes them back one page fault at a time. With these settings
// up to 64 MB of freed memory stays with the process and blocks up to 32 MB come from the heap,
// so the next file reuses the pages; the heap grows by 64 MB at once, in huge pages where the
// system offers them. Call once, at the start of main.
void configureHeapForDocuments();

// Gives the freed memory the settings above keep back to the system at once: for when a large
// passing use (the print preview) is over and no document is about to take its place.
void releaseFreedMemory();

// Asks for the whole 2 MB pages inside the size bytes at data to be served as huge pages where
// the system grants them on request: a fresh page is taken at its first touch, and on a large
// fresh buffer those faults cost more than filling it. Pages already touched keep their size.
void preferHugePages(void *data, std::size_t size);
