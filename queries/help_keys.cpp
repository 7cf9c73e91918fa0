// The course's help keys and the help context numbers they answer.
//
// Course content. Within one topic number the keys stand in this order: the
// plain number or its sub-numbered keys in rising order, then the topic's
// "a" or ".." key. The order matters: the lookup lets a sub-numbered
// animation key such as "62.4a" fall through to the last key of its topic
// that holds a ".", and a key without "." to the first one. The checks at the
// end of this file refuse a table that breaks the shape the lookup relies on.
#include "queries/help_keys.h"

#include <iterator>

#include "catalogue/text.h"
#include "queries/help_index.h"

namespace zq {

constexpr HelpKeyEntry help_keys[] = {
    {"1", 522},    {"2", 523},     {"3", 524},     {"4.1", 526},   {"4.2", 527},  {"4.3", 528},
    {"5..", 529},  {"6.1", 530},   {"6.2", 531},   {"6.3", 532},   {"7", 533},    {"8", 534},
    {"9", 535},

    {"10", 536},   {"11", 537},    {"12", 538},    {"13", 539},    {"14", 540},   {"15", 541},
    {"16", 542},   {"17", 543},    {"18", 544},    {"19", 545},

    {"20", 546},   {"21", 547},    {"22", 549},    {"23", 550},    {"24", 551},   {"25.1", 552},
    {"25.2", 553}, {"26.1", 554},  {"26.2", 555},  {"27", 556},    {"28a", 557},  {"29", 712},
    {"29a", 559},

    {"30", 560},   {"31.1", 562},  {"31.2", 563},  {"32", 564},    {"33", 565},   {"33a", 566},
    {"34", 567},   {"35", 568},    {"36", 569},    {"37", 570},    {"38", 571},   {"39", 572},

    {"40", 573},   {"41", 574},    {"42", 575},    {"43", 576},    {"44", 577},   {"45", 578},
    {"46", 579},   {"47.1", 580},  {"47.2", 581},  {"48", 582},    {"49", 583},

    {"50.1", 585}, {"50.2", 586},  {"51.1", 587},  {"51.2", 588},  {"52..", 589}, {"53", 590},
    {"53..", 591}, {"54", 592},    {"55", 593},    {"56.1", 594},  {"56.2", 595}, {"57.1", 596},
    {"57.2", 597}, {"58", 598},    {"59.1", 599},  {"59.2", 600},  {"59.3", 601}, {"59.4", 602},
    {"59.5", 603},

    {"60", 604},   {"61", 605},    {"62.1", 606},  {"62.2", 607},  {"62.3", 608}, {"62.4", 609},
    {"62..", 610}, {"63.1", 611},  {"63.2", 612},  {"63.3", 613},  {"64.1", 615}, {"64.2", 616},
    {"65.1", 617}, {"65.2", 618},  {"66", 619},    {"66..", 620},  {"67", 621},   {"68", 622},
    {"69.1", 623}, {"69.2", 624},

    {"70.1", 625}, {"70.2", 626},  {"70..", 627},  {"71.1", 628},  {"71.2", 629}, {"72", 630},
    {"73.1", 631}, {"73.2", 632},  {"74.1", 633},  {"74.2", 634},  {"75.1", 635}, {"75.2", 636},
    {"76.1", 637}, {"76.2", 638},  {"76.3", 639},  {"77.1", 640},  {"77.2", 641}, {"77..", 642},
    {"78.1", 643}, {"78.2", 644},  {"78.3", 645},  {"79.1", 646},  {"79.2", 647},

    {"80.1", 648}, {"80.2", 649},  {"81", 650},    {"82", 651},    {"83.1", 653}, {"83.2", 654},
    {"84", 655},   {"85.1", 656},  {"85.2", 657},  {"85..", 658},  {"86.1", 659}, {"86.2", 660},
    {"87.1", 661}, {"87.2", 662},  {"87..", 663},  {"88.1", 664},  {"88.2", 665}, {"89.1", 666},
    {"89.2", 667},

    {"90", 669},   {"91", 670},    {"92", 671},    {"93", 672},    {"94.1", 673}, {"94.2", 674},
    {"95.1", 675}, {"95.2", 676},  {"96.1", 677},  {"96.2", 678},  {"96..", 679}, {"97", 681},
    {"98", 682},   {"99", 683},

    {"100", 684},  {"101.1", 685}, {"101.2", 686}, {"101..", 687}, {"102", 688},  {"103..", 689},
    {"104", 691},  {"105", 692},   {"106", 693},   {"107", 694},   {"108", 695},  {"109", 696},

    {"110", 697},  {"111", 698},   {"112", 699},   {"113", 700},   {"114", 701},  {"115", 702},
    {"116", 703},  {"117", 704},   {"118a", 414},  {"119", 415},

    {"", 0},
};

namespace {
constexpr auto course_help_key_index = make_help_key_index(help_keys);
}  // namespace
constexpr HelpKeyIndexView help_key_index = course_help_key_index.view();

namespace {

// A topic number without leading zero, then nothing, "." and a sub-number,
// "..", or "a"; 1 to 5 characters in all.
constexpr bool well_formed_key(const char* key) {
    const int n = text_length(key);
    if (n < 1 || n > 5 || !is_digit(key[0]) || key[0] == '0') return false;
    int i = 1;
    while (is_digit(key[i])) ++i;
    if (key[i] == '\0') return true;
    if (key[i] == 'a') return key[i + 1] == '\0';
    if (key[i] != '.') return false;
    ++i;
    if (key[i] == '.') return key[i + 1] == '\0';
    if (!is_digit(key[i]) || key[i] == '0') return false;
    while (is_digit(key[i])) ++i;
    return key[i] == '\0';
}

constexpr int table_size = static_cast<int>(std::size(help_keys));

constexpr bool only_the_last_entry_closes() {
    for (int i = 0; i + 1 < table_size; ++i) {
        if (help_keys[i].context_number <= 0) return false;
    }
    const HelpKeyEntry& last = help_keys[table_size - 1];
    return last.context_number == 0 && last.key[0] == '\0';
}

constexpr bool keys_well_formed() {
    for (int i = 0; i + 1 < table_size; ++i) {
        if (!well_formed_key(help_keys[i].key)) return false;
    }
    return true;
}

constexpr bool numbers_in_range() {
    for (int i = 0; i + 1 < table_size; ++i) {
        if (help_keys[i].context_number < 414 || help_keys[i].context_number > 712) return false;
    }
    return true;
}

constexpr bool keys_and_numbers_unique() {
    for (int i = 0; i < table_size; ++i) {
        for (int j = i + 1; j < table_size; ++j) {
            if (same_text(help_keys[i].key, help_keys[j].key)) return false;
            if (help_keys[i].context_number == help_keys[j].context_number) return false;
        }
    }
    return true;
}

static_assert(only_the_last_entry_closes(), "the closing entry must be last, and the only one");
static_assert(keys_well_formed(), "a help key breaks the key forms the lookup relies on");
static_assert(numbers_in_range(), "a help context number lies outside 414..712");
static_assert(keys_and_numbers_unique(), "a help key or a help context number occurs twice");

}  // namespace
}  // namespace zq
