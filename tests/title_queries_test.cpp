// DLLGetTitle and DLLGetANM: titles, page runs, animation stepping with its
// shared loop counter, and the answers to cursors and indexes out of range.
#include <climits>
#include <string>
#include <vector>

#include "module_exports.h"

namespace zq::test {
namespace {

const char untouched[] = "untouched";

// The outputs of one DLLGetANM call, filled with values no call produces so
// that clearing and leaving alone both show.
struct Outputs {
    const char* title = untouched;
    const char* file = untouched;
    int x = -7;
    int y = -7;
    int delay = -7;
};

int step(int kind, int index, int& cursor, Outputs& out) {
    return api().get_anm(kind, index, &cursor, &out.title, &out.file, &out.x, &out.y, &out.delay);
}

// Calls until the answer is 0 and returns what was delivered. Like the player,
// it passes the same outputs to every call; `last` receives them as the final,
// refused call left them.
std::vector<Outputs> run(int kind, int index, int& cursor, Outputs* last = nullptr) {
    std::vector<Outputs> delivered;
    Outputs out;
    for (int calls = 0; calls < 100000; ++calls) {
        if (step(kind, index, cursor, out) == 0) {
            if (last != nullptr) *last = out;
            return delivered;
        }
        delivered.push_back(out);
    }
    ADD_FAILURE() << "the run never ended";
    return delivered;
}

void expect_cleared_and_file_kept(const Outputs& out) {
    EXPECT_EQ(out.title, nullptr);
    EXPECT_EQ(out.x, 0);
    EXPECT_EQ(out.y, 0);
    EXPECT_EQ(out.delay, 0);
    EXPECT_EQ(out.file, untouched);
}

using TitleQueries = ExportsTest;

// The title and file DLLGetTitle hands out for one entry.
Outputs entry(int kind, int index) {
    Outputs out;
    EXPECT_EQ(api().get_title(kind, index, &out.title, &out.file), 1) << kind << "/" << index;
    return out;
}

// The module's one loop counter is seen only through its effect. Animation 0
// (repeat count 1) stepped ten times has jumped back once, leaving the counter
// at 0: left alone, it ends after 7 more steps (steps 2 to 8); a counter reset
// in between makes it load its repeat count again and deliver 15.
constexpr int steps_left_in_second_pass = 7;
void step_into_second_pass(int& cursor) {
    Outputs out;
    cursor = 0;
    for (int i = 0; i < 10; ++i) ASSERT_EQ(step(KIND_ANIMATION, 0, cursor, out), 1);
    ASSERT_EQ(cursor, 2);
}

TEST_F(TitleQueries, GetTitleHandsOutTheStoredTitleAndFile) {
    init_module();
    struct Case {
        int kind;
        int index;
        const char* title;
        const char* file;
    };
    const Case cases[] = {
        {KIND_ANIMATION, 0, "-- Title XR 430 --", "Q3ETITEL.CMP"},
        {KIND_ANIMATION, 1, "[118a] Pausa corta (Animaci\xF3n)", "BREAK.CMP"},
        {KIND_ANIMATION, 14, "[33a] Bomba de engranajes internos (Animaci\xF3n)", "Q3E033.CMP"},
        {KIND_TOPIC_PAGE, 0, "[1] Torno", "Q3E001.CMP"},
        {KIND_TOPIC_PAGE, 148, "[119] Comida", "LUNCH.CMP"},
        {KIND_EXAMPLE_PAGE, 0, "[107.1] Rectificadora horizontal (caudal de la bomba)",
         "Q3EE01A.CMP"},
        {KIND_EXAMPLE_PAGE, 46, "[117.7] Taladradora (reguladora de presi\xF3n)", "Q3EE11G.CMP"},
    };
    for (const Case& c : cases) {
        const char* title = untouched;
        const char* file = untouched;
        ASSERT_EQ(api().get_title(c.kind, c.index, &title, &file), 1) << c.kind << "/" << c.index;
        EXPECT_STREQ(title, c.title);
        EXPECT_STREQ(file, c.file);
    }
    // Pointers into the tables, not copies: one stored text per file name.
    EXPECT_EQ(entry(KIND_EXAMPLE_PAGE, 32).file, entry(KIND_TOPIC_PAGE, 0).file);
    EXPECT_EQ(entry(KIND_ANIMATION, 11).file, entry(KIND_ANIMATION, 12).file);
    EXPECT_EQ(entry(KIND_EXAMPLE_PAGE, 32).title, entry(KIND_EXAMPLE_PAGE, 32).title);
}

TEST_F(TitleQueries, GetTitleRefusesOtherKindsAndIndexesOutsideTheTable) {
    init_module();
    const int cases[][2] = {
        {KIND_ANIMATION, -1},
        {KIND_ANIMATION, ZQ_ANM_ANIMATION_COUNT},
        {KIND_TOPIC_PAGE, -1},
        {KIND_TOPIC_PAGE, ZQ_ANM_TOPIC_PAGE_COUNT},
        {KIND_TOPIC_PAGE, INT_MIN},
        {KIND_EXAMPLE_PAGE, -1},
        {KIND_EXAMPLE_PAGE, ZQ_ANM_EXAMPLE_PAGE_COUNT},
        {KIND_EXAMPLE_PAGE, INT_MAX},
        {KIND_CHAPTER_VIDEO, 0},
        {0, 0},
        {5, 0},
        {-1, 0},
    };
    for (const auto& [kind, index] : cases) {
        const char* title = untouched;
        const char* file = untouched;
        EXPECT_EQ(api().get_title(kind, index, &title, &file), 0) << kind << "/" << index;
        EXPECT_EQ(title, untouched);
        EXPECT_EQ(file, untouched);
    }
}

TEST_F(TitleQueries, PagesAnswerBeforeInitialisationAndAnimationsDoNot) {
    const char* title = untouched;
    const char* file = untouched;
    EXPECT_EQ(api().get_title(KIND_TOPIC_PAGE, 3, &title, &file), 1);
    EXPECT_EQ(api().get_title(KIND_EXAMPLE_PAGE, 3, &title, &file), 1);
    title = file = untouched;
    EXPECT_EQ(api().get_title(KIND_ANIMATION, 0, &title, &file), 0);
    EXPECT_EQ(title, untouched);
    EXPECT_EQ(file, untouched);

    int cursor = 0;
    Outputs out;
    EXPECT_EQ(step(KIND_ANIMATION, 0, cursor, out), 0);
    expect_cleared_and_file_kept(out);
    EXPECT_EQ(cursor, 0);

    cursor = 0;
    EXPECT_EQ(run(KIND_TOPIC_PAGE, 3, cursor).size(), 3u);
}

TEST_F(TitleQueries, PageRunDeliversTheTopicFromTheStartingEntryOn) {
    init_module();  // for the animation that shows the loop counter
    struct Case {
        int kind;
        int index;
        int pages;
    };
    const Case cases[] = {
        {KIND_TOPIC_PAGE, 3, 3},     // [4.1] to [4.3]; [6.1] ends the topic
        {KIND_TOPIC_PAGE, 4, 2},     // started in the middle: earlier pages are not visited
        {KIND_TOPIC_PAGE, 67, 5},    // [59.1] to [59.5]
        {KIND_TOPIC_PAGE, 0, 1},     // one-page topic
        {KIND_TOPIC_PAGE, 148, 1},   // the table's end ends the run
        {KIND_EXAMPLE_PAGE, 0, 5},   // kind 3 counts within the example table
        {KIND_EXAMPLE_PAGE, 32, 4},  // [115.1] to [115.4]
        {KIND_EXAMPLE_PAGE, 40, 7},  // [117.1] to [117.7], up to the table's end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.index));
        int animation_cursor = 0;
        step_into_second_pass(animation_cursor);  // page runs must not touch the counter
        int cursor = 0;
        Outputs last;
        const auto pages = run(c.kind, c.index, cursor, &last);
        ASSERT_EQ(static_cast<int>(pages.size()), c.pages);
        for (int i = 0; i < c.pages; ++i) {
            const Outputs& page = pages[static_cast<std::size_t>(i)];
            const Outputs want = entry(c.kind, c.index + i);
            EXPECT_EQ(page.title, want.title);
            EXPECT_EQ(page.file, want.file);
            EXPECT_EQ(page.x, 0);
            EXPECT_EQ(page.y, 0);
            EXPECT_EQ(page.delay, 0);
        }
        EXPECT_EQ(cursor, c.pages);
        // The ending call clears all but the file, which still names the last
        // page delivered.
        EXPECT_EQ(last.title, nullptr);
        EXPECT_EQ(last.x, 0);
        EXPECT_EQ(last.y, 0);
        EXPECT_EQ(last.delay, 0);
        EXPECT_EQ(last.file, entry(c.kind, c.index + c.pages - 1).file);
        EXPECT_EQ(run(KIND_ANIMATION, 0, animation_cursor).size(),
                  std::size_t{steps_left_in_second_pass});
    }
}

// Indexes outside the table, and cursors no run produces, answer 0 without
// reading outside the table or moving the cursor.
TEST_F(TitleQueries, PageRunRefusesIndexesAndCursorsOutsideTheTable) {
    const int cases[][3] = {
        {KIND_TOPIC_PAGE, -1, 0},
        {KIND_TOPIC_PAGE, ZQ_ANM_TOPIC_PAGE_COUNT, 0},
        {KIND_EXAMPLE_PAGE, ZQ_ANM_EXAMPLE_PAGE_COUNT, 0},
        {KIND_TOPIC_PAGE, INT_MIN, 0},
        {KIND_TOPIC_PAGE, 0, ZQ_ANM_TOPIC_PAGE_COUNT},  // beyond the table's end
        {KIND_TOPIC_PAGE, 4, -1},      // would deliver [4.1], before the run's start
        {KIND_TOPIC_PAGE, 200, -100},  // would compare with an entry past the end
        {KIND_EXAMPLE_PAGE, 0, INT_MIN},
        {KIND_TOPIC_PAGE, INT_MAX, INT_MAX},  // the sum does not fit in an int
        {KIND_TOPIC_PAGE, INT_MAX, INT_MIN},
    };
    for (const auto& [kind, index, start] : cases) {
        int cursor = start;
        Outputs out;
        EXPECT_EQ(step(kind, index, cursor, out), 0) << kind << "/" << index << "/" << start;
        EXPECT_EQ(cursor, start);
        expect_cleared_and_file_kept(out);
    }
}

TEST_F(TitleQueries, AnimationDeliversBackgroundThenItsImagesRepeatCountPlusOneTimes) {
    init_module();
    // Deliveries: 1 + image steps * (repeat count + 1).
    const int cases[][2] = {
        {0, 17},    // 8 images, repeat count 1
        {1, 601},   // 6 images, 99
        {2, 156},   // 31 images, 4
        {4, 4},     // 3 images, 0
        {14, 101},  // 5 images, 19
    };
    for (const auto& [index, deliveries] : cases) {
        int cursor = 0;
        Outputs last;
        const auto steps = run(KIND_ANIMATION, index, cursor, &last);
        EXPECT_EQ(static_cast<int>(steps.size()), deliveries) << "animation " << index;
        EXPECT_EQ(cursor, 1) << "the run ends on the jump target";
        EXPECT_EQ(last.title, nullptr);
        EXPECT_EQ(last.x, 0);
        EXPECT_EQ(last.y, 0);
        EXPECT_EQ(last.delay, 0);
    }
}

// The background once, then the image steps in order, and then the same
// image steps again (the exact steps are in the golden catalogue listing).
TEST_F(TitleQueries, TitleAnimationPlaysItsStepsInOrder) {
    init_module();
    int cursor = 0;
    Outputs last;
    const auto steps = run(KIND_ANIMATION, 0, cursor, &last);
    ASSERT_EQ(steps.size(), 17u);
    EXPECT_EQ(steps[0].file, entry(KIND_ANIMATION, 0).file);  // the background
    EXPECT_STREQ(steps[0].file, "Q3ETITEL.CMP");
    EXPECT_EQ(steps[0].delay, 6);
    for (std::size_t i = 1; i <= 8; ++i) {
        const Outputs& first = steps[i];
        const Outputs& again = steps[i + 8];
        EXPECT_EQ(first.title, nullptr);
        EXPECT_EQ(again.title, nullptr);
        EXPECT_NE(first.file, steps[0].file) << "delivery " << i;
        EXPECT_EQ(again.file, first.file) << "delivery " << i + 8;
        EXPECT_EQ(again.x, first.x);
        EXPECT_EQ(again.y, first.y);
        EXPECT_EQ(again.delay, first.delay);
    }
    EXPECT_EQ(last.file, steps[16].file);
    EXPECT_EQ(cursor, 1);
}

TEST_F(TitleQueries, EveryKindButPageKindsStepsAnimations) {
    init_module();
    int cursor = 0;
    const auto reference = run(KIND_ANIMATION, 0, cursor);
    for (const int kind : {0, KIND_CHAPTER_VIDEO, -1, 5, INT_MIN}) {
        cursor = 0;
        const auto steps = run(kind, 0, cursor);
        ASSERT_EQ(steps.size(), reference.size()) << "kind " << kind;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].file, reference[i].file);
            EXPECT_EQ(steps[i].delay, reference[i].delay);
        }
        EXPECT_EQ(cursor, 1);
    }
}

// None of these touches the cursor or the loop counter.
TEST_F(TitleQueries, AnimationRefusesEndStepIndexesAndCursorsOutsideTheSequence) {
    init_module();
    const int cases[][2] = {
        {0, 10},                      // the end step
        {ZQ_ANM_ANIMATION_COUNT, 0},  // outside the table: not even cursor 0 resets the counter
        // indexes outside the table, cursors no run produces
        {-1, 0},
        {INT_MAX, 0},
        {INT_MIN, 0},
        {0, -1},
        {0, 11},
        {1, 9},
        {0, INT_MAX},
        {0, INT_MIN},
    };
    for (const auto& [index, start] : cases) {
        int title_cursor = 0;
        step_into_second_pass(title_cursor);
        int cursor = start;
        Outputs out;
        EXPECT_EQ(step(KIND_ANIMATION, index, cursor, out), 0) << index << "/" << start;
        EXPECT_EQ(cursor, start);
        expect_cleared_and_file_kept(out);
        EXPECT_EQ(run(KIND_ANIMATION, 0, title_cursor).size(),
                  std::size_t{steps_left_in_second_pass})
            << index << "/" << start << " changed the loop counter";
    }
}

TEST_F(TitleQueries, CallingOnAfterTheEndReplaysTheSectionWithoutBackground) {
    init_module();
    int cursor = 0;
    ASSERT_EQ(run(KIND_ANIMATION, 0, cursor).size(), 17u);
    const auto again = run(KIND_ANIMATION, 0, cursor);
    ASSERT_EQ(again.size(), 16u);
    EXPECT_STRNE(again[0].file, "Q3ETITEL.CMP");
    EXPECT_EQ(cursor, 1);
}

// The loop counter is shared, so animations stepped side by side disturb each
// other's repetitions in the ways below; the player plays one at a time.
TEST_F(TitleQueries, AnimationStartedInsideAnotherRestartsItsRepetitions) {
    init_module();
    int title_cursor = 0;
    step_into_second_pass(title_cursor);

    int break_cursor = 0;
    EXPECT_EQ(run(KIND_ANIMATION, 1, break_cursor).size(), 601u);
    // The title animation finds -1 at its next loop step and loads its repeat
    // count afresh: steps 2 to 8, then 1 to 8 once more.
    EXPECT_EQ(run(KIND_ANIMATION, 0, title_cursor).size(), 15u);
}

TEST_F(TitleQueries, AlternatingAnimationsShareOneCounter) {
    init_module();
    int cursors[2] = {0, 0};
    int delivered[2] = {0, 0};
    bool running[2] = {true, true};
    for (int calls = 0; (running[0] || running[1]) && calls < 100000; ++calls) {
        const int index = calls % 2;
        if (!running[index]) continue;
        Outputs out;
        if (step(KIND_ANIMATION, index, cursors[index], out) == 1) {
            ++delivered[index];
        } else {
            running[index] = false;
        }
    }
    EXPECT_EQ(delivered[0], 345);
    EXPECT_EQ(delivered[1], 943);
}

}  // namespace
}  // namespace zq::test
