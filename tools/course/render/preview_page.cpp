// Every animation on one HTML page. Each has its controls, its stage fitted
// to the area its places use (a button shows the whole stage) with its
// timeline right under it, the flags marked on the timeline, and beside the
// stage on a wide window (under the timeline on a narrow one, a link away)
// the flags and changes as links to their step and the list of steps. The
// page's style and script are files of their own, put into the tool at build
// time (preview.css, preview.js).
#include <string_view>

#include "tools/course/core/animation_preview.h"
#include "tools/course/render/preview_documents.h"
#include "tools/course/render/preview_markup.h"
#include "tools/course/render/preview_stage.h"
#include "tools/host/module_client.h"
#include "zq_anm/course_module.h"

namespace zq::course {

extern const std::string_view preview_style;
extern const std::string_view preview_script;

namespace {

std::string percent(double part, double whole) {
    return decimal(whole > 0 ? 100.0 * part / whole : 0, 3) + "%";
}

std::string step_link(int step, const std::string& text, const char* cls) {
    return "<li class=\"" + std::string(cls) + "\"><a href=\"#\" data-step=\"" + number(step) +
           "\">" + text + "</a></li>";
}

// A mark on the time axis every 1, 2, 5, 10, ... seconds, whichever gives
// at most a dozen.
std::string time_axis(double total) {
    double every = 1;
    for (const double scale : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0}) {
        every = scale;
        if (total / scale <= 12) break;
    }
    std::string html = "<div class=\"axis\" aria-hidden=\"true\">";
    for (double t = 0; t <= total + 1e-9; t += every)
        html += "<span style=\"left:" + percent(t, total) + "\">" + decimal(t, 0) + " s</span>";
    return html + "</div>";
}

std::string timeline(const AnimationPreview& a, const Storyboard& board) {
    std::string html =
        "<div class=\"timeline\" tabindex=\"-1\" aria-label=\"timeline of animation " +
        number(a.index) + ": click or drag to seek\">";
    double at = 0;
    for (std::size_t i = 0; i < board.phases.size(); ++i) {
        const StoryPhase& phase = board.phases[i];
        html += "<div class=\"phase\" style=\"left:" + percent(at, board.total) +
                ";width:" + percent(phase.seconds, board.total) + "\" title=\"phase " +
                number(static_cast<int>(i) + 1) + ": steps " + number(phase.first + 1) + " to " +
                number(phase.last + 1) + ", " + decimal(phase.seconds, 1) + " s" +
                (phase.hold_seconds > 0
                     ? ", ending on a hold of " + decimal(phase.hold_seconds, 1) + " s"
                     : "") +
                "\">";
        if (phase.hold_seconds > 0)
            html +=
                "<div class=\"hold\" style=\"width:" + percent(phase.hold_seconds, phase.seconds) +
                "\"></div>";
        html += "<span>" + number(static_cast<int>(i) + 1) + " \xC2\xB7 " +
                decimal(phase.seconds, 1) + " s</span></div>";
        at += phase.seconds;
    }
    for (const double start : board.starts)
        html += "<i class=\"tick\" style=\"left:" + percent(start, board.total) + "\"></i>";
    // A mark over the time of each flagged step, as a linter marks the gutter.
    for (const Flag& flag : a.flags) {
        const double from = board.starts[static_cast<std::size_t>(flag.first)];
        const double to = board.starts[static_cast<std::size_t>(flag.last)] +
                          preview_seconds(a.steps[static_cast<std::size_t>(flag.last)].delay);
        html += "<i class=\"mark" + std::string(flag.reason.empty() ? "" : " expected") +
                "\" data-step=\"" + number(flag.first) +
                "\" style=\"left:" + percent(from, board.total) +
                ";width:" + percent(to - from, board.total) + "\" title=\"step " +
                number(flag.first + 1) + ": " + xml_text(flag.text) + "\"></i>";
    }
    html += time_axis(board.total);
    return html + "<div class=\"playhead\"></div></div>\n";
}

std::string step_list(const AnimationPreview& a) {
    std::vector<bool> flagged(a.steps.size(), false);
    for (const Flag& flag : a.flags)
        if (flag.reason.empty())
            for (int s = flag.first; s <= flag.last; ++s)
                flagged[static_cast<std::size_t>(s)] = true;
    // A list box: Tab reaches it, the arrow keys, Home and End step.
    std::string html =
        "<ol class=\"steps\" tabindex=\"0\" role=\"listbox\" aria-label=\"steps of "
        "animation " +
        number(a.index) + "\">";
    for (std::size_t i = 0; i < a.steps.size(); ++i) {
        const PreviewStep& s = a.steps[i];
        html += std::string("<li role=\"option\" aria-selected=\"false\" id=\"") + anchor(a) +
                "-s" + number(static_cast<int>(i)) + "\"" +
                (flagged[i] ? " class=\"flagged\"" : "") + " data-step=\"" +
                number(static_cast<int>(i)) + "\">" + number(static_cast<int>(i) + 1) +
                " \xC2\xB7 " + xml_text(s.file) + " " + number(s.x) + ", " + number(s.y) +
                " \xC2\xB7 d" + number(s.delay) + "</li>";
    }
    return html + "</ol>\n";
}

std::string flag_list(const AnimationPreview& a) {
    if (a.flags.empty()) return "";
    std::string html = "<ul class=\"flags\" id=\"" + anchor(a) +
                       "-flags\" aria-label=\"flags of animation " + number(a.index) + "\">";
    for (const Flag& flag : a.flags) {
        const std::string steps =
            "step " + number(flag.first + 1) +
            (flag.last > flag.first ? "\xE2\x80\x93" + number(flag.last + 1) : "");
        html += step_link(
            flag.first,
            steps + ": " + xml_text(flag.text) +
                (flag.reason.empty() ? "" : " (on purpose: " + xml_text(flag.reason) + ")"),
            flag.reason.empty() ? "flag" : "flag expected");
    }
    return html + "</ul>\n";
}

std::string change_list(const AnimationPreview& a) {
    if (!a.compared) return "";
    if (a.changes.empty()) return "<p class=\"changes\">No step changed since the release.</p>\n";
    std::string html = "<ul class=\"changes\" aria-label=\"changes since the release\">";
    for (const StepChange& change : a.changes) {
        const int step = change.step >= 0 ? change.step : change.release_step;
        if (step < 0) {
            html += "<li class=\"change\">" + xml_text(describe(change)) + "</li>";
        } else {
            const int shown = std::min(step, static_cast<int>(a.steps.size()) - 1);
            html += step_link(shown, xml_text(describe(change)), "change");
        }
    }
    return html + "</ul>\n";
}

// The stage's size, worked out by the style sheet from the view's width in
// stage units and its shape: as wide as the window allows beside the lists,
// at most three pixels to a stage unit, and low enough for the timeline to
// fit under it in the window; never less than a pixel to a unit, so that
// names keep their size (a narrow window scrolls the stage sideways).
std::string stage_size(const StageView& view) {
    return "--units:" + number(view.width) +
           "px;--aspect:" + decimal(static_cast<double>(view.width) / view.height, 4);
}

// The stage fitted to the area its places use; the script switches to the
// whole stage and back with the view and size kept here.
std::string stage(const AnimationPreview& a, const Storyboard& board) {
    const std::string id = anchor(a);
    const StageView fit = fitted_view(a);
    const StageView whole;
    return "<div class=\"stage-area\"><svg xmlns=\"http://www.w3.org/2000/svg\" class=\"stage\" "
           "viewBox=\"" +
           view_box(fit) + "\" data-fit=\"" + view_box(fit) + "\" data-whole=\"" + view_box(whole) +
           "\" data-fit-style=\"" + stage_size(fit) + "\" data-whole-style=\"" + stage_size(whole) +
           "\" style=\"" + stage_size(fit) + "\" role=\"img\" aria-label=\"stage of animation " +
           number(a.index) + "\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n" +
           stage_definitions(id) + stage_drawing(a, board, id) + "</svg></div>\n";
}

std::string controls(const AnimationPreview& a) {
    int counted = 0;
    for (const Flag& flag : a.flags) counted += flag.reason.empty() ? 1 : 0;
    const std::string to_flags = counted == 0 ? ""
                                              : "<a class=\"to-flags\" href=\"#" + anchor(a) +
                                                    "-flags\">\xE2\x9A\x91 " + number(counted) +
                                                    (counted == 1 ? " flag" : " flags") + "</a>";
    return "<div class=\"controls\"><button type=\"button\" class=\"play\">\xE2\x96\xB6 "
           "Play</button><button type=\"button\" class=\"back\" aria-label=\"previous "
           "step\">\xE2\x97\x80 Step</button><button type=\"button\" class=\"forward\" "
           "aria-label=\"next step\">Step \xE2\x96\xB6</button><label>speed <select "
           "class=\"speed\"><option value=\"0.5\">\xC2\xBD\xC3\x97</option><option value=\"1\" "
           "selected>1\xC3\x97</option><option value=\"2\">2\xC3\x97</option></select></label>"
           "<button type=\"button\" class=\"whole\" aria-pressed=\"false\">whole "
           "stage</button><output>step 1 of " +
           number(static_cast<int>(a.steps.size())) + "</output>" + to_flags + "</div>\n";
}

std::string section(const AnimationPreview& a) {
    const Storyboard board = make_storyboard(a.steps);
    std::string starts;
    for (const double s : board.starts) add_to(starts, decimal(s, 3), " ");
    return "<section id=\"" + anchor(a) + "\" class=\"animation\" data-starts=\"" + starts +
           "\" data-total=\"" + decimal(board.total, 3) + "\">\n<h2>" + number(a.index) + ": " +
           title_element("span", a) + "</h2>\n<p class=\"about\">background " +
           xml_text(a.background) + "; " + number(static_cast<int>(board.phases.size())) +
           (board.phases.size() == 1 ? " phase, " : " phases, ") +
           number(static_cast<int>(a.steps.size())) + " steps, " + decimal(board.total, 1) +
           " s a pass here; the player plays " + number(a.passes) +
           (a.passes == 1 ? " pass" : " passes") +
           "</p>\n<div class=\"view\"><div class=\"main\">" + controls(a) + stage(a, board) +
           timeline(a, board) + "</div>\n<div class=\"side\">" + flag_list(a) + change_list(a) +
           step_list(a) + "</div></div>\n</section>\n";
}

std::string legend() {
    const std::string jump = number(static_cast<int>(jump_distance));
    return "<details class=\"legend\" open><summary>How to read a storyboard</summary><ul>"
           "<li><span class=\"key place\"></span> a place a picture takes (top left corner = x, "
           "y); each exact position once, its tooltip lists each picture there with its position "
           "and steps. <span class=\"key badge\">\xC3\x97N</span> N pictures share the place.</li>"
           "<li>Names are the last two digits of the picture file (Q3D08710.CMP is 10); other "
           "files by their stem.</li>"
           "<li>Parts are told from the answers alone: a step belongs to the part whose path "
           "last stood " +
           jump +
           " px or less from it (the nearest), or that showed the same picture at the same place "
           "before; a lone step far from every path, whose next step comes back within two moves "
           "of one, slipped out of that path; any other step starts a part. Parts may take "
           "turns.</li>"
           "<li><span class=\"key walk\"></span> a part's walk, first to last picture; a walk "
           "back over the same stretch runs in a lane beside it. <span class=\"key "
           "start\"></span> where a further part starts.</li>"
           "<li><span class=\"key flag\"></span> a flag: a likely mistake, marked on the timeline "
           "and listed beside the stage as a link to its step. Flagged: a step where its walk's "
           "own regular move does not put it (moved along or across, swapped with its neighbour, "
           "the step before shown again, a picture standing at one place once elsewhere, a lone "
           "step out of its path); a part that stood still and then moves 1 to 3 px; a part "
           "beside the line its path or picture drew before; a picture on another part's walk, "
           "or out of the order its part turns through; a delay between the moves' " +
           number(ZQ_ANM_STEP_DELAY_MIN) + " to " + number(rhythm::longest_motion_delay) +
           " and the holds' " + number(rhythm::shortest_hold) + " to " +
           number(ZQ_ANM_STEP_DELAY_MAX) +
           ", a phase without its closing hold, a step unlike the delay of its run; a value "
           "outside the stated ranges. Grey flags are on purpose, with the reason.</li>"
           "<li><span class=\"key on-show\"></span> the picture on show, outlined and named on its "
           "tag, so nothing under it is hidden. <span class=\"key ghost\"></span> with --changes: "
           "where the release showed the steps an edit moved or removed.</li>"
           "<li>The timeline: one bar per phase, numbered, with its duration; its width is time, "
           "the dark end the hold it ends on; a tick for each step, a red mark over each flagged "
           "step, and seconds below. Click or drag on it to seek. A step of delay d shows for "
           "(d + 1) tenths of a second.</li>"
           "<li>Keys: Space plays and pauses, \xE2\x86\x90 and \xE2\x86\x92 step, on the "
           "storyboard last used (or the first in view); in a list of steps, \xE2\x86\x91, "
           "\xE2\x86\x93, Home and End.</li></ul></details>\n";
}

}  // namespace

std::string preview_html(const std::vector<AnimationPreview>& animations) {
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>Animations of the course</title>\n<style>\n" +
        std::string(preview_style) +
        "</style>\n</head>\n<body>\n<h1>Animations of the course</h1>\n"
        "<p>Each storyboard shows the first pass of an animation as the module "
        "hands it out, on the player's 640 \xC3\x97 480 stage.</p>\n" +
        legend();
    int flagged = 0;
    for (const AnimationPreview& a : animations)
        for (const Flag& flag : a.flags) flagged += flag.reason.empty() ? 1 : 0;
    html += "<p class=\"summary\">" +
            (flagged == 0 ? std::string("No flags.")
                          : number(flagged) + (flagged == 1 ? " flag" : " flags") +
                                ": see the animations marked \xE2\x9A\x91.") +
            "</p>\n<nav aria-label=\"animations\">";
    for (const AnimationPreview& a : animations) {
        const std::string key = host::title_key(a.title.c_str());
        bool counts = false;
        for (const Flag& flag : a.flags) counts = counts || flag.reason.empty();
        html += "<a href=\"#" + anchor(a) + "\"" + (counts ? " class=\"flagged\"" : "") + ">" +
                (counts ? "\xE2\x9A\x91 " : "") +
                (key.empty() ? (a.title.empty() ? number(a.index) : xml_text(a.title))
                             : xml_text(key)) +
                "</a>";
    }
    html += "</nav>\n";
    for (const AnimationPreview& a : animations) html += section(a);
    return html + "<script>\n" + std::string(preview_script) + "</script>\n</body>\n</html>\n";
}

}  // namespace zq::course
