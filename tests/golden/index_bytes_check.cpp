// Compares an index file the course tool wrote with the committed one, byte
// for byte, and says which field differs and what that means for the format:
//   zq_index_bytes_check GOLDEN BUILT
// The golden files were written with the scramble key 0x9D and the value bias
// 0x5A3C0F1E; both are written out here, not taken from the code under test.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr unsigned golden_key = 0x9D;
constexpr std::uint32_t golden_bias = 0x5A3C0F1Eu;

std::vector<unsigned char> read_all(const char* path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int fail(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
}

std::string hex(std::uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

std::uint32_t word_at(const std::vector<unsigned char>& b, std::size_t at) {
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4; ++i) word |= std::uint32_t{b[at + i]} << (8 * i);
    return word;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return fail("usage: zq_index_bytes_check GOLDEN BUILT");
    bool golden_ok = false;
    bool built_ok = false;
    const auto golden = read_all(argv[1], golden_ok);
    const auto built = read_all(argv[2], built_ok);
    if (!golden_ok) return fail(std::string(argv[1]) + ": cannot be read");
    if (!built_ok) return fail(std::string(argv[2]) + ": cannot be read");
    if (golden == built) return 0;

    const std::string where = std::string(argv[2]) + " differs from " + argv[1] + ": ";
    if (golden.size() < 2 || built.size() < 2) return fail(where + "a file without entry count");
    if (golden[0] != built[0] || golden[1] != built[1]) return fail(where + "the entry count");
    // Walk the golden file's fields; the built one must match each in turn.
    const int count = static_cast<std::int16_t>(golden[0] | (golden[1] << 8));
    std::size_t at = 2;
    for (int entry = 0; entry < count; ++entry) {
        const std::string field = "entry " + std::to_string(entry) + ", ";
        const int length = golden[at] | (golden[at + 1] << 8);
        if (built.size() < at + 2 || built[at] != golden[at] || built[at + 1] != golden[at + 1])
            return fail(where + field + "name length (offset " + std::to_string(at) + ")");
        at += 2;
        for (int i = 0; i < length; ++i, ++at) {
            if (built.size() <= at) return fail(where + field + "the file ends inside the name");
            if (built[at] == golden[at]) continue;
            const unsigned plain = golden[at] ^ golden_key;
            return fail(where + field + "name byte " + std::to_string(i) + " (offset " +
                        std::to_string(at) + "): the scramble key changed from " +
                        hex(golden_key, 2) + " to " + hex(built[at] ^ plain, 2) +
                        ", or the name itself did");
        }
        if (built.size() < at + 4) return fail(where + field + "the file ends inside the value");
        const std::uint32_t want = word_at(golden, at);
        const std::uint32_t got = word_at(built, at);
        if (want != got) {
            const std::uint32_t value = want - golden_bias;
            return fail(where + field + "stored value (offset " + std::to_string(at) +
                        "): the value bias changed from " + hex(golden_bias, 8) + " to " +
                        hex(got - value, 8) + ", or the frame value did");
        }
        at += 4;
    }
    return fail(where + "the file has " + std::to_string(built.size()) + " bytes, expected " +
                std::to_string(golden.size()));
}
