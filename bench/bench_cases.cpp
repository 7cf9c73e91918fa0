/*
 * Builds the benchmark cases that time the module's exports DLLInitANM, DLLOpenFrame,
 * DLLGetContextHelp, DLLGetNextTPC, DLLGetANM and DLLGetTitle, each next to baselines that name
 * the module case they are set against. A case carries the number of calls and hits one timed run
 * makes, a preparation that checks every answer before timing and may set those counts, an
 * optional step that clears what a timed run leaves, and the timed body. make_cases writes index
 * files into a scratch folder, some from course file names and some from names that share one
 * start slot. It then adds the cases group by group, sharing the data sets among them through
 * shared pointers.
 */
#include "bench/bench_cases.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "bench/baselines/copied_index.h"
#include "bench/baselines/direct_play.h"
#include "bench/baselines/frame_map.h"
#include "bench/baselines/precomputed_scan.h"
#include "bench/baselines/ready_key_map.h"
#include "bench/baselines/sorted_help_keys.h"
#include "bench/baselines/walked_name_table.h"
#include "catalogue/animation_table.h"
#include "catalogue/page_tables.h"
#include "catalogue/page_topics.h"
#include "catalogue/topic_number.h"
#include "frameindex/reader/frame_name.h"
#include "frameindex/reader/index_format.h"
#include "frameindex/reader/name_table.h"
#include "frameindex/writer/index_writer.h"
#include "interface/state/module_state.h"
#include "queries/help_keys.h"
#include "testing/linked_module.h"
#include "testing/module_reset.h"
#include "testing/private_folder.h"
#include "tools/host/module_client.h"
#include "zq_anm/course_module.h"

namespace zq::bench {
namespace {

namespace fi = zq::frameindex;
using benchmark::DoNotOptimize;

// The linked module's exports, for the enumeration loops the course tool
// shares (tools/host/module_client.h).
constexpr const host::ModuleExports& linked = test::linked_exports;

// ---------------------------------------------------------------------------
// Index files

class Scratch {
public:
    // Encodes the entries with encode_index and writes them over any earlier file of that name in
    // the scratch folder, returning the path for DLLInitANM to open.
    std::string write_index(const std::string& file_name,
                            const std::vector<fi::IndexEntry>& entries) const {
        const auto bytes = fi::encode_index(entries);
        const auto path = folder_.path() / file_name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

private:
    // Every index file the cases read is written under this one folder.
    test::PrivateFolder folder_{"zq_anm_bench"};
};

bool load_module(const std::string& path, std::string& why) {
    // The state is emptied first, so each load starts as the first one would; DLLInitANM answers 1
    // when it has loaded the file.
    reset_module_state();
    if (DLLInitANM(path.c_str()) != 1) {
        why = "DLLInitANM does not load " + path;
        return false;
    }
    return true;
}

std::string rewritten(const std::string& query) {
    char working[fi::max_frame_name_length + 1];
    // A name that rewrite_frame_name rejects comes back as an empty string.
    if (!fi::rewrite_frame_name(query.c_str(), working)) return {};
    return working;
}

// ---------------------------------------------------------------------------
// Frame names

// The names the player asks for: every file of the course under the folder
// prefix "M\", as the course tool writes its index ("M\Q3E033.CMP" is stored
// as "M\Q3D033.CMP", "M\CHAP07.AVI" as "M\KAP07.AVI"), so the name rewriting
// takes part as it does for the player. Queries that rewrite to a name
// already taken share its entry and are left out.
std::vector<std::string> course_frame_queries(std::size_t count) {
    std::vector<std::string> queries;
    std::set<std::string> stored;
    // File fields that are null, empty or "END" are skipped; every other file becomes a query
    // under the "M\" prefix.
    auto add = [&](const char* file) {
        if (file == nullptr || file[0] == '\0' || std::strcmp(file, "END") == 0) return;
        std::string query = std::string("M\\") + file;
        // Only the first query for each rewritten name is kept, and none once count is reached.
        // Names that fail rewriting all map to the empty string, so at most one of them gets in.
        if (queries.size() < count && stored.insert(rewritten(query)).second) {
            queries.push_back(std::move(query));
        }
    };
    for (int i = 0; i < topic_page_count; ++i) add(topic_pages[i].file);
    for (int i = 0; i < example_page_count; ++i) add(example_pages[i].file);
    for (int i = 0; i < chapter_video_count; ++i) add(chapter_videos[i].file);
    for (const AnimationDefinition& animation : course_animations) {
        // The file of every step of every animation counts as a query too.
        for (const AnimStep& step : animation.steps) add(step.file);
    }
    // Made-up pictures in the course's own pattern fill the rest: the names of
    // a bigger course would look just like these.
    for (int topic = 120; queries.size() < count && topic < 1000; ++topic) {
        for (int picture = 1; picture < 100 && queries.size() < count; ++picture) {
            char name[16];
            // Topics 120 to 999 with pictures 1 to 99 give names such as "Q3D12001.CMP" for topic
            // 120, picture 1, until count queries are gathered.
            std::snprintf(name, sizeof name, "Q3D%03d%02d.CMP", topic, picture);
            add(name);
        }
    }
    return queries;
}

std::int32_t frame_value_of_entry(std::size_t entry) {
    // Entry 3 gets 100021. Every entry's value differs, so an answer from the wrong entry shows up
    // as a wrong value.
    return static_cast<std::int32_t>(100000 + 7 * entry);
}

std::vector<fi::IndexEntry> entries_for(const std::vector<std::string>& queries) {
    std::vector<fi::IndexEntry> entries;
    for (std::size_t i = 0; i < queries.size(); ++i) {
        // Entries keep query order, and each stores its name already rewritten, so a query
        // rewritten at lookup meets its own entry.
        entries.push_back({rewritten(queries[i]), frame_value_of_entry(i)});
    }
    return entries;
}

// Names of the longest kind (31 bytes) whose probe walks all start at one
// slot: a lookup of a missing one meets only taken slots and every comparison
// reads the whole name, the dearest lookup this format allows.
std::vector<std::string> colliding_names(std::size_t count) {
    static constexpr char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::string stem = "Q3DSAME_START_SLOT_FOR_ALL_";
    std::vector<std::string> names;
    int slot = -1;
    for (unsigned n = 0; names.size() < count; ++n) {
        std::string name = stem;
        // Four base-36 digits of n follow the 27-character stem, lowest digit first, so n = 37
        // appends "1100" and every name is 31 characters long.
        for (unsigned v = n, i = 0; i < 4; ++i, v /= 36) name += digits[v % 36];
        const int hash = fi::name_hash(name.c_str());
        // The first name's hash fixes the slot; later names are kept only when they hash to that
        // same slot.
        if (slot < 0) slot = hash;
        if (hash == slot) names.push_back(name);
    }
    return names;
}

// Which names a table built from `entries` can find, and with which value:
// an entry that found no free slot within the probe bound cannot be found.
struct Expected {
    std::vector<std::string> queries;
    std::vector<int> values;
};

Expected findable(const std::vector<fi::IndexEntry>& entries,
                  const std::vector<std::string>& queries) {
    // The table is built with insert_name in entry order, as build_walked_name_table does, so it
    // finds exactly what such a table finds.
    std::vector<std::int16_t> slots(fi::slot_count, 0);
    std::vector<char*> names;
    std::vector<std::string> storage;
    // Reserving first keeps storage from reallocating, so the pointers in names stay valid.
    storage.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        storage.push_back(entries[i].name);
        names.push_back(storage.back().data());
        fi::insert_name(slots.data(), names.back(), static_cast<int>(i));
    }
    std::unordered_map<std::string, int> first_value;
    // emplace keeps the first value for any name that repeats.
    for (const auto& entry : entries) first_value.emplace(entry.name, entry.frame_value);

    Expected expected;
    for (const std::string& query : queries) {
        const std::string stored = rewritten(query);
        const int entry = fi::find_name(slots.data(), names.data(), stored.c_str());
        // Queries that find_name misses are left out of the expected hits.
        if (entry < 0) continue;
        expected.queries.push_back(query);
        expected.values.push_back(first_value.at(stored));
    }
    return expected;
}

// Holds everything the four DLLOpenFrame cases of one data set share. query_texts points into
// queries, and expected holds one answer per query.
struct LookupSet {
    std::string index_path;
    std::vector<std::string> queries;
    std::vector<const char*> query_texts;
    std::vector<int> expected;            // -1 throughout for misses
    std::vector<std::string> ready_keys;  // each query as rewritten, made beforehand
    FrameMap map;
    ReadyKeyMap ready_map;
    WalkedNameTable table;
};

// Builds everything a set needs up front, so the timed bodies only ask.
std::shared_ptr<LookupSet> lookup_set(std::string index_path,
                                      const std::vector<fi::IndexEntry>& entries,
                                      std::vector<std::string> queries, std::vector<int> expected) {
    auto set = std::make_shared<LookupSet>();
    set->index_path = std::move(index_path);
    set->queries = std::move(queries);
    set->expected = std::move(expected);
    for (const std::string& query : set->queries) {
        // The pointers are taken after queries has moved into the set, and queries never grows
        // again, so they stay valid while the set lives.
        set->query_texts.push_back(query.c_str());
        set->ready_keys.push_back(rewritten(query));
    }
    for (const auto& entry : entries) {
        set->map.emplace(entry.name, entry.frame_value);
        // Both maps are filled from the stored, rewritten names; emplace keeps the first value for
        // a repeated name.
        set->ready_map.emplace(entry.name, entry.frame_value);
    }
    build_walked_name_table(entries, &set->table);
    return set;
}

void add_lookup_cases(std::vector<Case>& cases, const std::string& what,
                      const std::shared_ptr<LookupSet>& set) {
    // Adds four cases over one set, all answering the same queries: the module, a hash map behind
    // the same rewriting, a hash map asked with keys rewritten beforehand, and the walked name
    // table. calls counts one lookup per query in a timed run.
    const auto calls = static_cast<std::int64_t>(set->queries.size());
    const std::string module_name = "DLLOpenFrame/" + what;
    cases.push_back(Case{module_name,
                         "",
                         calls,
                         0,
                         [set](Case&, std::string& why) {
                             // The module's preparation loads the set's index, which its timed
                             // body then asks. Every answer must equal expected before any timing.
                             if (!load_module(set->index_path, why)) return false;
                             for (std::size_t i = 0; i < set->queries.size(); ++i) {
                                 const int got = DLLOpenFrame(set->query_texts[i]);
                                 if (got != set->expected[i]) {
                                     why = "DLLOpenFrame(\"" + set->queries[i] + "\") gives " +
                                           std::to_string(got) + ", not " +
                                           std::to_string(set->expected[i]);
                                     return false;
                                 }
                             }
                             return true;
                         },
                         {},
                         [set] {
                             for (const char* name : set->query_texts)
                                 DoNotOptimize(DLLOpenFrame(name));
                         }});
    cases.push_back(
        Case{"baseline/unordered_map/" + what,
             module_name,
             calls,
             0,
             [set](Case&, std::string& why) {
                 // The baselines check against the same expected values without touching the
                 // module.
                 for (std::size_t i = 0; i < set->queries.size(); ++i) {
                     if (map_lookup(set->map, set->query_texts[i]) != set->expected[i]) {
                         why = "the map does not answer \"" + set->queries[i] + "\" as expected";
                         return false;
                     }
                 }
                 return true;
             },
             {},
             [set] {
                 for (const char* name : set->query_texts)
                     DoNotOptimize(map_lookup(set->map, name));
             }});
    cases.push_back(Case{"baseline/ready_key_map/" + what,
                         module_name,
                         calls,
                         0,
                         [set](Case&, std::string& why) {
                             for (std::size_t i = 0; i < set->queries.size(); ++i) {
                                 // The ready-key map is asked with keys rewritten at set-up, so no
                                 // rewriting is timed.
                                 if (ready_key_lookup(set->ready_map, set->ready_keys[i]) !=
                                     set->expected[i]) {
                                     why = "the map of ready keys does not answer \"" +
                                           set->queries[i] + "\" as expected";
                                     return false;
                                 }
                             }
                             return true;
                         },
                         {},
                         [set] {
                             for (const std::string& key : set->ready_keys)
                                 DoNotOptimize(ready_key_lookup(set->ready_map, key));
                         }});
    cases.push_back(Case{
        "baseline/find_name/" + what,
        module_name,
        calls,
        0,
        [set](Case&, std::string& why) {
            for (std::size_t i = 0; i < set->queries.size(); ++i) {
                // The walked table rewrites each name and then walks the slots with find_name.
                if (table_lookup(set->table, set->query_texts[i]) != set->expected[i]) {
                    why = "the name table does not answer \"" + set->queries[i] + "\" as expected";
                    return false;
                }
            }
            return true;
        },
        {},
        [set] {
            for (const char* name : set->query_texts) DoNotOptimize(table_lookup(set->table, name));
        }});
}

// ---------------------------------------------------------------------------
// Loading

void add_loading_cases(std::vector<Case>& cases, const std::string& what, const std::string& path,
                       int entries) {
    // DLLInitANM is timed once per run. Its preparation loads the file to prove it can, then
    // empties the state again, as the clearing step also does.
    const std::string module_name = "DLLInitANM/" + what;
    cases.push_back(Case{module_name, "", 1, 0,
                         [path](Case&, std::string& why) {
                             const bool loaded = load_module(path, why);
                             reset_module_state();
                             return loaded;
                         },
                         [] { reset_module_state(); },
                         [path] { DoNotOptimize(DLLInitANM(path.c_str())); }});
    // The deleter releases the arrays before deleting, so the blocks left by the last timed read
    // are freed when the last case holding copy goes.
    auto copy = std::shared_ptr<CopiedIndex>(new CopiedIndex, [](CopiedIndex* c) {
        c->release();
        delete c;
    });
    cases.push_back(Case{
        "baseline/read_copy_and_table/" + what, module_name, 1, 0,
        [path, copy, entries](Case&, std::string& why) {
            // The index is released before and after the check, so the check leaves no arrays
            // behind for the timed runs.
            copy->release();
            // A read counts only when it brings in exactly the number of entries the file was
            // written with.
            const bool read = read_copy_and_table(path.c_str(), *copy) && copy->count == entries;
            copy->release();
            if (!read) why = "cannot read " + path;
            return read;
        },
        [copy] { copy->release(); },
        [path, copy] { DoNotOptimize(read_copy_and_table(path.c_str(), *copy)); }});
}

// ---------------------------------------------------------------------------
// Context help

std::vector<std::string> title_keys() {
    std::vector<std::string> keys;
    std::set<std::string> seen;
    // Keys are the text between a title's leading "[" and its first "]", so a title "[28.1]
    // Limits" gives "28.1". Titles without both marks are skipped, and a repeated key is kept
    // once, in first-seen order.
    auto add = [&](const char* title) {
        if (title == nullptr || title[0] != '[') return;
        const char* end = std::strchr(title, ']');
        if (end == nullptr) return;
        std::string key(title + 1, end);
        if (seen.insert(key).second) keys.push_back(key);
    };
    for (int i = 0; i < topic_page_count; ++i) add(topic_pages[i].title);
    for (int i = 0; i < example_page_count; ++i) add(example_pages[i].title);
    for (int i = 0; i < chapter_video_count; ++i) add(chapter_videos[i].title);
    for (const AnimationDefinition& animation : course_animations) add(animation.title);
    return keys;
}

struct KeySet {
    std::vector<std::string> keys;
    std::vector<const char*> texts;
    std::vector<int> expected;  // -2: any number but -1
};

void add_help_cases(std::vector<Case>& cases, const std::string& what,
                    const std::shared_ptr<KeySet>& set,
                    const std::shared_ptr<SortedHelpKeys>& index) {
    // texts is appended here, so each KeySet must pass through only once. Its pointers go into
    // keys, which does not change afterwards.
    for (const std::string& key : set->keys) set->texts.push_back(key.c_str());
    // One timed run makes one call per key.
    const auto calls = static_cast<std::int64_t>(set->keys.size());
    const std::string module_name = "DLLGetContextHelp/" + what;
    cases.push_back(Case{module_name,
                         "",
                         calls,
                         0,
                         [set](Case&, std::string& why) {
                             for (std::size_t i = 0; i < set->keys.size(); ++i) {
                                 const int got = DLLGetContextHelp(set->texts[i]);
                                 const int want = set->expected[i];
                                 // When want is -2, only an answer of -1 fails; otherwise the
                                 // answer must equal want.
                                 if (want == -2 ? got == -1 : got != want) {
                                     why = "DLLGetContextHelp(\"" + set->keys[i] + "\") gives " +
                                           std::to_string(got);
                                     return false;
                                 }
                             }
                             return true;
                         },
                         {},
                         [set] {
                             for (const char* key : set->texts)
                                 DoNotOptimize(DLLGetContextHelp(key));
                         }});
    cases.push_back(Case{"baseline/sorted_keys/" + what,
                         module_name,
                         calls,
                         0,
                         [set, index](Case&, std::string& why) {
                             for (std::size_t i = 0; i < set->keys.size(); ++i) {
                                 // The baseline is held to the module's live answer for each key
                                 // rather than to expected, so keys marked -2 are also checked
                                 // exactly.
                                 if (index->lookup(set->texts[i]) !=
                                     DLLGetContextHelp(set->texts[i])) {
                                     why = "the sorted keys do not answer \"" + set->keys[i] +
                                           "\" as the module does";
                                     return false;
                                 }
                             }
                             return true;
                         },
                         {},
                         [set, index] {
                             for (const char* key : set->texts) DoNotOptimize(index->lookup(key));
                         }});
}

// ---------------------------------------------------------------------------
// Topic search

std::vector<TopicHit> module_search(int group) {
    std::vector<TopicHit> hits;
    // host::topic_group gathers the group's hits through the linked exports.
    for (const host::Entry& e : host::topic_group(linked, group).items) {
        hits.push_back({e.title, e.file, e.kind, e.index});
    }
    return hits;
}

template <std::size_t N>
std::vector<std::int32_t> as_vector(const std::array<std::int32_t, N>& topics) {
    return {topics.begin(), topics.end()};
}

void add_search_cases(std::vector<Case>& cases, int group, const std::string& index_path) {
    const std::string module_name = "DLLGetNextTPC/group-" + std::to_string(group);
    // The hits the module gives, which the baseline must reproduce.
    auto found = std::make_shared<std::vector<TopicHit>>();
    cases.push_back(
        Case{module_name,
             "",
             1,
             0,
             [group, index_path, found](Case& self, std::string& why) {
                 // The module case loads the index and stores its hits in found; the baseline's
                 // preparation refills found for itself.
                 if (!load_module(index_path, why)) return false;
                 *found = module_search(group);
                 // An empty group, or one with more than 1000 hits, makes the case fail rather
                 // than be timed.
                 if (found->empty() || found->size() > 1000) {
                     why = "DLLGetNextTPC finds " + std::to_string(found->size()) + " hits";
                     return false;
                 }
                 self.hits = static_cast<std::int64_t>(found->size());
                 // There is one call per hit plus the last call, which returns something other
                 // than 1.
                 self.calls = self.hits + 1;
                 return true;
             },
             {},
             [group] {
                 const char* title;
                 const char* file;
                 int kind, index, n = 0;
                 // The first call passes more = 0 to start the search and every later call passes
                 // 1, until the answer is not 1.
                 for (int more = 0; DLLGetNextTPC(group, more, &title, &file, &kind, &index) == 1;
                      more = 1) {
                     ++n;
                 }
                 DoNotOptimize(n);
             }});
    auto search = std::make_shared<PrecomputedScan>();
    // The scan is set up once from the catalogue's topic arrays; only its members change with each
    // preparation.
    search->group = group;
    search->page_topics = as_vector(topic_page_topics);
    search->example_topics = as_vector(example_page_topics);
    search->video_topics = as_vector(chapter_video_topics);
    for (const AnimationDefinition& animation : course_animations) {
        // Each animation gets its topic from its title through topic_number.
        search->animation_topics_.push_back(topic_number(animation.title));
    }
    cases.push_back(
        Case{"baseline/precomputed_scan/group-" + std::to_string(group),
             module_name,
             1,
             0,
             [search, found, group, index_path](Case& self, std::string& why) {
                 // The module's own hits give the members, so the baseline
                 // also runs when it is picked out alone.
                 if (!load_module(index_path, why)) return false;
                 *found = module_search(group);
                 // The members are the topics of the titles the module found, so the scan
                 // reproduces the module's choice of topics rather than deciding it.
                 search->members.reset();
                 for (const TopicHit& hit : *found) {
                     search->members.set(static_cast<std::size_t>(topic_number(hit.title)));
                 }
                 std::vector<TopicHit> hits;
                 TopicHit hit{};
                 for (bool more = false; search->next(more, hit); more = true) hits.push_back(hit);
                 // Hits compare field by field, with title and file compared as pointers, so the
                 // scan must return the catalogue's own strings in the module's order.
                 if (hits != *found) {
                     why = "the precomputed scan does not find what DLLGetNextTPC finds";
                     return false;
                 }
                 self.hits = static_cast<std::int64_t>(hits.size());
                 self.calls = self.hits + 1;
                 return true;
             },
             {},
             [search] {
                 TopicHit hit{};
                 int n = 0;
                 for (bool more = false; search->next(more, hit); more = true) ++n;
                 DoNotOptimize(n);
             }});
}

// ---------------------------------------------------------------------------
// Stepping and titles

struct Delivery {
    const char* file;
    int x, y, delay;
    bool operator==(const Delivery&) const = default;
};

// host::animation_steps gathers what stepping one animation with DLLGetANM delivers.
std::vector<Delivery> module_play(int animation) {
    std::vector<Delivery> steps;
    for (const host::Delivery& d : host::animation_steps(linked, animation).items) {
        steps.push_back({d.file, d.x, d.y, d.delay});
    }
    return steps;
}

void add_stepping_cases(std::vector<Case>& cases, const std::string& index_path) {
    cases.push_back(Case{
        "DLLGetANM/play-every-animation",
        "",
        1,
        0,
        [index_path](Case& self, std::string& why) {
            if (!load_module(index_path, why)) return false;
            std::int64_t delivered = 0;
            for (int a = 0; a < animation_count; ++a) {
                const auto got = module_play(a);
                std::vector<Delivery> want;
                // Each animation must deliver exactly what direct_play reads from its sequence,
                // field by field.
                direct_play(a, [&](const AnimStep& s) {
                    want.push_back({s.file, s.x, s.y, s.delay});
                });
                if (got != want) {
                    why =
                        "DLLGetANM does not play animation " + std::to_string(a) + " step by step";
                    return false;
                }
                delivered += static_cast<std::int64_t>(got.size());
            }
            self.hits = delivered;
            // Each animation ends with one extra call that returns something other than 1, hence
            // animation_count on top of the deliveries.
            self.calls = delivered + animation_count;
            return true;
        },
        {},
        [] {
            const char* title;
            const char* file;
            int x, y, delay, n = 0;
            for (int a = 0; a < animation_count; ++a) {
                // The cursor starts at 0 for each animation, and DLLGetANM moves it on.
                int cursor = 0;
                while (DLLGetANM(KIND_ANIMATION, a, &cursor, &title, &file, &x, &y, &delay) == 1)
                    ++n;
            }
            DoNotOptimize(n);
        }});
    cases.push_back(Case{"baseline/direct_steps/play-every-animation",
                         "DLLGetANM/play-every-animation",
                         1,
                         0,
                         [](Case& self, std::string&) {
                             // This preparation only counts, so the baseline needs no module to
                             // run.
                             std::int64_t delivered = 0;
                             for (int a = 0; a < animation_count; ++a)
                                 direct_play(a, [&](const AnimStep&) { ++delivered; });
                             self.hits = delivered;
                             self.calls = delivered + animation_count;
                             return true;
                         },
                         {},
                         [] {
                             int n = 0;
                             for (int a = 0; a < animation_count; ++a) {
                                 direct_play(a, [&](const AnimStep& s) {
                                     Delivery d{s.file, s.x, s.y, s.delay};
                                     DoNotOptimize(d);
                                     ++n;
                                 });
                             }
                             DoNotOptimize(n);
                         }});

    // Every page run: each topic's pages from its first page on.
    struct Run {
        int kind, index;
    };
    // The cases below capture runs and topics as shared pointers, so both live as long as those
    // cases do.
    auto runs = std::make_shared<std::vector<Run>>();
    auto topics = std::make_shared<std::vector<std::vector<std::int32_t>>>();
    topics->push_back(as_vector(topic_page_topics));
    topics->push_back(as_vector(example_page_topics));
    // Table 0 is the topic pages and table 1 the example pages.
    for (int t = 0; t < 2; ++t) {
        const auto& table_topics = (*topics)[static_cast<std::size_t>(t)];
        for (std::size_t i = 0; i < table_topics.size(); ++i) {
            // A run starts at row 0 and wherever a row's topic differs from the row before: topics
            // 5, 5, 7 give runs at rows 0 and 2.
            if (i == 0 || table_topics[i] != table_topics[i - 1]) {
                runs->push_back(
                    {t == 0 ? KIND_TOPIC_PAGE : KIND_EXAMPLE_PAGE, static_cast<int>(i)});
            }
        }
    }
    // Delivers the rows of one run, from its first row on for as long as the topic stays that of
    // the first row; kind picks the table and its topic list.
    auto direct_run = [topics](const Run& run, auto&& deliver) {
        const auto& table_topics = (*topics)[run.kind == KIND_TOPIC_PAGE ? 0 : 1];
        const PageEntry* table = run.kind == KIND_TOPIC_PAGE ? topic_pages : example_pages;
        const auto first = static_cast<std::size_t>(run.index);
        for (std::size_t i = first;
             i < table_topics.size() && table_topics[i] == table_topics[first]; ++i) {
            deliver(table[i]);
        }
    };
    cases.push_back(Case{"DLLGetANM/every-page-run",
                         "",
                         1,
                         0,
                         [runs, direct_run](Case& self, std::string&) {
                             // The first preparation counts pages and runs from the catalogue;
                             // calls adds one closing call per run.
                             std::int64_t pages = 0;
                             for (const Run& run : *runs)
                                 direct_run(run, [&](const PageEntry&) { ++pages; });
                             self.hits = pages;
                             self.calls = pages + static_cast<std::int64_t>(runs->size());
                             return true;
                         },
                         {},
                         [runs] {
                             const char* title;
                             const char* file;
                             int x, y, delay, n = 0;
                             for (const Run& run : *runs) {
                                 int cursor = 0;
                                 while (DLLGetANM(run.kind, run.index, &cursor, &title, &file, &x,
                                                  &y, &delay) == 1)
                                     ++n;
                             }
                             DoNotOptimize(n);
                         }});
    // Checked here rather than in the preparation above so that a module
    // whose page runs stop early is reported by the case it breaks.
    cases.back().prepare = [runs, direct_run, check = cases.back().prepare](Case& self,
                                                                            std::string& why) {
        // After the counts, each run as host::page_run steps it through DLLGetANM must give the
        // same title pointers as direct_run.
        if (!check(self, why)) return false;
        for (const Run& run : *runs) {
            std::vector<const char*> want;
            direct_run(run, [&](const PageEntry& e) { want.push_back(e.title); });
            std::vector<const char*> got;
            for (const host::Delivery& d : host::page_run(linked, run.kind, run.index).items) {
                got.push_back(d.title);
            }
            if (got != want) {
                why =
                    "DLLGetANM does not step through the page run at " + std::to_string(run.index);
                return false;
            }
        }
        return true;
    };
    // The baseline reuses the combined preparation, so it checks the module's stepping as well and
    // takes the same counts.
    cases.push_back(Case{"baseline/direct_pages/every-page-run",
                         "DLLGetANM/every-page-run",
                         1,
                         0,
                         cases.back().prepare,
                         {},
                         [runs, direct_run] {
                             int n = 0;
                             for (const Run& run : *runs) {
                                 direct_run(run, [&](const PageEntry& e) {
                                     // Both pointers go through DoNotOptimize so the reads are not
                                     // dropped.
                                     const char* out[2] = {e.title, e.file};
                                     DoNotOptimize(out);
                                     ++n;
                                 });
                             }
                             DoNotOptimize(n);
                         }});

    // One call for each entry the timed body asks for, example pages included.
    constexpr std::int64_t titles = animation_count + topic_page_count + example_page_count;
    cases.push_back(
        Case{"DLLGetTitle/every-entry",
             "",
             titles,
             0,
             [index_path](Case&, std::string& why) {
                 if (!load_module(index_path, why)) return false;
                 const char* title = nullptr;
                 const char* file = nullptr;
                 for (int i = 0; i < animation_count; ++i) {
                     // Title and file are compared as pointers, so the module must hand out the
                     // catalogue's own strings. The check covers animations and topic pages.
                     if (DLLGetTitle(KIND_ANIMATION, i, &title, &file) != 1 ||
                         title != course_animations[i].title ||
                         file != course_animations[i].steps[0].file) {
                         why = "DLLGetTitle does not give animation " + std::to_string(i);
                         return false;
                     }
                 }
                 for (int i = 0; i < topic_page_count; ++i) {
                     if (DLLGetTitle(KIND_TOPIC_PAGE, i, &title, &file) != 1 ||
                         title != topic_pages[i].title) {
                         why = "DLLGetTitle does not give topic page " + std::to_string(i);
                         return false;
                     }
                 }
                 return true;
             },
             {},
             [] {
                 const char* title;
                 const char* file;
                 for (int i = 0; i < animation_count; ++i) {
                     DoNotOptimize(DLLGetTitle(KIND_ANIMATION, i, &title, &file));
                 }
                 for (int i = 0; i < topic_page_count; ++i) {
                     DoNotOptimize(DLLGetTitle(KIND_TOPIC_PAGE, i, &title, &file));
                 }
                 for (int i = 0; i < example_page_count; ++i) {
                     DoNotOptimize(DLLGetTitle(KIND_EXAMPLE_PAGE, i, &title, &file));
                 }
             }});
    cases.push_back(
        Case{"baseline/direct_read/every-entry",
             "DLLGetTitle/every-entry",
             titles,
             0,
             // It reads the animations the module installs.
             [index_path](Case&, std::string& why) { return load_module(index_path, why); },
             {},
             [] {
                 // Reads straight from module_state, which the preparation's load filled.
                 const ModuleState& s = module_state;
                 for (int i = 0; i < animation_count; ++i) {
                     const char* out[2] = {s.animation_title(i), s.animation_sequence(i)[0].file};
                     DoNotOptimize(out);
                 }
                 for (const PageEntry& e : topic_pages) {
                     const char* out[2] = {e.title, e.file};
                     DoNotOptimize(out);
                 }
                 for (const PageEntry& e : example_pages) {
                     const char* out[2] = {e.title, e.file};
                     DoNotOptimize(out);
                 }
             }});
}

}  // namespace

// Each call writes fresh index files and returns every case. The cases share the files, data sets
// and indexes built here through shared pointers.
std::vector<Case> make_cases() {
    // Background names are handed out as the animation set-up leaves them, so
    // the names asked for are taken after it has run once.
    install_animations();
    // After that first set-up, the module state is emptied before any case runs.
    reset_module_state();

    auto scratch = std::make_shared<Scratch>();
    std::vector<Case> cases;

    // The last miss_count queries are the misses. The sized indexes take queries only from the
    // front, so as long as the largest size is at most max_entries, none of the misses is stored.
    constexpr std::size_t miss_count = 256;
    const auto all_queries = course_frame_queries(fi::max_entries + miss_count);
    const std::vector<std::string> misses(all_queries.end() - miss_count, all_queries.end());

    std::vector<std::pair<std::string, std::string>> sized_files;
    std::vector<std::shared_ptr<LookupSet>> hit_sets, miss_sets;
    std::vector<std::string> sizes;
    // There are three index sizes; each takes the first n queries, writes them to its own file,
    // and gets one set of hits and one of misses.
    for (const std::size_t n : {std::size_t{100}, std::size_t{458}, std::size_t{1024}}) {
        const std::vector<std::string> queries(all_queries.begin(),
                                               all_queries.begin() + static_cast<long>(n));
        const auto entries = entries_for(queries);
        const auto path = scratch->write_index("course-" + std::to_string(n) + ".idx", entries);
        sizes.push_back(std::to_string(n));
        sized_files.emplace_back(sizes.back(), path);

        // Hits in an order of their own, as the player asks for frames.
        Expected hits = findable(entries, queries);
        std::vector<std::size_t> order(hits.queries.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        // A fixed seed gives the same order on every run.
        std::shuffle(order.begin(), order.end(), std::mt19937(20240611u));
        std::vector<std::string> hit_queries;
        std::vector<int> hit_values;
        for (const std::size_t i : order) {
            hit_queries.push_back(hits.queries[i]);
            hit_values.push_back(hits.values[i]);
        }
        // Only queries the table can find count as hits, and each is expected with its entry's
        // value.
        hit_sets.push_back(lookup_set(path, entries, hit_queries, hit_values));
        miss_sets.push_back(lookup_set(path, entries, misses, std::vector<int>(misses.size(), -1)));
    }

    for (const auto& [size, path] : sized_files) {
        // The size doubles as the entry count that read_copy_and_table must report.
        add_loading_cases(cases, size, path, std::stoi(size));
    }
    // There is one more colliding name than the index holds; the last is kept out of the file to
    // be the miss that meets only taken slots.
    const auto colliding = colliding_names(fi::max_entries + 1);
    std::vector<fi::IndexEntry> colliding_entries;
    for (std::size_t i = 0; i + 1 < colliding.size(); ++i) {
        colliding_entries.push_back({colliding[i], frame_value_of_entry(i)});
    }
    const auto colliding_path = scratch->write_index("colliding-1024.idx", colliding_entries);
    add_loading_cases(cases, "1024-one-start-slot", colliding_path, fi::max_entries);

    for (std::size_t i = 0; i < sizes.size(); ++i) {
        add_lookup_cases(cases, "hit/" + sizes[i], hit_sets[i]);
        add_lookup_cases(cases, "miss/" + sizes[i], miss_sets[i]);
    }
    // The worst lookups: a miss that walks to the probe bound, and the hit
    // that stands furthest along one full probe walk.
    add_lookup_cases(cases, "miss-at-probe-bound/1024-one-start-slot",
                     lookup_set(colliding_path, colliding_entries, {colliding.back()}, {-1}));
    {
        // The stored names are all the colliding names but the last.
        const std::vector<std::string> stored(colliding.begin(), colliding.end() - 1);
        const Expected found = findable(colliding_entries, stored);
        // The same table is built again so that find_name can report how many probes each stored
        // name takes.
        std::vector<std::int16_t> slots(fi::slot_count, 0);
        std::vector<char*> names;
        std::vector<std::string> storage(stored);
        for (std::size_t i = 0; i < storage.size(); ++i) {
            names.push_back(storage[i].data());
            fi::insert_name(slots.data(), names.back(), static_cast<int>(i));
        }
        std::size_t furthest = 0;
        int most = 0;
        for (std::size_t i = 0; i < found.queries.size(); ++i) {
            int probes = 0;
            fi::find_name(slots.data(), names.data(), found.queries[i].c_str(), &probes);
            // The comparison is strict, so among equal walks the first name found keeps the place.
            if (probes > most) {
                most = probes;
                furthest = i;
            }
        }
        add_lookup_cases(cases, "hit-furthest-on-walk/1024-one-start-slot",
                         lookup_set(colliding_path, colliding_entries, {found.queries[furthest]},
                                    {found.values[furthest]}));
    }

    // Context help: every key of the help table, every title key of the
    // catalogue, keys that match nothing, and the dearest key found.
    auto table_keys = std::make_shared<KeySet>();
    // The help key table ends at the first entry whose context number is not positive.
    for (const HelpKeyEntry* entry = help_keys; entry->context_number > 0; ++entry) {
        table_keys->keys.emplace_back(entry->key);
        table_keys->expected.push_back(entry->context_number);
    }
    auto catalogue_keys = std::make_shared<KeySet>();
    catalogue_keys->keys = title_keys();
    catalogue_keys->expected.assign(catalogue_keys->keys.size(), -2);
    auto missing_keys = std::make_shared<KeySet>();
    missing_keys->keys = {
        "",     "0",   "28", "120", "5A",    "999", "7b",    "120.9.9",        "200a",
        "28.1", "abc", "x",  "1a1", "9999a", "0.1", "12345", "111111111111111"};
    missing_keys->expected.assign(missing_keys->keys.size(), -1);
    auto longest_miss = std::make_shared<KeySet>();
    // This key is timed on its own so that its cost is not averaged with cheaper keys.
    longest_miss->keys = {"111111111111111"};
    longest_miss->expected = {-1};

    // One sorted index, built once from help_keys, serves every help case.
    const auto help_index = std::make_shared<SortedHelpKeys>();
    add_help_cases(cases, "table-keys", table_keys, help_index);
    add_help_cases(cases, "catalogue-title-keys", catalogue_keys, help_index);
    add_help_cases(cases, "misses", missing_keys, help_index);
    add_help_cases(cases, "longest-miss", longest_miss, help_index);

    // Topic search and stepping use the first sized index, the one with 100 entries.
    const std::string any_index = sized_files.front().second;
    // Groups 0 to 4 are covered: the scan treats groups 2 and 4 apart and the rest as topic pages,
    // then animations.
    for (int group = 0; group <= 4; ++group) add_search_cases(cases, group, any_index);
    add_stepping_cases(cases, any_index);

    // The scratch folder lives as long as any case that reads from it.
    for (Case& c : cases) {
        // Each preparation is wrapped to hold a reference to scratch; make_cases holds the only
        // other reference, which it drops on return.
        c.prepare = [scratch, prepare = std::move(c.prepare)](Case& self, std::string& why) {
            return prepare(self, why);
        };
    }
    return cases;
}

}  // namespace zq::bench
