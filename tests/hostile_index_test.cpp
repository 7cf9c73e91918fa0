// Index files made to break the loader: cut short at every byte, name lengths
// and entry counts at and past their limits, names that all start their probe
// walk in one slot. Each file must load or be refused exactly as the module
// promises, a refused one must leave nothing behind, and the module must
// still take a good file afterwards.
#include <cstdint>
#include <string>
#include <vector>

#include "frameindex/reader/index_format.h"
#include "module_exports.h"

namespace zq::test {
namespace {

using frameindex::append_16;
using frameindex::append_32;
using frameindex::append_entry;
using frameindex::IndexEntry;
using Bytes = std::vector<unsigned char>;

struct Lookup {
    std::string name;
    int value;  // what DLLOpenFrame answers once the file has loaded
};

struct HostileFile {
    std::string what;
    Bytes bytes;
    bool loads;
    std::vector<Lookup> lookups;
};

template <class Build>
Bytes file_of(Build build) {
    Bytes raw;
    build(raw);
    return raw;
}

std::string hex_escaped(const std::string& name) {
    std::string out;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out.push_back(c);
        } else {
            out += "\\x";
            out.push_back("0123456789ABCDEF"[byte >> 4]);
            out.push_back("0123456789ABCDEF"[byte & 15]);
        }
    }
    return out.size() > 40 ? out.substr(0, 40) + "... (" + std::to_string(name.size()) + ")" : out;
}

class HostileIndex : public ExportsTest {
protected:
    static constexpr int good_value = 4242;

    // Loads the file from scratch and checks the answer. A refused file must
    // leave the module exactly as it was before the call, so that the good
    // file loads right after it without any reset.
    static void expect(const HostileFile& file) {
        SCOPED_TRACE(file.what);
        fresh_module();
        const int result = api().init_anm(write_file("hostile.idx", file.bytes).c_str());
        if (file.loads) {
            ASSERT_EQ(result, 1);
            EXPECT_TRUE(animations_installed());
            for (const Lookup& l : file.lookups) {
                EXPECT_EQ(api().open_frame(l.name.c_str()), l.value) << hex_escaped(l.name);
            }
            return;
        }
        EXPECT_EQ(result, 0);
        EXPECT_FALSE(animations_installed());
        for (const Lookup& l : file.lookups) EXPECT_EQ(api().open_frame(l.name.c_str()), -1);
        EXPECT_EQ(api().open_frame("GOOD"), -1);
        const auto good = write_index({{"GOOD", good_value}}, "good.idx");
        ASSERT_EQ(api().init_anm(good.c_str()), 1);
        EXPECT_EQ(api().open_frame("GOOD"), good_value);
    }
};

TEST_F(HostileIndex, AFileCutShortAtAnyByteIsRefused) {
    // The longest name, the empty name and a name the player asks for by
    // another spelling: every field kind lies somewhere in the file.
    const std::vector<IndexEntry> entries = {
        {"M\\KAP01.AVI", 1}, {"", 2}, {std::string(31, 'N'), 3}};
    const Bytes whole = frameindex::encode_index(entries);
    for (std::size_t size = 0; size < whole.size(); ++size) {
        // No bytes at all is the empty index, which loads; any other cut
        // ends inside the count or inside an entry.
        expect({std::string("cut to ").append(std::to_string(size)).append(" bytes"),
                Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)),
                size == 0,
                {{"M\\KAP01.AVI", -1}}});
    }
    expect(
        {"whole file",
         whole,
         true,
         {{"M\\CHAP01.AVI", 1}, {"", 2}, {std::string(31, 'N'), 3}, {std::string(32, 'N'), -1}}});
}

TEST_F(HostileIndex, NameLengthsOutsideZeroToThirtyOneAreRefused) {
    auto one_entry = [](std::int16_t length, std::size_t name_bytes) {
        return file_of([=](Bytes& r) {
            append_16(r, 1);
            append_16(r, length);
            r.insert(r.end(), name_bytes,
                     static_cast<unsigned char>('L' ^ frameindex::scramble_key));
            append_32(r, frameindex::store_value(7));
        });
    };
    const HostileFile files[] = {
        {"length -1", one_entry(-1, 0), false, {}},
        {"length -32768", one_entry(-32768, 0), false, {}},
        {"length 0", one_entry(0, 0), true, {{"", 7}, {"L", -1}}},
        {"length 31", one_entry(31, 31), true, {{std::string(31, 'L'), 7}}},
        {"length 32", one_entry(32, 32), false, {}},
        {"length 32767, the bytes present", one_entry(32767, 32767), false, {}},
        {"length 32767, the file ending at once", one_entry(32767, 0), false, {}},
    };
    for (const HostileFile& file : files) expect(file);
}

TEST_F(HostileIndex, EntryCountsAtAndPastTheLimits) {
    auto entries_of = [](int count) {
        std::vector<IndexEntry> entries;
        for (int i = 0; i < count; ++i)
            entries.push_back({std::string("F").append(std::to_string(i)), i * 3});
        return entries;
    };
    auto counted = [](std::int16_t count, const std::vector<IndexEntry>& entries) {
        return file_of([&](Bytes& r) {
            append_16(r, count);
            for (const IndexEntry& e : entries) append_entry(r, e.name, e.frame_value);
        });
    };
    const HostileFile files[] = {
        {"count -32768, entries after it", counted(-32768, entries_of(2)), true, {{"F0", -1}}},
        {"count -1, entries after it", counted(-1, entries_of(2)), true, {{"F0", -1}}},
        {"count 0, entries after it", counted(0, entries_of(2)), true, {{"F0", -1}}},
        {"count 0 alone", counted(0, {}), true, {{"F0", -1}}},
        {"count 1024, all present",
         frameindex::encode_index(entries_of(1024)),
         true,
         {{"F0", 0}, {"F1023", 3069}, {"F1024", -1}}},
        {"count 1024, one entry present", counted(1024, entries_of(1)), false, {}},
        {"count 1025, all present", counted(1025, entries_of(1025)), false, {{"F0", -1}}},
        {"count 32767, two entries present", counted(32767, entries_of(2)), false, {{"F0", -1}}},
        {"count 32767 alone", counted(32767, {}), false, {}},
    };
    for (const HostileFile& file : files) expect(file);
}

TEST_F(HostileIndex, TheLargestFileThatLoadsIsReadToItsLastByte) {
    // 1024 entries with 31-byte names: every byte of the biggest index the
    // module accepts must be read, bytes after it must not matter, and one
    // byte less is a file cut short.
    std::vector<IndexEntry> entries;
    for (int i = 0; i < frameindex::max_entries; ++i) {
        std::string name(31, 'N');
        name[0] = static_cast<char>(0x21 + i % 94);
        name[1] = static_cast<char>(0x21 + i / 94);
        entries.push_back({name, i - 512});
    }
    const Bytes largest = frameindex::encode_index(entries);
    ASSERT_EQ(largest.size(), 2u + 1024u * (2u + 31u + 4u));
    Bytes longer = largest;
    longer.insert(longer.end(), {0xFF, 0xFF, 0xFF});
    for (const Bytes& bytes : {largest, longer}) {
        expect({std::to_string(bytes.size()) + " bytes",
                bytes,
                true,
                // Entry 1008 is the last one the name table has room for
                // (the 15 after it find no free slot).
                {{entries.front().name, entries.front().frame_value},
                 {entries[1008].name, 1008 - 512},
                 {entries.back().name, -1}}});
    }
    expect({"one byte short", Bytes(largest.begin(), largest.end() - 1), false, {}});
}

TEST_F(HostileIndex, NamesOfOneRepeatedByteAllCollideAndEachIsFound) {
    // A byte repeated a multiple of four times XORs its words away, and a
    // single character starts at slot 0 as well: all these names start their
    // walk in slot 0. Bytes above 0x7F count as unsigned.
    std::vector<IndexEntry> entries;
    for (const int byte : {0x41, 0x5A, 0x30, 0x7F, 0x80, 0xE9, 0xFF}) {
        for (const std::size_t length :
             {std::size_t{1}, std::size_t{4}, std::size_t{8}, std::size_t{28}}) {
            entries.push_back({std::string(length, static_cast<char>(byte)),
                               static_cast<int>(entries.size()) + 100});
        }
    }
    std::vector<Lookup> lookups;
    for (const IndexEntry& e : entries) lookups.push_back({e.name, e.frame_value});
    lookups.push_back({std::string(12, 'A'), -1});  // same slot, not in the file

    // The scramble key repeated is stored as zero bytes: such names load as
    // the empty name, and the first of them is the one found.
    const Bytes key_names = file_of([](Bytes& r) {
        append_16(r, 2);
        for (const int value : {1, 2}) {
            append_16(r, 4);
            r.insert(r.end(), 4, static_cast<unsigned char>(0));
            append_32(r, frameindex::store_value(value));
        }
    });

    expect({"repeated bytes", frameindex::encode_index(entries), true, lookups});
    expect({"repeated scramble key", key_names, true, {{"", 1}}});
}

// 1024 names that all start their probe walk in one slot. The walk reaches
// exactly 525 distinct slots from slot 0 and from slot 1023 within its probe
// bound, and then repeats slot 0: insertion fills those 525 in file order, every
// later name is kept out and cannot be found, and a lookup of a missing name
// with the same start stops at the probe bound.
TEST_F(HostileIndex, AThousandAndTwentyFourNamesOfOneStartSlotFillWhatTheWalkReaches) {
    constexpr std::size_t reach = 525;
    struct Case {
        const char* what;
        std::vector<IndexEntry> entries;
        std::string missing;
    };
    std::vector<IndexEntry> slot_0;
    for (int i = 0; i < 1024; ++i) {
        // A word written twice XORs itself away.
        const std::string word = {static_cast<char>(0x21 + i % 94),
                                  static_cast<char>(0x21 + i / 94)};
        slot_0.push_back({word + word, i});
    }
    std::vector<IndexEntry> slot_1023;
    for (int first = 0x21; slot_1023.size() < 1024; ++first) {
        for (int second = 0x21; second < 0x7F && slot_1023.size() < 1024; ++second) {
            // XORing the name's two words leaves the low ten bits all set.
            const int third = first ^ 0xFF;
            const int fourth = second ^ 0x03;
            if (third == frameindex::scramble_key || fourth == frameindex::scramble_key) continue;
            const std::string name = {static_cast<char>(first), static_cast<char>(second),
                                      static_cast<char>(third), static_cast<char>(fourth)};
            slot_1023.push_back({name, static_cast<int>(slot_1023.size())});
        }
    }
    const Case cases[] = {
        {"1024 names starting at slot 0", slot_0, "AAAA"},
        {"1024 names starting at slot 1023", slot_1023, "\xFF\x03"},
    };
    for (const Case& c : cases) {
        std::vector<Lookup> lookups;
        for (const IndexEntry& e : c.entries) {
            const bool placed = static_cast<std::size_t>(e.frame_value) < reach;
            lookups.push_back({e.name, placed ? e.frame_value : -1});
        }
        lookups.push_back({c.missing, -1});
        expect({c.what, frameindex::encode_index(c.entries), true, lookups});
    }
}

TEST_F(HostileIndex, QueriesOverSixtyThreeCharactersAreNotFound) {
    const std::string longest(31, 'Q');
    const HostileFile file = {
        "query lengths",
        frameindex::encode_index(std::vector<IndexEntry>{{longest, 5}, {"M\\K", 6}}),
        true,
        {{longest, 5},
         {"M\\C", 6},
         {std::string(63, 'Q'), -1},
         {std::string(64, 'Q'), -1},
         {std::string(100000, 'Q'), -1}}};
    expect(file);
    EXPECT_EQ(api().open_frame(nullptr), -1);
}

}  // namespace
}  // namespace zq::test
