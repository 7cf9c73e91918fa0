/*
 * Converts the tool's internal UTF-8 text for the terminal and writes it. emit is the one path for
 * print, print_error and print_utf8: it tries a Windows console as UTF-16 first, and otherwise
 * writes bytes encoded for terminal_encoding, which is read once from the locale variables. Write
 * failures on standard output go into file-level state: stdout_error keeps the first errno, and a
 * reader that closed the pipe sets stdout_reader_gone and throws StandardOutputClosed.
 * close_standard_output turns that state into a message or nothing at the end of a run. The width
 * helpers measure text as it will be encoded, so format_table lines up columns as they are
 * actually printed.
 */
#include "tools/course/core/output.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

#include "tools/course/core/windows1252.h"

namespace zq::course {
namespace {

// The first error writing standard output, kept for the end of the run.
int stdout_error = 0;
// Set by standard_output_failure_reported; it only silences the message from
// close_standard_output, and errors are still recorded.
bool stdout_failure_reported = false;
// Once set it stays set, so every later throw_if_reader_gone throws again.
bool stdout_reader_gone = false;

// Windows fails a write to a pipe whose reader closed it with ERROR_NO_DATA
// ("the pipe is being closed"), Wine with ERROR_PIPE_NOT_CONNECTED; the C
// runtime reports either as EINVAL.
bool reader_closed_the_pipe() {
#ifdef _WIN32
    // The error code of the failed C runtime call, read here before any other system call can
    // replace it. ERROR_BROKEN_PIPE counts as a closed reader as well.
    const DWORD code = GetLastError();
    return code == ERROR_NO_DATA || code == ERROR_PIPE_NOT_CONNECTED || code == ERROR_BROKEN_PIPE;
#else
    // Elsewhere this never reports a closed reader, so nothing is thrown on those systems.
    return false;
#endif
}

// Keeps the first error writing standard output; a reader gone ends the
// run (throw_if_reader_gone).
void standard_output_failed() {
    // errno may be 0 after a short fwrite, so EIO is kept instead; a 0 in stdout_error would read
    // as no error at all.
    const int error = errno != 0 ? errno : EIO;
    // The reader is checked first: when it throws, stdout_error is left as it was.
    throw_if_reader_gone();
    // Only the first error is kept; later ones never overwrite it.
    if (stdout_error == 0) stdout_error = error;
}

// ISO-8859-15's bytes that differ from ISO-8859-1, with their characters.
struct Latin9Difference {
    unsigned char byte;
    char32_t character;
};
// Eight pairs; any byte not listed has the same code point as in Latin-1.
constexpr Latin9Difference latin9_differences[] = {
    {0xA4, U'\u20AC'}, {0xA6, U'\u0160'}, {0xA8, U'\u0161'}, {0xB4, U'\u017D'},
    {0xB8, U'\u017E'}, {0xBC, U'\u0152'}, {0xBD, U'\u0153'}, {0xBE, U'\u0178'},
};

// A linear scan over the eight differences; for example 0xE9 is not listed, so it comes back as
// U+00E9.
char32_t latin9_character(unsigned char byte) {
    for (const Latin9Difference& difference : latin9_differences) {
        if (difference.byte == byte) return difference.character;
    }
    return byte;
}

// The byte of a character in a single-byte encoding, if it has one.
std::optional<unsigned char> single_byte(char32_t c, TextEncoding encoding) {
    // ASCII is shared by every encoding here, the ascii one included, so it returns before the
    // switch.
    if (c < 0x80) return static_cast<unsigned char>(c);
    switch (encoding) {
        case TextEncoding::windows1252:
            return windows1252_byte(c);
        case TextEncoding::latin1:
            // Bytes 0x80 to 0x9F are C1 controls and are never offered; only 0xA0 to 0xFF map to
            // themselves.
            if (c >= 0xA0 && c <= 0xFF) return static_cast<unsigned char>(c);
            return std::nullopt;
        case TextEncoding::latin9:
            for (const Latin9Difference& difference : latin9_differences) {
                if (difference.character == c) return difference.byte;
            }
            // Refuses a Latin-1 character that Latin-9 replaced: for U+00A4,
            // latin9_character(0xA4) is U+20AC, which is not equal, so the result is nullopt.
            if (c >= 0xA0 && c <= 0xFF && latin9_character(static_cast<unsigned char>(c)) == c) {
                return static_cast<unsigned char>(c);
            }
            return std::nullopt;
        case TextEncoding::utf8:
        // Neither has a single byte above ASCII; encode_for and system_name_bytes return before
        // reaching here for utf8.
        case TextEncoding::ascii:
            break;
    }
    return std::nullopt;
}

// Lowers byte by byte, which is enough for matching the ASCII spellings of locale names.
std::string lower(std::string_view text) {
    std::string result;
    for (const char c : text) {
        result.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return result;
}

// Code point of the UTF-8 sequence at `at` and its length; a byte that
// starts no UTF-8 sequence counts as itself.
char32_t next_character(std::string_view text, std::size_t& at) {
    char32_t value = 0;
    const std::size_t length = decode_utf8(text, at, value);
    // A byte that starts no valid sequence is taken as its own value and consumes one byte, so
    // callers' loops always move forward.
    if (length == 0) value = static_cast<unsigned char>(text[at]);
    at += length == 0 ? 1 : length;
    return value;
}

std::size_t character_count(std::string_view utf8) {
    std::size_t count = 0;
    // Counts code points, and each invalid byte counts as one character.
    for (std::size_t at = 0; at < utf8.size(); ++count) next_character(utf8, at);
    return count;
}

#ifdef _WIN32
// True when the stream is a console window, which then gets UTF-16.
bool write_console(DWORD which, std::string_view utf8) {
    HANDLE handle = GetStdHandle(which);
    DWORD mode = 0;
    // A redirected handle has no console mode, so the caller falls back to fwrite.
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) return false;
    // Empty text on a console still reports true, so nothing is passed on to fwrite.
    if (utf8.empty()) return true;
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    DWORD written = 0;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return true;
}
#endif

void emit(std::FILE* stream, std::string_view utf8, bool force_utf8) {
#ifdef _WIN32
    // Flushes the C stream first, so its buffered text comes out before the text written straight
    // to the console; a failed flush of stdout is recorded like a failed write.
    if (std::fflush(stream) != 0 && stream == stdout) standard_output_failed();
    if (write_console(stream == stdout ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE, utf8)) return;
#endif
    // print_utf8 sets force_utf8 and so skips the locale conversion.
    const std::string bytes =
        force_utf8 ? std::string(utf8) : encode_for(utf8, terminal_encoding());
    // Only standard output failures are recorded; a short write to standard error is ignored.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size() && stream == stdout) {
        standard_output_failed();
    }
}

}  // namespace

TextEncoding encoding_from_locale(const char* lc_all, const char* lc_ctype, const char* lang) {
    const char* chosen = nullptr;
    // The first non-empty variable wins, so an LC_ALL set to "" falls through to LC_CTYPE.
    for (const char* candidate : {lc_all, lc_ctype, lang}) {
        if (candidate != nullptr && *candidate != '\0') {
            chosen = candidate;
            break;
        }
    }
    if (chosen == nullptr) {
#ifdef _WIN32
        return TextEncoding::utf8;
#else
        return TextEncoding::ascii;
#endif
    }
    // A case-insensitive substring match: "en_US.UTF-8" lowers to "en_us.utf-8", which holds
    // "utf-8".
    const std::string name = lower(chosen);
    const auto holds = [&name](std::initializer_list<const char*> spellings) {
        for (const char* spelling : spellings) {
            if (name.find(spelling) != std::string::npos) return true;
        }
        return false;
    };
    if (holds({"utf-8", "utf8"})) return TextEncoding::utf8;
    if (holds({"1252"})) return TextEncoding::windows1252;
    // Before Latin-1, whose "8859-1" the name "8859-15" holds too.
    if (holds({"8859-15", "885915", "latin9", "latin-9"})) return TextEncoding::latin9;
    if (holds({"8859-1", "88591", "latin1", "latin-1"})) return TextEncoding::latin1;
    return TextEncoding::ascii;
}

TextEncoding terminal_encoding() {
    // A function-local static: the environment is read once, and later changes to the variables
    // have no effect.
    static const TextEncoding encoding =
        encoding_from_locale(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
    return encoding;
}

std::string encode_for(std::string_view utf8, TextEncoding encoding) {
    if (encoding == TextEncoding::utf8) return std::string(utf8);
    std::string result;
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = next_character(utf8, at);
        // On latin1, é is its own byte 0xE9. On ascii it has none, so windows1252_byte gives 0xE9
        // and "<E9>" is written. A character with no Windows-1252 byte becomes "?".
        if (const auto own = single_byte(c, encoding)) {
            result.push_back(static_cast<char>(*own));
        } else if (const auto byte = windows1252_byte(c)) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "<%02X>", static_cast<unsigned>(*byte));
            result += escaped;
        } else {
            result.push_back('?');
        }
    }
    return result;
}

std::string system_name_bytes(std::string_view utf8, TextEncoding encoding) {
    // These pass unchanged; on an ASCII terminal the non-ASCII bytes stay as they are too.
    if (encoding == TextEncoding::utf8 || encoding == TextEncoding::ascii) {
        return std::string(utf8);
    }
    std::string result;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t start = at;
        const char32_t c = next_character(utf8, at);
        if (const auto own = single_byte(c, encoding)) {
            result.push_back(static_cast<char>(*own));
        } else {
            // Copies the character's own bytes, including a lone invalid byte, which
            // next_character consumed as one.
            result.append(utf8.substr(start, at - start));
        }
    }
    return result;
}

std::string decode_from(std::string_view bytes, TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::windows1252:
            return windows1252_to_utf8(bytes);
        case TextEncoding::latin1:
        case TextEncoding::latin9: {
            std::string result;
            for (const char byte : bytes) {
                const auto value = static_cast<unsigned char>(byte);
                const char32_t c =
                    encoding == TextEncoding::latin9 ? latin9_character(value) : value;
                append_utf8(result, c);
            }
            return result;
        }
        case TextEncoding::utf8:
        case TextEncoding::ascii:
            break;
    }
    // UTF-8 and ASCII bytes are returned as they are, without validation.
    return std::string(bytes);
}

void print(std::string_view utf8) {
    emit(stdout, utf8, false);
}
void print_error(std::string_view utf8) {
    emit(stderr, utf8, false);
}
void report_error(const std::string& message) {
    print_error("zqcourse: " + message + "\n");
}
void print_utf8(std::string_view utf8) {
    emit(stdout, utf8, true);
}

void standard_output_failure_reported() {
    stdout_failure_reported = true;
}

void throw_if_reader_gone() {
    // The flag makes every later call throw without asking the system again; on non-Windows
    // systems neither condition can become true.
    if (!stdout_reader_gone && !reader_closed_the_pipe()) return;
    stdout_reader_gone = true;
    throw StandardOutputClosed{};
}

bool standard_output_reader_gone() {
    return stdout_reader_gone;
}

std::string close_standard_output() {
    // Cleared so that an errno left over from earlier calls is not taken for the flush's.
    errno = 0;
    if (std::fflush(stdout) != 0) {
        const int error = errno != 0 ? errno : EIO;
        // A flush that fails because the reader left marks the reader as gone, which makes this
        // function return empty.
        if (reader_closed_the_pipe()) stdout_reader_gone = true;
        if (stdout_error == 0) stdout_error = error;
    }
    // Catches a stream error set by an earlier write that was not recorded; its errno is gone by
    // now, so EIO is kept.
    if (std::ferror(stdout) != 0 && stdout_error == 0) stdout_error = EIO;
    errno = 0;
    // fclose runs even after earlier failures; its error counts only when nothing was kept before
    // it.
    if (std::fclose(stdout) != 0 && stdout_error == 0) stdout_error = errno != 0 ? errno : EIO;
    // Errors stay recorded but are not repeated once reported, and a reader that left gets
    // silence, as SIGPIPE would give.
    if (stdout_failure_reported || stdout_reader_gone) return {};
    return stdout_error == 0 ? std::string() : std::generic_category().message(stdout_error);
}

std::string count_of(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::size_t display_width(std::string_view utf8) {
    // On UTF-8 this counts code points, so a combining accent counts as a column of its own.
    const TextEncoding encoding = terminal_encoding();
    // Latin-1 and ASCII output take one column per byte.
    return encoding == TextEncoding::utf8 ? character_count(utf8)
                                          : encode_for(utf8, encoding).size();
}

std::string pad_right(std::string_view utf8, std::size_t width) {
    std::string result(utf8);
    // Text at or past the width is returned unchanged and never cut.
    for (std::size_t n = display_width(utf8); n < width; ++n) result.push_back(' ');
    return result;
}

std::string pad_left(std::string_view utf8, std::size_t width) {
    std::string result;
    for (std::size_t n = display_width(utf8); n < width; ++n) result.push_back(' ');
    return result.append(utf8);
}

std::string format_table(const std::vector<TableRow>& rows, const std::vector<bool>& right,
                         std::string_view indent) {
    // widths grows to the longest row, so rows may have different numbers of cells.
    std::vector<std::size_t> widths;
    for (const TableRow& row : rows) {
        if (widths.size() < row.size()) widths.resize(row.size(), 0);
        for (std::size_t column = 0; column < row.size(); ++column) {
            widths[column] = std::max(widths[column], display_width(row[column]));
        }
    }
    std::string text;
    for (const TableRow& row : rows) {
        std::string line(indent);
        for (std::size_t column = 0; column < row.size(); ++column) {
            if (column > 0) line += "  ";
            // The last cell of each row is left unpadded, so no line ends in spaces unless that
            // cell is right-aligned.
            const bool last = column + 1 == row.size();
            // When `right` is shorter than the row, the missing entries mean left-aligned.
            const bool to_right = column < right.size() && right[column];
            if (to_right) {
                line += pad_left(row[column], widths[column]);
            } else {
                line += last ? row[column] : pad_right(row[column], widths[column]);
            }
        }
        text += line + "\n";
    }
    return text;
}

std::string escape_json_controls(std::string_view json) {
    std::string result;
    for (std::size_t at = 0; at < json.size(); ++at) {
        const auto byte = static_cast<unsigned char>(json[at]);
        // 0x100 marks "no control", since no byte value can reach it.
        unsigned control = 0x100;
        if (byte == 0x7F) {
            control = byte;
        } else if (byte == 0xC2 && at + 1 < json.size()) {
            const auto next = static_cast<unsigned char>(json[at + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                control = next;
                // Skips the second byte so that it is not copied as well.
                ++at;
            }
        }
        if (control == 0x100) {
            result.push_back(static_cast<char>(byte));
            continue;
        }
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04X", control);
        result += escaped;
    }
    return result;
}

}  // namespace zq::course
