// Writes down every answer of the catalogue queries, asked through the six
// exports, as one text, and compares it with the committed listing:
//
//   zq_catalogue_listing [--module-file] --compare FILE   differences, exit 1
//   zq_catalogue_listing [--module-file] --write FILE     (re)writes FILE
//
// Without --module-file the program asks the module's code linked into it;
// with it, the built module file loaded by name as the player loads it (or
// the one ZQ_ANM_MODULE_UNDER_TEST names: a released module). The
// help keys asked for are the rows of the module's help key table; every
// other question is worked out from the answers themselves.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "queries/help_keys.h"
#include "tests/module_under_test.h"
#include "tests/source_path.h"
#include "tools/module_file.h"
#include "zq_anm/course_module.h"

namespace {

using zq::host::ModuleExports;

const char header[] =
    "# Every answer of the catalogue queries, asked through the module's exports.\n"
    "# Regenerate after a deliberate content change:\n"
    "#   cmake --build build/native --target update-golden\n"
    "# Texts stand in double quotes as the module hands them out (Windows Latin-1),\n"
    "# each byte outside printable ASCII written as \\xHH, a backslash as \\\\ and\n"
    "# a double quote as \\\".\n"
    "#\n"
    "# title KIND INDEX \"TITLE\" \"FILE\"   DLLGetTitle; 'title KIND N: 0' is the first\n"
    "#                                   index refused.\n"
    "# pages KIND INDEX: N, cursor C: FILE ...   DLLGetANM page run from cursor 0 until\n"
    "#                                   it answers 0, the files it delivered, the cursor\n"
    "#                                   it left.\n"
    "# anm INDEX step N cursor C: \"FILE\" X Y DELAY   each delivery of DLLGetANM with\n"
    "#                                   kind 1 from cursor 0, C the cursor after it;\n"
    "#                                   'anm INDEX end, cursor C' the call answering 0.\n"
    "# group G hit N: kind K index I \"TITLE\" \"FILE\"   DLLGetNextTPC, a whole search.\n"
    "# help \"KEY\" N                       DLLGetContextHelp of each help table key.\n"
    "# titlekey \"KEY\" N                   DLLGetContextHelp of each distinct title key of\n"
    "#                                   the catalogue, in the order met above.\n";

std::string quoted(const char* text) {
    if (text == nullptr) return "null";
    std::string out = "\"";
    for (const char* p = text; *p != '\0'; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        if (byte == '\\' || byte == '"') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (byte < 0x20 || byte > 0x7E) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out + "\"";
}

// The key between a title's "[" and "]", or nothing.
std::string title_key(const char* title) {
    if (title == nullptr || title[0] != '[') return {};
    const std::string text = title;
    const auto close = text.find(']');
    return close == std::string::npos ? std::string{} : text.substr(1, close - 1);
}

class Listing {
public:
    explicit Listing(const ModuleExports& api) : api_(api) {}

    std::string write() {
        out_ << header;
        for (const int kind : {KIND_ANIMATION, KIND_TOPIC_PAGE, KIND_EXAMPLE_PAGE}) titles(kind);
        for (const int kind : {KIND_TOPIC_PAGE, KIND_EXAMPLE_PAGE}) page_runs(kind);
        animations();
        for (int group = 0; group <= 4; ++group) search(group);
        for (const zq::HelpKeyEntry* e = zq::help_keys; e->context_number > 0; ++e) {
            out_ << "help " << quoted(e->key) << ' ' << api_.get_context_help(e->key) << '\n';
        }
        for (const std::string& key : title_keys_) {
            out_ << "titlekey " << quoted(key.c_str()) << ' ' << api_.get_context_help(key.c_str())
                 << '\n';
        }
        return out_.str();
    }

private:
    void note_title(const char* title) {
        const std::string key = title_key(title);
        if (!key.empty() && seen_keys_.insert(key).second) title_keys_.push_back(key);
    }

    void titles(int kind) {
        for (int index = 0;; ++index) {
            const char* title = nullptr;
            const char* file = nullptr;
            if (api_.get_title(kind, index, &title, &file) != 1) {
                out_ << "title " << kind << ' ' << index << ": 0\n";
                counts_[kind] = index;
                return;
            }
            out_ << "title " << kind << ' ' << index << ' ' << quoted(title) << ' ' << quoted(file)
                 << '\n';
            note_title(title);
        }
    }

    void page_runs(int kind) {
        for (int index = 0; index < counts_[kind]; ++index) {
            int cursor = 0;
            int delivered = 0;
            std::string files;
            const char* title = nullptr;
            const char* file = nullptr;
            int x = 0;
            int y = 0;
            int delay = 0;
            while (api_.get_anm(kind, index, &cursor, &title, &file, &x, &y, &delay) == 1) {
                files += ' ' + std::string(file);
                if (x != 0 || y != 0 || delay != 0) {
                    files += '(' + std::to_string(x) + ',' + std::to_string(y) + ',' +
                             std::to_string(delay) + ')';
                }
                if (++delivered > 1000) break;  // a run that does not end
            }
            out_ << "pages " << kind << ' ' << index << ": " << delivered << ", cursor " << cursor
                 << ':' << files << '\n';
        }
    }

    void animations() {
        for (int index = 0; index < counts_[KIND_ANIMATION]; ++index) {
            int cursor = 0;
            int step = 0;
            const char* title = nullptr;
            const char* file = nullptr;
            int x = 0;
            int y = 0;
            int delay = 0;
            while (api_.get_anm(KIND_ANIMATION, index, &cursor, &title, &file, &x, &y, &delay) ==
                   1) {
                out_ << "anm " << index << " step " << ++step << " cursor " << cursor << ": "
                     << quoted(file) << ' ' << x << ' ' << y << ' ' << delay;
                if (title != nullptr) out_ << " title " << quoted(title);
                out_ << '\n';
                if (step > 100000) break;  // a run that does not end
            }
            out_ << "anm " << index << " end, cursor " << cursor << '\n';
        }
    }

    void search(int group) {
        int hits = 0;
        for (int flag = 0;; flag = 1) {
            const char* title = nullptr;
            const char* file = nullptr;
            int kind = 0;
            int index = 0;
            if (api_.get_next_tpc(group, flag, &title, &file, &kind, &index) != 1) break;
            out_ << "group " << group << " hit " << ++hits << ": kind " << kind << " index "
                 << index << ' ' << quoted(title) << ' ' << quoted(file) << '\n';
            note_title(title);
            if (hits > 1000) break;  // a search that does not end
        }
        out_ << "group " << group << " end, " << hits << " hits\n";
    }

    const ModuleExports& api_;
    std::ostringstream out_;
    int counts_[4] = {};
    std::set<std::string> seen_keys_;
    std::vector<std::string> title_keys_;
};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Reports the first line that differs, with the lines around it, and how many
// lines differ in all. 0 when the texts agree.
int compare(const std::string& golden_path, const std::string& golden, const std::string& now) {
    const auto want = lines_of(golden);
    const auto got = lines_of(now);
    std::size_t first = 0;
    while (first < want.size() && first < got.size() && want[first] == got[first]) ++first;
    if (first == want.size() && first == got.size()) return 0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        differing += i >= want.size() || i >= got.size() || want[i] != got[i];
    }
    std::fprintf(stderr, "%s:%zu: the module's answers differ from the listing\n",
                 golden_path.c_str(), first + 1);
    const std::size_t from = first >= 3 ? first - 3 : 0;
    for (std::size_t i = from; i < first; ++i) std::fprintf(stderr, "    %s\n", want[i].c_str());
    std::fprintf(stderr, "  listing: %s\n",
                 first < want.size() ? want[first].c_str() : "(end of listing)");
    std::fprintf(stderr, "  module:  %s\n",
                 first < got.size() ? got[first].c_str() : "(end of answers)");
    for (std::size_t i = first + 1; i < std::min(first + 4, got.size()); ++i) {
        std::fprintf(stderr, "    %s\n", got[i].c_str());
    }
    // Further changes, while the two still line up: a few lines of each part
    // ("anm 14", "help", "title 2", ...), so that one repeated step does not
    // hide a change elsewhere.
    if (want.size() == got.size()) {
        std::map<std::string, int> shown_of_part;
        for (std::size_t i = first + 1; i < want.size(); ++i) {
            if (want[i] == got[i]) continue;
            std::istringstream words(want[i]);
            std::string word, part;
            words >> part >> word;
            if (part != "help" && part != "titlekey") part += ' ' + word;
            if (++shown_of_part[part] > 3) continue;
            std::fprintf(stderr, "%s:%zu:\n  listing: %s\n  module:  %s\n", golden_path.c_str(),
                         i + 1, want[i].c_str(), got[i].c_str());
        }
    }
    std::fprintf(stderr,
                 "%zu of %zu lines differ (positions shift after a missing or extra line). "
                 "After a deliberate change: cmake --build build/native --target update-golden\n",
                 differing, want.size());
    return 1;
}

int usage() {
    std::fprintf(stderr, "usage: zq_catalogue_listing [--module-file] (--compare|--write) FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool module_file = false;
    std::string mode;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--module-file") {
            module_file = true;
        } else if ((arg == "--compare" || arg == "--write") && i + 1 < argc && mode.empty()) {
            mode = arg;
            path = argv[++i];
        } else {
            return usage();
        }
    }
    if (mode.empty()) return usage();

    ModuleExports api = {&DLLGetANM,   &DLLGetContextHelp, &DLLGetNextTPC,
                         &DLLGetTitle, &DLLInitANM,        &DLLOpenFrame};
    // Kept loaded to the end: the answers point into the module.
    static zq::host::ModuleFile* file = nullptr;
    if (module_file) {
        const std::string module_path = zq::test::module_file_under_test();
        file = new zq::host::ModuleFile(module_path);
        if (!file->loaded()) {
            std::fprintf(stderr, "%s: cannot be loaded: %s\n", module_path.c_str(),
                         zq::host::ModuleFile::last_error().c_str());
            return 1;
        }
        api = file->by_name();
        if (!api.complete()) {
            std::fprintf(stderr, "%s lacks one of the six exports\n", module_path.c_str());
            return 1;
        }
    }
    const std::string empty_index =
        zq::test::source_path("ZQ_GOLDEN_DIR", ZQ_GOLDEN_DIR) + "/index/empty.idx";
    if (api.init_anm(empty_index.c_str()) != 1) {
        std::fprintf(stderr, "%s: DLLInitANM answered 0\n", empty_index.c_str());
        return 1;
    }
    const std::string now = Listing(api).write();

    if (mode == "--write") {
        const std::string temporary = path + ".new";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << now;
            if (!out.flush()) {
                std::fprintf(stderr, "%s: cannot be written\n", temporary.c_str());
                return 1;
            }
        }
        if (std::rename(temporary.c_str(), path.c_str()) != 0) {
            std::remove(path.c_str());
            if (std::rename(temporary.c_str(), path.c_str()) != 0) {
                std::fprintf(stderr, "%s: cannot be replaced\n", path.c_str());
                return 1;
            }
        }
        std::printf("wrote %s\n", path.c_str());
        return 0;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
        return 1;
    }
    const std::string golden{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return compare(path, golden, now);
}
