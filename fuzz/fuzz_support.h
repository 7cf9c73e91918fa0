// Shared by the fuzz targets, the corpus replay runner and the seed writer:
// the entry point every target defines, a check that stops at the first wrong
// answer, input decoding, and scratch files.
#ifndef ZQ_ANM_FUZZ_FUZZ_SUPPORT_H
#define ZQ_ANM_FUZZ_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "testing/private_folder.h"

// Defined once per target; libFuzzer calls it, and so does the replay runner.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace zq::fuzz {

// A wrong answer is a finding like a crash: abort so that libFuzzer keeps the
// input and the replay runner fails.
[[noreturn]] inline void check_failed(const char* condition, const char* file, int line,
                                      const std::string& detail) {
    std::fprintf(stderr, "%s:%d: check failed: %s%s%s\n", file, line, condition,
                 detail.empty() ? "" : " -- ", detail.c_str());
    std::fflush(stderr);
    std::abort();
}

#define ZQ_FUZZ_CHECK(condition, detail)                                                      \
    do {                                                                                      \
        if (!(condition)) ::zq::fuzz::check_failed(#condition, __FILE__, __LINE__, (detail)); \
    } while (false)

// Reads the fuzz input front to back; past its end every read gives zeros,
// so a short input is simply a short program.
class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return position_ >= size_; }
    std::size_t left() const { return empty() ? 0 : size_ - position_; }

    std::uint8_t byte() { return empty() ? 0 : data_[position_++]; }

    // Small values most of the time (kinds, table indexes, groups, cursors),
    // the edges of the range now and then, any 32-bit value on request.
    std::int32_t number() {
        const std::uint8_t b = byte();
        if (b < 0xD0) return static_cast<std::int32_t>(b) - 16;
        switch (b) {
            case 0xD0:
                return INT32_MIN;
            case 0xD1:
                return INT32_MAX;
            case 0xD2:
                return INT32_MIN + 1;
            case 0xD3:
                return INT32_MAX - 1;
            case 0xD4:
                return 1024;
            case 0xD5:
                return 1025;
            case 0xD6:
                return 32767;
            case 0xD7:
                return -32768;
            case 0xD8:
                return 65536;
            case 0xD9:
                return 0x10000 + 1;
            default:
                break;
        }
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(byte()) << (8 * i);
        return static_cast<std::int32_t>(value);
    }

    // `count` raw bytes, fewer at the end of the input.
    std::string bytes(std::size_t count) {
        if (count > left()) count = left();
        std::string out(reinterpret_cast<const char*>(data_ + position_), count);
        position_ += count;
        return out;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// A text in a heap block of exactly its length plus the terminator, so that
// the address sanitizer sees any read past the end. Bytes after an embedded
// zero stay in the block.
inline std::unique_ptr<char[]> exact_text(const std::string& bytes) {
    auto text = std::make_unique<char[]>(bytes.size() + 1);
    if (!bytes.empty()) std::memcpy(text.get(), bytes.data(), bytes.size());
    text[bytes.size()] = '\0';
    return text;
}

// Text the tool may print: well-formed UTF-8 without control characters
// (U+0000 to U+001F, U+007F to U+009F), so that no name read from a file can
// garble a message or move the terminal.
inline bool is_clean_utf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        char32_t c = lead;
        if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07u;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0Fu;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1Fu;
        } else if (lead >= 0x80) {
            return false;
        }
        if (text.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u) return false;
            c = (c << 6) | (next & 0x3Fu);
        }
        const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
        if (overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
        i += length;
    }
    return true;
}

// The folder of this process's own scratch files, made fresh and removed at
// exit, so that fuzz runs and replays started side by side never share a
// file, and nothing is left where other users look.
inline const std::filesystem::path& scratch_folder() {
    static const zq::test::PrivateFolder folder("zq_anm_fuzz");
    return folder.path();
}

inline std::string scratch_file(const std::string& name) {
    return (scratch_folder() / name).string();
}

inline void write_bytes(const std::string& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    ZQ_FUZZ_CHECK(out.good(), "cannot write " + path);
}

inline void write_bytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    write_bytes(path, bytes.data(), bytes.size());
}

}  // namespace zq::fuzz

#endif
