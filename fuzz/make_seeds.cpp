// Writes the seed corpus of the fuzz targets: real index files (good ones and
// the damaged shapes the loader must refuse), the texts the player passes,
// and call sequences that walk through every export the way the player does.
// Seeds only give the fuzzer a head start; it finds the rest.
//
//   zq_fuzz_seeds CORPUS_FOLDER     (normally fuzz/corpus)
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "call_sequence_ops.h"
#include "frameindex/reader/index_format.h"
#include "frameindex/writer/index_writer.h"
#include "zq_anm/course_module.h"

namespace {

using namespace zq::fuzz;
using zq::frameindex::IndexEntry;
using Bytes = std::vector<unsigned char>;

// Root folder taken from the command line; write puts each target's seeds in a subfolder of it
// named after the target.
std::filesystem::path corpus;

// Creates the target's folder on demand and truncates any file of the same name, so running the
// tool again rewrites the corpus in place.
void write(const std::string& target, const std::string& name, const Bytes& bytes) {
    const auto folder = corpus / target;
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void write(const std::string& target, const std::string& name, const std::string& text) {
    write(target, name, Bytes(text.begin(), text.end()));
}

// Builds a string from byte values given as ints, so bytes above 0x7F or unprintable bytes can be
// written inline; each value is cut to a char.
std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

Bytes index(const std::vector<IndexEntry>& entries) {
    return zq::frameindex::encode_index(entries);
}

void index_file_seeds() {
    using namespace zq::frameindex;
    // A plain index of four names with values 1 to 4; cut_in_value below is made from it as well.
    const std::vector<IndexEntry> frames = {
        {"M\\KAP01.AVI", 1}, {"P\\PAUSE.CMP", 2}, {"Q3E004A.CMP", 3}, {"B\\Q3D02801.CMP", 4}};
    write("index_file", "frames.idx", index(frames));
    // Names the query rewriting maps onto, plus one name stored twice with different values.
    write("index_file", "rewrite_targets.idx",
          index({{"P\\PAUSE.CMP", 10},
                 {"P\\BREAK.CMP", 11},
                 {"M\\XYD1.CMP", 12},
                 {"M\\XYE1.CMP", 13},
                 {"M\\CHDX", 15},
                 {"M\\K", 16},
                 {"DUP", 1},
                 {"DUP", 2}}));

    std::vector<IndexEntry> wrapping;
    // Nine two-byte names, 0xE9 then 0x43, 0x47 ... 0x63. Under the reference model's hash the
    // word is 0xE9 | low << 8, and only the low two bits of low survive the 10-bit mask. They are
    // 3 in each, so every name starts at 0x3E9 = 1001. The probe walk 1001, 1002, 1004, 1007,
    // 1011, 1016, 1022 then runs past the end and restarts at slot 0.
    for (int low = 0x43; low <= 0x63; low += 4) wrapping.push_back({bytes({0xE9, low}), low});
    write("index_file", "collide_at_1001.idx", index(wrapping));

    std::vector<IndexEntry> one_hash;
    for (int i = 0; i < max_entries; ++i) {
        // Each name is a two-character word written twice, and a word XORed with itself gives 0,
        // so all max_entries names start at slot 0 and fill the table by probing alone.
        const std::string word = bytes({0x21 + i % 94, 0x21 + i / 94});
        one_hash.push_back({word + word, i});
    }
    write("index_file", "1024_one_hash.idx", index(one_hash));

    std::vector<IndexEntry> repeated;
    // Each letter at lengths 1, 4, 8 and 12: one character is too short to hash and starts at 0,
    // and 4, 8 or 12 equal characters XOR equal words in pairs to 0, so all 104 entries share
    // start slot 0.
    for (int c = 'A'; c <= 'Z'; ++c) {
        for (const std::size_t length :
             {std::size_t{1}, std::size_t{4}, std::size_t{8}, std::size_t{12}})
            repeated.push_back({std::string(length, static_cast<char>(c)), c});
    }
    write("index_file", "repeated_bytes.idx", index(repeated));

    // A zero-length file is an empty index without a problem, while a single byte cannot hold the
    // 16-bit entry count.
    write("index_file", "empty.idx", Bytes{});
    write("index_file", "one_byte.idx", Bytes{0x01});
    write("index_file", "names_31_and_0.idx", index({{std::string(31, 'N'), 31}, {"", 0}}));

    std::vector<IndexEntry> every_length;
    // Lengths 0 up to max_name_length: shorter names are prefixes of "M\XYD", longer ones pad it
    // with 0xE9 bytes.
    for (int length = 0; length <= max_name_length; ++length) {
        std::string name = "M\\XYD";
        name.resize(static_cast<std::size_t>(length), '\xE9');
        every_length.push_back({name, length});
    }
    // A 31-character name with "K" third, reachable through the "C" rewrite.
    every_length.push_back({"M\\K" + std::string(28, 'Z'), 99});
    write("index_file", "every_length.idx", index(every_length));

    // Hand-built files from here on, laid out field by field rather than through encode_index, so
    // they can hold counts and lengths the writer would not produce.
    Bytes raw;
    // A count of -1 followed by one entry; the reference model runs its entry loop zero times on a
    // negative count, so this reads as an empty index and the entry is never read.
    append_16(raw, -1);
    append_entry(raw, "NEVER", 1);
    write("index_file", "count_minus_1.idx", raw);

    raw.clear();
    // One entry more than the limit; reading stops at the count with too_many_entries.
    append_16(raw, max_entries + 1);
    append_entry(raw, "FIRST", 1);
    write("index_file", "count_1025.idx", raw);

    raw.clear();
    append_16(raw, 1);
    // Count 1 and a name length field of 32, with the file ending right after that field.
    append_16(raw, 32);
    write("index_file", "name_length_32.idx", raw);

    raw.clear();
    append_16(raw, 2);
    // A name holding the scramble key byte, which the index cuts short, followed by a second entry
    // that must still be read from the right offset.
    append_entry(raw, std::string("AB") + static_cast<char>(scramble_key) + "CD", 1);
    append_entry(raw, "NEXT", 2);
    write("index_file", "key_byte_in_name.idx", raw);

    Bytes cut = index(frames);
    // Dropping the last two bytes leaves half of the last entry's four-byte value, so loading must
    // fail with truncated_value on that entry.
    cut.resize(cut.size() - 2);
    write("index_file", "cut_in_value.idx", cut);
}

void frame_text_seeds() {
    // Rewrite cases, help keys in several shapes, 63 and 64 characters around the longest query
    // that can be looked up, and 32 and 33 characters around the longest query that can still find
    // a stored name.
    const std::string texts[] = {
        "P\\BREAK.CMP",
        "M\\CHAP07.AVI",
        "M\\XYE1.CMP",
        "M\\CHEX",
        "M\\C",
        "ABCD",
        "4.1",
        "5.3a",
        "101.3a",
        "5a.1",
        "29a",
        "119",
        std::string(63, 'M'),
        std::string(64, 'M'),
        std::string(15, '1'),
        "123456789012345a",
        bytes({0xE9, 0x67}),
        "M\\CH" + std::string(28, 'Z'),
        "M\\CH" + std::string(29, 'Z'),
    };
    // Files are named text_0, text_1 ... by position, so inserting a text renames every seed after
    // it; the empty text gets its own file name.
    int n = 0;
    for (const std::string& text : texts)
        write("frame_text", std::string("text_").append(std::to_string(n++)), text);
    write("frame_text", "empty", std::string());
}

// Builds a call-sequence input with the encoding of call_sequence_ops.h.
class Program {
public:
    // The choice follows the op byte as one raw byte.
    Program& init(IndexChoice choice) {
        op(Op::init);
        bytes_.push_back(static_cast<unsigned char>(choice));
        return *this;
    }
    Program& open_frame(const std::string& text) { return op(Op::open_frame).text(text); }
    Program& context_help(const std::string& text) { return op(Op::context_help).text(text); }
    Program& get_title(int kind, int index) { return op(Op::get_title).number(kind).number(index); }
    Program& get_anm(int kind, int index, int slot, std::optional<int> cursor = std::nullopt) {
        return anm(Op::get_anm, kind, index, slot, cursor);
    }
    Program& run_anm(int kind, int index, int slot, std::optional<int> cursor = std::nullopt) {
        return anm(Op::run_anm, kind, index, slot, cursor);
    }
    Program& next_tpc(int group, int flag, const std::vector<int>& list = {}) {
        op(Op::next_tpc).number(group).number(flag);
        // A caller list follows only for a group outside 0..4; for groups 0 to 4 the list argument
        // is dropped.
        return group < 0 || group > 4 ? caller_list(list) : *this;
    }
    Program& run_tpc(int group, const std::vector<int>& list = {}) {
        op(Op::run_tpc).number(group);
        return group < 0 || group > 4 ? caller_list(list) : *this;
    }
    // Writes the count byte 0xFF directly, since 300 numbers cannot pass through caller_list's
    // single count byte.
    Program& long_caller_list_search(int group) {
        op(Op::run_tpc).number(group);
        bytes_.push_back(0xFF);  // 300 numbers, more than the module copies
        for (int i = 0; i < 300; ++i) number(i % 120);
        return *this;
    }
    const Bytes& bytes() const { return bytes_; }

private:
    Program& op(Op o) {
        bytes_.push_back(static_cast<unsigned char>(o));
        return *this;
    }
    Program& number(int value) {
        // Values from -16 to 191 fit one byte through small_number; any other value is 0xFF and
        // then four bytes, low byte first: 300 becomes FF 2C 01 00 00.
        if (value >= -16 && value <= 191) {
            bytes_.push_back(small_number(value));
            return *this;
        }
        bytes_.push_back(0xFF);
        const auto v = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<unsigned char>(v >> (8 * i)));
        return *this;
    }
    Program& text(const std::string& t) {
        // One length byte, then the raw characters with no terminating zero.
        bytes_.push_back(static_cast<unsigned char>(t.size()));
        bytes_.insert(bytes_.end(), t.begin(), t.end());
        return *this;
    }
    Program& anm(Op o, int kind, int index, int slot, std::optional<int> cursor) {
        op(o).number(kind).number(index);
        // The slot is a raw byte; then keep_cursor alone, or set_cursor followed by the cursor as
        // a number.
        bytes_.push_back(static_cast<unsigned char>(slot));
        if (!cursor) {
            bytes_.push_back(keep_cursor);
            return *this;
        }
        bytes_.push_back(set_cursor);
        return number(*cursor);
    }
    Program& caller_list(const std::vector<int>& list) {
        bytes_.push_back(static_cast<unsigned char>(list.size()));
        for (int n : list) number(n);
        return *this;
    }

    Bytes bytes_;
};

void call_sequence_seeds() {
    const auto seed = [](const std::string& name, const Program& p) {
        write("call_sequence", name, p.bytes());
    };
    seed("searches", Program()
                         .init(IndexChoice::good)
                         .run_tpc(0)
                         .run_tpc(1)
                         .run_tpc(2)
                         .run_tpc(3)
                         .run_tpc(4)
                         .next_tpc(2, 0)
                         .next_tpc(4, 1)
                         .next_tpc(3, 1));
    // Groups 7, -1 and 9 lie outside 0..4, so each of these calls carries its list.
    seed("caller_lists", Program()
                             .init(IndexChoice::good)
                             .run_tpc(7, {4, 28, 118})
                             .next_tpc(-1, 0, {119, 33})
                             .next_tpc(-1, 1, {1})
                             .next_tpc(9, 1, {5})
                             .long_caller_list_search(5));
    seed("animations", Program()
                           .init(IndexChoice::good)
                           .run_anm(1, 0, 0)
                           .run_anm(1, 0, 0)
                           .run_anm(1, 1, 1)
                           .run_anm(0, 4, 2)
                           .run_anm(-1, ZQ_ANM_ANIMATION_COUNT - 1, 3)
                           .get_title(1, 0)
                           .get_title(1, ZQ_ANM_ANIMATION_COUNT - 1));
    Program interleaved;
    interleaved.init(IndexChoice::good);
    // Forty rounds alternating two animations in slots 0 and 1, each call keeping its cursor.
    for (int i = 0; i < 40; ++i) interleaved.get_anm(1, 0, 0).get_anm(1, 1, 1);
    seed("interleaved_animations", interleaved);
    // No init first; the titles probe the last page of each count and one past it, plus index -1.
    seed("page_runs", Program()
                          .run_anm(2, 3, 0)
                          .run_anm(2, ZQ_ANM_TOPIC_PAGE_COUNT - 1, 1)
                          .run_anm(3, 40, 2)
                          .get_title(2, ZQ_ANM_TOPIC_PAGE_COUNT - 1)
                          .get_title(2, ZQ_ANM_TOPIC_PAGE_COUNT)
                          .get_title(3, ZQ_ANM_EXAMPLE_PAGE_COUNT - 1)
                          .get_title(3, ZQ_ANM_EXAMPLE_PAGE_COUNT)
                          .get_title(4, 0)
                          .get_title(2, -1));
    // Cursors past the steps, negative, and INT32_MAX, which takes the five-byte number form, then
    // an index of INT32_MIN.
    seed("odd_cursors", Program()
                            .init(IndexChoice::good)
                            .get_anm(1, 0, 0, 10)
                            .get_anm(1, 0, 0, 9)
                            .get_anm(1, 0, 0, -1)
                            .get_anm(1, 0, 0, INT32_MAX)
                            .get_anm(2, 3, 1, INT32_MAX)
                            .get_anm(3, 46, 1, -2)
                            .get_anm(1, 65, 2, 0)
                            .get_anm(1, INT32_MIN, 2, 0));
    // Calls before any init, then every index choice in turn, ending with a failed init after a
    // good one, followed by frame queries including a 70-character text.
    seed("before_and_after_init", Program()
                                      .get_title(1, 0)
                                      .get_anm(1, 0, 0)
                                      .run_tpc(0)
                                      .open_frame("M\\CHAP01.AVI")
                                      .init(IndexChoice::missing)
                                      .init(IndexChoice::damaged)
                                      .init(IndexChoice::oversized)
                                      .init(IndexChoice::null_path)
                                      .init(IndexChoice::good)
                                      .init(IndexChoice::missing)
                                      .open_frame("M\\CHAP01.AVI")
                                      .open_frame("P\\BREAK.CMP")
                                      .open_frame("M\\XYE1.CMP")
                                      .open_frame(std::string(70, 'Q')));
    seed("empty_index",
         Program().init(IndexChoice::empty).run_tpc(3).open_frame("").run_anm(1, 1, 0));
    seed("help_keys", Program()
                          .context_help("4.1")
                          .context_help("5a")
                          .context_help("5.3a")
                          .context_help("101.3a")
                          .context_help("5a.1")
                          .context_help("")
                          .context_help(std::string(16, '1')));
}

void manifest_seeds() {
    // Tab-separated names and values, a comment line, a trailing comment, and values written in
    // hex, negative and with a plus sign.
    write("manifest", "frames.txt",
          "# frames of one chapter\nM\\KAP07.AVI\t7000\nP\\PAUSE.CMP\t118\t# the short break\n"
          "M\\XYD1.CMP\t0x2A\nM\\PE\xC3\x91"
          "A.CMP\t-5\nQ3E033.CMP\t+3300\n");
    // Lines the tool must refuse: duplicates, a 32-character name, a line without a tab, an empty
    // value, an empty name, values outside 32-bit range, and names with non-ASCII bytes.
    write("manifest", "problems.txt",
          "P\\BREAK.CMP\t1\nM\\XYE1.CMP\t2\nM\\CHAP07.AVI\t3\nDUP\t4\nDUP\t5\n" +
              std::string(32, 'L') +
              "\t6\nM\\\xE2\x82\xAC.CMP\t7\nKEY\xC2\x9D\t8\nNOTAB 9\n"
              "EMPTY\t\n\t10\nBIG\t4294967296\nHEX\t0xFFFFFFFF\nMIN\t-2147483648\n"
              "BAD\t\xFF\xFE\n");
    // CRLF line ends, a blank line and a comment line, after three leading bytes.
    write("manifest", "windows_editor.txt",
          "\xEF\xBB\xBF"
          "A\t1\r\nB\t2\r\n\r\n# end\r\n");
    std::string full;
    // Names F0 to F1024 with values equal to their number, 1025 entries; the manifest fuzzer
    // expects the line of the first entry past the limit to carry the problem.
    for (int i = 0; i < 1025; ++i)
        full.append("F")
            .append(std::to_string(i))
            .append("\t")
            .append(std::to_string(i))
            .append("\n");
    write("manifest", "1025_frames.txt", full);
    std::string colliding;
    // The same doubled-word names as 1024_one_hash.idx, 600 of them, all starting at slot 0.
    for (int i = 0; i < 600; ++i) {
        const std::string word = bytes({0x21 + i % 94, 0x21 + i / 94});
        colliding += word + word + "\t" + std::to_string(i) + "\n";
    }
    write("manifest", "600_names_one_slot.txt", colliding);
}

}  // namespace

int main(int argc, char** argv) {
    // Prints a usage line and exits with code 2 unless exactly one folder is given.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    // Must be set before the seed functions run, since write builds every path from it.
    corpus = argv[1];
    index_file_seeds();
    frame_text_seeds();
    call_sequence_seeds();
    manifest_seeds();
    return 0;
}
