// How the tool talks to the process of its own that runs the module file
// (module_server.cpp the process's side, loaded_module.cpp the tool's):
// messages over one channel, and the call the module is answering, kept in
// memory both share, where the tool still reads it once the process has
// crashed, hung or ended.
//
// A message is its size (4 bytes, not counting them), its kind (1 byte) and
// its fields: numbers as 4 bytes, texts as their size (4 bytes, -1 for none)
// and their bytes. Both ends are the same program on the same machine, so
// numbers go in its own byte order; what arrives is still checked, since the
// module may have written over the process's memory.
#ifndef ZQ_ANM_TOOLS_COURSE_IO_MODULE_PROTOCOL_H
#define ZQ_ANM_TOOLS_COURSE_IO_MODULE_PROTOCOL_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/course/core/reports.h"

namespace zq::course::module_protocol {

// The hidden first argument that makes the tool the module's process; the
// two words after it name its end of the channel and the shared memory.
inline constexpr const char* child_option = "--run-the-module-as-child";

// What the tool asks. Each request gets one reply: `done` with the answer's
// fields, or `failure` with a message; a listing comes as `part`s first.
enum class Request : std::uint8_t {
    load = 1,      // path (UTF-8)
    initialise,    // the index file's path as the module takes it
    titles,        // kind
    title,         // kind, index
    group,         // topic group
    topics,        // count, topic numbers
    pages,         // kind, index
    animation,     // index, first pass only (0 or 1)
    context_help,  // count, keys
    open_frame,    // count, names
    version,
    listing,  // count, help keys
};
enum class Reply : std::uint8_t { hello = 1, done, failure, part };

// No sound message is longer: every text of an answer is bounded, and so is
// every run (answer_bounds.h). A longer one is garbled.
inline constexpr std::uint32_t longest_message = 8u << 20;

// What a message could not be read as.
class Garbled : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class MessageWriter {
public:
    explicit MessageWriter(std::uint8_t kind);
    MessageWriter& number(std::int32_t value);
    MessageWriter& text(std::string_view bytes);
    MessageWriter& listing(const Listing& listing);
    MessageWriter& playback(const Playback& playback);
    // The whole message, its size in front.
    const std::string& bytes();

private:
    std::string bytes_;
};

class MessageReader {
public:
    // `message` without its size: kind and fields.
    explicit MessageReader(std::string_view message);
    std::uint8_t kind() const { return kind_; }
    std::int32_t number();
    // A count of items that follow, at most `most`.
    std::size_t count(std::size_t most);
    std::string text(std::size_t longest);
    std::optional<std::string> optional_text(std::size_t longest);
    host::Cutoff cutoff();
    Listing listing();
    Playback playback();
    // Throws Garbled unless every field has been read.
    void end() const;

private:
    std::string_view rest_;
    std::uint8_t kind_ = 0;
};

// The size in front of a message, checked.
std::uint32_t message_size(const unsigned char (&size)[4]);

// The call the module is answering, as the process writes it down before
// each call into the module.
enum class Call : std::int32_t {
    none,
    loading,  // the module file is being loaded
    init_anm,
    get_title,
    get_anm,
    get_next_tpc,
    get_context_help,
    open_frame,
};

struct Answering {
    std::int32_t call;
    // DLLGetTitle: kind, index. DLLGetANM: kind, index, cursor.
    // DLLGetNextTPC: topic group (-1 for a topic list), hits before.
    std::int32_t numbers[3];
    std::uint32_t text_size;  // DLLGetContextHelp's key, DLLOpenFrame's name, DLLInitANM's path
    char text[256];
};

// Writes the call down: what a crash, a hang or an early end will be named by.
void note(Answering& answering, Call call, std::int32_t first = 0, std::int32_t second = 0,
          std::int32_t third = 0, const char* text = nullptr);

// What the module was doing, for a message: "answering DLLGetANM(1, 34, step
// 18)", "answering DLLGetContextHelp(\"4.1\")", "while loading", "between
// calls".
std::string doing(const Answering& answering);

}  // namespace zq::course::module_protocol

#endif
