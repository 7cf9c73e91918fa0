// The storyboard as one SVG file that needs no script. Above the player's
// stage a bar names the animation; below it a timeline shows the phases
// (numbered, with their duration; bar width = time, the dark end = the hold
// the phase ends on, a tick for each step) with a playhead, then the step on
// show, the flags and a legend. The outline of the picture on show and the
// playhead play the first pass by SVG animation.
#include "tools/course/core/animation_preview.h"
#include "tools/course/render/preview_documents.h"
#include "tools/course/render/preview_markup.h"
#include "tools/course/render/preview_stage.h"
#include "zq_anm/course_module.h"

namespace zq::course {
namespace {

constexpr int width = stage_width;
constexpr int header_height = 40;
constexpr int stage_top = header_height;
constexpr int timeline_top = stage_top + stage_height + 10;
constexpr int timeline_left = 8;
// The timeline keeps a margin of timeline_left on each side.
constexpr int timeline_width = width - 2 * timeline_left;
constexpr int timeline_bar_height = 16;
constexpr int status_line = timeline_top + 52;
constexpr int flags_top = status_line + 8;
constexpr int flag_line = 15;
constexpr int legend_height = 58;

std::string seconds(double value) {
    return decimal(value, 3) + "s";
}

std::string timeline(const AnimationPreview& a, const Storyboard& board) {
    std::string svg = "<g class=\"timeline\">\n";
    // Pixels per second. With an empty pass the scale is 0, so bars, ticks and the playhead
    // collapse to the left edge rather than dividing by zero.
    const double scale = board.total > 0 ? timeline_width / board.total : 0;
    const int bar_top = timeline_top + 6;
    double at = timeline_left;
    for (std::size_t i = 0; i < board.phases.size(); ++i) {
        const StoryPhase& phase = board.phases[i];
        // Each phase bar is light for its time less the hold, then dark for the hold. For example,
        // 2.0 s with a 0.5 s hold, at 78 px/s, is 117 px light then 39 px dark.
        const double bar = phase.seconds * scale;
        const double hold = phase.hold_seconds * scale;
        svg += "<g><title>phase " + number(static_cast<int>(i) + 1) + ": steps " +
               number(phase.first + 1) + " to " + number(phase.last + 1) + ", " +
               decimal(phase.seconds, 1) + " s" +
               (phase.hold_seconds > 0
                    ? ", ending on a hold of " + decimal(phase.hold_seconds, 1) + " s"
                    : "") +
               "</title><rect x=\"" + decimal(at, 2) + "\" y=\"" + number(bar_top) + "\" width=\"" +
               decimal(bar - hold, 2) + "\" height=\"" + number(timeline_bar_height) +
               "\" fill=\"#9dbbd8\"/>";
        if (hold > 0) {
            svg += "<rect x=\"" + decimal(at + bar - hold, 2) + "\" y=\"" + number(bar_top) +
                   "\" width=\"" + decimal(hold, 2) + "\" height=\"" + number(timeline_bar_height) +
                   "\" fill=\"#34495e\"/>";
        }
        // The phase's number and duration where they fit.
        const std::string text =
            number(static_cast<int>(i) + 1) + " \xC2\xB7 " + decimal(phase.seconds, 1) + " s";
        // The label is drawn only when the bar exceeds about 6.5 px per byte. "3 · 1.5 s" is 10
        // bytes and needs more than 65 px.
        if (bar > 6.5 * static_cast<double>(text.size())) {
            svg += "<text class=\"small\" x=\"" + decimal(at + 3, 1) + "\" y=\"" +
                   number(bar_top + 12) + "\">" + text + "</text>";
        }
        // A white line marks the phase's end, reaching just above and below the bar.
        svg += "<line x1=\"" + decimal(at + bar, 2) + "\" y1=\"" + number(timeline_top + 3) +
               "\" x2=\"" + decimal(at + bar, 2) + "\" y2=\"" +
               number(bar_top + timeline_bar_height + 3) +
               "\" stroke=\"#ffffff\" stroke-width=\"1.5\"/></g>\n";
        at += bar;
    }
    // A tick under the bar at the start of each step.
    std::string ticks;
    // All ticks go into one path: a move plus a 4 px vertical line for each step start, placed on
    // the same scale as the bars.
    for (const double start : board.starts) {
        const std::string x = decimal(timeline_left + start * scale, 2);
        ticks += "M" + x + "," + number(bar_top + timeline_bar_height) + "v4";
    }
    svg += "<path d=\"" + ticks + "\" stroke=\"#34495e\" stroke-width=\"1\"/>\n";
    svg += "<text class=\"small\" x=\"" + number(timeline_left) + "\" y=\"" +
           number(timeline_top + 40) + "\">" + number(static_cast<int>(board.phases.size())) +
           (board.phases.size() == 1 ? " phase, " : " phases, ") +
           number(static_cast<int>(a.steps.size())) + " steps, " + decimal(board.total, 1) +
           " s a pass here; the player plays " + number(a.passes) +
           (a.passes == 1 ? " pass" : " passes") + "</text>\n";
    svg += "<line class=\"playhead\" x1=\"" + number(timeline_left) + "\" y1=\"" +
           number(timeline_top) + "\" x2=\"" + number(timeline_left) + "\" y2=\"" +
           number(bar_top + timeline_bar_height + 6) + "\" stroke=\"#e67e22\" stroke-width=\"3\">";
    // The playhead crosses the whole timeline once per pass and repeats. With no time it stays at
    // the left edge.
    if (board.total > 0) {
        svg +=
            "<animateTransform attributeName=\"transform\" type=\"translate\" from=\"0 0\" "
            "to=\"" +
            number(timeline_width) + " 0\" dur=\"" + seconds(board.total) +
            "\" repeatCount=\"indefinite\"/>";
    }
    return svg + "</line>\n</g>\n";
}

std::string status_lines(const AnimationPreview& a, const Storyboard& board) {
    std::string svg = "<g class=\"status\">\n";
    // board.starts is read by step index, so it must hold a start for every step of a.steps.
    // preview_svg builds the board from those same steps.
    for (std::size_t i = 0; i < a.steps.size(); ++i) {
        const PreviewStep& s = a.steps[i];
        // Shares the timing scheme of the stage's picture outline, so the text changes with it.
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

std::string flag_lines(const AnimationPreview& a) {
    std::string svg = "<g class=\"flags\">\n";
    int line = 0;
    // One line of flag_line px per flag. A flag with a reason is grey and marked "on purpose"; one
    // without a reason is red. The step range is 1-based, with an en dash only when last is beyond
    // first.
    for (const Flag& flag : a.flags) {
        svg += "<text class=\"small\" x=\"" + number(timeline_left) + "\" y=\"" +
               number(flags_top + 12 + flag_line * line++) + "\" fill=\"" +
               (flag.reason.empty() ? "#b21f1f" : "#7f7f7f") + "\">step " + number(flag.first + 1) +
               (flag.last > flag.first ? "\xE2\x80\x93" + number(flag.last + 1) : "") + ": " +
               xml_text(flag.text) +
               (flag.reason.empty() ? "" : " (on purpose: " + xml_text(flag.reason) + ")") +
               "</text>\n";
    }
    return svg + "</g>\n";
}

std::string legend(const std::string& id, int top) {
    // Text baselines of the legend's three rows: 14, 30 and 46 px below its top.
    const auto row = [top](int line) { return number(top + 14 + 16 * line); };
    std::string svg = "<g class=\"legend\">\n<rect x=\"0\" y=\"" + number(top) + "\" width=\"" +
                      number(width) + "\" height=\"" + number(legend_height) +
                      "\" fill=\"#ecf0f4\"/>\n";
    svg += "<rect x=\"8\" y=\"" + number(top + 4) +
           "\" width=\"24\" height=\"13\" fill=\"#d6e4f0\" stroke=\"#4a78a8\"/>"
           "<text class=\"small\" x=\"38\" y=\"" +
           row(0) + "\">a place (top left = x, y); names: last two digits of the file</text>\n";
    svg += "<rect x=\"8\" y=\"" + number(top + 20) +
           "\" width=\"24\" height=\"13\" fill=\"none\" stroke=\"#d62728\" stroke-width=\"2\"/>"
           "<text class=\"small\" x=\"38\" y=\"" +
           row(1) + "\">a flagged step: a likely mistake</text>\n";
    svg += "<rect x=\"8\" y=\"" + number(top + 36) +
           "\" width=\"24\" height=\"13\" fill=\"none\" stroke=\"#e67e22\" stroke-width=\"2\"/>"
           "<text class=\"small\" x=\"38\" y=\"" +
           row(2) + "\">the picture on show, with its name</text>\n";
    // The samples end in markers named after the animation's anchor (id-walk, id-jump), as the
    // stage drawing's definitions use.
    svg += "<line x1=\"330\" y1=\"" + number(top + 10) + "\" x2=\"360\" y2=\"" + number(top + 10) +
           "\" stroke=\"#2f6ea5\" stroke-width=\"2\" marker-end=\"url(#" + id +
           "-walk)\"/><text class=\"small\" x=\"368\" y=\"" + row(0) +
           "\">a walk of one part, moves of " + number(static_cast<int>(jump_distance)) +
           " px or less</text>\n";
    svg += "<line x1=\"330\" y1=\"" + number(top + 26) + "\" x2=\"360\" y2=\"" + number(top + 26) +
           "\" stroke=\"#a0784a\" stroke-dasharray=\"4 3\" marker-end=\"url(#" + id +
           "-jump)\"/><text class=\"small\" x=\"368\" y=\"" + row(1) +
           "\">where another part starts</text>\n";
    // The dashed frame's caption quotes the step coordinate limits from the module header.
    svg += "<rect x=\"330\" y=\"" + number(top + 36) +
           "\" width=\"30\" height=\"13\" fill=\"none\" stroke=\"#b3a58a\" "
           "stroke-dasharray=\"5 4\"/><text class=\"small\" x=\"368\" y=\"" +
           row(2) + "\">range: x " + number(ZQ_ANM_STEP_X_MIN) + "\xE2\x80\x93" +
           number(ZQ_ANM_STEP_X_MAX) + ", y " + number(ZQ_ANM_STEP_Y_MIN) + "\xE2\x80\x93" +
           number(ZQ_ANM_STEP_Y_MAX) + "</text>\n";
    return svg + "</g>\n";
}

std::string header(const AnimationPreview& a) {
    // Two lines: the title, then the index, background and how to read the timeline.
    return "<rect width=\"" + number(width) + "\" height=\"" + number(header_height) +
           "\" fill=\"#34495e\"/>\n" +
           title_element("text", a, " x=\"8\" y=\"17\" font-size=\"14\" fill=\"#ffffff\"") +
           "\n<text x=\"8\" y=\"33\" font-size=\"11\" fill=\"#d5dde6\">animation " +
           number(a.index) + ", background " + xml_text(a.background) +
           "; timeline below: bar width = time, dark end = hold</text>\n";
}

}  // namespace

std::string preview_svg(const AnimationPreview& a) {
    // The storyboard is built once and shared by the stage, timeline and status lines, so they
    // agree on phases and start times.
    const Storyboard board = make_storyboard(a.steps);
    const std::string id = anchor(a);
    // The height grows with the flags. The legend starts 4 px below the last flag line, so 3 flags
    // put it 49 px below flags_top.
    const int legend_top = flags_top + flag_line * static_cast<int>(a.flags.size()) + 4;
    const int height = legend_top + legend_height;
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"storyboard\" width=\"" +
           number(width) + "\" height=\"" + number(height) + "\" viewBox=\"0 0 " + number(width) +
           " " + number(height) + "\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n";
    svg += title_element("title", a) + "\n";
    // The marker definitions are written before the drawing that refers to them.
    svg += stage_definitions(id);
    svg += header(a);
    // The stage is drawn in its own coordinates and shifted down below the header.
    svg += "<g transform=\"translate(0," + number(stage_top) + ")\">\n" +
           stage_drawing(a, board, id) + "</g>\n";
    svg += timeline(a, board);
    svg += status_lines(a, board);
    svg += flag_lines(a);
    svg += legend(id, legend_top);
    return svg + "</svg>\n";
}

}  // namespace zq::course
