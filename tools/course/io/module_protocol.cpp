/*
 * Encodes and decodes the messages that pass between the tool and the module's process, and names
 * the call the module was answering. MessageWriter builds a message by appending fields behind a
 * four-byte placeholder, and bytes() writes the size into that placeholder. MessageReader consumes
 * a view of kind and fields in the writer's order. Every read checks the bytes that remain and the
 * protocol's bounds, and throws Garbled on any mismatch. note() and doing() write and read the
 * Answering record that both processes share.
 */
#include "tools/course/io/module_protocol.h"

#include <algorithm>
#include <cstring>

#include "tools/course/core/name_display.h"
#include "tools/host/module_client.h"

namespace zq::course::module_protocol {
namespace {

// The width of the size at the front of each message, which does not count itself.
constexpr std::size_t size_bytes = 4;
// A text size of -1 means no text, which optional_text returns as none.
constexpr std::int32_t no_text = -1;

std::string garbled(const char* what) {
    return std::string("a message that ") + what;
}

std::string number_text(std::int32_t value) {
    return std::to_string(value);
}

}  // namespace

// Four zero bytes hold the size's place until bytes() fills them, so the kind always sits at
// offset 4.
MessageWriter::MessageWriter(std::uint8_t kind) : bytes_(size_bytes, '\0') {
    bytes_ += static_cast<char>(kind);
}

MessageWriter& MessageWriter::number(std::int32_t value) {
    char raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    bytes_.append(raw, sizeof raw);
    return *this;
}

MessageWriter& MessageWriter::text(std::string_view bytes) {
    number(static_cast<std::int32_t>(bytes.size()));
    bytes_ += bytes;
    return *this;
}

// The field order here (cut, count, then title, file, kind and index per entry) must match
// MessageReader::listing exactly, or every later field is misread.
MessageWriter& MessageWriter::listing(const Listing& listing) {
    number(static_cast<std::int32_t>(listing.cut));
    number(static_cast<std::int32_t>(listing.entries.size()));
    for (const CatalogueEntry& entry : listing.entries) {
        text(entry.title).text(entry.file).number(entry.kind).number(entry.index);
    }
    return *this;
}

// The order here must match MessageReader::playback field for field.
MessageWriter& MessageWriter::playback(const Playback& playback) {
    number(static_cast<std::int32_t>(playback.cut));
    number(playback.passes);
    number(static_cast<std::int32_t>(playback.steps.size()));
    for (const PlayedStep& step : playback.steps) {
        number(step.step).number(step.pass).text(step.file);
        number(step.x).number(step.y).number(step.delay);
    }
    return *this;
}

// The size excludes its own four bytes: for a kind byte plus one number the message is 9 bytes,
// with 5 written in front. The front is rewritten on each call, so further appends stay correct.
const std::string& MessageWriter::bytes() {
    const auto size = static_cast<std::uint32_t>(bytes_.size() - size_bytes);
    std::memcpy(bytes_.data(), &size, sizeof size);
    return bytes_;
}

MessageReader::MessageReader(std::string_view message) : rest_(message) {
    if (rest_.empty()) throw Garbled(garbled("has no kind"));
    kind_ = static_cast<std::uint8_t>(rest_[0]);
    rest_.remove_prefix(1);
}

std::int32_t MessageReader::number() {
    std::int32_t value = 0;
    // Throws before memcpy, so a short message never reads past the view.
    if (rest_.size() < sizeof value) throw Garbled(garbled("ends inside a number"));
    std::memcpy(&value, rest_.data(), sizeof value);
    rest_.remove_prefix(sizeof value);
    return value;
}

// Negative or over-limit counts throw before any caller resizes, so a corrupted count cannot force
// a huge allocation.
std::size_t MessageReader::count(std::size_t most) {
    const std::int32_t value = number();
    if (value < 0 || static_cast<std::size_t>(value) > most) {
        throw Garbled(garbled("counts ") + number_text(value) + " items, more than " +
                      std::to_string(most));
    }
    return static_cast<std::size_t>(value);
}

std::optional<std::string> MessageReader::optional_text(std::size_t longest) {
    const std::int32_t size = number();
    if (size == no_text) return std::nullopt;
    // The check against rest_.size() keeps substr from taking fewer bytes than the size claims.
    if (size < 0 || static_cast<std::size_t>(size) > longest ||
        static_cast<std::size_t>(size) > rest_.size()) {
        throw Garbled(garbled("holds a text of ") + number_text(size) + " bytes");
    }
    std::string bytes(rest_.substr(0, static_cast<std::size_t>(size)));
    rest_.remove_prefix(static_cast<std::size_t>(size));
    return bytes;
}

std::string MessageReader::text(std::size_t longest) {
    auto bytes = optional_text(longest);
    if (!bytes) throw Garbled(garbled("lacks a text"));
    return std::move(*bytes);
}

host::Cutoff MessageReader::cutoff() {
    const std::int32_t value = number();
    // Only the listed enumerators return. Any other number leaves the switch and throws, including
    // one that casts to no named value.
    switch (static_cast<host::Cutoff>(value)) {
        case host::Cutoff::none:
        case host::Cutoff::endless:
        case host::Cutoff::long_text:
        case host::Cutoff::null_title:
        case host::Cutoff::null_file:
            return static_cast<host::Cutoff>(value);
    }
    throw Garbled(garbled("gives an unknown cut-off"));
}

Listing MessageReader::listing() {
    Listing listing;
    listing.cut = cutoff();
    // The count is bounded before the entries are allocated and read.
    listing.entries.resize(count(static_cast<std::size_t>(host::longest_list)));
    for (CatalogueEntry& entry : listing.entries) {
        entry.title = text(host::longest_text);
        entry.file = text(host::longest_text);
        entry.kind = number();
        entry.index = number();
    }
    return listing;
}

Playback MessageReader::playback() {
    Playback playback;
    playback.cut = cutoff();
    playback.passes = number();
    playback.steps.resize(count(static_cast<std::size_t>(host::longest_animation)));
    for (PlayedStep& step : playback.steps) {
        step.step = number();
        step.pass = number();
        step.file = text(host::longest_text);
        step.x = number();
        step.y = number();
        step.delay = number();
    }
    return playback;
}

void MessageReader::end() const {
    if (!rest_.empty()) throw Garbled(garbled("goes on past its fields"));
}

std::uint32_t message_size(const unsigned char (&size)[4]) {
    std::uint32_t value = 0;
    std::memcpy(&value, size, sizeof value);
    // Zero is rejected because every message carries at least its kind byte. The upper bound is
    // checked before the caller allocates the message.
    if (value == 0 || value > longest_message) {
        throw Garbled("a message of " + std::to_string(value) + " bytes");
    }
    return value;
}

void note(Answering& answering, Call call, std::int32_t first, std::int32_t second,
          std::int32_t third, const char* text) {
    answering.call = static_cast<std::int32_t>(call);
    answering.numbers[0] = first;
    answering.numbers[1] = second;
    answering.numbers[2] = third;
    std::size_t size = 0;
    if (text != nullptr) {
        while (size < sizeof answering.text && text[size] != '\0') ++size;
        std::memcpy(answering.text, text, size);
    }
    answering.text_size = static_cast<std::uint32_t>(size);
}

std::string doing(const Answering& answering) {
    const auto n = [&answering](int at) { return number_text(answering.numbers[at]); };
    // text_size is clamped to the array because the module may have written over the shared
    // record.
    const std::string text(answering.text,
                           std::min<std::size_t>(answering.text_size, sizeof answering.text));
    // A call value outside the enum matches no case and ends as "between calls", the same as none.
    switch (static_cast<Call>(answering.call)) {
        case Call::none:
            break;
        case Call::loading:
            return "while loading";
        case Call::init_anm:
            return "answering DLLInitANM(" + quoted_name(text) + ")";
        case Call::get_title:
            return "answering DLLGetTitle(" + n(0) + ", " + n(1) + ")";
        case Call::get_anm:
            return "answering DLLGetANM(" + n(0) + ", " + n(1) +
                   (answering.numbers[0] == KIND_ANIMATION ? ", step " : ", cursor ") + n(2) + ")";
        case Call::get_next_tpc:
            return "answering DLLGetNextTPC(" +
                   (answering.numbers[0] < 0 ? std::string("topic list") : n(0)) + ", hit " + n(1) +
                   ")";
        case Call::get_context_help:
            return "answering DLLGetContextHelp(" + quoted_name(text) + ")";
        case Call::open_frame:
            return "answering DLLOpenFrame(" + quoted_name(text) + ")";
    }
    return "between calls";
}

}  // namespace zq::course::module_protocol
