// Any sequence of calls to the six exports, with any argument values and any
// cursors, the way a confused or hostile player might make them (but always
// with writable out-pointers, as every player passes). Each input starts from
// a freshly loaded module. A model of the module's state (loaded or not, the
// loop counter, the search cursors, the caller list a search copied) predicts
// every answer; every answer, output and untouched output is compared with it,
// and every stepping run must end.
//
// Built twice: with the module's code linked in, where the model also checks
// the module's inner state; and, with ZQ_CALLS_THROUGH_MODULE_FILE, calling a
// module file (the built one, or the one ZQ_ANM_MODULE_UNDER_TEST names)
// loaded afresh for each input, where only what the exports answer counts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "call_sequence_ops.h"
#include "catalogue/animation_table.h"
#include "catalogue/page_tables.h"
#include "frameindex/writer/index_writer.h"
#include "fuzz_support.h"
#include "interface/state/module_state.h"
#include "queries/topic_groups.h"
#include "reference_model.h"
#include "tools/host/module_file.h"
#include "zq_anm/course_module.h"

#ifdef ZQ_CALLS_THROUGH_MODULE_FILE
#include "testing/module_under_test.h"
#else
#include "testing/linked_module.h"
#include "testing/module_reset.h"
#endif

namespace {

using namespace zq;
using namespace zq::fuzz;

// A caller list of more numbers than this is refused: the module copies the
// list when a search starts and will not copy more.
constexpr std::size_t longest_caller_list = caller_list_capacity;

#ifdef ZQ_CALLS_THROUGH_MODULE_FILE
constexpr bool through_module_file = true;

zq::test::FreshModules& modules() {
    return zq::test::program_modules(&scratch_folder);
}

const host::ModuleExports& exports() {
    return modules().exports();
}

// The module file's inner state is out of sight: only its answers count.
const ModuleState* visible_state() {
    return nullptr;
}
#else
constexpr bool through_module_file = false;

const host::ModuleExports& exports() {
    return zq::test::linked_exports;
}

const ModuleState* visible_state() {
    return &module_state;
}
#endif

// Whether an answer is the expected text: with the module's code linked in,
// the very text of its tables (one stored text per name); from a module file,
// whose texts are its own, the same bytes.
bool same_text(const char* got, const char* expected) {
    if (!through_module_file || got == nullptr || expected == nullptr) return got == expected;
    return std::strcmp(got, expected) == 0;
}

// Texts that no answer can point to: an output still holding one was not
// written.
const char untouched_title[] = "untouched title";
const char untouched_file[] = "untouched file";
constexpr int untouched_number = 0x5A5A5A5A;

long topic_of(const char* title) {
    return std::strtol(title + 1, nullptr, 10);
}

// The numbers of a topic list before its first negative one, as a set: a
// search call tests every title of the topic pages and the animations against
// a list of up to 256 numbers.
class Members {
public:
    explicit Members(const std::vector<std::int32_t>& list) {
        for (std::int32_t number : list) {
            if (number < 0) break;
            if (number < 256) {
                small_[static_cast<std::size_t>(number)] = true;
            } else {
                large_.push_back(number);
            }
        }
    }
    bool has(long topic) const {
        if (topic >= 0 && topic < 256) return small_[static_cast<std::size_t>(topic)];
        for (std::int32_t number : large_) {
            if (number == topic) return true;
        }
        return false;
    }

private:
    bool small_[256] = {};
    std::vector<std::int32_t> large_;
};

// The files an init operation can name, written once per process.
struct IndexFiles {
    std::string paths[static_cast<int>(IndexChoice::count)];
    std::vector<reference::Entry> good_entries;
};

const IndexFiles& index_files() {
    static const IndexFiles files = [] {
        IndexFiles f;
        const std::vector<frameindex::IndexEntry> good = {{"M\\KAP01.AVI", 1},
                                                          {"P\\PAUSE.CMP", 2},
                                                          {"Q3E004A.CMP", 3},
                                                          {"B\\Q3D02801.CMP", 4},
                                                          {"A", 5},
                                                          {"B", 6},
                                                          {"", 7},
                                                          {"M\\XYD1.CMP", 8}};
        for (const auto& e : good) f.good_entries.push_back({e.name, e.frame_value});
        const auto bytes = frameindex::encode_index(good);
        f.paths[static_cast<int>(IndexChoice::good)] = scratch_file("good.idx");
        write_bytes(f.paths[static_cast<int>(IndexChoice::good)], bytes);
        f.paths[static_cast<int>(IndexChoice::missing)] = scratch_file("missing.idx");
        f.paths[static_cast<int>(IndexChoice::damaged)] = scratch_file("damaged.idx");
        write_bytes(f.paths[static_cast<int>(IndexChoice::damaged)], bytes.data(),
                    bytes.size() - 3);
        std::vector<frameindex::IndexEntry> many;
        for (int i = 0; i < frameindex::max_entries + 1; ++i)
            many.push_back({std::string("N").append(std::to_string(i)), i});
        f.paths[static_cast<int>(IndexChoice::oversized)] = scratch_file("oversized.idx");
        write_bytes(f.paths[static_cast<int>(IndexChoice::oversized)],
                    frameindex::encode_index(many));
        f.paths[static_cast<int>(IndexChoice::empty)] = scratch_file("empty.idx");
        write_bytes(f.paths[static_cast<int>(IndexChoice::empty)], nullptr, 0);
        return f;
    }();
    return files;
}

// A caller list in a heap block of exactly its numbers and terminator (at
// least one text pointer wide, since a hit's title is stored over it).
class CallerList {
public:
    explicit CallerList(InputReader& in) {
        const std::uint8_t length_byte = in.byte();
        const std::size_t length = length_byte == 0xFF ? 300 : length_byte;
        for (std::size_t i = 0; i < length && !in.empty(); ++i) numbers_.push_back(in.number());
        numbers_.push_back(-1);
        const std::size_t size = numbers_.size() * sizeof(std::int32_t);
        block_.resize(size < sizeof(const char*) ? sizeof(const char*) : size);
        std::memcpy(block_.data(), numbers_.data(), size);
    }

    const char** as_title_argument() { return reinterpret_cast<const char**>(block_.data()); }

    // The numbers as the caller passed them, terminator included.
    std::vector<std::int32_t> numbers() const { return numbers_; }
    std::vector<unsigned char> contents() const { return block_; }
    const char* stored_title() const {
        const char* title = nullptr;
        std::memcpy(&title, block_.data(), sizeof title);
        return title;
    }

    // Up to the terminator: the numbers the module looks at.
    std::size_t length() const {
        std::size_t n = 0;
        while (numbers_[n] >= 0) ++n;
        return n;
    }

private:
    std::vector<std::int32_t> numbers_;
    // Heap storage of its own, so that the sanitizer sees reads past the end.
    std::vector<unsigned char> block_;
};

struct Hit {
    const char* title;
    const char* file;
    int kind;
    int index;
};

class Model {
public:
    void run(InputReader& in) {
        while (!in.empty()) {
            const auto op = static_cast<Op>(in.byte() % static_cast<std::uint8_t>(Op::count));
            switch (op) {
                case Op::init:
                    init(static_cast<IndexChoice>(in.byte() %
                                                  static_cast<std::uint8_t>(IndexChoice::count)));
                    break;
                case Op::open_frame:
                    open_frame(in.bytes(in.byte()));
                    break;
                case Op::get_title: {
                    const int kind = in.number();
                    get_title(kind, in.number());
                    break;
                }
                case Op::get_anm:
                case Op::run_anm: {
                    const int kind = in.number();
                    const int index = in.number();
                    int& cursor = cursors_[in.byte() % 4];
                    if (in.byte() >= set_cursor) cursor = in.number();
                    int calls = 0;
                    while (get_anm(kind, index, cursor) && op == Op::run_anm) {
                        // The longest run the course has is 601 steps, and
                        // one that starts elsewhere plays at most that again.
                        ZQ_FUZZ_CHECK(++calls < 100000, "a DLLGetANM run does not end");
                    }
                    break;
                }
                case Op::next_tpc: {
                    const int group = in.number();
                    const int continue_flag = in.number();
                    std::optional<CallerList> list;
                    if (group < 0 || group >= ZQ_ANM_TOPIC_GROUP_COUNT) list.emplace(in);
                    next_tpc(group, continue_flag, list ? &*list : nullptr);
                    break;
                }
                case Op::run_tpc: {
                    const int group = in.number();
                    std::optional<CallerList> list;
                    if (group < 0 || group >= ZQ_ANM_TOPIC_GROUP_COUNT) list.emplace(in);
                    int calls = 0;
                    for (int flag = 0; next_tpc(group, flag, list ? &*list : nullptr); flag = 1) {
                        // A search tests every entry at most once.
                        ZQ_FUZZ_CHECK(++calls <= topic_page_count + animation_count,
                                      "a DLLGetNextTPC search does not end");
                    }
                    break;
                }
                case Op::context_help:
                    context_help(in.bytes(in.byte()));
                    break;
                case Op::count:
                    break;
            }
        }
    }

private:
    void init(IndexChoice choice) {
        const IndexFiles& files = index_files();
        const int result = exports().init_anm(choice == IndexChoice::null_path
                                                  ? nullptr
                                                  : files.paths[static_cast<int>(choice)].c_str());
        if (loaded_) {
            ZQ_FUZZ_CHECK(result == 1, "DLLInitANM after a successful one did not answer 1");
            return;
        }
        if (choice == IndexChoice::good || choice == IndexChoice::empty) {
            ZQ_FUZZ_CHECK(result == 1, "DLLInitANM refused a good index file");
            loaded_ = true;
            table_.emplace(choice == IndexChoice::good ? files.good_entries
                                                       : std::vector<reference::Entry>{});
        } else {
            ZQ_FUZZ_CHECK(result == 0, "DLLInitANM accepted a missing, damaged or oversized file");
            if (const ModuleState* state = visible_state()) {
                ZQ_FUZZ_CHECK(!state->loaded() && !state->animations_installed(),
                              "a refused DLLInitANM left the module (partly) loaded");
            }
        }
    }

    void open_frame(const std::string& query) {
        const auto text = exact_text(query);
        const int got = exports().open_frame(text.get());
        const int expected = reference::open_frame(table_ ? &*table_ : nullptr, text.get());
        ZQ_FUZZ_CHECK(got == expected, "DLLOpenFrame gave " + std::to_string(got) + ", expected " +
                                           std::to_string(expected));
        ZQ_FUZZ_CHECK(std::memcmp(text.get(), query.data(), query.size()) == 0,
                      "DLLOpenFrame changed the caller's text");
    }

    void context_help(const std::string& key) {
        const auto text = exact_text(key);
        const int got = exports().get_context_help(text.get());
        const int expected = reference::help_context(text.get());
        ZQ_FUZZ_CHECK(got == expected, "DLLGetContextHelp gave " + std::to_string(got) +
                                           ", expected " + std::to_string(expected));
    }

    void get_title(int kind, int index) {
        const char* title = untouched_title;
        const char* file = untouched_file;
        const int got = exports().get_title(kind, index, &title, &file);
        std::optional<Hit> expected;
        if (kind == KIND_TOPIC_PAGE && index >= 0 && index < topic_page_count) {
            expected = Hit{topic_pages[index].title, topic_pages[index].file, kind, index};
        } else if (kind == KIND_EXAMPLE_PAGE && index >= 0 && index < example_page_count) {
            expected = Hit{example_pages[index].title, example_pages[index].file, kind, index};
        } else if (kind == KIND_ANIMATION && loaded_ && index >= 0 && index < animation_count) {
            expected = Hit{course_animations[index].title, course_animations[index].steps[0].file,
                           kind, index};
        }
        // Described only when a check fails: building texts for every call
        // would cost more than the calls.
        const auto call = [&] {
            return "DLLGetTitle(" + std::to_string(kind) + ", " + std::to_string(index) + ")";
        };
        if (!expected) {
            ZQ_FUZZ_CHECK(got == 0 && title == untouched_title && file == untouched_file,
                          call() + " answered or wrote its outputs");
            return;
        }
        ZQ_FUZZ_CHECK(
            got == 1 && same_text(title, expected->title) && same_text(file, expected->file),
            call() + " did not give the entry's title and file");
    }

    // One DLLGetANM call, predicted step by step; true when it delivered.
    bool get_anm(int kind, int index, int& cursor) {
        const char* title = untouched_title;
        const char* file = untouched_file;
        int x = untouched_number, y = untouched_number, delay = untouched_number;
        const int cursor_before = cursor;
        const ModuleState* state = visible_state();
        const std::int32_t loop_before = state ? state->loop_counter : 0;
        const int got = exports().get_anm(kind, index, &cursor, &title, &file, &x, &y, &delay);
        const auto call = [&] {
            return "DLLGetANM(" + std::to_string(kind) + ", " + std::to_string(index) +
                   ", cursor " + std::to_string(cursor_before) + ")";
        };

        int expected_cursor = cursor_before;
        std::optional<reference::Step> step;
        const char* expected_title = nullptr;
        if (kind == KIND_TOPIC_PAGE || kind == KIND_EXAMPLE_PAGE) {
            const PageEntry* table = kind == KIND_TOPIC_PAGE ? topic_pages : example_pages;
            const std::int64_t count =
                kind == KIND_TOPIC_PAGE ? topic_page_count : example_page_count;
            // 64 bits: the sum of two ints must not wrap (long is 32 bits on Windows).
            const std::int64_t page = std::int64_t{index} + cursor_before;
            if (index >= 0 && index < count && cursor_before >= 0 && page < count &&
                topic_of(table[page].title) == topic_of(table[index].title)) {
                step = reference::Step{table[page].file, 0, 0, 0};
                expected_title = table[page].title;
                expected_cursor = cursor_before + 1;
            }
        } else {
            step = step_animation(index, expected_cursor);
        }
        ZQ_FUZZ_CHECK(got == (step ? 1 : 0), call() + " answered " + std::to_string(got));
        ZQ_FUZZ_CHECK(cursor == expected_cursor, call() + " left the cursor at " +
                                                     std::to_string(cursor) + ", expected " +
                                                     std::to_string(expected_cursor));
        ZQ_FUZZ_CHECK(same_text(title, expected_title), call() + " gave the wrong title");
        if (state) {
            ZQ_FUZZ_CHECK(state->loop_counter == loop_counter_,
                          call() + " left the loop counter at " +
                              std::to_string(state->loop_counter) + " (was " +
                              std::to_string(loop_before) + "), expected " +
                              std::to_string(loop_counter_));
        }
        if (!step) {
            ZQ_FUZZ_CHECK(file == untouched_file && x == 0 && y == 0 && delay == 0,
                          call() + " answered 0 but wrote a file or left a number");
            return false;
        }
        ZQ_FUZZ_CHECK(file != untouched_file && file != nullptr && step->file == file &&
                          x == step->x && y == step->y && delay == step->delay,
                      call() + " delivered the wrong step");
        return true;
    }

    // The step a valid animation call delivers, moving the modelled cursor
    // and loop counter; nothing for a call that answers 0. The sequences come
    // from the committed catalogue listing, not from the module's tables.
    std::optional<reference::Step> step_animation(int index, int& cursor) {
        if (!loaded_ || index < 0 || index >= animation_count) return std::nullopt;
        return reference::step_animation(
            reference::animation_sequences()[static_cast<std::size_t>(index)], cursor,
            loop_counter_);
    }

    // One DLLGetNextTPC call against the model; true when it delivered.
    bool next_tpc(int group, int continue_flag, CallerList* list) {
        const char* title = untouched_title;
        const char* file = untouched_file;
        int kind = untouched_number, index = untouched_number;
        const std::vector<unsigned char> list_before =
            list ? list->contents() : std::vector<unsigned char>{};
        const int got = exports().get_next_tpc(
            group, continue_flag, list ? list->as_title_argument() : &title, &file, &kind, &index);
        const auto call = [&] {
            return "DLLGetNextTPC(" + std::to_string(group) + ", " + std::to_string(continue_flag) +
                   ")";
        };

        const std::optional<Hit> expected = expected_hit(group, continue_flag, list);
        ZQ_FUZZ_CHECK(got == (expected ? 1 : 0), call() + " answered " + std::to_string(got));
        if (const ModuleState* state = visible_state()) {
            ZQ_FUZZ_CHECK(
                state->topic_page_cursor == page_cursor_ &&
                    state->animation_cursor == animation_cursor_ &&
                    state->example_chapter_cursor == example_cursor_,
                call() + " left the search cursors at " + std::to_string(state->topic_page_cursor) +
                    "/" + std::to_string(state->animation_cursor) + "/" +
                    std::to_string(state->example_chapter_cursor) + ", expected " +
                    std::to_string(page_cursor_) + "/" + std::to_string(animation_cursor_) + "/" +
                    std::to_string(example_cursor_));
        }
        if (!expected) {
            ZQ_FUZZ_CHECK(file == untouched_file && kind == untouched_number &&
                              index == untouched_number &&
                              (list ? list->contents() == list_before : title == untouched_title),
                          call() + " answered 0 but wrote an output");
            return false;
        }
        const char* delivered_title = list ? list->stored_title() : title;
        ZQ_FUZZ_CHECK(
            same_text(delivered_title, expected->title) && same_text(file, expected->file) &&
                kind == expected->kind && index == expected->index,
            call() + " delivered kind " + std::to_string(kind) + " index " + std::to_string(index) +
                ", expected kind " + std::to_string(expected->kind) + " index " +
                std::to_string(expected->index));
        return true;
    }

    std::optional<Hit> expected_hit(int group, int continue_flag, const CallerList* list) {
        if (continue_flag == 0) {
            page_cursor_ = animation_cursor_ = example_cursor_ = 0;
            copied_list_.reset();
        }
        std::vector<std::int32_t> numbers;
        if (group >= 0 && group < ZQ_ANM_TOPIC_GROUP_COUNT) {
            // The module's own lists: the model restates the search, not the
            // course's groups (the golden listing holds what they find).
            for (const std::int32_t* n = group_lists[group]; *n >= 0; ++n) numbers.push_back(*n);
        } else {
            const bool too_long = list->length() > longest_caller_list;
            if (continue_flag == 0) {
                if (too_long) return std::nullopt;
                copied_list_ = list->numbers();
                numbers = *copied_list_;
            } else if (copied_list_) {
                numbers = *copied_list_;
            } else {
                if (too_long) return std::nullopt;
                numbers = list->numbers();
            }
        }
        const Members members(numbers);
        if (group == ZQ_ANM_EXAMPLE_PAGE_GROUP) {
            return scan_pages(example_pages, example_page_count, KIND_EXAMPLE_PAGE, example_cursor_,
                              members);
        }
        if (group == ZQ_ANM_CHAPTER_VIDEO_GROUP) {
            return scan_pages(chapter_videos, chapter_video_count, KIND_CHAPTER_VIDEO,
                              example_cursor_, members);
        }
        if (auto hit =
                scan_pages(topic_pages, topic_page_count, KIND_TOPIC_PAGE, page_cursor_, members)) {
            return hit;
        }
        if (!loaded_) return std::nullopt;
        for (int i = animation_cursor_; i < animation_count; ++i) {
            if (members.has(topic_of(course_animations[i].title))) {
                animation_cursor_ = i + 1;
                return Hit{course_animations[i].title, course_animations[i].steps[0].file,
                           KIND_ANIMATION, i};
            }
        }
        return std::nullopt;
    }

    static std::optional<Hit> scan_pages(const PageEntry* table, int count, int kind, int& cursor,
                                         const Members& members) {
        for (int i = cursor; i < count; ++i) {
            if (members.has(topic_of(table[i].title))) {
                cursor = i + 1;
                return Hit{table[i].title, table[i].file, kind, i};
            }
        }
        return std::nullopt;
    }

    bool loaded_ = false;
    std::optional<reference::NameTable> table_;
    int cursors_[4] = {};
    std::int32_t loop_counter_ = -1;
    int page_cursor_ = 0, animation_cursor_ = 0, example_cursor_ = 0;
    std::optional<std::vector<std::int32_t>> copied_list_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    index_files();
#ifdef ZQ_CALLS_THROUGH_MODULE_FILE
    // The module file names background files as its animation set-up
    // rewrites them; the linked tables the model reads get the same rewriting.
    static const int installed = zq::install_animations();
    (void)installed;
    const std::string problem = modules().load();
    ZQ_FUZZ_CHECK(problem.empty(), problem);
#else
    zq::reset_module_state();
#endif
    InputReader in(data, size);
    Model model;
    model.run(in);
#ifndef ZQ_CALLS_THROUGH_MODULE_FILE
    zq::reset_module_state();
#endif
    return 0;
}
