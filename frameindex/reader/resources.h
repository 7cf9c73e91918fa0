// The one door through which the module takes from the system what can run
// out: memory from the process heap, and the stream of the index file. Every
// block the module and the index reader allocate comes from allocate_zeroed,
// which alone calls the C library's allocator (calloc); the index file is
// opened by open_for_reading alone (fopen). So a test that sees those two
// calls fail sees every allocation of a load fail, in the module file as
// shipped.
#ifndef ZQ_ANM_FRAMEINDEX_READER_RESOURCES_H
#define ZQ_ANM_FRAMEINDEX_READER_RESOURCES_H

#include <cstddef>
#include <cstdio>

namespace zq::frameindex {

// `count` elements of `size` bytes, every byte zero; null when memory runs
// out or the total does not fit in a size_t.
void* allocate_zeroed(std::size_t count, std::size_t size);

// Gives back a block from allocate_zeroed; null gives back nothing.
void release(void* block);

// The file at `path` opened for reading, untranslated; null when it cannot
// be opened or memory runs out.
std::FILE* open_for_reading(const char* path);

}  // namespace zq::frameindex

#endif
