// Building blocks for writing animation sequences as readable course content.
#ifndef ZQ_ANM_CATALOGUE_FILE_NAMES_H
#define ZQ_ANM_CATALOGUE_FILE_NAMES_H

#include <array>
#include <cstdint>

#include "catalogue/animation_table.h"
#include "catalogue/text.h"

namespace zq {

// An 8.3 file name with its terminator.
struct FileNameText {
    char text[13];
};

// The picture names of one topic, indexed by picture number: "Q3D", the topic
// number in three digits, the picture number in two, ".CMP". Number 0 is never
// used by the course but keeps the index equal to the number.
using PictureNames = std::array<FileNameText, 100>;

constexpr PictureNames picture_names(int topic) {
    PictureNames names{};
    for (int number = 0; number < 100; ++number) {
        const char spelled[13] = {
            'Q', '3', 'D',
            static_cast<char>('0' + topic / 100), static_cast<char>('0' + topic / 10 % 10),
            static_cast<char>('0' + topic % 10),
            static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10),
            '.', 'C', 'M', 'P', '\0'};
        for (int i = 0; i < 13; ++i) names[static_cast<std::size_t>(number)].text[i] = spelled[i];
    }
    return names;
}

inline constexpr char end_text[] = "END";
inline constexpr char loop_text[] = "";

constexpr AnimStep background(const char* file, std::int32_t delay = 0) {
    return AnimStep{file, 0, 0, delay};
}

constexpr AnimStep image(const char* file, std::int32_t x, std::int32_t y, std::int32_t delay) {
    return AnimStep{file, x, y, delay};
}

// A picture of a topic by its number, 1 to 99.
constexpr AnimStep image(const PictureNames& pictures, int number, std::int32_t x, std::int32_t y,
                         std::int32_t delay) {
    if (number < 1 || number > 99) throw "picture numbers run from 1 to 99";
    return AnimStep{pictures[static_cast<std::size_t>(number)].text, x, y, delay};
}

// Plays the image steps (from step 1) once more `repeats` times.
constexpr AnimStep loop(std::int32_t repeats) { return AnimStep{loop_text, -1, 1, repeats}; }

constexpr AnimStep end_step() { return AnimStep{end_text, 0, 0, 0}; }

// (A null name needs no test here: reading through it already stops the
// compile-time checks.)
constexpr bool is_end_name(const char* file) { return same_text(file, "END"); }

constexpr bool is_image_name(const char* file) { return file[0] != '\0' && !is_end_name(file); }

}  // namespace zq

#endif
