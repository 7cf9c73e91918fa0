// Any bytes as the text the player passes to DLLOpenFrame and to
// DLLGetContextHelp. The text lies in a heap block of exactly its length plus
// the terminator, so any read past the end is caught, however long the text;
// the caller's text must come back unchanged and the answers must match the
// reference model.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "frameindex/writer/index_writer.h"
#include "fuzz_support.h"
#include "reference_model.h"
#include "testing/module_reset.h"
#include "zq_anm/course_module.h"

namespace {

using namespace zq;
using namespace zq::fuzz;

std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

// Names the rewriting rules lead to, names that collide (one-character names
// all start at slot 0; the 0xE9 pairs all at 1001 and wrap round the table's
// end), the longest name, the empty name, bytes above 0x7F, and names that end
// on either side of the 8-byte words the lookup reads names in, one of them
// the longest that a query of 32 characters reaches through the rewriting.
std::vector<frameindex::IndexEntry> index_entries() {
    std::vector<frameindex::IndexEntry> entries = {
        {"P\\PAUSE.CMP", 1},
        {"P\\BREAK.CMP", 2},
        {"M\\XYD1.CMP", 3},
        {"M\\KAP07.AVI", 4},
        {"M\\CHDX", 5},
        {"M\\K", 6},
        {"ABC", 7},
        {"ABCD", 8},
        {"A", 9},
        {"B", 10},
        {"", 11},
        {std::string(31, 'N'), 12},
        {"Q3E004A.CMP", 13},
        {"B\\Q3D02801.CMP", 14},
        {bytes({0xFF, 0x43}), 15},
        {bytes({0xFF, 0x47}), 16},
        {"M\\XYE1.CMP", 17},
        {"DUP", 18},
        {"DUP", 19},
        {"NEG", -1},
    };
    for (int low = 0x43; low <= 0x63; low += 4) entries.push_back({bytes({0xE9, low}), 100 + low});
    entries.push_back({"M\\K" + std::string(28, 'Z'), 20});
    for (const int length : {7, 8, 9, 15, 16, 17, 23, 24, 25, 30}) {
        std::string name = "M\\XYD";
        while (name.size() < static_cast<std::size_t>(length))
            name += name.size() % 2 ? '\xE9' : 'Q';
        entries.push_back({name, 200 + length});
    }
    return entries;
}

const reference::NameTable& loaded_table() {
    static const reference::NameTable table = [] {
        const auto entries = index_entries();
        const std::string path = scratch_file("frames.idx");
        write_bytes(path, frameindex::encode_index(entries));
        reset_module_state();
        ZQ_FUZZ_CHECK(DLLInitANM(path.c_str()) == 1, "the fixed index does not load");
        std::vector<reference::Entry> model;
        for (const auto& e : entries) model.push_back({e.name, e.frame_value});
        return reference::NameTable(model);
    }();
    return table;
}

void check_unchanged(const char* text, const std::string& input, const char* export_name) {
    ZQ_FUZZ_CHECK(std::memcmp(text, input.data(), input.size()) == 0 && text[input.size()] == '\0',
                  std::string(export_name) + " changed the caller's text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const reference::NameTable& table = loaded_table();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const auto text = exact_text(input);
    const std::string as_text = text.get();  // up to the first zero byte

    const int frame = DLLOpenFrame(text.get());
    check_unchanged(text.get(), input, "DLLOpenFrame");
    const int expected_frame = reference::open_frame(&table, as_text);
    ZQ_FUZZ_CHECK(frame == expected_frame, "DLLOpenFrame gave " + std::to_string(frame) +
                                               ", expected " + std::to_string(expected_frame));

    const int help = DLLGetContextHelp(text.get());
    check_unchanged(text.get(), input, "DLLGetContextHelp");
    const int expected_help = reference::help_context(as_text);
    ZQ_FUZZ_CHECK(help == expected_help, "DLLGetContextHelp(\"" + as_text + "\") gave " +
                                             std::to_string(help) + ", expected " +
                                             std::to_string(expected_help));
    return 0;
}
