// The help lookup's index, worked out at compile time from a help key table.
// The rules look at the help key whole, at its letter-rewritten form and at
// its stem, and what they give for each of these follows from the table
// alone; so the index holds, for every text that is a key or a stem of the
// table, what a scan of the table in order would answer through it. A lookup
// then costs at most three hash lookups, and answers what the scan answers.
#ifndef ZQ_ANM_QUERIES_HELP_INDEX_H
#define ZQ_ANM_QUERIES_HELP_INDEX_H

#include <bit>
#include <cstddef>
#include <cstdint>

#include "queries/help_keys.h"

namespace zq {

// A text of at most 16 bytes (a help key of 15 whose "a" became ".."), zero
// past its end, as two words: texts compare by two word comparisons.
struct HelpText {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    constexpr bool operator==(const HelpText&) const = default;
};

inline constexpr int help_text_capacity = 16;

constexpr void put_char(HelpText& text, int at, char c) {
    const std::uint64_t byte = static_cast<unsigned char>(c);
    if (at < 8) {
        text.low |= byte << (8 * at);
    } else {
        text.high |= byte << (8 * (at - 8));
    }
}

// The first `length` bytes of `text`.
constexpr HelpText first_chars(const HelpText& text, int length) {
    const auto keep = [](int bytes) {
        return bytes >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * bytes)) - 1;
    };
    return {text.low & keep(length), length > 8 ? text.high & keep(length - 8) : 0};
}

constexpr HelpText help_text(const char* text, int length) {
    HelpText out;
    for (int i = 0; i < length; ++i) put_char(out, i, text[i]);
    return out;
}

constexpr std::uint32_t help_text_hash(const HelpText& text) {
    const std::uint64_t h = (text.low ^ (text.high * 0xC2B2AE3D27D4EB4Fu)) * 0x9E3779B97F4A7C15u;
    return static_cast<std::uint32_t>(h >> 32);
}

// What the rules give through one text. Numbers are those of the table's
// entries (above 0); 0 and -1 say there is none.
struct HelpRecord {
    HelpText text;
    // For a help key equal to this text: the number of the entry at which the
    // scan ends. 0: no entry's key is this text.
    std::int16_t as_key = 0;
    // The number of the first entry whose key is this text, where the scan
    // ends when the letter rewrite turns the help key into this text. 0: none.
    std::int16_t first_number = 0;
    // What the stem matches leave when no rule ends the scan: for a help key
    // without "." that is this text, and for a help key with "." whose stem is
    // this text. -1: no entry's stem matches.
    std::int16_t plain_stem = -1;
    std::int16_t dotted_stem = -1;
};

struct HelpKeyIndexView {
    const HelpRecord* records;
    const std::uint16_t* slots;  // record number + 1; 0: empty
    std::uint32_t slot_mask;
};

template <std::size_t N>
struct HelpKeyIndex {
    // A key and a stem for each entry, in a table at most half full.
    static constexpr std::size_t record_capacity = 2 * N;
    static constexpr std::size_t slot_count = std::bit_ceil(2 * record_capacity);
    static_assert(record_capacity < 0xFFFF, "record numbers must fit the slots");

    HelpRecord records[record_capacity] = {};
    std::uint16_t slots[slot_count] = {};

    constexpr HelpKeyIndexView view() const {
        return {records, slots, static_cast<std::uint32_t>(slot_count - 1)};
    }
};

// The record of `text`, or null. Every probe run ends at an empty slot, as the
// table is never more than half full.
constexpr const HelpRecord* find_help_record(const HelpKeyIndexView& index, const HelpText& text) {
    for (std::uint32_t at = help_text_hash(text) & index.slot_mask;;
         at = (at + 1) & index.slot_mask) {
        if (index.slots[at] == 0) return nullptr;
        const HelpRecord& record = index.records[index.slots[at] - 1];
        if (record.text == text) return &record;
    }
}

// The index of `table`, read like the scan reads it: up to the first entry
// whose number is 0 or below. Meant for constant initialisation:
//   constexpr auto index = make_help_key_index(table);
template <std::size_t N>
constexpr HelpKeyIndex<N> make_help_key_index(const HelpKeyEntry (&table)[N]) {
    HelpKeyIndex<N> index;
    std::size_t records = 0;
    std::size_t first_entry[2 * N] = {};  // of each record's first_number
    const HelpKeyIndexView view = index.view();
    auto record_of = [&](const HelpText& text) -> HelpRecord& {
        if (const HelpRecord* found = find_help_record(view, text)) {
            return index.records[static_cast<std::size_t>(found - index.records)];
        }
        std::uint32_t at = help_text_hash(text) & view.slot_mask;
        while (index.slots[at] != 0) at = (at + 1) & view.slot_mask;
        index.records[records].text = text;
        index.slots[at] = static_cast<std::uint16_t>(++records);
        return index.records[records - 1];
    };
    std::size_t entries = 0;
    while (entries < N && table[entries].context_number > 0) ++entries;

    for (std::size_t i = 0; i < entries; ++i) {
        const char* key = table[i].key;
        const std::int16_t number = table[i].context_number;
        int length = 0;
        while (key[length] != '\0') ++length;
        int stem = 0;
        while (stem < length && key[stem] != '.') ++stem;
        const bool dotted = stem < length;

        // Keys longer than any rewritten help key are never reached whole.
        if (length <= help_text_capacity) {
            HelpRecord& record = record_of(help_text(key, length));
            if (record.first_number == 0) {
                record.first_number = number;
                first_entry[&record - index.records] = i;
            }
        }
        // The scan compares stems only after the first characters agree. A
        // non-empty stem begins with its key's first character; of the keys
        // with an empty stem, one with "." begins with "." as a help key with
        // "." and an empty stem does, and the empty key (no ".") begins with
        // the terminating NUL, as only the empty help key does, which equals
        // it. Stems longer than a help key match none.
        if (stem <= max_help_key_length && (stem > 0 || dotted)) {
            HelpRecord& record = record_of(help_text(key, stem));
            // A help key without "." takes the first entry of its stem; one
            // with "." the last entry with ".", or the first if none has one.
            if (stem > 0 && record.plain_stem < 0) record.plain_stem = number;
            if (dotted || record.dotted_stem < 0) record.dotted_stem = number;
        }
    }

    // A help key equal to a key ends the scan at the first entry of that key,
    // unless the letter rewrite has ended it at an earlier entry: the first
    // "a" of the stem, not the first character, turned into "..".
    for (std::size_t i = 0; i < entries; ++i) {
        const char* key = table[i].key;
        int length = 0;
        while (key[length] != '\0') ++length;
        if (length > max_help_key_length) continue;
        HelpRecord& record = record_of(help_text(key, length));
        if (first_entry[&record - index.records] != i) continue;
        record.as_key = record.first_number;
        int letter = 0;
        while (letter < length && key[letter] != '.' && key[letter] != 'a') ++letter;
        if (letter == 0 || letter == length || key[letter] != 'a') continue;
        HelpText rewritten = first_chars(record.text, letter);
        put_char(rewritten, letter, '.');
        put_char(rewritten, letter + 1, '.');
        const HelpRecord* earlier = find_help_record(view, rewritten);
        if (earlier != nullptr && earlier->first_number > 0 &&
            first_entry[earlier - index.records] < i) {
            record.as_key = earlier->first_number;
        }
    }
    return index;
}

// The course's help key table's index.
extern const HelpKeyIndexView help_key_index;

// The help context number for help_key, or -1 when none matches (also for
// null and for keys over max_help_key_length characters): what these rules
// give, tried against the entries in table order, for each entry whose key
// starts with the same character:
//   - the whole key equal: that entry's number, at once;
//   - the parts before the first "." equal: that entry's number becomes the
//     fallback if both sides hold a ".", or if there is no fallback yet;
//   - otherwise, with the first "a" of the key's part before "." turned into
//     ".." (and the rest dropped), equal to the entry's whole key: that
//     entry's number, at once.
// At the end of the table the fallback, or -1, is the answer. Reads at most
// 16 bytes of help_key and never writes them.
int find_help_context(const HelpKeyIndexView& index, const char* help_key);

}  // namespace zq

#endif
