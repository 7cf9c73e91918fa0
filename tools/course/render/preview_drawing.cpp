// The storyboard drawing. Above the player's stage a bar names the animation;
// on the stage each place a picture takes is one box (a badge counts the
// pictures that share it), each walk of small moves is one arrowed path with
// its first and last picture named outside the boxes, and a dashed line marks
// a jump; below the stage a timeline shows the phases (bar width = time,
// the dark end = the hold the phase ends on) with a playhead, then the step
// on show and a legend. The orange box and the playhead play the first pass
// by SVG animation, so the SVG alone needs no script; the HTML page pauses,
// steps and scrubs that same animation through the SVG's own timing calls.
#include <cstdio>
#include <set>
#include <utility>

#include "tools/course/commands/preview.h"
#include "tools/course/core/windows1252.h"
#include "tools/module_client.h"
#include "zq_anm/course_module.h"

namespace zq::course {
namespace {

constexpr int width = 640;
constexpr int stage_height = 480;
constexpr int header_height = 40;
constexpr int stage_top = header_height;
constexpr int timeline_top = stage_top + stage_height + 10;
constexpr int timeline_left = 8;
constexpr int timeline_width = width - 2 * timeline_left;
constexpr int timeline_bar_height = 14;
constexpr int status_line = timeline_top + 52;
constexpr int legend_top = status_line + 10;
constexpr int height = legend_top + 58;
constexpr int box_width = 36;
constexpr int box_height = 20;
constexpr int label_size = 11;

std::string xml_text(const std::string& text) {
    std::string out;
    for (const char c : windows1252_to_utf8(text)) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string decimal(double value, int places) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", places, value);
    return text;
}

std::string number(int value) {
    return std::to_string(value);
}

// Appends an item to a list of items with `separator` between them.
void add_to(std::string& list, const std::string& item, const char* separator) {
    if (!list.empty()) list += separator;
    list += item;
}

std::string seconds(double value) {
    return decimal(value, 3) + "s";
}

// The course's titles are Spanish; the title animation's is not a course
// title and carries no key.
std::string title_element(const std::string& tag, const AnimationPreview& a,
                          const std::string& attributes = "") {
    const bool spanish = !host::title_key(a.title.c_str()).empty();
    const std::string text =
        a.title.empty() ? "animation " + number(a.index) + " (no title)" : xml_text(a.title);
    return "<" + tag + attributes + (spanish ? " lang=\"es\"" : "") + ">" + text + "</" + tag + ">";
}

// Makes an element visible from `start` to `end` seconds of each pass of
// `total` seconds, and hidden otherwise.
std::string shown_between(double start, double end, double total) {
    if (start <= 0.0 && end >= total) return "";
    std::string values = "hidden;visible;hidden";
    std::string times = "0;" + decimal(start / total, 6) + ";" + decimal(end / total, 6);
    if (start <= 0.0) {
        values = "visible;hidden";
        times = "0;" + decimal(end / total, 6);
    } else if (end >= total) {
        values = "hidden;visible";
        times = "0;" + decimal(start / total, 6);
    }
    return "<animate attributeName=\"visibility\" calcMode=\"discrete\" dur=\"" + seconds(total) +
           "\" repeatCount=\"indefinite\" values=\"" + values + "\" keyTimes=\"" + times + "\"/>";
}

// A discrete animation of one attribute through one value per step.
std::string stepped(const std::string& attribute, const std::vector<int>& values,
                    const Storyboard& board) {
    std::string list, times;
    for (std::size_t i = 0; i < values.size(); ++i) {
        add_to(list, number(values[i]), ";");
        add_to(times, decimal(board.starts[i] / board.total, 6), ";");
    }
    return "<animate attributeName=\"" + attribute + "\" calcMode=\"discrete\" dur=\"" +
           seconds(board.total) + "\" repeatCount=\"indefinite\" values=\"" + list +
           "\" keyTimes=\"" + times + "\"/>";
}

std::string centre(const Place& place) {
    return number(place.x + box_width / 2) + "," + number(place.y + box_height / 2);
}

// Picture names beside the boxes, each where it covers no name placed
// before it: first tried where the eye expects it (the start of a walk above
// and to the left, its end below and to the right), then around the box.
class Labels {
public:
    void add(const Place& place, const std::string& text, bool walk_end) {
        const int w = 7 * static_cast<int>(text.size()) + 2;
        const int left = place.x - 3 - w, right = place.x + box_width + 3;
        const int above = place.y - 3, below = place.y + box_height + 11;
        const int middle = place.y + 14;
        const int tries[][2] = {{walk_end ? right : left, walk_end ? below : above},
                                {walk_end ? left : right, walk_end ? above : below},
                                {right, above},
                                {left, below},
                                {left, middle},
                                {right, middle},
                                {place.x, above - 12},
                                {place.x, below + 12}};
        for (const auto& at : tries) {
            const Box box{at[0], at[1] - 10, at[0] + w, at[1] + 2};
            if (box.x0 < 0 || box.x1 > width || box.y0 < 0 || box.y1 > stage_height) continue;
            if (free(box)) return place_at(box, text);
        }
        place_at({tries[0][0], tries[0][1] - 10, tries[0][0] + w, tries[0][1] + 2}, text);
    }
    const std::string& svg() const { return svg_; }

private:
    struct Box {
        int x0, y0, x1, y1;
    };
    bool free(const Box& b) const {
        for (const Box& t : taken_)
            if (b.x0 < t.x1 && t.x0 < b.x1 && b.y0 < t.y1 && t.y0 < b.y1) return false;
        return true;
    }
    void place_at(const Box& b, const std::string& text) {
        taken_.push_back(b);
        svg_ += "<text class=\"label\" x=\"" + number(b.x0) + "\" y=\"" + number(b.y1 - 2) + "\">" +
                xml_text(text) + "</text>\n";
    }
    std::vector<Box> taken_;
    std::string svg_;
};

std::string definitions(const std::string& id) {
    return "<defs>\n<marker id=\"" + id +
           "-walk\" viewBox=\"0 0 10 10\" refX=\"9\" refY=\"5\" markerWidth=\"7\" "
           "markerHeight=\"7\" orient=\"auto-start-reverse\"><path d=\"M0,0 L10,5 L0,10 z\" "
           "fill=\"#2f6ea5\"/></marker>\n<marker id=\"" +
           id +
           "-jump\" viewBox=\"0 0 10 10\" refX=\"9\" refY=\"5\" markerWidth=\"6\" "
           "markerHeight=\"6\" orient=\"auto\"><path d=\"M0,0 L10,5 L0,10 z\" "
           "fill=\"#a0784a\"/></marker>\n</defs>\n<style>\n"
           ".label { font-size: " +
           number(label_size) +
           "px; fill: #1f3b5a; stroke: #ffffff; stroke-width: 3px; paint-order: stroke; "
           "stroke-linejoin: round; }\n"
           ".badge { font-size: 11px; fill: #ffffff; font-weight: bold; }\n"
           ".small { font-size: 11px; fill: #2c3e50; }\n</style>\n";
}

std::string stage_drawing(const AnimationPreview& a, const Storyboard& board,
                          const std::string& id) {
    std::string svg = "<g transform=\"translate(0," + number(stage_top) + ")\">\n";
    svg += "<rect width=\"" + number(width) + "\" height=\"" + number(stage_height) +
           "\" fill=\"#f4f1ea\"/>\n";
    // Where a picture's top left corner may stand.
    svg += "<rect x=\"" + number(ZQ_ANM_STEP_X_MIN) + "\" y=\"" + number(ZQ_ANM_STEP_Y_MIN) +
           "\" width=\"" + number(ZQ_ANM_STEP_X_MAX - ZQ_ANM_STEP_X_MIN) + "\" height=\"" +
           number(ZQ_ANM_STEP_Y_MAX - ZQ_ANM_STEP_Y_MIN) +
           "\" fill=\"none\" stroke=\"#b3a58a\" stroke-dasharray=\"5 4\"/>\n";

    // Each place once: a box where a walk starts or ends, where pictures
    // share the place, or where a picture stands alone; a dot where a walk
    // only passes, so that a walk of short steps stays readable.
    std::vector<bool> boxed(board.places.size(), true);
    for (const Walk& walk : board.walks)
        for (std::size_t k = 1; k + 1 < walk.steps.size(); ++k)
            boxed[static_cast<std::size_t>(
                board.place_of_step[static_cast<std::size_t>(walk.steps[k])])] = false;
    for (const Walk& walk : board.walks) {
        for (const int end : {walk.steps.front(), walk.steps.back()})
            boxed[static_cast<std::size_t>(board.place_of_step[static_cast<std::size_t>(end)])] =
                true;
    }
    for (std::size_t p = 0; p < board.places.size(); ++p) {
        const Place& place = board.places[p];
        std::string pictures;
        for (const std::string& picture : place.pictures) add_to(pictures, picture, ", ");
        svg += "<g><title>" + xml_text(pictures) + " at " + number(place.x) + ", " +
               number(place.y) + "</title>";
        if (boxed[p] || place.pictures.size() > 1) {
            svg += "<rect x=\"" + number(place.x) + "\" y=\"" + number(place.y) + "\" width=\"" +
                   number(box_width) + "\" height=\"" + number(box_height) +
                   "\" fill=\"#d6e4f0\" fill-opacity=\"0.8\" stroke=\"#4a78a8\"/>";
        } else {
            svg += "<circle cx=\"" + number(place.x + box_width / 2) + "\" cy=\"" +
                   number(place.y + box_height / 2) + "\" r=\"2.5\" fill=\"#4a78a8\"/>";
        }
        if (place.pictures.size() > 1) {
            svg += "<rect x=\"" + number(place.x + box_width - 14) + "\" y=\"" +
                   number(place.y - 7) +
                   "\" width=\"22\" height=\"14\" rx=\"7\" fill=\"#4a78a8\"/>"
                   "<text class=\"badge\" x=\"" +
                   number(place.x + box_width - 3) + "\" y=\"" + number(place.y + 4) +
                   "\" text-anchor=\"middle\">\xC3\x97" +
                   number(static_cast<int>(place.pictures.size())) + "</text>";
        }
        svg += "</g>\n";
    }
    // Jumps, then walks over them.
    for (const int i : board.jumps) {
        const Place& from = place_of(board, i - 1);
        const Place& to = place_of(board, i);
        svg += "<polyline points=\"" + centre(from) + " " + centre(to) +
               "\" fill=\"none\" stroke=\"#a0784a\" stroke-width=\"1.2\" stroke-dasharray=\"4 3\" "
               "marker-end=\"url(#" +
               id + "-jump)\"/>\n";
    }
    std::set<std::pair<int, std::string>> labelled;
    Labels labels;
    const auto name = [&](int step, bool walk_end) {
        const int place_index = board.place_of_step[static_cast<std::size_t>(step)];
        const std::string text = picture_label(a.steps[static_cast<std::size_t>(step)].file);
        if (!labelled.insert({place_index, text}).second) return;
        labels.add(place_of(board, step), text, walk_end);
    };
    for (const Walk& walk : board.walks) {
        std::string points;
        for (const int s : walk.steps) add_to(points, centre(place_of(board, s)), " ");
        svg += "<polyline points=\"" + points +
               "\" fill=\"none\" stroke=\"#2f6ea5\" stroke-width=\"2\" stroke-linejoin=\"round\" "
               "marker-end=\"url(#" +
               id + "-walk)\"/>\n";
        name(walk.steps.front(), false);
        name(walk.steps.back(), true);
    }
    // A place no walk passes is named by its first picture.
    std::vector<bool> walked(board.places.size(), false);
    for (const Walk& walk : board.walks)
        for (const int step : walk.steps)
            walked[static_cast<std::size_t>(board.place_of_step[static_cast<std::size_t>(step)])] =
                true;
    for (std::size_t p = 0; p < board.places.size(); ++p) {
        if (walked[p]) continue;
        const Place& place = board.places[p];
        labels.add(place, picture_label(place.pictures.front()), false);
    }
    svg += labels.svg();

    // The picture on show.
    if (!a.steps.empty()) {
        std::vector<int> xs, ys;
        for (const PreviewStep& s : a.steps) {
            xs.push_back(s.x);
            ys.push_back(s.y);
        }
        svg += "<rect class=\"on-show\" x=\"" + number(xs.front()) + "\" y=\"" +
               number(ys.front()) + "\" width=\"" + number(box_width) + "\" height=\"" +
               number(box_height) + "\" fill=\"#f39c34\" stroke=\"#a65300\" stroke-width=\"2\">" +
               (a.steps.size() > 1 ? stepped("x", xs, board) + stepped("y", ys, board) : "") +
               "</rect>\n";
    }
    return svg + "</g>\n";
}

std::string timeline(const AnimationPreview& a, const Storyboard& board) {
    std::string svg = "<g class=\"timeline\">\n";
    const double scale = board.total > 0 ? timeline_width / board.total : 0;
    double at = timeline_left;
    for (std::size_t i = 0; i < board.phases.size(); ++i) {
        const StoryPhase& phase = board.phases[i];
        const double bar = phase.seconds * scale;
        const double hold = phase.hold_seconds * scale;
        svg += "<g><title>phase " + number(static_cast<int>(i) + 1) + ": steps " +
               number(phase.first + 1) + " to " + number(phase.last + 1) + ", " +
               decimal(phase.seconds, 1) + " s" +
               (phase.hold_seconds > 0
                    ? ", ending on a hold of " + decimal(phase.hold_seconds, 1) + " s"
                    : "") +
               "</title><rect x=\"" + decimal(at, 2) + "\" y=\"" + number(timeline_top + 6) +
               "\" width=\"" + decimal(bar - hold, 2) + "\" height=\"" +
               number(timeline_bar_height) + "\" fill=\"#9dbbd8\"/>";
        if (hold > 0) {
            svg += "<rect x=\"" + decimal(at + bar - hold, 2) + "\" y=\"" +
                   number(timeline_top + 6) + "\" width=\"" + decimal(hold, 2) + "\" height=\"" +
                   number(timeline_bar_height) + "\" fill=\"#34495e\"/>";
        }
        svg += "<line x1=\"" + decimal(at + bar, 2) + "\" y1=\"" + number(timeline_top + 3) +
               "\" x2=\"" + decimal(at + bar, 2) + "\" y2=\"" +
               number(timeline_top + 9 + timeline_bar_height) +
               "\" stroke=\"#ffffff\" stroke-width=\"1.5\"/></g>\n";
        at += bar;
    }
    svg += "<text class=\"small\" x=\"" + number(timeline_left) + "\" y=\"" +
           number(timeline_top + 34) + "\">" + number(static_cast<int>(board.phases.size())) +
           (board.phases.size() == 1 ? " phase, " : " phases, ") +
           number(static_cast<int>(a.steps.size())) + " steps, " + decimal(board.total, 1) +
           " s a pass here; the player plays " + number(a.passes) +
           (a.passes == 1 ? " pass" : " passes") + "</text>\n";
    // The playhead.
    svg += "<line class=\"playhead\" x1=\"" + number(timeline_left) + "\" y1=\"" +
           number(timeline_top) + "\" x2=\"" + number(timeline_left) + "\" y2=\"" +
           number(timeline_top + 12 + timeline_bar_height) +
           "\" stroke=\"#e67e22\" stroke-width=\"3\">";
    if (board.total > 0) {
        svg +=
            "<animateTransform attributeName=\"transform\" type=\"translate\" from=\"0 0\" "
            "to=\"" +
            number(timeline_width) + " 0\" dur=\"" + seconds(board.total) +
            "\" repeatCount=\"indefinite\"/>";
    }
    svg += "</line>\n</g>\n";
    return svg;
}

std::string status_lines(const AnimationPreview& a, const Storyboard& board) {
    std::string svg = "<g class=\"status\">\n";
    for (std::size_t i = 0; i < a.steps.size(); ++i) {
        const PreviewStep& s = a.steps[i];
        const double start = board.starts[i];
        svg += "<text class=\"small\" x=\"" + number(timeline_left) + "\" y=\"" +
               number(status_line) + "\" visibility=\"" + (i == 0 ? "visible" : "hidden") +
               "\">step " + number(static_cast<int>(i) + 1) + " of " +
               number(static_cast<int>(a.steps.size())) + ": " + xml_text(s.file) + " at " +
               number(s.x) + ", " + number(s.y) + ", delay " + number(s.delay) +
               shown_between(start, start + preview_seconds(s.delay), board.total) + "</text>\n";
    }
    return svg + "</g>\n";
}

std::string legend(const std::string& id) {
    const int y = legend_top;
    const auto row = [](int line) { return number(legend_top + 14 + 16 * line); };
    std::string svg = "<g class=\"legend\">\n<rect x=\"0\" y=\"" + number(y) + "\" width=\"" +
                      number(width) + "\" height=\"" + number(height - y) +
                      "\" fill=\"#ecf0f4\"/>\n";
    // Column 1: the stage.
    svg += "<rect x=\"8\" y=\"" + number(y + 4) +
           "\" width=\"24\" height=\"13\" fill=\"#d6e4f0\" stroke=\"#4a78a8\"/>"
           "<text class=\"small\" x=\"38\" y=\"" +
           row(0) + "\">a place a picture takes (top left = x, y)</text>\n";
    svg += "<rect x=\"8\" y=\"" + number(y + 20) +
           "\" width=\"24\" height=\"13\" fill=\"#d6e4f0\" stroke=\"#4a78a8\"/><rect x=\"20\" "
           "y=\"" +
           number(y + 15) +
           "\" width=\"24\" height=\"13\" rx=\"6\" fill=\"#4a78a8\"/><text class=\"badge\" "
           "x=\"32\" y=\"" +
           number(y + 25) +
           "\" text-anchor=\"middle\">\xC3\x97N</text><text class=\"small\" x=\"50\" y=\"" +
           row(1) + "\">N pictures share one place</text>\n";
    svg += "<rect x=\"8\" y=\"" + number(y + 36) +
           "\" width=\"24\" height=\"13\" fill=\"#f39c34\" stroke=\"#a65300\"/><text "
           "class=\"small\" x=\"38\" y=\"" +
           row(2) + "\">the picture on show</text>\n";
    // Column 2: paths and the range.
    svg += "<line x1=\"310\" y1=\"" + number(y + 10) + "\" x2=\"340\" y2=\"" + number(y + 10) +
           "\" stroke=\"#2f6ea5\" stroke-width=\"2\" marker-end=\"url(#" + id +
           "-walk)\"/><text class=\"small\" x=\"348\" y=\"" + row(0) +
           "\">a walk of small moves, first to last picture</text>\n";
    svg += "<line x1=\"310\" y1=\"" + number(y + 26) + "\" x2=\"340\" y2=\"" + number(y + 26) +
           "\" stroke=\"#a0784a\" stroke-dasharray=\"4 3\" marker-end=\"url(#" + id +
           "-jump)\"/><text class=\"small\" x=\"348\" y=\"" + row(1) + "\">a jump of more than " +
           number(static_cast<int>(jump_distance)) + " px</text>\n";
    svg += "<rect x=\"310\" y=\"" + number(y + 36) +
           "\" width=\"30\" height=\"13\" fill=\"none\" stroke=\"#b3a58a\" "
           "stroke-dasharray=\"5 4\"/><text class=\"small\" x=\"348\" y=\"" +
           row(2) + "\">range of a top left corner: x " + number(ZQ_ANM_STEP_X_MIN) +
           "\xE2\x80\x93" + number(ZQ_ANM_STEP_X_MAX) + ", y " + number(ZQ_ANM_STEP_Y_MIN) +
           "\xE2\x80\x93" + number(ZQ_ANM_STEP_Y_MAX) + "</text>\n";
    return svg + "</g>\n";
}

std::string header(const AnimationPreview& a) {
    return "<rect width=\"" + number(width) + "\" height=\"" + number(header_height) +
           "\" fill=\"#34495e\"/>\n" +
           title_element("text", a, " x=\"8\" y=\"17\" font-size=\"14\" fill=\"#ffffff\"") +
           "\n<text x=\"8\" y=\"33\" font-size=\"11\" fill=\"#d5dde6\">animation " +
           number(a.index) + ", background " + xml_text(a.background) +
           "; timeline below: bar width = time, dark end = hold</text>\n";
}

std::string svg_element(const AnimationPreview& a) {
    const Storyboard board = make_storyboard(a.steps);
    const std::string id = "a" + number(a.index);
    std::string starts;
    for (const double s : board.starts) add_to(starts, decimal(s, 3), " ");
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"storyboard\" width=\"" +
                      number(width) + "\" height=\"" + number(height) + "\" viewBox=\"0 0 " +
                      number(width) + " " + number(height) + "\" data-starts=\"" + starts +
                      "\" data-total=\"" + decimal(board.total, 3) +
                      "\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n";
    svg += title_element("title", a) + "\n";
    svg += definitions(id);
    svg += header(a);
    svg += stage_drawing(a, board, id);
    svg += timeline(a, board);
    svg += status_lines(a, board);
    svg += legend(id);
    return svg + "</svg>\n";
}

constexpr const char* page_style = R"(
html { font-family: "DejaVu Sans", Arial, sans-serif; background: #e4e0d7; }
body { margin: 0 auto; padding: 0 12px 24px; max-width: 1400px; }
h1 { font-size: 20px; margin: 12px 0 4px; }
p { margin: 4px 0 8px; max-width: 60em; }
nav { display: flex; flex-wrap: wrap; gap: 4px 6px; margin: 8px 0 12px; }
nav a { font-size: 13px; padding: 2px 6px; border-radius: 4px; background: #f4f1ea;
        color: #1f3b5a; text-decoration: none; white-space: nowrap; }
nav a:hover, nav a:focus { background: #34495e; color: #ffffff; }
section { margin: 0 0 20px; }
h2 { font-size: 15px; margin: 8px 0 4px; }
figure { margin: 0; }
figure svg { display: block; width: min(100%, calc((100vh - 110px) * STAGE_ASPECT));
             height: auto; background: #ffffff; }
.controls { display: flex; flex-wrap: wrap; align-items: center; gap: 6px; margin: 4px 0;
            width: min(100%, calc((100vh - 110px) * STAGE_ASPECT)); }
.controls input[type=range] { flex: 1 1 160px; min-width: 0; }
.controls output { font-size: 13px; min-width: 9em; }
)";

// Each storyboard as wide as the window allows while it still fits the
// window's height with its controls.
std::string page_css() {
    std::string css = page_style;
    const std::string aspect = number(width) + " / " + number(height);
    for (auto at = css.find("STAGE_ASPECT"); at != std::string::npos; at = css.find("STAGE_ASPECT"))
        css.replace(at, 12, aspect);
    return css;
}

// Plays, pauses, steps and scrubs each storyboard by the SVG's own animation
// clock, which the drawing's SVG animation follows; nothing else moves.
constexpr const char* page_script = R"(
"use strict";
for (const figure of document.querySelectorAll("figure")) {
  const svg = figure.querySelector("svg.storyboard");
  const starts = svg.dataset.starts.split(" ").map(Number);
  const total = Number(svg.dataset.total);
  const slider = figure.querySelector("input[type=range]");
  const playButton = figure.querySelector("button.play");
  const shown = figure.querySelector("output");
  let playing = false;
  const stepAt = (time) => {
    const t = total > 0 ? time % total : 0;
    let k = 0;
    while (k + 1 < starts.length && starts[k + 1] <= t) ++k;
    return k;
  };
  const report = (k) => {
    slider.value = String(k);
    shown.value = "step " + (k + 1) + " of " + starts.length;
    figure.dataset.step = String(k);
  };
  const follow = () => {
    if (!playing) return;
    report(stepAt(svg.getCurrentTime()));
    requestAnimationFrame(follow);
  };
  const show = (k) => {
    const count = starts.length;
    const step = ((k % count) + count) % count;
    const end = step + 1 < count ? starts[step + 1] : total;
    playing = false;
    playButton.textContent = "\u25B6 Play";
    svg.pauseAnimations();
    svg.setCurrentTime((starts[step] + end) / 2);
    report(step);
  };
  playButton.addEventListener("click", () => {
    playing = !playing;
    playButton.textContent = playing ? "\u275A\u275A Pause" : "\u25B6 Play";
    if (playing) {
      svg.unpauseAnimations();
      requestAnimationFrame(follow);
    } else {
      show(stepAt(svg.getCurrentTime()));
    }
  });
  figure.querySelector("button.back").addEventListener("click",
    () => show(Number(slider.value) - 1));
  figure.querySelector("button.forward").addEventListener("click",
    () => show(Number(slider.value) + 1));
  slider.addEventListener("input", () => show(Number(slider.value)));
  show(0);
}
)";

std::string controls(const AnimationPreview& a) {
    const int last = a.steps.empty() ? 0 : static_cast<int>(a.steps.size()) - 1;
    return "<div class=\"controls\"><button type=\"button\" class=\"play\">\xE2\x96\xB6 "
           "Play</button><button type=\"button\" class=\"back\" aria-label=\"previous "
           "step\">\xE2\x97\x80 Step</button><button type=\"button\" class=\"forward\" "
           "aria-label=\"next step\">Step \xE2\x96\xB6</button><input type=\"range\" min=\"0\" "
           "max=\"" +
           number(last) + "\" value=\"0\" aria-label=\"scrub to a step of animation " +
           number(a.index) + "\"><output>step 1 of " + number(static_cast<int>(a.steps.size())) +
           "</output></div>\n";
}

}  // namespace

std::string preview_svg(const AnimationPreview& animation) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + svg_element(animation);
}

std::string preview_html(const std::vector<AnimationPreview>& animations) {
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>Animations of the course</title>\n<style>" +
        page_css() +
        "</style>\n</head>\n<body>\n<h1>Animations of the course</h1>\n"
        "<p>Each storyboard shows the first pass of an animation as the module "
        "hands it out, on the player's 640 \xC3\x97 480 stage. A step of delay d "
        "is shown for (d + 1) tenths of a second. Play, pause, step or drag the "
        "slider to see any step; the legend under each stage says what is "
        "drawn.</p>\n<nav aria-label=\"animations\">";
    for (const AnimationPreview& a : animations) {
        const std::string key = host::title_key(a.title.c_str());
        html += "<a href=\"#a" + number(a.index) + "\">" +
                (key.empty() ? (a.title.empty() ? number(a.index) : xml_text(a.title))
                             : xml_text(key)) +
                "</a>";
    }
    html += "</nav>\n";
    for (const AnimationPreview& a : animations) {
        html += "<section id=\"a" + number(a.index) + "\">\n<h2>" + number(a.index) + ": " +
                title_element("span", a) + "</h2>\n<figure>\n" + controls(a) + svg_element(a) +
                "</figure>\n</section>\n";
    }
    return html + "<script>" + page_script + "</script>\n</body>\n</html>\n";
}

}  // namespace zq::course
