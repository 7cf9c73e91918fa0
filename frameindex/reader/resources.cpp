/*
 * Hands each request straight to calloc, free or fopen in binary read mode.
 */
#include "frameindex/reader/resources.h"

#include <cstdlib>

namespace zq::frameindex {

void* allocate_zeroed(std::size_t count, std::size_t size) {
    return std::calloc(count, size);
}

void release(void* block) {
    std::free(block);
}

std::FILE* open_for_reading(const char* path) {
    return std::fopen(path, "rb");
}

}  // namespace zq::frameindex
