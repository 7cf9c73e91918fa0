// Printing: UTF-8 text inside the tool, converted at the edge for a terminal
// that is not UTF-8.
#ifndef ZQ_ANM_TOOLS_COURSE_CORE_OUTPUT_H
#define ZQ_ANM_TOOLS_COURSE_CORE_OUTPUT_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zq::course {

// latin9 is ISO-8859-15: Latin-1 with eight characters swapped for the euro
// sign, Š š Ž ž Œ œ Ÿ.
enum class TextEncoding { utf8, windows1252, latin1, latin9, ascii };

// What the locale variables ask for (LC_ALL, then LC_CTYPE, then LANG, the
// first one set): UTF-8, Windows-1252, ISO-8859-1, ISO-8859-15 or, for
// C/POSIX and anything unknown, ASCII. With none set, Windows writes UTF-8
// and other systems ASCII.
TextEncoding encoding_from_locale(const char* lc_all, const char* lc_ctype, const char* lang);
TextEncoding terminal_encoding();

// The UTF-8 text converted for `encoding`. A character the encoding lacks
// is written as its Windows-1252 byte, <E1>, or as "?" when it has none.
std::string encode_for(std::string_view utf8, TextEncoding encoding);

// Text typed on a terminal of `encoding` as UTF-8: the inverse of
// encode_for for the single-byte encodings. UTF-8 and ASCII terminals pass
// their bytes on as they are.
std::string decode_from(std::string_view bytes, TextEncoding encoding);

// UTF-8 text as the bytes a name given to the system (a file name) has on a
// terminal of `encoding`; a character the encoding lacks keeps its UTF-8
// bytes, which is what such a name holds on disk.
std::string system_name_bytes(std::string_view utf8, TextEncoding encoding);

// Standard output and standard error. A Windows console gets the text as
// UTF-16, so it shows right whatever its code page.
void print(std::string_view utf8);
void print_error(std::string_view utf8);
// "zqcourse: MESSAGE" on standard error.
void report_error(const std::string& message);
// For machine-readable output, which is UTF-8 whatever the locale says.
void print_utf8(std::string_view utf8);

// Thrown by the printing functions (and by write_output for "-o -") when
// the reader of standard output has closed the pipe: on Windows, where no
// SIGPIPE ends the tool as it does elsewhere. main then ends the run
// quietly, as SIGPIPE would; the command's files are cleaned up on the way.
struct StandardOutputClosed {};

// For a write to standard output that failed: throws StandardOutputClosed
// when the reason was a reader that closed the pipe.
void throw_if_reader_gone();

// Whether standard output lost its reader during the run (see above).
bool standard_output_reader_gone();

// Flushes and closes standard output at the end of a run. Empty when all
// that was printed got out, else why not ("No space left on device").
// Empty too once a command has reported the failure itself, and when the
// reader went away.
std::string close_standard_output();

// A command that wrote standard output itself and reported its failure:
// the end of the run says nothing more.
void standard_output_failure_reported();

// "1 entry", "2 entries".
std::string count_of(std::size_t n, const char* one, const char* many);

// The columns the text takes on the terminal: characters as written for its
// encoding, so "<E9>" for an é on an ASCII terminal counts four.
std::size_t display_width(std::string_view utf8);

// Pads or leaves as is, by display width.
std::string pad_right(std::string_view utf8, std::size_t width);
std::string pad_left(std::string_view utf8, std::size_t width);

// Rows of cells as lines: each column as wide as its widest cell, two spaces
// apart, right-aligned where `right` says so; the last column is not padded.
// Every line starts with `indent` and ends with a newline.
using TableRow = std::vector<std::string>;
std::string format_table(const std::vector<TableRow>& rows, const std::vector<bool>& right,
                         std::string_view indent = "  ");

// A JSON document's C1 control characters (U+0080 to U+009F, which the five
// unassigned bytes become) and DEL written as \u escapes, which a terminal
// shows instead of obeying.
std::string escape_json_controls(std::string_view json);

}  // namespace zq::course

#endif
