// Every animation on one HTML page. Each has its controls, its stage fitted
// to the area its places use (a button shows the whole stage), its steps
// listed beside the stage on a wide window, a timeline to seek on, and the
// flags and changes as links to their step. The page's style and script are
// files of their own, put into the tool at build time (preview.css,
// preview.js).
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

// A zero or negative whole gives "0.000%" instead of dividing by it. Example: percent(1.5, 6)
// gives "25.000%".
std::string percent(double part, double whole) {
    return decimal(whole > 0 ? 100.0 * part / whole : 0, 3) + "%";
}

// data-step carries the 0-based step index, while the visible text is the caller's.
std::string step_link(int step, const std::string& text, const char* cls) {
    return "<li class=\"" + std::string(cls) + "\"><a href=\"#\" data-step=\"" + number(step) +
           "\">" + text + "</a></li>";
}

// A mark on the time axis every 1, 2, 5, 10, ... seconds, whichever gives
// at most a dozen.
std::string time_axis(double total) {
    // The first scale that gives at most twelve intervals wins. Example: total 30 skips 1 (30) and
    // 2 (15) and takes 5, marking 0, 5, ... 30. A total over 1200 s keeps 100 and gets more than a
    // dozen marks.
    double every = 1;
    for (const double scale : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0}) {
        every = scale;
        if (total / scale <= 12) break;
    }
    std::string html = "<div class=\"axis\" aria-hidden=\"true\">";
    // The small tolerance keeps the mark at `total` itself when repeated addition of `every` lands
    // a hair above it.
    for (double t = 0; t <= total + 1e-9; t += every)
        html += "<span style=\"left:" + percent(t, total) + "\">" + decimal(t, 0) + " s</span>";
    return html + "</div>";
}

std::string timeline(const AnimationPreview& a, const Storyboard& board) {
    std::string html =
        "<div class=\"timeline\" tabindex=\"-1\" aria-label=\"timeline of animation " +
        number(a.index) + ": click or drag to seek\">";
    // `at` sums the durations of the phases before this one, so the bars sit end to end from the
    // left edge.
    double at = 0;
    for (std::size_t i = 0; i < board.phases.size(); ++i) {
        const StoryPhase& phase = board.phases[i];
        // The tooltip shows phases and steps 1-based and adds the hold only when the phase has
        // one.
        html += "<div class=\"phase\" style=\"left:" + percent(at, board.total) +
                ";width:" + percent(phase.seconds, board.total) + "\" title=\"phase " +
                number(static_cast<int>(i) + 1) + ": steps " + number(phase.first + 1) + " to " +
                number(phase.last + 1) + ", " + decimal(phase.seconds, 1) + " s" +
                (phase.hold_seconds > 0
                     ? ", ending on a hold of " + decimal(phase.hold_seconds, 1) + " s"
                     : "") +
                "\">";
        // The hold is drawn as a share of its own phase's bar, not of the whole timeline.
        if (phase.hold_seconds > 0)
            html +=
                "<div class=\"hold\" style=\"width:" + percent(phase.hold_seconds, phase.seconds) +
                "\"></div>";
        html += "<span>" + number(static_cast<int>(i) + 1) + " \xC2\xB7 " +
                decimal(phase.seconds, 1) + " s</span></div>";
        at += phase.seconds;
    }
    // One tick per step start, drawn over the phase bars.
    for (const double start : board.starts)
        html += "<i class=\"tick\" style=\"left:" + percent(start, board.total) + "\"></i>";
    html += time_axis(board.total);
    return html + "<div class=\"playhead\"></div></div>\n";
}

std::string step_list(const AnimationPreview& a) {
    // Only flags without a reason mark steps; flag.first and flag.last are step indices and must
    // lie within the steps, since they index this vector unchecked.
    std::vector<bool> flagged(a.steps.size(), false);
    for (const Flag& flag : a.flags)
        if (flag.reason.empty())
            for (int s = flag.first; s <= flag.last; ++s)
                flagged[static_cast<std::size_t>(s)] = true;
    std::string html =
        "<ol class=\"steps\" aria-label=\"steps of animation " + number(a.index) + "\">";
    for (std::size_t i = 0; i < a.steps.size(); ++i) {
        const PreviewStep& s = a.steps[i];
        // The item keeps the 0-based index in data-step and shows the 1-based number, the file,
        // its position and its delay.
        html += std::string("<li") + (flagged[i] ? " class=\"flagged\"" : "") + " data-step=\"" +
                number(static_cast<int>(i)) + "\">" + number(static_cast<int>(i) + 1) +
                " \xC2\xB7 " + xml_text(s.file) + " " + number(s.x) + ", " + number(s.y) +
                " \xC2\xB7 d" + number(s.delay) + "</li>";
    }
    return html + "</ol>\n";
}

std::string flag_list(const AnimationPreview& a) {
    // An animation without flags gets no list at all, not an empty one.
    if (a.flags.empty()) return "";
    std::string html =
        "<ul class=\"flags\" aria-label=\"flags of animation " + number(a.index) + "\">";
    for (const Flag& flag : a.flags) {
        const std::string steps =
            "step " + number(flag.first + 1) +
            (flag.last > flag.first ? "\xE2\x80\x93" + number(flag.last + 1) : "");
        // Each flag links to its first step. A flag with a reason gets the class "flag expected"
        // and shows that reason, and the rest get "flag".
        html += step_link(
            flag.first,
            steps + ": " + xml_text(flag.text) +
                (flag.reason.empty() ? "" : " (on purpose: " + xml_text(flag.reason) + ")"),
            flag.reason.empty() ? "flag" : "flag expected");
    }
    return html + "</ul>\n";
}

std::string change_list(const AnimationPreview& a) {
    // Nothing is shown unless the animation was compared with the release; compared with no
    // change, a single sentence says so.
    if (!a.compared) return "";
    if (a.changes.empty()) return "<p class=\"changes\">No step changed since the release.</p>\n";
    std::string html = "<ul class=\"changes\" aria-label=\"changes since the release\">";
    for (const StepChange& change : a.changes) {
        // A change's step can lie past the current last step, as with trailing steps removed, so
        // the link goes to the last step instead: with 5 steps, step 7 links to index 4.
        const int shown = std::min(change.step, static_cast<int>(a.steps.size()) - 1);
        html += step_link(shown, xml_text(describe(change)), "change");
    }
    return html + "</ul>\n";
}

// As wide as the column, as long as the stage still fits the window's height
// with its controls and at most three pixels to a stage unit; never less
// than a pixel to a unit, so that names keep their size.
std::string stage_size(const StageView& view) {
    // Example: a view 400 wide and 300 high gives "width:min(100%,1200px,(100vh - 140px) * 400 /
    // 300);min-width:400px".
    return "width:min(100%," + number(3 * view.width) + "px,(100vh - 140px) * " +
           number(view.width) + " / " + number(view.height) + ");min-width:" + number(view.width) +
           "px";
}

// The stage fitted to the area its places use; the script switches to the
// whole stage and back with the view and size kept here.
std::string stage(const AnimationPreview& a, const Storyboard& board) {
    // The section's anchor also prefixes the marker ids defined inside the drawing, so several
    // stages on one page do not share marker ids.
    const std::string id = anchor(a);
    const StageView fit = fitted_view(a);
    // A default StageView serves as the whole stage.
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
    // The readout starts at "step 1 of N", with N the number of steps.
    return "<div class=\"controls\"><button type=\"button\" class=\"play\">\xE2\x96\xB6 "
           "Play</button><button type=\"button\" class=\"back\" aria-label=\"previous "
           "step\">\xE2\x97\x80 Step</button><button type=\"button\" class=\"forward\" "
           "aria-label=\"next step\">Step \xE2\x96\xB6</button><label>speed <select "
           "class=\"speed\"><option value=\"0.5\">\xC2\xBD\xC3\x97</option><option value=\"1\" "
           "selected>1\xC3\x97</option><option value=\"2\">2\xC3\x97</option></select></label>"
           "<button type=\"button\" class=\"whole\" aria-pressed=\"false\">whole "
           "stage</button><output>step 1 of " +
           number(static_cast<int>(a.steps.size())) + "</output></div>\n";
}

std::string section(const AnimationPreview& a) {
    // One storyboard is built per section and shared by the stage, the timeline and the data
    // attributes, so all three agree on starts and total.
    const Storyboard board = make_storyboard(a.steps);
    std::string starts;
    // data-starts lists each step's start in seconds, space-separated with three decimals, such as
    // "0.000 0.300 1.100".
    for (const double s : board.starts) add_to(starts, decimal(s, 3), " ");
    return "<section id=\"" + anchor(a) + "\" class=\"animation\" data-starts=\"" + starts +
           "\" data-total=\"" + decimal(board.total, 3) + "\">\n<h2>" + number(a.index) + ": " +
           title_element("span", a) + "</h2>\n<p class=\"about\">background " +
           xml_text(a.background) + "; " + number(static_cast<int>(board.phases.size())) +
           (board.phases.size() == 1 ? " phase, " : " phases, ") +
           number(static_cast<int>(a.steps.size())) + " steps, " + decimal(board.total, 1) +
           " s a pass here; the player plays " + number(a.passes) +
           (a.passes == 1 ? " pass" : " passes") + "</p>\n" + controls(a) + "<div class=\"view\">" +
           stage(a, board) + step_list(a) + "</div>\n" + timeline(a, board) + flag_list(a) +
           change_list(a) + "</section>\n";
}

std::string legend() {
    // The same jump distance, as a whole number, is written in both the rule for parts and the
    // rule for jump flags.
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
           "<li><span class=\"key flag\"></span> a flag: a likely mistake, listed under the "
           "timeline as a link to its step. Flagged: a jump of more than " +
           jump +
           " px inside a path; a part that stood still and then moves 1 to 3 px, unlike the move "
           "before or after it; a hold under half the "
           "animation's median hold; a value outside the stated ranges; a part that runs beside "
           "the line its path or picture drew before (a wrong row, a picture leaving its part's "
           "path). Grey flags are on purpose, with the reason.</li>"
           "<li><span class=\"key on-show\"></span> the picture on show, outlined and named on its "
           "tag, so nothing under it is hidden. <span class=\"key ghost\"></span> with --changes: "
           "where the release showed the steps an edit moved or removed.</li>"
           "<li>The timeline: one bar per phase, numbered, with its duration; its width is time, "
           "the dark end the hold it ends on; a tick for each step and seconds below. Click or "
           "drag on it to seek. A step of delay d shows for (d + 1) tenths of a second.</li>"
           "<li>Keys: Space plays and pauses, \xE2\x86\x90 and \xE2\x86\x92 step, on the "
           "storyboard last used (or the first in view).</li></ul></details>\n";
}

}  // namespace

std::string preview_html(const std::vector<AnimationPreview>& animations) {
    // The style is put inline, then the legend, a summary, the navigation, one section per
    // animation and the script last, after every section it works on.
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>Animations of the course</title>\n<style>\n" +
        std::string(preview_style) +
        "</style>\n</head>\n<body>\n<h1>Animations of the course</h1>\n"
        "<p>Each storyboard shows the first pass of an animation as the module "
        "hands it out, on the player's 640 \xC3\x97 480 stage.</p>\n" +
        legend();
    // Only flags without a reason are counted, so a page whose flags are all on purpose says "No
    // flags.".
    int flagged = 0;
    for (const AnimationPreview& a : animations)
        for (const Flag& flag : a.flags) flagged += flag.reason.empty() ? 1 : 0;
    html += "<p class=\"summary\">" +
            (flagged == 0 ? std::string("No flags.")
                          : number(flagged) + (flagged == 1 ? " flag" : " flags") +
                                ": see the animations marked \xE2\x9A\x91.") +
            "</p>\n<nav aria-label=\"animations\">";
    for (const AnimationPreview& a : animations) {
        // Each link's text is the title key when there is one, else the escaped title, else the
        // bare index.
        const std::string key = host::title_key(a.title.c_str());
        bool counts = false;
        // An animation is marked flagged when at least one of its flags has no reason.
        for (const Flag& flag : a.flags) counts = counts || flag.reason.empty();
        html += "<a href=\"#" + anchor(a) + "\"" + (counts ? " class=\"flagged\"" : "") + ">" +
                (counts ? "\xE2\x9A\x91 " : "") +
                (key.empty() ? (a.title.empty() ? number(a.index) : xml_text(a.title))
                             : xml_text(key)) +
                "</a>";
    }
    html += "</nav>\n";
    // Sections follow the input order, and their ids match the navigation links built from the
    // same anchors.
    for (const AnimationPreview& a : animations) html += section(a);
    return html + "<script>\n" + std::string(preview_script) + "</script>\n</body>\n</html>\n";
}

}  // namespace zq::course
