#include "wall_engine/wall_draw.h"

#include "core/rbuf.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "drawing/ucs.h"
#include "drawing/vec.h"
#include "wall_engine/opening_jambs.h"
#include "wall_engine/wall_generated.h"
#include "wall_engine/wall_geom.h"
#include "wall_engine/wall_mesh.h"
#include "wall_engine/wall_session.h"

#include <cmath>

using planx::settings;

namespace {

// What was made of a wall that cannot be finished goes again, so that no entity is left that no
// baseline lists.
int discard_wall() {
    wall_session& s = *wall_current_session;
    wall_mesh_abandon();
    wall_handles_erase(s.handles);
    s.handles.clear();
    s.top_breaks.clear();
    s.bottom_breaks.clear();
    return 0;
}

void state_for_wall(cline_draw_state& st, const wall_line& w) {
    ads_name_set(w.baseline, st.baseline);
    st.handle = w.handle;
    st.theta = remembered_direction(w.start, w.end);
    wall_session& s = *wall_current_session;
    if (!s.regenerating) getvar_int("worlducs", &s.worlducs);
    ads_point z = {0.0, 0.0, 1.0};
    if (!s.worlducs) ucs_z_axis(z);
    wall_templates_set_wall(w.handle.c_str(), z);
    s.handles.clear();
    s.opening_reads.clear();
}

void state_for_cline(cline_draw_state& st, const cline& c) {
    wall_session& s = *wall_current_session;
    s.top_breaks.clear();
    s.bottom_breaks.clear();
    st.line = c;
    st.t = c.comp->half;
    st.left.clear();
    st.right.clear();
    st.cuts = 0;
}

// The walls' cuts of a component gathered and sorted into its sides at once, before an
// opening's cuts and the end caps go in.
class cuts_batched {
public:
    explicit cuts_batched(cline_draw_state& st) : st_(st) { st_.batch_cuts = true; }
    ~cuts_batched() { finish(); }
    cuts_batched(const cuts_batched&) = delete;
    cuts_batched& operator=(const cuts_batched&) = delete;
    void finish() {
        if (!st_.batch_cuts) return;
        cline_cuts_merge(st_);
        st_.batch_cuts = false;
    }

private:
    cline_draw_state& st_;
};

// The cuts of walls and openings and the end caps of one component. 1, or 0 after the alert.
int cut_and_cap(const ads_name group_set, cline_draw_state& st, wall_line& w, const cline& c) {
    int start_joined = 0, end_joined = 0;
    // The walls in line at each end; of those, the ones whose components meet this one there.
    // Kept from one component to the next, as nothing drawn from here comes back to a wall's
    // cuts: a component seldom meets more than two walls at an end.
    static end_neighbours in_line, in_line_joined;
    for (int end = 0; end < 2; ++end) {
        in_line[end].clear();
        in_line_joined[end].clear();
    }
    ads_point jamb_a = {0, 0, 0}, jamb_b = {0, 0, 0};
    cuts_batched cuts(st);
    for (wall_intersection& x : w.intersections) {
        if (x.kind == WALL_MEETS_WALL) {
            int joins_start = 0, joins_end = 0;
            if (!component_cut_by_walls(group_set, st, w, x, c, &joins_start, &joins_end)) return 0;
            start_joined |= joins_start;
            end_joined |= joins_end;
            // Only a wall meeting this one at its start or end can be one of them.
            if ((x.flags & (WALL_AT_START | WALL_AT_END)) && walls_in_line(w, *x.line)) {
                if (x.flags & WALL_AT_START) in_line[0].push_back(x.line);
                if (x.flags & WALL_AT_END) in_line[1].push_back(x.line);
                if (joins_start) in_line_joined[0].push_back(x.line);
                if (joins_end) in_line_joined[1].push_back(x.line);
            }
        } else if (x.kind == WALL_MEETS_OPENING && st.t > 0.0) {
            cline_cuts_merge(st);
            if (!opening_cut_side(st, w, x, c, jamb_a, jamb_b, SIDE_LEFT) ||
                !opening_cut_side(st, w, x, c, jamb_a, jamb_b, SIDE_RIGHT)) {
                show_alert("ERROR: Could not draw opening in wall.");
                return 0;
            }
        }
    }
    // At an end other walls meet, only the walls in line that meet this component there give it a
    // step: a finish that goes over to the other face where walls meet head to head or tail to
    // tail is met there by the stem alone, whose stud or finish closes it.
    cuts.finish();
    if (start_joined) in_line[0].swap(in_line_joined[0]);
    if (end_joined) in_line[1].swap(in_line_joined[1]);
    if (start_joined && end_joined && in_line[0].empty() && in_line[1].empty()) return 1;
    return cline_end_caps(st, start_joined, end_joined, w, c, in_line);
}

// Whether the component of the wall ending on this one's middle reaches right across this
// component (a stud of a T passing through the finish of the wall it meets): then both sides of
// this component open where it passes, not only the side it comes from.
bool passes_through(const cline& c, const cline& d, const wall_intersection& x, double theta) {
    if (!(x.flags & WALL_AT_MIDDLE) || x.other_end == WALL_AT_MIDDLE) return false;
    const ads_real* end = x.other_end == WALL_AT_START ? d.start : d.end;
    const double off = (end[0] - c.start[0]) * -std::sin(theta) + (end[1] - c.start[1]) * std::cos(theta);
    const double reach = c.comp->half - settings().fuzzpt_tol;
    return x.flags & WALL_AT_LEFT ? off <= -reach : off >= reach;
}

int walk_sides(cline_draw_state& st, const wall_line& w, const cline& c) {
    if (cline_edges_walk(st, w, c, SIDE_LEFT) && cline_edges_walk(st, w, c, SIDE_RIGHT)) return 1;
    show_alert("ERROR: Could not walk wall points.");
    return 0;
}

}  // namespace

int component_cut_by_walls(const ads_name group_set, cline_draw_state& st, wall_line& w, wall_intersection& x,
                           const cline& c, int* start_joined, int* end_joined) {
    if (!x.line) x.line = wall_line_get(x.entity, group_set);
    if (!x.line) return 0;
    for (const cline& d : x.line->clines) {
        if (d.comp->priority > c.comp->priority) continue;
        double span[2];
        if (!wall_overlap_span(c, d, w, *x.line, span)) continue;
        ++st.cuts;
        bool left = x.flags & (WALL_AT_LEFT | WALL_AT_START | WALL_AT_END);
        bool right = x.flags & (WALL_AT_RIGHT | WALL_AT_START | WALL_AT_END);
        if (left != right && passes_through(c, d, x, st.theta)) left = right = true;
        if (left) cline_cut_by_wall(d, c, st, SIDE_LEFT, span, x.flags);
        if (right) cline_cut_by_wall(d, c, st, SIDE_RIGHT, span, x.flags);
        if (x.flags & WALL_AT_START) *start_joined = 1;
        if (x.flags & WALL_AT_END) *end_joined = 1;
    }
    return 1;
}

int wall_draw(wall_line& w, const ads_name group_set) {
    return settings().draw_3d ? draw_the_wall(w, group_set) : wall_draw_2d(w, group_set);
}

int draw_the_wall(wall_line& w, const ads_name group_set) {
    if (w.clines.empty()) {
        show_alert("P-ERROR: NULL Clines in draw_the_wall().");
        return 0;
    }
    wall_session& s = *wall_current_session;
    cline_draw_state st;
    state_for_wall(st, w);
    const char* layer = w.layer.c_str();
    const bool one_mesh = settings().wallpface != 0;
    if (one_mesh && !wall_mesh_begin(w.clines.front().comp->props.get(), layer)) return discard_wall();
    for (const cline& c : w.clines) {
        if (!one_mesh && !wall_mesh_begin(c.comp->props.get(), layer)) return discard_wall();
        ++s.vertex_group;
        s.props = c.comp->props.get();
        state_for_cline(st, c);
        if (!cut_and_cap(group_set, st, w, c) || !walk_sides(st, w, c)) return discard_wall();
        if (!cline_faces_top_bottom(st, w, c, 1) || !cline_faces_top_bottom(st, w, c, 0)) {
            show_alert("ERROR: Could not walk wall points.");
            return discard_wall();
        }
        if (!one_mesh && !wall_mesh_end(layer)) return discard_wall();
    }
    if (one_mesh && !wall_mesh_end(layer)) return discard_wall();
    return baseline_store_handles(w.baseline);
}

int wall_draw_2d(wall_line& w, const ads_name group_set) {
    wall_session& s = *wall_current_session;
    cline_draw_state st;
    state_for_wall(st, w);
    const char* layer = w.layer.c_str();
    for (const cline& c : w.clines) {
        wall_template_set_props(c.comp->props.get(), s.templates.line, 0, layer);
        state_for_cline(st, c);
        if (!cut_and_cap(group_set, st, w, c) || !walk_sides(st, w, c)) return discard_wall();
        const wall_pouche* p = c.comp->pouche.get();
        if (!settings().wallpouche || !p || !p->on) continue;
        if (!cline_pouche_hatch(st, w, c, 0)) {
            show_alert("ERROR: Could not add hatching for wall component.");
            continue;
        }
        for (const std::string& h : s.handles) {
            ads_name e;
            if (handle_exists(h.c_str(), e)) ads_redraw(e, 1);
        }
    }
    return baseline_store_handles(w.baseline);
}
