/*
 * Draws a chain of walls from points entered one after another, with keywords for the heights,
 * undo and closing. Each segment becomes a baseline, is joined to the walls it meets and is drawn
 * at once, so the next prompt already shows it. The segments, the handles, the group's set and the
 * neighbours set describe the same chain, and an undo has to take the wall out of all of them.
 * Records and neighbouring walls are brought up to date once, after the loop.
 */
#include "walls/wall_add.h"

#include "core/prompt.h"
#include "core/report.h"
#include "drawing/style_guard.h"
#include "wall_engine/wall_draw.h"
#include "wall_engine/wall_ends.h"
#include "wall_engine/wall_generated.h"
#include "wall_engine/wall_session.h"
#include "wall_engine/wall_tool.h"
#include "walls/wall_new_baseline.h"

#include <array>
#include <vector>

namespace {

// Keywords and prompt by the number of segments drawn.
struct segment_prompt {
    const char* keywords;
    const char* prompt;
};

const segment_prompt& prompt_for(long drawn) {
    static const segment_prompt rows[] = {
        {"Height", "\nHeight/<Endpoint of wall>: "},
        {"Height Undo", "\nHeight/Undo/<Endpoint of wall>: "},
        {"Close Height Undo", "\nClose/Height/Undo/<Endpoint of wall>: "},
    };
    // Undo is offered from the first segment and Close from the second. undo_segment relies on
    // this, as it takes the last segment without checking that there is one.
    return rows[drawn < 2 ? drawn : 2];
}

struct drawing_state {
    new_baseline_maker make;
    ads_name neighbours = {0, 0};
    std::vector<std::array<int64_t, 2>> segments;  // most recent last
};

// Takes back the most recent segment; its start becomes the last point. 1/0.
int undo_segment(drawing_state& st, ads_point last) {
    const std::array<int64_t, 2> seg = st.segments.back();
    const ads_name b = {seg[0], seg[1]};
    wall_line* w = wall_line_find(b);
    if (!w) return 0;
    // The start is copied while the wall_line still exists; the lines are cleared below.
    ads_point_set(w->start, last);
    // The walls it met must forget this baseline before it is erased, or their intersections would
    // still name it.
    for (const wall_intersection& x : w->intersections)
        if (x.kind == WALL_MEETS_WALL)
            if (wall_line* other = wall_line_find(x.entity)) wall_intersection_remove(*other, b);
    if (!baseline_erase_wall(b)) return 0;
    ads_ssdel(b, st.make.group->set);
    ads_ssdel(b, st.neighbours);
    wall_current_session->index.clear();
    if (ads_entdel(b) != RTNORM) return 0;
    // Handles and segments run in parallel, so both lose their last entry. A handle left behind
    // would reach baselines_attach_records after its entity is gone.
    st.make.handles.pop_back();
    st.segments.pop_back();
    // The dropped wall_line would still name the erased baseline.
    wall_lines_clear();
    return 1;
}

// Draws one segment and brings the walls it meets into the neighbours. 1; 0 ends the drawing.
int draw_segment(drawing_state& st, const ads_point from, const ads_point to) {
    wall_tool_rec& rec = wall_tool_current();
    ads_name b;
    if (!st.make.make(from, to, rec.add_eb[WALL_EB_START_HT].value, rec.add_eb[WALL_EB_END_HT].value, b)) return 0;
    // Recorded as soon as the baseline exists, before the joining and drawing that may still fail.
    st.segments.push_back({b[0], b[1]});
    const int64_t* group_set = st.make.group->set;
    // The joints of the walls met are matched again with the new one.
    wall_line* w = new_wall_join(b, group_set, st.neighbours, nullptr);
    if (!w) return 0;
    end_marks_reset(w->intersections);
    if (!wall_ends_resolve_abutting(*w, group_set)) return 0;
    // Its joints as an update of all the walls matches them, the oldest wall's end first.
    wall_ends_resolve_oldest_first(*w);
    if (!wall_ends_resolve(w)) return 0;
    if (!wall_draw(*w, group_set)) {
        show_alert("ERROR: Could not draw new wall.");
        return 0;
    }
    // The next segment starts at the height where this one ended: after a wall from 96 to 120, the
    // next starts at 120.
    rec.add_eb[WALL_EB_START_HT].value = rec.add_eb[WALL_EB_END_HT].value;
    return 1;
}

}  // namespace

int walls_prompt_heights() {
    wall_tool_rec& rec = wall_tool_current();
    double start = rec.add_eb[WALL_EB_START_HT].value, end = 0.0;
    if (!prompt_dist_default(6, nullptr, nullptr, "\nStarting wall height ", start, -1, -1, &start, nullptr, nullptr))
        return 0;
    // The ending height is offered with the starting height just entered as its default. Neither
    // is stored until both are answered, so a cancel keeps the old pair.
    end = start;
    if (!prompt_dist_default(6, nullptr, nullptr, "\nEnding wall height ", end, -1, -1, &end, nullptr, nullptr))
        return 0;
    rec.add_eb[WALL_EB_START_HT].value = start;
    rec.add_eb[WALL_EB_END_HT].value = end;
    return 1;
}

int walls_draw_interactive() {
    drawing_state st;
    ss_owner neighbours;
    if (!st.make.begin() || ss_new(neighbours.ss) != 1) return 0;
    ads_name_set(neighbours.ss, st.neighbours);
    ads_point first = {0, 0, 0};
    if (!prompt_point(1, nullptr, nullptr, "\nFrom point: ", first, nullptr, nullptr, nullptr)) return 0;
    ads_point last;
    ads_point_set(first, last);
    for (;;) {
        const long drawn = static_cast<long>(st.segments.size());
        const segment_prompt& p = prompt_for(drawn);
        ads_point to;
        ads_point_set(last, to);
        std::string kw;
        int none = 0;
        // Enter or a cancel ends the chain but still goes on to the final updates below, which the
        // walls already drawn need.
        if (!prompt_point(0, p.keywords, last, p.prompt, to, &kw, &none, nullptr) || none) break;
        int closing = 0;
        if (kw == "Height") {
            if (!walls_prompt_heights()) break;
            continue;
        }
        if (kw == "Undo") {
            // The last point moves back to the start of the removed segment, so the next one
            // continues from there.
            if (!undo_segment(st, last)) return 0;
            continue;
        }
        if (kw == "Close") {
            ads_point_set(first, to);
            closing = 1;
        }
        // A Close with the last point already on the first would have no length; asking again
        // could not change that, so it ends the chain. A picked point is simply asked for again.
        if (points_coincide(to, last)) {
            show_alert("Points cannot be coincident.");
            if (closing) break;
            continue;
        }
        if (!draw_segment(st, last, to)) break;
        ads_point_set(to, last);
        if (closing) break;
    }
    // Undone segments have left the handles by now, so only walls that remain get their records.
    baselines_attach_records(st.make.handles);
    new_walls_neighbours_update(st.neighbours, st.make.group->set);
    return 1;
}
