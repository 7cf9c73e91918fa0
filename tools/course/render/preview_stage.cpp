// On the stage, back to front: the stage and the range a picture's corner
// may take; the release's places as a ghost; each place (a box where a walk
// starts or ends or a picture stands alone, a dot where a walk only passes);
// the starts of later paths as dashed lines; each walk as an arrowed line in
// its own lane, so a part that goes out and comes back on one row shows two
// lines; badges counting the pictures of a place; picture names; the flags
// in red (grey when the course has them on purpose); and the picture on
// show, its name on a tag beside it that never covers a badge. Positions are
// drawn within a band around the stage, so a value far off it (flagged)
// still makes a drawing a renderer can show.
#include "tools/course/render/preview_stage.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "tools/course/render/preview_markup.h"
#include "zq_anm/course_module.h"

namespace zq::course {
namespace {

// Where a position is drawn: the module may hand out any int, and a value
// far off the stage (flagged) is drawn at the edge of this band.
int drawn_at(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, -stage_width, 2 * stage_width));
}

// A place or step as drawn.
struct Spot {
    int x = 0;
    int y = 0;
};
Spot spot(const Place& p) {
    return {drawn_at(p.x), drawn_at(p.y)};
}
Spot spot(const PreviewStep& s) {
    return {drawn_at(s.x), drawn_at(s.y)};
}

std::size_t at(int index) {
    return static_cast<std::size_t>(index);
}

constexpr int view_margin = 40;
// The tag with the name of the picture on show.
constexpr int tag_width = box_width;
constexpr int tag_height = 15;
// A fitted view is at least this big, so that a still animation does not
// fill the window with one box.
constexpr int smallest_view_width = 320;
constexpr int smallest_view_height = 160;
// Lanes of walks that share a stretch lie this far apart.
constexpr double lane_width = 5.0;

constexpr const char* flag_colour = "#d62728";
constexpr const char* excused_colour = "#8c8c8c";
constexpr const char* highlight_colour = "#e67e22";

struct Box {
    double x0, y0, x1, y1;
    bool meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Where badges and names go: each where it covers none placed before it,
// first tried where the eye expects it, then further out until free.
class Layout {
public:
    Box place(const std::vector<std::pair<double, double>>& tries, double w, double h) {
        for (const auto& [x, y] : tries) {
            const Box box{x, y, x + w, y + h};
            if (inside(box) && free(box)) return take(box);
        }
        // Further and further above and below the first try.
        const auto [x, y] = tries.front();
        for (int ring = 1; ring < 400; ++ring) {
            for (const int sign : {-1, 1}) {
                const Box box{x, y + sign * ring * (h + 1), x + w, y + sign * ring * (h + 1) + h};
                if (free(box)) return take(box);
            }
        }
        return take({x, y, x + w, y + h});
    }

private:
    static bool inside(const Box& b) {
        return b.x0 >= 0 && b.y0 >= 0 && b.x1 <= stage_width && b.y1 <= stage_height;
    }
    bool free(const Box& b) const {
        return std::none_of(taken_.begin(), taken_.end(), [&](const Box& t) { return b.meets(t); });
    }
    Box take(const Box& b) {
        taken_.push_back(b);
        return b;
    }
    std::vector<Box> taken_;
};

std::string centre_of(double x, double y) {
    return decimal(x + box_width / 2.0, 1) + "," + decimal(y + box_height / 2.0, 1);
}

std::string label_text(const Box& b, const std::string& text) {
    return "<text class=\"label\" x=\"" + decimal(b.x0 + 1, 1) + "\" y=\"" + decimal(b.y1 - 3, 1) +
           "\">" + xml_text(text) + "</text>\n";
}

double label_width(const std::string& text) {
    return 0.62 * label_size * static_cast<double>(text.size()) + 3;
}

void name_place(Layout& layout, std::string& svg, const Spot& place, const std::string& text,
                bool walk_end) {
    const double w = label_width(text), h = label_size + 4;
    const double left = place.x - 2 - w, right = place.x + box_width + 2;
    const double above = place.y - h - 1, below = place.y + box_height + 1;
    const double middle = place.y + (box_height - h) / 2;
    const Box b = layout.place({{walk_end ? right : left, walk_end ? below : above},
                                {walk_end ? left : right, walk_end ? above : below},
                                {right, above},
                                {left, below},
                                {left, middle},
                                {right, middle},
                                {place.x, above},
                                {place.x, below}},
                               w, h);
    svg += label_text(b, text);
}

std::string ghost(const AnimationPreview& a) {
    if (!a.compared) return "";
    std::string svg = "<g class=\"ghost\" opacity=\"0.55\">\n";
    // Where the release showed each step that is now elsewhere, or gone.
    std::set<std::pair<int, int>> drawn;
    for (const StepChange& change : a.changes) {
        const PreviewStep& s = change.before;
        const bool gone = change.kind == ChangeKind::removed ||
                          (change.kind == ChangeKind::changed && change.moved);
        if (!gone || !drawn.insert({s.x, s.y}).second) continue;
        svg += "<rect x=\"" + number(drawn_at(s.x)) + "\" y=\"" + number(drawn_at(s.y)) +
               "\" width=\"" + number(box_width) + "\" height=\"" + number(box_height) +
               "\" fill=\"#c9c9c9\" fill-opacity=\"0.35\" stroke=\"#7f7f7f\" "
               "stroke-dasharray=\"3 2\"><title>at the release: " +
               xml_text(s.file) + " at " + number(s.x) + ", " + number(s.y) + " (step " +
               number(change.release_step + 1) + ")</title></rect>\n";
    }
    return svg + "</g>\n";
}

std::string places(const AnimationPreview& a, const Storyboard& board) {
    std::vector<bool> boxed(board.places.size(), true);
    for (const Walk& walk : board.walks)
        for (std::size_t k = 1; k + 1 < walk.steps.size(); ++k)
            boxed[at(board.place_of_step[at(walk.steps[k])])] = false;
    for (const Walk& walk : board.walks)
        for (const int end : {walk.steps.front(), walk.steps.back()})
            boxed[at(board.place_of_step[at(end)])] = true;
    // Per place and picture, the steps that show it.
    std::map<std::pair<int, std::string>, std::string> shown_at;
    for (std::size_t i = 0; i < a.steps.size(); ++i)
        add_to(shown_at[{board.place_of_step[i], a.steps[i].file}], number(static_cast<int>(i) + 1),
               ", ");
    std::string svg;
    for (std::size_t p = 0; p < board.places.size(); ++p) {
        const Place& place = board.places[p];
        std::string tip;
        for (const std::string& picture : place.pictures)
            add_to(tip,
                   xml_text(picture) + " at " + number(place.x) + ", " + number(place.y) +
                       " (step " + shown_at[{static_cast<int>(p), picture}] + ")",
                   "\n");
        svg += "<g class=\"place\"><title>" + tip + "</title>";
        const Spot at_place = spot(place);
        if (boxed[p] || place.pictures.size() > 1) {
            svg += "<rect x=\"" + number(at_place.x) + "\" y=\"" + number(at_place.y) +
                   "\" width=\"" + number(box_width) + "\" height=\"" + number(box_height) +
                   "\" fill=\"#d6e4f0\" fill-opacity=\"0.8\" stroke=\"#4a78a8\"/>";
        } else {
            svg += "<circle cx=\"" + number(at_place.x + box_width / 2) + "\" cy=\"" +
                   number(at_place.y + box_height / 2) + "\" r=\"2.5\" fill=\"#4a78a8\"/>";
        }
        svg += "</g>\n";
    }
    return svg;
}

std::string path_starts(const Storyboard& board, const std::string& id) {
    std::string svg;
    for (const int i : board.path_starts) {
        const Spot from = spot(place_of(board, i - 1));
        const Spot to = spot(place_of(board, i));
        svg += "<polyline class=\"path-start\" points=\"" + centre_of(from.x, from.y) + " " +
               centre_of(to.x, to.y) +
               "\" fill=\"none\" stroke=\"#a0784a\" stroke-width=\"1.2\" stroke-dasharray=\"4 3\" "
               "marker-end=\"url(#" +
               id + "-jump)\"/>\n";
    }
    return svg;
}

// Each walk as a line; a walk over a stretch that an earlier walk drew (a
// part coming back the way it went) takes the next lane beside it.
std::string walks(const Storyboard& board, const std::string& id) {
    std::map<std::pair<int, int>, int> walks_over;  // a stretch, either way -> walks drawn on it
    std::string svg;
    for (const Walk& walk : board.walks) {
        int lane = 0;
        std::vector<std::pair<int, int>> stretches;
        for (std::size_t k = 1; k < walk.steps.size(); ++k) {
            const int a = board.place_of_step[at(walk.steps[k - 1])];
            const int b = board.place_of_step[at(walk.steps[k])];
            stretches.push_back({std::min(a, b), std::max(a, b)});
            lane = std::max(lane, walks_over[stretches.back()]);
        }
        for (const auto& stretch : stretches) walks_over[stretch] = lane + 1;
        const Spot first = spot(place_of(board, walk.steps.front()));
        const Spot second = spot(place_of(board, walk.steps[1]));
        const Spot last = spot(place_of(board, walk.steps.back()));
        double dx = last.x - first.x, dy = last.y - first.y;
        if (dx == 0 && dy == 0) {
            dx = second.x - first.x;
            dy = second.y - first.y;
        }
        const double length = std::max(std::hypot(dx, dy), 1.0);
        // Lanes alternate to either side of the stretch's own line.
        const double side = lane == 0 ? 0 : ((lane + 1) / 2) * lane_width * (lane % 2 ? 1 : -1);
        const double ox = -dy / length * side, oy = dx / length * side;
        std::string points;
        for (const int s : walk.steps) {
            const Spot p = spot(place_of(board, s));
            add_to(points, centre_of(p.x + ox, p.y + oy), " ");
        }
        svg += "<polyline class=\"walk\" data-lane=\"" + number(lane) + "\" points=\"" + points +
               "\" fill=\"none\" stroke=\"#2f6ea5\" stroke-width=\"2\" stroke-linejoin=\"round\" "
               "marker-end=\"url(#" +
               id + "-walk)\"/>\n";
    }
    return svg;
}

// Badges counting the pictures of each place shared; their boxes go to
// `boxes`.
std::string badges(const Storyboard& board, Layout& layout, std::vector<Box>& boxes) {
    std::string svg;
    for (const Place& shared : board.places) {
        if (shared.pictures.size() < 2) continue;
        const Spot place = spot(shared);
        const std::string text = "\xC3\x97" + number(static_cast<int>(shared.pictures.size()));
        const double w = 8 + 7.5 * static_cast<double>(text.size() - 1), h = 14;
        const double right = place.x + box_width - w / 2, left = place.x - w / 2;
        const Box b = layout.place({{right, place.y - h / 2},
                                    {left, place.y - h / 2},
                                    {right, place.y + box_height - h / 2},
                                    {left, place.y + box_height - h / 2},
                                    {place.x + box_width + 2, place.y + (box_height - h) / 2},
                                    {place.x - w - 2, place.y + (box_height - h) / 2}},
                                   w, h);
        boxes.push_back(b);
        svg += "<g class=\"badge\"><rect x=\"" + decimal(b.x0, 1) + "\" y=\"" + decimal(b.y0, 1) +
               "\" width=\"" + decimal(w, 1) + "\" height=\"" + decimal(h, 1) +
               "\" rx=\"7\" fill=\"#4a78a8\"/><text class=\"badge-text\" x=\"" +
               decimal(b.x0 + w / 2, 1) + "\" y=\"" + decimal(b.y1 - 3, 1) +
               "\" text-anchor=\"middle\">" + text + "</text></g>\n";
    }
    return svg;
}

std::string names(const AnimationPreview& a, const Storyboard& board, Layout& layout) {
    std::string svg;
    std::set<std::pair<int, std::string>> named;
    const auto name = [&](int step, bool walk_end) {
        const int place = board.place_of_step[at(step)];
        const std::string text = picture_label(a.steps[at(step)].file);
        if (named.insert({place, text}).second)
            name_place(layout, svg, spot(place_of(board, step)), text, walk_end);
    };
    for (const Walk& walk : board.walks) {
        name(walk.steps.front(), false);
        name(walk.steps.back(), true);
    }
    // A place no walk passes is named by its first picture.
    std::vector<bool> walked(board.places.size(), false);
    for (const Walk& walk : board.walks)
        for (const int step : walk.steps) walked[at(board.place_of_step[at(step)])] = true;
    for (std::size_t p = 0; p < board.places.size(); ++p) {
        const Place& place = board.places[p];
        if (!walked[p] &&
            named.insert({static_cast<int>(p), picture_label(place.pictures.front())}).second)
            name_place(layout, svg, spot(place), picture_label(place.pictures.front()), false);
    }
    return svg;
}

int on_stage(int value, int low, int high) {
    return std::clamp(value, low, high);
}

std::string flags(const AnimationPreview& a, const Storyboard& board) {
    std::string svg;
    for (std::size_t f = 0; f < a.flags.size(); ++f) {
        const Flag& flag = a.flags[f];
        const bool counts = flag.reason.empty();
        const char* colour = counts ? flag_colour : excused_colour;
        svg += "<g class=\"flag-mark" + std::string(counts ? "" : " expected") + "\" data-flag=\"" +
               number(static_cast<int>(f)) + "\"><title>step " + number(flag.first + 1) + ": " +
               xml_text(flag.text) + "</title>";
        // A ring round the first step flagged, and a line through the rest
        // of a stretch, which leaves the names under it readable.
        const Spot first = spot(place_of(board, flag.first));
        const int x = on_stage(first.x, 0, stage_width - box_width);
        const int y = on_stage(first.y, 0, stage_height - box_height);
        svg += "<rect x=\"" + number(x - 3) + "\" y=\"" + number(y - 3) + "\" width=\"" +
               number(box_width + 6) + "\" height=\"" + number(box_height + 6) +
               "\" rx=\"4\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2.5\"/>";
        if (flag.last > flag.first) {
            std::string points;
            for (int s = flag.first; s <= flag.last; ++s) {
                const Spot p = spot(place_of(board, s));
                add_to(points, centre_of(p.x, p.y), " ");
            }
            svg += "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + colour +
                   "\" stroke-width=\"3\" stroke-opacity=\"0.7\"/>";
        }
        // A slip: a dashed line from where its walk puts it (or from the
        // step its path showed before) to where it stands.
        if (const Slip* slip = flag.kind == FlagKind::slip ? board.slip_at(flag.first) : nullptr) {
            const Spot q = spot(place_of(board, flag.first));
            std::string from;
            if (slip->placed) {
                from = centre_of(drawn_at(slip->x), drawn_at(slip->y));
            } else if (slip->before >= 0) {
                const Spot left = spot(place_of(board, slip->before));
                from = centre_of(left.x, left.y);
            }
            if (!from.empty()) {
                svg += "<polyline points=\"" + from + " " + centre_of(q.x, q.y) +
                       "\" fill=\"none\" stroke=\"" + colour +
                       "\" stroke-width=\"2\" stroke-dasharray=\"5 3\"/>";
            }
        }
        svg += "</g>\n";
    }
    return svg;
}

// The picture on show: an orange outline, and its name on a tag beside it
// (above, else below, right or left, else as far again out, and so on)
// where it covers no badge, both moved step by step by SVG animation.
inline constexpr int tag_rings = 4;

std::string on_show(const AnimationPreview& a, const Storyboard& board,
                    const std::vector<Box>& badge_boxes) {
    if (a.steps.empty()) return "";
    std::vector<int> xs, ys, tag_xs, tag_ys;
    for (const PreviewStep& s : a.steps) {
        const Spot p = spot(s);
        xs.push_back(p.x);
        ys.push_back(p.y);
        // Rings further and further out: above, below, right, left.
        std::vector<std::pair<int, int>> tries;
        for (int k = 0; k < tag_rings; ++k) {
            tries.push_back({p.x, p.y - tag_height - 2 - k * (tag_height + 2)});
            tries.push_back({p.x, p.y + box_height + 2 + k * (tag_height + 2)});
            tries.push_back({p.x + box_width + 2 + k * (tag_width + 2), p.y + 2});
            tries.push_back({p.x - tag_width - 2 - k * (tag_width + 2), p.y + 2});
        }
        std::pair<int, int> tag = tries[0];
        for (const auto& [x, y] : tries) {
            const Box box{double(x), double(y), double(x + tag_width), double(y + tag_height)};
            if (std::none_of(badge_boxes.begin(), badge_boxes.end(),
                             [&](const Box& b) { return b.meets(box); })) {
                tag = {x, y};
                break;
            }
        }
        tag_xs.push_back(tag.first);
        tag_ys.push_back(tag.second);
    }
    const bool moves = a.steps.size() > 1;
    std::string svg = "<g class=\"on-show-group\" pointer-events=\"none\">";
    svg += "<rect class=\"on-show\" x=\"" + number(xs.front()) + "\" y=\"" + number(ys.front()) +
           "\" width=\"" + number(box_width) + "\" height=\"" + number(box_height) +
           "\" fill=\"none\" stroke=\"" + highlight_colour + "\" stroke-width=\"3\">" +
           (moves ? stepped("x", xs, board) + stepped("y", ys, board) : "") + "</rect>";
    svg += "<rect class=\"on-show-tag\" x=\"" + number(tag_xs.front()) + "\" y=\"" +
           number(tag_ys.front()) + "\" width=\"" + number(tag_width) + "\" height=\"" +
           number(tag_height) + "\" rx=\"3\" fill=\"" + highlight_colour + "\">" +
           (moves ? stepped("x", tag_xs, board) + stepped("y", tag_ys, board) : "") + "</rect>";
    for (std::size_t i = 0; i < a.steps.size(); ++i) {
        const double start = board.starts[i];
        svg += "<text class=\"on-show-name\" x=\"" + number(tag_xs[i] + tag_width / 2) + "\" y=\"" +
               number(tag_ys[i] + tag_height - 3) + "\" text-anchor=\"middle\" visibility=\"" +
               (i == 0 ? "visible" : "hidden") + "\">" + xml_text(picture_label(a.steps[i].file)) +
               shown_between(start, start + preview_seconds(a.steps[i].delay), board.total) +
               "</text>";
    }
    return svg + "</g>\n";
}

}  // namespace

StageView fitted_view(const AnimationPreview& a) {
    if (a.steps.empty()) return {};
    int x0 = stage_width, y0 = stage_height, x1 = 0, y1 = 0;
    const auto cover = [&](const std::vector<PreviewStep>& steps) {
        for (const PreviewStep& step : steps) {
            const Spot s = spot(step);
            x0 = std::min(x0, s.x);
            y0 = std::min(y0, s.y);
            x1 = std::max(x1, s.x + box_width);
            y1 = std::max(y1, s.y + box_height);
        }
    };
    cover(a.steps);
    if (a.compared) cover(a.release.steps);
    StageView view;
    view.width = std::max(x1 - x0 + 2 * view_margin, smallest_view_width);
    view.height = std::max(y1 - y0 + 2 * view_margin, smallest_view_height);
    view.width = std::min(view.width, stage_width);
    view.height = std::min(view.height, stage_height);
    view.x = on_stage((x0 + x1 - view.width) / 2, 0, stage_width - view.width);
    view.y = on_stage((y0 + y1 - view.height) / 2, 0, stage_height - view.height);
    return view;
}

std::string view_box(const StageView& view) {
    return number(view.x) + " " + number(view.y) + " " + number(view.width) + " " +
           number(view.height);
}

std::string stage_definitions(const std::string& id) {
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
           ".badge-text { font-size: 11px; fill: #ffffff; font-weight: bold; }\n"
           ".on-show-name { font-size: 12px; fill: #ffffff; font-weight: bold; }\n"
           ".small { font-size: 11px; fill: #2c3e50; }\n"
           ".phase-label { stroke: #ffffff; stroke-width: 3px; paint-order: stroke; "
           "stroke-linejoin: round; }\n</style>\n";
}

std::string stage_drawing(const AnimationPreview& a, const Storyboard& board,
                          const std::string& id) {
    std::string svg = "<rect width=\"" + number(stage_width) + "\" height=\"" +
                      number(stage_height) + "\" fill=\"#f4f1ea\"/>\n";
    // Where a picture's top left corner may stand.
    svg += "<rect x=\"" + number(ZQ_ANM_STEP_X_MIN) + "\" y=\"" + number(ZQ_ANM_STEP_Y_MIN) +
           "\" width=\"" + number(ZQ_ANM_STEP_X_MAX - ZQ_ANM_STEP_X_MIN) + "\" height=\"" +
           number(ZQ_ANM_STEP_Y_MAX - ZQ_ANM_STEP_Y_MIN) +
           "\" fill=\"none\" stroke=\"#b3a58a\" stroke-dasharray=\"5 4\"/>\n";
    svg += ghost(a);
    svg += places(a, board);
    svg += path_starts(board, id);
    svg += walks(board, id);
    Layout layout;
    std::vector<Box> badge_boxes;
    svg += badges(board, layout, badge_boxes);
    svg += names(a, board, layout);
    svg += flags(a, board);
    svg += on_show(a, board, badge_boxes);
    return svg;
}

}  // namespace zq::course
