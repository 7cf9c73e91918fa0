#include "tools/course/io/module_server.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "tools/course/core/exit_status.h"
#include "tools/course/core/reports.h"
#include "tools/course/io/child_process.h"
#include "tools/course/io/files.h"
#include "tools/course/io/module_protocol.h"
#include "tools/course/io/module_version.h"
#include "tools/host/catalogue_listing.h"
#include "tools/host/module_client.h"
#include "tools/host/module_file.h"

namespace zq::course {
namespace {

using namespace module_protocol;

// Where each call is written down (shared with the tool).
Answering* answering = nullptr;
// The module's own exports, once loaded.
host::ModuleExports module;

// A request the tool should not have sent, or could not have meant.
class Refused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The module wrote past the out-parameters of the call written down.
struct Overrun {};

// The out-parameters a call gets: each at the start of a cell of its own,
// whose rest must be as it was when the call returns. A module that writes
// past an out-parameter would otherwise overwrite the caller's own data.
class OutCells {
public:
    OutCells() { std::memset(bytes_, untouched, sizeof bytes_); }

    // The out-parameter in cell `at` (1 to cells - 1; cell 0 only guards),
    // holding `value` before the call.
    template <typename Value>
    Value* cell(int at, const Value& value) {
        used_[at] = sizeof value;
        std::memcpy(bytes_[at], &value, sizeof value);
        return reinterpret_cast<Value*>(bytes_[at]);
    }

    // The value the call left in cell `at`, after checking every cell.
    template <typename Value>
    Value value(int at) {
        check();
        Value value;
        std::memcpy(&value, bytes_[at], sizeof value);
        return value;
    }

    void check() const {
        for (int at = 0; at < cells; ++at) {
            for (std::size_t i = used_[at]; i < size; ++i) {
                if (bytes_[at][i] != untouched) throw Overrun{};
            }
        }
    }

private:
    static constexpr int cells = 8;
    static constexpr std::size_t size = 64;
    static constexpr unsigned char untouched = 0xA5;
    alignas(16) unsigned char bytes_[cells][size];
    std::size_t used_[cells] = {};
};

// The exports as the client loops call them: each call written down first,
// its out-parameters in cells of their own.
int ZQ_ANM_CALL get_anm(int kind, int index, int* cursor, const char** title, const char** file,
                        int* x, int* y, int* delay) {
    note(*answering, Call::get_anm, kind, index, *cursor);
    OutCells out;
    const int answer =
        module.get_anm(kind, index, out.cell(1, *cursor), out.cell(2, *title), out.cell(3, *file),
                       out.cell(4, *x), out.cell(5, *y), out.cell(6, *delay));
    *cursor = out.value<int>(1);
    *title = out.value<const char*>(2);
    *file = out.value<const char*>(3);
    *x = out.value<int>(4);
    *y = out.value<int>(5);
    *delay = out.value<int>(6);
    return answer;
}

int ZQ_ANM_CALL get_context_help(const char* key) {
    note(*answering, Call::get_context_help, 0, 0, 0, key);
    return module.get_context_help(key);
}

int hits_so_far = 0;

int ZQ_ANM_CALL get_next_tpc(int group, int continue_search, const char** title, const char** file,
                             int* kind, int* index) {
    const int hit = continue_search == 0 ? 0 : hits_so_far;
    note(*answering, Call::get_next_tpc, group, hit);
    OutCells out;
    // A search over the caller's own topic list hands the list itself in
    // place of the title, and the module writes the title over its start:
    // that one stays where it is.
    const bool list = group < 0;
    const char** title_out = list ? title : out.cell(1, *title);
    const int answer = module.get_next_tpc(group, continue_search, title_out, out.cell(2, *file),
                                           out.cell(3, *kind), out.cell(4, *index));
    if (!list) *title = out.value<const char*>(1);
    *file = out.value<const char*>(2);
    *kind = out.value<int>(3);
    *index = out.value<int>(4);
    hits_so_far = hit + 1;
    return answer;
}

int ZQ_ANM_CALL get_title(int kind, int index, const char** title, const char** file) {
    note(*answering, Call::get_title, kind, index);
    OutCells out;
    const int answer = module.get_title(kind, index, out.cell(1, *title), out.cell(2, *file));
    *title = out.value<const char*>(1);
    *file = out.value<const char*>(2);
    return answer;
}

int ZQ_ANM_CALL init_anm(const char* path) {
    note(*answering, Call::init_anm, 0, 0, 0, path);
    return module.init_anm(path);
}

int ZQ_ANM_CALL open_frame(const char* name) {
    note(*answering, Call::open_frame, 0, 0, 0, name);
    return module.open_frame(name);
}

const host::ModuleExports noted{get_anm,   get_context_help, get_next_tpc,
                                get_title, init_anm,         open_frame};

// Empty once loaded, else why not.
std::string load(const std::string& path) {
    if (module.get_anm != nullptr) return "the tool loads one module per run";
    const std::filesystem::path file = path_from_utf8(path);
    const std::string what = not_a_regular_file(file);
    if (!what.empty()) return "it is " + what + ", not a module file";
    note(*answering, Call::loading);
    // Held for the rest of the process, as the player holds it.
    auto* loaded = new host::ModuleFile(file);
#ifdef _WIN32
    // Windows' loader catches an access violation in the module's own
    // load-time code and fails the load with ERROR_NOACCESS: the module
    // crashed while loading, and the process ends as that crash would have
    // ended it.
    if (!loaded->loaded() && GetLastError() == ERROR_NOACCESS) {
        TerminateProcess(GetCurrentProcess(), static_cast<UINT>(EXCEPTION_ACCESS_VIOLATION));
    }
#endif
    note(*answering, Call::none);
    if (!loaded->loaded()) {
        std::string error = host::ModuleFile::last_error();
        delete loaded;
        return error;
    }
    const host::ModuleExports found = loaded->by_name();
    if (!found.complete()) {
        const std::string missing = found.missing();
        return "it lacks the entry point" +
               std::string(missing.find(',') != std::string::npos ? "s " : " ") + missing +
               ", so it is no course module";
    }
    module = found;
    return {};
}

// The client's runs as the tool's reports hold them: texts copied up to the
// longest a course text can be, a null pointer read as "".
Listing listing_of(const host::Run<host::Entry>& run) {
    Listing listing;
    for (const host::Entry& e : run.items) {
        listing.entries.push_back(
            {host::bounded_text(e.title), host::bounded_text(e.file), e.kind, e.index});
    }
    listing.cut = run.cut;
    return listing;
}

Listing page_listing(int kind, int index) {
    const host::Run<host::Delivery> run = host::page_run(noted, kind, index);
    Listing listing;
    int before = 0;  // the cursor before each page: its place in the table
    for (const host::Delivery& page : run.items) {
        listing.entries.push_back(
            {host::bounded_text(page.title), host::bounded_text(page.file), kind, index + before});
        before = page.cursor;
    }
    listing.cut = run.cut;
    return listing;
}

Playback play(int index, bool first_pass_only) {
    const host::Run<host::Delivery> run = host::animation_steps(noted, index);
    Playback playback;
    int previous_step = -1;
    for (const host::Delivery& d : run.items) {
        // The cursor stands behind the step just delivered; it moves back
        // when the section starts again.
        PlayedStep step{d.cursor - 1, 0, host::bounded_text(d.file), d.x, d.y, d.delay};
        if (step.step > 0 && step.step <= previous_step) {
            if (first_pass_only) return playback;
            ++playback.passes;
        } else if (step.step > 0 && playback.passes == 0) {
            playback.passes = 1;
        }
        step.pass = step.step == 0 ? 0 : playback.passes;
        previous_step = step.step;
        playback.steps.push_back(std::move(step));
    }
    playback.cut = run.cut;
    return playback;
}

// DLLGetTitle for one entry: whether the module answered 1, and the entry.
void one_title(int kind, int index, MessageWriter& reply) {
    const char* title = nullptr;
    const char* file = nullptr;
    const bool found = noted.get_title(kind, index, &title, &file) == 1;
    host::Cutoff cut = host::Cutoff::none;
    if (host::too_long(title) || host::too_long(file)) {
        cut = host::Cutoff::long_text;
    } else if (title == nullptr) {
        cut = host::Cutoff::null_title;
    } else if (file == nullptr) {
        cut = host::Cutoff::null_file;
    }
    reply.number(found ? 1 : 0).number(static_cast<std::int32_t>(cut));
    reply.text(host::bounded_text(title)).text(host::bounded_text(file));
}

// The most keys or names one request carries, and the longest of them: far
// more than a command line holds.
constexpr std::size_t most_texts = 1 << 16;
constexpr std::size_t longest_argument = 1 << 16;

std::vector<std::string> texts_of(MessageReader& request) {
    std::vector<std::string> texts(request.count(most_texts));
    for (std::string& text : texts) text = request.text(longest_argument);
    return texts;
}

// Answers one request; a listing's parts go out on the way.
void answer(MessageReader& request, MessageWriter& reply, ParentLink& link) {
    const auto kind = static_cast<Request>(request.kind());
    if (kind == Request::load) {
        const std::string error = load(request.text(longest_argument));
        request.end();
        if (!error.empty()) throw Refused(error);
        return;
    }
    if (module.get_anm == nullptr) throw Refused("no module is loaded");
    switch (kind) {
        case Request::load:
            break;
        case Request::initialise: {
            const std::string path = request.text(longest_argument);
            request.end();
            reply.number(noted.init_anm(path.c_str()));
            return;
        }
        case Request::titles: {
            const int catalogue_kind = request.number();
            request.end();
            reply.listing(listing_of(host::titles(noted, catalogue_kind)));
            return;
        }
        case Request::title: {
            const int catalogue_kind = request.number();
            const int index = request.number();
            request.end();
            one_title(catalogue_kind, index, reply);
            return;
        }
        case Request::group: {
            const int group = request.number();
            request.end();
            reply.listing(listing_of(host::topic_group(noted, group)));
            return;
        }
        case Request::topics: {
            std::vector<std::int32_t> topics(request.count(ZQ_ANM_TOPIC_LIST_CAPACITY));
            for (std::int32_t& topic : topics) topic = request.number();
            request.end();
            reply.listing(listing_of(host::topic_list(noted, topics)));
            return;
        }
        case Request::pages: {
            const int catalogue_kind = request.number();
            const int index = request.number();
            request.end();
            reply.listing(page_listing(catalogue_kind, index));
            return;
        }
        case Request::animation: {
            const int index = request.number();
            const bool first_pass_only = request.number() != 0;
            request.end();
            reply.playback(play(index, first_pass_only));
            return;
        }
        case Request::context_help:
        case Request::open_frame: {
            const std::vector<std::string> texts = texts_of(request);
            request.end();
            reply.number(static_cast<std::int32_t>(texts.size()));
            for (const std::string& text : texts) {
                reply.number(kind == Request::context_help ? noted.get_context_help(text.c_str())
                                                           : noted.open_frame(text.c_str()));
            }
            return;
        }
        case Request::version: {
            request.end();
            const LoadedModuleVersion loaded =
                loaded_module_version(reinterpret_cast<const void*>(module.init_anm));
            reply.text(loaded.version).text(loaded.file);
            return;
        }
        case Request::listing: {
            const std::vector<std::string> keys = texts_of(request);
            request.end();
            bool sent = true;
            host::catalogue_listing(noted, keys, [&](std::string_view part) {
                sent =
                    sent &&
                    link.send(
                        MessageWriter(static_cast<std::uint8_t>(Reply::part)).text(part).bytes());
            });
            if (!sent) ParentLink::end_now(exit_problems);
            return;
        }
    }
    throw Refused("an unknown request");
}

}  // namespace

int serve_module(const std::vector<std::string>& words) {
    ParentLink::end_quietly_on_a_crash();
    std::string error;
    const std::unique_ptr<ParentLink> link =
        words.size() == 3 ? ParentLink::attach(words[1], words[2], sizeof(Answering), error)
                          : nullptr;
    if (!link) {
        std::fprintf(stderr, "zqcourse: %s\n",
                     error.empty() ? "not started by the tool" : error.c_str());
        return exit_problems;
    }
    answering = static_cast<Answering*>(link->shared());
    if (!link->send(MessageWriter(static_cast<std::uint8_t>(Reply::hello)).bytes())) {
        return exit_problems;
    }
    for (;;) {
        unsigned char size[4];
        // The tool closed the channel: it is done with the module, whose
        // unload code has nothing left to do.
        if (!link->read(size, sizeof size)) ParentLink::end_now(exit_ok);
        std::string reply_bytes;
        try {
            std::string message(message_size(size), '\0');
            if (!link->read(message.data(), message.size())) ParentLink::end_now(exit_ok);
            MessageReader request(message);
            MessageWriter reply(static_cast<std::uint8_t>(Reply::done));
            answer(request, reply, *link);
            reply_bytes = reply.bytes();
        } catch (const Overrun&) {
            reply_bytes = MessageWriter(static_cast<std::uint8_t>(Reply::failure))
                              .text("the module wrote past its out-parameters " + doing(*answering))
                              .bytes();
        } catch (const std::exception& failure) {
            // Garbled or refused: the tool says what went wrong.
            reply_bytes = MessageWriter(static_cast<std::uint8_t>(Reply::failure))
                              .text(failure.what())
                              .bytes();
        }
        note(*answering, Call::none);
        if (!link->send(reply_bytes)) ParentLink::end_now(exit_problems);
    }
}

}  // namespace zq::course
