/*
 * Reads an index file with one fread into a static buffer and copies it into CopiedIndex. The file
 * holds a little-endian 16-bit entry count, then for each entry a 16-bit name length, the name
 * bytes XORed with scramble_key, and a 32-bit stored value that frame_value_of turns into the
 * entry's value. Each name goes into a heap block of its own, and build_plain_table then lays the
 * name table over the copied names. out.count grows only as each entry completes, so release()
 * frees exactly what a failed read left.
 */
#include "bench/baselines/copied_index.h"

#include <cstdio>
#include <cstdlib>

#include "frameindex/reader/index_format.h"
#include "frameindex/reader/name_table.h"

namespace zq::bench {
namespace {

// A plain name table: each entry walks the probe sequence from its start slot
// to the first free slot. Only where walks are long is the module's cleverer
// build (each start slot remembers how far it is full) any cheaper.
bool build_plain_table(CopiedIndex& index) {
    // Zeroed slots mean free. An entry is stored as its index plus one, so entry 0 can be told
    // apart from an empty slot.
    index.slots =
        static_cast<std::int16_t*>(std::calloc(frameindex::slot_count, sizeof(std::int16_t)));
    if (index.slots == nullptr) return false;
    for (int i = 0; i < index.count; ++i) {
        int slot = frameindex::name_hash(index.names[i]);
        // At most max_probes slots are tried. An entry that meets no free slot stays out of the
        // table, and the build still reports success.
        for (int k = 1; k <= frameindex::max_probes; ++k) {
            if (index.slots[slot] == 0) {
                index.slots[slot] = static_cast<std::int16_t>(i + 1);
                break;
            }
            slot = frameindex::next_probe(slot, k);
        }
    }
    return true;
}

}  // namespace

void CopiedIndex::release() {
    for (int i = 0; i < count; ++i) std::free(names[i]);
    std::free(names);
    std::free(values);
    std::free(slots);
    *this = CopiedIndex{};
}

bool read_copy_and_table(const char* path, CopiedIndex& out) {
    static unsigned char file[frameindex::largest_index_size + 1];
    std::FILE* stream = std::fopen(path, "rb");
    if (stream == nullptr) return false;
    const std::size_t size = std::fread(file, 1, sizeof file, stream);
    std::fclose(stream);
    if (size < 2) return false;
    // The count is read as signed 16 bits, so the bytes FF FF give -1, which the next line
    // rejects.
    const int count = static_cast<std::int16_t>(file[0] | (file[1] << 8));
    if (count < 0 || count > frameindex::max_entries) return false;
    auto** names =
        static_cast<char**>(std::calloc(static_cast<std::size_t>(count) + 1, sizeof(char*)));
    auto* values = static_cast<std::int32_t*>(
        std::calloc(static_cast<std::size_t>(count) + 1, sizeof(std::int32_t)));
    // out takes both arrays before the null check, so release() frees whichever allocation
    // succeeded.
    out = CopiedIndex{0, names, values};
    if (names == nullptr || values == nullptr) return false;
    std::size_t at = 2;
    for (int i = 0; i < count; ++i) {
        if (at + 2 > size) return false;
        const auto length = static_cast<std::size_t>(file[at] | (file[at + 1] << 8));
        at += 2;
        // The name and its 4-byte value are checked for room together: a 5-byte name starting at
        // offset 10 needs a size of at least 19.
        if (length > frameindex::max_name_length || at + length + 4 > size) return false;
        auto* name = static_cast<char*>(std::malloc(length + 1));
        if (name == nullptr) return false;
        for (std::size_t k = 0; k < length; ++k) {
            name[k] = static_cast<char>(file[at + k] ^ frameindex::scramble_key);
        }
        name[length] = '\0';
        at += length;
        const std::uint32_t stored = static_cast<std::uint32_t>(file[at]) |
                                     (static_cast<std::uint32_t>(file[at + 1]) << 8) |
                                     (static_cast<std::uint32_t>(file[at + 2]) << 16) |
                                     (static_cast<std::uint32_t>(file[at + 3]) << 24);
        at += 4;
        names[i] = name;
        values[i] = frameindex::frame_value_of(stored);
        out.count = i + 1;
    }
    return build_plain_table(out);
}

}  // namespace zq::bench
