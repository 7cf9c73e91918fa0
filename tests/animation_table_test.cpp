// The compiled animation table, checked against the facts the player relies
// on: order, titles, record and repeat counts, shared names, and background
// names as the set-up rewrote them.
#include "catalogue/animation_table.h"

#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "test_support.h"
#include "testing/module_reset.h"
#include "zq_anm/course_module.h"

namespace zq::test {
namespace {

// One row per table position: the title key, how many records the sequence has counting its END
// record, and the repeat count that sits in the delay of the record just before END.
struct Expected {
    const char* key;  // title key, "" for the title animation
    int records;
    int repeats;
};

// Position order, with each sequence's records (background, images, loop,
// end) and repeat count: one row for every animation of the table.
constexpr Expected expected[] = {
    {"", 11, 1},      {"118a", 9, 99},   {"28a", 34, 4},    {"77a", 139, 1},   {"5.8a", 6, 0},
    {"5.7a", 7, 0},   {"5.6a", 6, 0},    {"5.5a", 16, 0},   {"5.4a", 6, 0},    {"5.3a", 7, 0},
    {"5.2a", 6, 0},   {"5.1a", 17, 0},   {"5a", 50, 1},     {"29a", 37, 2},    {"33a", 8, 19},
    {"52.4a", 23, 0}, {"52.3a", 14, 0},  {"52.2a", 13, 0},  {"52.1a", 22, 0},  {"52a", 62, 0},
    {"53.2a", 55, 0}, {"53.1a", 59, 0},  {"53a", 68, 0},    {"62.7a", 26, 0},  {"62.6a", 24, 0},
    {"62.5a", 8, 0},  {"62.4a", 29, 0},  {"62.3a", 25, 0},  {"62.2a", 6, 0},   {"62.1a", 24, 0},
    {"62a", 108, 2},  {"66.2a", 21, 0},  {"66.1a", 21, 0},  {"66a", 39, 2},    {"70.2a", 23, 0},
    {"70.1a", 21, 0}, {"70a", 41, 2},    {"77.5a", 35, 0},  {"77.4a", 21, 0},  {"77.3a", 27, 0},
    {"77.2a", 46, 0}, {"77.1a", 22, 0},  {"85.2a", 42, 0},  {"85.1a", 39, 0},  {"85a", 78, 1},
    {"87.5a", 32, 0}, {"87.4a", 25, 0},  {"87.3a", 18, 0},  {"87.2a", 22, 0},  {"87.1a", 32, 0},
    {"87a", 117, 1},  {"96.5a", 21, 0},  {"96.4a", 60, 0},  {"96.2a", 8, 0},   {"96.3a", 8, 0},
    {"96.1a", 22, 0}, {"96a", 96, 0},    {"101.3a", 39, 2}, {"101.2a", 24, 0}, {"101.1a", 14, 0},
    {"101a", 35, 2},  {"103.3a", 15, 0}, {"103.2a", 21, 0}, {"103.1a", 15, 0}, {"103a", 45, 2},
};

// Counts records up to the one whose file is "END" and includes that record, so the sequence must
// end with "END" for the loop to stop. For example, the short break has BREAK.CMP, six PAUSE
// images and the loop record at indexes 0 to 7, and END at 8. That gives n = 8 and a result of 9,
// which matches the {"118a", 9, 99} row.
int records_of(const AnimStep* steps) {
    int n = 0;
    while (std::strcmp(steps[n].file, "END") != 0) ++n;
    return n + 1;
}

// Returns the text after the "] " that closes the key. close + 2 steps over both the ']' and the
// space that follows it, so the title must have that form. For example, "[118a] Pausa corta ..."
// gives "Pausa corta ...". A title with no ']' is returned whole.
std::string topic_text(const char* title) {
    const char* close = std::strchr(title, ']');
    const std::string rest = close != nullptr ? close + 2 : title;
    return rest;
}

// Every test starts from the module freshly initialised.
class AnimationTable : public ::testing::Test {
protected:
    // Each test needs an initialised module: DLLInitANM needs an index file path, and a one-entry
    // index is enough. ASSERT_EQ aborts the test if initialisation does not answer 1.
    void SetUp() override {
        reset_module_state();
        const auto path = write_index({{"M\\KAP01.AVI", 1}}, "init.idx");
        ASSERT_EQ(DLLInitANM(path.c_str()), 1);
    }
    // Resetting here keeps one test's module state from reaching the next.
    void TearDown() override { reset_module_state(); }
};

// SetUp has already initialised the module, so this test resets it again. DLLGetTitle must then
// answer 0 for every animation index.
TEST_F(AnimationTable, IsEmptyUntilTheModuleIsInitialised) {
    reset_module_state();
    for (int i = 0; i < animation_count; ++i) {
        const char* title = nullptr;
        const char* file = nullptr;
        EXPECT_EQ(DLLGetTitle(KIND_ANIMATION, i, &title, &file), 0) << i;
    }
}

TEST_F(AnimationTable, HoldsTheAnimationsInOrder) {
    // Checked first, so that expected[i] below never reads past the array when the table and the
    // rows differ in length.
    ASSERT_EQ(std::size(expected), std::size_t{animation_count}) << "a row for each animation";
    for (int i = 0; i < animation_count; ++i) {
        const char* title = course_animations[i].title;
        const AnimStep* steps = course_animations[i].steps.data();
        ASSERT_NE(title, nullptr);
        ASSERT_NE(steps, nullptr);
        const std::string key = expected[i].key;
        // Only position 0, the title animation, has an empty key, and its title is a fixed text
        // with no "[key] " prefix.
        if (key.empty()) {
            EXPECT_STREQ(title, "-- Title XR 430 --");
        } else {
            const std::string prefix = "[" + key + "] ";
            // rfind(prefix, 0) only looks at position 0, so a result of 0 means the title starts
            // with the prefix.
            EXPECT_EQ(std::string(title).rfind(prefix, 0), 0u) << i << ": " << title;
            // The text after "] " must be longer than the suffix alone, so a topic name must come
            // before the suffix.
            EXPECT_EQ(topic_text(title).size() > std::strlen(" (Animaci\xF3n)"), true);
            EXPECT_TRUE(std::string(title).ends_with(" (Animaci\xF3n)")) << title;
        }
        EXPECT_LE(std::strlen(title), 70u) << title;
        const int records = records_of(steps);
        EXPECT_EQ(records, expected[i].records) << "position " << i;
        // records - 2 is the loop record that comes before END. For position 1, records is 9 and
        // steps[7].delay must be 99.
        EXPECT_EQ(steps[records - 2].delay, expected[i].repeats) << "position " << i;
    }
}

// strtol reads the topic number after "[" and stops at the first '.' or letter, so "[52.4a]" and
// "[52a]" both give 52. All animations with one number must carry the same text after the key.
TEST_F(AnimationTable, AnimationsOfOneTopicShareTheirTitleText) {
    std::map<long, std::string> text_of_topic;
    // Starts at 1 because the title animation has no key.
    for (int i = 1; i < animation_count; ++i) {
        const char* title = course_animations[i].title;
        const long topic = std::strtol(title + 1, nullptr, 10);
        // emplace keeps the first text stored for each topic. A later animation of that topic is
        // compared with the first one, and at the first insertion the comparison always holds.
        const auto [it, inserted] = text_of_topic.emplace(topic, topic_text(title));
        EXPECT_EQ(it->second, topic_text(title)) << title;
    }
    // "-- Title ..." read from its second character has no digits, so strtol gives 0 and the title
    // animation claims no topic number.
    EXPECT_EQ(std::strtol(course_animations[0].title + 1, nullptr, 10), 0);
}

TEST_F(AnimationTable, PrintedSequencesAreExact) {
    struct Step {
        const char* file;
        int x, y, delay;
    };
    // Each sequence has the same shape: a background record at 0,0, then images with their
    // positions, then a loop record with file "", x -1 and y 1 whose delay is the repeat count,
    // then END.
    const std::vector<Step> title_animation = {{"Q3ETITEL.CMP", 0, 0, 6},
                                               {"Q3DTIT04.CMP", 277, 336, 0},
                                               {"Q3DTIT01.CMP", 277, 339, 1},
                                               {"Q3DTIT03.CMP", 276, 335, 1},
                                               {"Q3DTIT02.CMP", 277, 336, 3},
                                               {"Q3DTIT04.CMP", 277, 336, 9},
                                               {"Q3DTIT02.CMP", 277, 336, 0},
                                               {"Q3DTIT03.CMP", 276, 335, 3},
                                               {"Q3DTIT04.CMP", 277, 336, 12},
                                               {"", -1, 1, 1},
                                               {"END", 0, 0, 0}};
    const std::vector<Step> short_break = {{"BREAK.CMP", 0, 0, 0},
                                           {"PAUSE01.CMP", 267, 50, 0},
                                           {"PAUSE02.CMP", 271, 47, 0},
                                           {"PAUSE03.CMP", 270, 47, 0},
                                           {"PAUSE04.CMP", 274, 50, 0},
                                           {"PAUSE05.CMP", 271, 50, 0},
                                           {"PAUSE06.CMP", 277, 46, 0},
                                           {"", -1, 1, 99},
                                           {"END", 0, 0, 0}};
    const std::vector<Step> internal_gear_pump = {{"Q3E033.CMP", 0, 0, 0},
                                                  {"Q3D03301.CMP", 224, 148, 0},
                                                  {"Q3D03302.CMP", 224, 148, 0},
                                                  {"Q3D03303.CMP", 224, 148, 0},
                                                  {"Q3D03304.CMP", 224, 148, 0},
                                                  {"Q3D03305.CMP", 223, 148, 0},
                                                  {"", -1, 1, 19},
                                                  {"END", 0, 0, 0}};
    // Table positions paired with the sequence each one must match.
    const std::pair<int, const std::vector<Step>*> printed[] = {
        {0, &title_animation}, {1, &short_break}, {14, &internal_gear_pump}};
    for (const auto& [position, steps] : printed) {
        const AnimStep* actual = course_animations[position].steps.data();
        // Runs over the whole expected vector, so the loop and END records are compared too.
        for (std::size_t k = 0; k < steps->size(); ++k) {
            const Step& want = (*steps)[k];
            EXPECT_STREQ(actual[k].file, want.file) << position << "/" << k;
            EXPECT_EQ(actual[k].x, want.x) << position << "/" << k;
            EXPECT_EQ(actual[k].y, want.y) << position << "/" << k;
            EXPECT_EQ(actual[k].delay, want.delay) << position << "/" << k;
        }
    }
    EXPECT_STREQ(course_animations[1].title, "[118a] Pausa corta (Animaci\xF3n)");
    EXPECT_STREQ(course_animations[14].title, "[33a] Bomba de engranajes internos (Animaci\xF3n)");
    EXPECT_STREQ(course_animations[9].title, "[5.3a] Interacci\xF3n de componentes (Animaci\xF3n)");
    // Index 1 is the first image record, just after the background.
    const AnimStep& first_of_28a = course_animations[2].steps.data()[1];
    EXPECT_STREQ(first_of_28a.file, "Q3D02801.CMP");
    EXPECT_EQ(first_of_28a.x, 253);
    EXPECT_EQ(first_of_28a.y, 195);
    EXPECT_EQ(first_of_28a.delay, 0);
    for (const int position : {32, 33}) {  // [66.1a], [66a]: an image at the left edge
        // STRNE makes sure that index 2 is a real image record and not the END record of a short
        // sequence.
        EXPECT_EQ(course_animations[position].steps.data()[2].x, 0);
        EXPECT_STRNE(course_animations[position].steps.data()[2].file, "END");
    }
}

TEST_F(AnimationTable, BackgroundsAreRewrittenAndSharedAsStored) {
    struct Case {
        int position;
        const char* background;
    };
    // The same background name can appear at several positions. For example, 11 and 12 both use
    // Q3E005.CMP, and 57, 59 and 60 all use Q3E101.CMP. Other positions of the same topics carry
    // names with a suffix, as the set-up left them.
    const Case cases[] = {
        {0, "Q3ETITEL.CMP"}, {1, "BREAK.CMP"},   {2, "Q3E028.CMP"},    {4, "Q3E005_8.CMP"},
        {11, "Q3E005.CMP"},  {12, "Q3E005.CMP"}, {22, "Q3E053_3.CMP"}, {21, "Q3E053.CMP"},
        {57, "Q3E101.CMP"},  {59, "Q3E101.CMP"}, {60, "Q3E101.CMP"},   {58, "Q3E101_2.CMP"},
        {14, "Q3E033.CMP"},  {3, "Q3E077.CMP"},  {41, "Q3E077.CMP"},   {53, "Q3E096_2.CMP"},
    };
    for (const Case& c : cases) {
        // Record 0 of each sequence holds its background.
        EXPECT_STREQ(course_animations[c.position].steps.data()[0].file, c.background)
            << c.position;
    }
    // One text per background name, shared by the animations that name it
    // (how many there are is the course's: tests/course_totals_test.cpp).
    std::map<std::string, std::set<const char*>> pointers_of_name;
    // Collects every distinct pointer used for each background name. A set of size 1 means that
    // equal names point to one shared text rather than to copies, which is what lets the later
    // tests compare names by pointer.
    for (int i = 0; i < animation_count; ++i) {
        const char* file = course_animations[i].steps.data()[0].file;
        pointers_of_name[file].insert(file);
    }
    for (const auto& [name, pointers] : pointers_of_name) EXPECT_EQ(pointers.size(), 1u) << name;
    // Installing again changes nothing.
    EXPECT_EQ(install_animations(), 1);
    // Only the first background is checked after the second install, and it must still have its
    // name as first rewritten.
    EXPECT_STREQ(course_animations[0].steps.data()[0].file, "Q3ETITEL.CMP");
}

// Every file name in every record must be one shared text. Image records must never use a
// background's text, and they must follow the naming of their animation.
TEST_F(AnimationTable, OneTextPerFileNameAndImagesKeepTheirD) {
    std::map<std::string, const char*> text_of_name;
    // Holds pointers, not strings. This works as a name test only because the loop below checks
    // that each name has a single text.
    std::set<const char*> backgrounds;
    for (int i = 0; i < animation_count; ++i)
        backgrounds.insert(course_animations[i].steps.data()[0].file);
    for (int i = 0; i < animation_count; ++i) {
        const AnimStep* steps = course_animations[i].steps.data();
        const int records = records_of(steps);
        for (int k = 0; k < records; ++k) {
            // The first pointer seen for each name is kept, and every later use of that name must
            // have the same pointer.
            const auto [it, inserted] = text_of_name.emplace(steps[k].file, steps[k].file);
            EXPECT_EQ(it->second, steps[k].file) << "position " << i << " step " << k;
            // Skips the background at 0, and the loop record and END at the last two indexes, so
            // only image records are checked below.
            if (k == 0 || k >= records - 2) continue;
            EXPECT_EQ(backgrounds.count(steps[k].file), 0u) << steps[k].file;
            const std::string name = steps[k].file;
            if (i == 1) {
                // Position 1 is the break animation, whose images are PAUSE01.CMP to PAUSE06.CMP.
                EXPECT_EQ(name.rfind("PAUSE0", 0), 0u);
            } else {
                EXPECT_EQ(name.rfind("Q3D", 0), 0u) << name;
                // Twelve characters, as in "Q3D03301.CMP".
                EXPECT_EQ(name.size(), 12u) << name;
            }
        }
    }
}

// Starts at 2 to skip the title animation and the break, which have no topic number. For example,
// "[33a]" gives topic 33 and the prefix "Q3D033", which matches "Q3D03301.CMP".
TEST_F(AnimationTable, ImagePicturesFollowTheTopicNaming) {
    for (int i = 2; i < animation_count; ++i) {
        const long topic = std::strtol(course_animations[i].title + 1, nullptr, 10);
        // Eight bytes hold "Q3D", three digits and the terminator. snprintf would truncate a topic
        // of four or more digits.
        char prefix[8];
        std::snprintf(prefix, sizeof prefix, "Q3D%03ld", topic);
        const AnimStep* steps = course_animations[i].steps.data();
        // Indexes 1 to records - 3 are the image records only.
        for (int k = 1; k < records_of(steps) - 2; ++k) {
            EXPECT_EQ(std::strncmp(steps[k].file, prefix, 6), 0) << steps[k].file << " in " << i;
            // The two digits after the prefix are never "00".
            EXPECT_STRNE(steps[k].file + 6, "00.CMP");
        }
    }
}

}  // namespace
}  // namespace zq::test
