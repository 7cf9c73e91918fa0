// What each command found, as one value per command, which the command hands
// back for the renderers to show (render.h). A text renderer and a JSON
// renderer take each; both open the value with a structured binding of all
// its fields, so a field added here fails to compile until both show it. The
// demo's tour is text only, and the preview is drawn into the file it names.
// Texts are the module's Windows-1252 bytes unless a comment says UTF-8.
#ifndef ZQ_ANM_TOOLS_COURSE_CORE_REPORTS_H
#define ZQ_ANM_TOOLS_COURSE_CORE_REPORTS_H

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "tools/course/core/animation_preview.h"
#include "tools/course/core/index_analysis.h"
#include "tools/host/answer_bounds.h"

namespace zq::course {

struct CatalogueEntry {
    std::string title;
    std::string file;
    int kind = 0;
    int index = 0;
};

struct Listing {
    std::vector<CatalogueEntry> entries;
    host::Cutoff cut = host::Cutoff::none;  // the tool's bounds ended the run, not the module
};

struct PlayedStep {
    int step = 0;  // index in the animation's sequence
    int pass = 0;  // 0 for the background, then 1, 2, ... for each run of the section
    std::string file;
    int x = 0;
    int y = 0;
    int delay = 0;
};

struct Playback {
    std::vector<PlayedStep> steps;
    int passes = 0;  // how often the repeated section played
    host::Cutoff cut = host::Cutoff::none;
};

struct TitlesReport {
    int kind = 0;
    std::string asked;  // the export and argument that gave them (UTF-8)
    Listing titles;
};

struct GroupReport {
    std::optional<int> group;                         // a topic group, or
    std::optional<std::vector<std::int32_t>> topics;  // the caller's topic numbers
    Listing hits;
};

struct PagesReport {
    int kind = 0;
    int index = 0;
    Listing pages;
};

struct PlayReport {
    int index = 0;
    std::optional<std::string> title;
    bool summary = false;  // the background and the first pass only
    Playback playback;
};

struct ContextAnswer {
    std::string key;
    int context = -1;  // -1: no help context
};

struct ContextReport {
    std::vector<ContextAnswer> keys;
};

struct FrameAnswer {
    std::string name;
    std::optional<std::string> looked_up;  // none: too long to look up
    int value = -1;                        // -1: not found
};

struct FrameReport {
    std::string index_file;  // as given (UTF-8)
    std::vector<FrameAnswer> frames;
};

struct IndexCheckReport {
    std::string file;      // as given (UTF-8)
    bool entries = false;  // "index dump": list every entry
    IndexFileReport analysis;
};

struct VersionReport {
    std::string tool;            // this program's version
    std::string module_version;  // empty: the module carries none
    std::string module_file;     // UTF-8
};

struct VerifyReport {
    std::string module_file;  // UTF-8
    std::string release;      // the version whose listing was compared
    std::size_t answers = 0;  // lines of the listing compared
    std::string difference;   // empty when every answer agrees (UTF-8)
    std::string failure;      // why the module could not answer them all: a crash, a hang (UTF-8)
};

// "zqcourse demo": the sample index built from the course and loaded, then
// one question of every kind. A tour that stopped early has only the parts
// it got to.
struct DemoSample {
    std::string collected;           // what the course's files came to (UTF-8)
    std::vector<std::string> notes;  // parts the module named no file for (UTF-8)
    std::size_t frames = 0;          // entries of the sample index
    int answer = 0;                  // DLLInitANM's, given the sample index
};

struct DemoTour {
    int group = 0;  // the topic group searched
    Listing hits;
    int topic = 0;       // the topic whose pages were asked for
    int first_page = 0;  // its first page's index in the topic page table
    Listing pages;
    int animation = 0;  // the animation played, with its title if it has one
    std::string title;
    bool title_cut = false;  // the title was longer than any of the course
    Playback playback;
    ContextReport keys;
    FrameReport frames;
};

struct DemoReport {
    std::string module_file;           // UTF-8
    std::optional<DemoSample> sample;  // none: stopped before the index was loaded
    std::optional<DemoTour> tour;      // none: stopped before the questions
    std::string failure;               // why the tour stopped, or that answers were cut off (UTF-8)
};

// "zqcourse preview": the animations drawn as one SVG file, or with `all`
// as an HTML page, written to `output`.
struct PreviewReport {
    bool all = false;
    bool changes = false;                      // each compared with the release
    std::string output;                        // UTF-8; "-" standard output
    std::vector<AnimationPreview> animations;  // at least one
};

// Every report, as a command hands one back.
using Report =
    std::variant<TitlesReport, GroupReport, PagesReport, PlayReport, ContextReport, FrameReport,
                 IndexCheckReport, VersionReport, VerifyReport, DemoReport, PreviewReport>;

}  // namespace zq::course

#endif
