/*
 * Drives a course module through a child process of the tool's own. Each public method encodes a
 * request with MessageWriter, sends it through ask and decodes the reply's fields with read_reply.
 * ask reads length-prefixed messages with next_message and hands "part" replies to a callback. It
 * turns a closed channel, a timeout, a refusal or a malformed message into a ModuleFailure and
 * keeps the text in failure_, so each later request throws at once. All requests draw on one time
 * budget, left_; load must succeed before any other call and succeeds once per run.
 */
#include "tools/course/io/loaded_module.h"

#include <algorithm>

#include "frameindex/reader/index_format.h"
#include "tools/course/io/child_process.h"
#include "tools/course/io/files.h"
#include "tools/course/io/module_protocol.h"

namespace zq::course {
namespace {

using namespace module_protocol;
using Clock = ChildProcess::Clock;

// How long the tool waits for its process to start, before the module's
// time begins: an emulator may take seconds.
constexpr std::chrono::seconds start_bound{60};

// A reply of the process's own (a refusal, or the module caught writing
// past its out-parameters): the process still runs.
class Refusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The request's kind becomes the message's one-byte tag, the same byte MessageReader::kind reads
// back from a reply.
MessageWriter request(Request kind) {
    return MessageWriter(static_cast<std::uint8_t>(kind));
}

}  // namespace

// left_ is a budget for the module's whole life, not per request: ask and next_message only ever
// subtract from it.
CourseModule::CourseModule(std::unique_ptr<ChildProcess> process, std::string path,
                           std::chrono::seconds timeout)
    : process_(std::move(process)), path_(std::move(path)), timeout_(timeout), left_(timeout) {}

CourseModule::~CourseModule() = default;

CourseModule* CourseModule::load(const std::string& path, std::chrono::seconds timeout,
                                 std::string& error) {
    // Held for the rest of the run, as the player holds the module.
    static CourseModule* loaded = nullptr;
    // Only a successful load sets `loaded`, so a failed attempt leaves the way open for another.
    if (loaded != nullptr) {
        error = "the tool loads one module per run";
        return nullptr;
    }
    // Refused before anything waits on it.
    const std::string what = not_a_regular_file(path_from_utf8(path));
    if (!what.empty()) {
        error = "it is " + what + ", not a module file";
        return nullptr;
    }
    // The shared block is sized for an Answering, which fail and ask later read through doing() to
    // name what the module was busy with.
    std::unique_ptr<ChildProcess> process =
        ChildProcess::start({child_option}, sizeof(Answering), error);
    if (!process) return nullptr;
    // Until release below, every early return destroys the module object together with its
    // process.
    std::unique_ptr<CourseModule> module(new CourseModule(std::move(process), path, timeout));
    if (!module->wait_for_start(error)) return nullptr;
    try {
        // With refusal_is_an_error set, a module that refuses to load becomes an error message
        // here; a ModuleFailure (hang, crash, garbled reply) still propagates out of load.
        module->ask(request(Request::load).text(path).bytes(), {}, true);
    } catch (const Refusal& refusal) {
        error = refusal.what();
        return nullptr;
    }
    loaded = module.release();
    return loaded;
}

bool CourseModule::wait_for_start(std::string& error) {
    // Startup runs on its own bound, and the module's budget is put back afterwards. With
    // --timeout 10 and a start taking 3 seconds, left_ is 10 seconds again, not 7.
    const auto module_time = left_;
    left_ = start_bound;
    bool timed_out = false;
    std::optional<std::string> hello;
    try {
        hello = next_message(timed_out);
    } catch (const Garbled&) {
    }
    left_ = module_time;
    // A garbled first message is treated like no message at all: both end in the error below.
    if (hello && MessageReader(*hello).kind() == static_cast<std::uint8_t>(Reply::hello)) {
        return true;
    }
    const ChildProcess::Ending ending = process_->finish(Clock::now());
    error = "the tool's process for the module did not start" +
            (timed_out ? " within " + std::to_string(start_bound.count()) + " seconds"
                       : ": " + ending.how);
    return false;
}

// Messages are a 4-byte size followed by that many bytes. If message_size gives 5, a message needs
// 9 buffered bytes; with fewer, the loop reads more. Bytes past one message stay in received_ for
// the next call.
std::optional<std::string> CourseModule::next_message(bool& timed_out) {
    timed_out = false;
    constexpr std::size_t size_bytes = 4;
    for (;;) {
        if (received_.size() >= size_bytes) {
            unsigned char size[size_bytes];
            std::copy_n(received_.begin(), size_bytes, size);
            const std::size_t whole = size_bytes + message_size(size);
            if (received_.size() >= whole) {
                std::string message = received_.substr(size_bytes, whole - size_bytes);
                received_.erase(0, whole);
                return message;
            }
        }
        const Clock::time_point started = Clock::now();
        const ChildProcess::Io read = process_->read(received_, started + left_);
        // The min clamps left_ at zero; from then on every read's deadline is already past, so it
        // times out at once.
        left_ -=
            std::min(left_, std::chrono::duration_cast<Clock::duration>(Clock::now() - started));
        if (read == ChildProcess::Io::timeout) timed_out = true;
        // Any outcome but done (timeout or closed channel) yields nothing; timed_out tells the
        // caller which one it was.
        if (read != ChildProcess::Io::done) return std::nullopt;
    }
}

// Always throws. On a timeout the process is ended now; on a closed channel it keeps only the rest
// of its budget to end by itself.
void CourseModule::fail(bool timed_out) {
    // Past its time, or with the channel closed: whatever it still does, the
    // module gets only the rest of its time to end.
    const ChildProcess::Ending ending =
        process_->finish(timed_out ? Clock::now() : Clock::now() + left_);
    const std::string what = doing(*static_cast<const Answering*>(process_->shared()));
    // A kill means it ran past its time, so the message quotes the whole --timeout, not what was
    // left.
    if (ending.killed) {
        failure_ = "the module hung " + what + ": stopped after " +
                   std::to_string(timeout_.count()) +
                   (timeout_.count() == 1 ? " second" : " seconds") + " (--timeout)";
    } else if (ending.crashed) {
        failure_ = "the module crashed " + what + ": " + ending.how;
    } else {
        failure_ = "the module ended the tool's process for it " + what + ": " + ending.how;
    }
    throw ModuleFailure(failure_);
}

// Returns the done reply's fields without the kind byte. Parts go to `take` as they arrive; an
// empty `take` just skips them.
std::string CourseModule::ask(const std::string& request,
                              const std::function<bool(std::string_view)>& take,
                              bool refusal_is_an_error) {
    // A failure is sticky: once the module has failed, no further request is sent.
    if (!failure_.empty()) throw ModuleFailure(failure_);
    const Clock::time_point started = Clock::now();
    const ChildProcess::Io sent = process_->send(request, started + left_);
    // Sending counts against the same budget as waiting for the reply.
    left_ -= std::min(left_, std::chrono::duration_cast<Clock::duration>(Clock::now() - started));
    if (sent != ChildProcess::Io::done) fail(sent == ChildProcess::Io::timeout);
    try {
        for (;;) {
            bool timed_out = false;
            const std::optional<std::string> message = next_message(timed_out);
            if (!message) fail(timed_out);
            MessageReader reply(*message);
            // hello is expected only at startup, so here it falls through to the Garbled throw
            // below, as any unknown kind does.
            switch (static_cast<Reply>(reply.kind())) {
                case Reply::done:
                    return message->substr(1);
                case Reply::failure: {
                    const std::string text = reply.text(longest_message);
                    reply.end();
                    // Only load passes true: its refusal leaves the process running and the module
                    // unloaded.
                    if (refusal_is_an_error) throw Refusal(text);
                    // The process is sound, the module is not: it is done.
                    process_->finish(Clock::now());
                    failure_ = text;
                    throw ModuleFailure(failure_);
                }
                case Reply::part: {
                    const std::string part = reply.text(longest_message);
                    reply.end();
                    // When the consumer stops, the process ends and failure_ is set, so later
                    // requests throw; the empty return tells listing not to read fields.
                    if (take && !take(part)) {
                        // Done with the module: its process ends with it.
                        process_->finish(Clock::now());
                        failure_ = "the tool stopped asking the module";
                        return {};
                    }
                    continue;
                }
                case Reply::hello:
                    break;
            }
            throw Garbled("a message of an unknown kind");
        }
    } catch (const Garbled& garbled) {
        // Besides the reply readers, a Garbled can come from next_message's framing; either way
        // the process is ended, since its memory may no longer be sound.
        process_->finish(Clock::now());
        failure_ = "the tool's process for the module sent " + std::string(garbled.what()) + " " +
                   doing(*static_cast<const Answering*>(process_->shared())) +
                   " (the module may have written over that process's memory)";
        throw ModuleFailure(failure_);
    }
}

namespace {

// The fields of a reply, read to their end.
template <typename Read>
auto read_reply(const std::string& fields, Read read) {
    // The kind was read already: put back a neutral one for the reader.
    const std::string message = static_cast<char>(Reply::done) + fields;
    // end() insists every field was consumed, so a reply with extra fields counts as garbled.
    // Unlike ask, this path leaves failure_ untouched.
    try {
        MessageReader reply(message);
        auto value = read(reply);
        reply.end();
        return value;
    } catch (const Garbled& garbled) {
        throw ModuleFailure("the tool's process for the module sent " +
                            std::string(garbled.what()));
    }
}

}  // namespace

int CourseModule::initialise(const std::string& index_path, std::string& error) {
    std::string native;
    std::optional<TemporaryFile> copy;
    // An empty path and "-" both go through a temporary copy; for an empty path the copy is an
    // empty file.
    if (index_path.empty() || index_path == standard_stream) {
        // The module opens a file by name: standard input goes through a
        // temporary copy.
        FileContents contents;
        if (!index_path.empty()) {
            // One byte over the largest index size means a longer stream arrives still too long,
            // rather than cut to a size that would pass.
            contents = read_file(index_path, frameindex::largest_index_size + 1);
            if (!contents.error.empty()) {
                error = "cannot read standard input: " + contents.error;
                return 0;
            }
        }
        // The copy is removed when initialise returns, so the module has to open it during the
        // request below.
        copy.emplace("zqcourse-index", contents.bytes);
        if (!copy->error().empty()) {
            error = copy->error();
            return 0;
        }
        native = copy->native_path();
    } else {
        // A named file is passed by path, spelled in the code page the module's fopen expects.
        const auto text = module_path_text(path_from_utf8(index_path));
        if (!text) {
            error = "the index path cannot be passed to the module in this system's code page";
            return 0;
        }
        native = *text;
    }
    return read_reply(ask(request(Request::initialise).text(native).bytes()),
                      [](MessageReader& reply) { return reply.number(); });
}

Listing CourseModule::titles(int kind) {
    return read_reply(ask(request(Request::titles).number(kind).bytes()),
                      [](MessageReader& reply) { return reply.listing(); });
}

std::optional<CatalogueEntry> CourseModule::title(int kind, int index, host::Cutoff& cut) {
    struct Answer {
        bool found;
        host::Cutoff cut;
        CatalogueEntry entry;
    };
    const Answer answer = read_reply(
        ask(request(Request::title).number(kind).number(index).bytes()), [&](MessageReader& reply) {
            // Fields come in wire order: found flag, cutoff, then two texts. A braced list
            // evaluates left to right, so the two texts keep their order.
            Answer read{reply.number() == 1, host::Cutoff::none, {}};
            read.cut = reply.cutoff();
            read.entry = {reply.text(host::longest_text), reply.text(host::longest_text), kind,
                          index};
            return read;
        });
    // cut is written only when the title was found.
    if (!answer.found) return std::nullopt;
    cut = answer.cut;
    return answer.entry;
}

Listing CourseModule::search(int group) {
    return read_reply(ask(request(Request::group).number(group).bytes()),
                      [](MessageReader& reply) { return reply.listing(); });
}

Listing CourseModule::search(const std::vector<std::int32_t>& topics) {
    MessageWriter asked = request(Request::topics);
    // The topic count goes first, so the process knows how many numbers follow.
    asked.number(static_cast<std::int32_t>(topics.size()));
    for (const std::int32_t topic : topics) asked.number(topic);
    return read_reply(ask(asked.bytes()), [](MessageReader& reply) { return reply.listing(); });
}

Listing CourseModule::pages(int kind, int index) {
    return read_reply(ask(request(Request::pages).number(kind).number(index).bytes()),
                      [](MessageReader& reply) { return reply.listing(); });
}

Playback CourseModule::play(int index, bool first_pass_only) {
    return read_reply(
        ask(request(Request::animation).number(index).number(first_pass_only ? 1 : 0).bytes()),
        [](MessageReader& reply) { return reply.playback(); });
}

namespace {

MessageWriter texts_request(Request kind, const std::vector<std::string>& texts) {
    MessageWriter asked = request(kind);
    asked.number(static_cast<std::int32_t>(texts.size()));
    for (const std::string& text : texts) asked.text(text);
    return asked;
}

std::vector<int> numbers_of(MessageReader& reply, std::size_t expected) {
    // A count that differs from the number of keys sent is thrown as Garbled, which read_reply
    // turns into a ModuleFailure.
    std::vector<int> numbers(reply.count(expected));
    if (numbers.size() != expected) throw Garbled("a reply short of answers");
    for (int& number : numbers) number = reply.number();
    return numbers;
}

}  // namespace

// The reply holds one number per key, in the order the keys were sent.
std::vector<int> CourseModule::context_help(const std::vector<std::string>& keys) {
    return read_reply(ask(texts_request(Request::context_help, keys).bytes()),
                      [&](MessageReader& reply) { return numbers_of(reply, keys.size()); });
}

std::vector<int> CourseModule::open_frames(const std::vector<std::string>& names) {
    return read_reply(ask(texts_request(Request::open_frame, names).bytes()),
                      [&](MessageReader& reply) { return numbers_of(reply, names.size()); });
}

LoadedModuleVersion CourseModule::version() {
    return read_reply(ask(request(Request::version).bytes()), [](MessageReader& reply) {
        LoadedModuleVersion loaded;
        loaded.version = reply.text(host::longest_text);
        loaded.file = reply.text(longest_message);
        return loaded;
    });
}

void CourseModule::listing(const std::vector<std::string>& help_keys,
                           const std::function<bool(std::string_view)>& take) {
    const std::string fields = ask(texts_request(Request::listing, help_keys).bytes(), take);
    // After a stopped listing, the empty fields are not parsed; otherwise the done reply must
    // carry no fields at all.
    if (failure_.empty()) read_reply(fields, [](MessageReader&) { return 0; });
}

}  // namespace zq::course
