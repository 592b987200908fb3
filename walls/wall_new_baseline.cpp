/*
 * Makes wall baselines one at a time and brings the walls they meet up to date. A
 * new_baseline_maker first resolves layers and group in begin(), then make() tests each segment
 * against the group's known baselines, writes the entity and enters it in the group set and its
 * own list. new_wall_join links the new wall_line with those of its neighbours and gathers them in
 * an update set, which new_walls_neighbours_update regenerates or merely counts.
 */
#include "walls/wall_new_baseline.h"

#include "core/names.h"
#include "core/rbuf.h"
#include "drawing/ucs.h"
#include "wall_engine/wall_baseline.h"
#include "wall_engine/wall_regen.h"
#include "wall_engine/wall_session.h"
#include "wall_engine/wall_state.h"
#include "wall_engine/wall_update_ask.h"
#include "walls/wall_add.h"

#include "core/report.h"
#include "core/settings.h"
#include "core/selset.h"

#include <algorithm>
#include <cmath>

// Must succeed before make(), which uses the layers, ucs and group set here. The session's current
// group changes only on success.
int new_baseline_maker::begin() {
    if (!wall_layers_resolve(wall_layer, baseline_layer)) return 0;
    wall_ucs_current(ucs);
    ads_point z;
    ucs_z_axis(z);
    group = baseline_group_get(baseline_layer, z);
    if (!group) return 0;
    wall_current_session->current = group;
    return 1;
}

bool baselines_overlap(const ads_point from, const ads_point to, const ads_point q1, const ads_point q2, double tol) {
    if (std::fabs(q1[2] - from[2]) > tol || std::fabs(q2[2] - from[2]) > tol || std::fabs(to[2] - from[2]) > tol)
        return false;
    const double dx = to[0] - from[0], dy = to[1] - from[1];
    const double length = std::hypot(dx, dy);
    // With a positive tol this also keeps the divisions below from a zero length.
    if (length < tol) return false;
    const double ux = dx / length, uy = dy / length;
    // Perpendicular distance of q from the line, by the cross product with its unit direction.
    auto across = [&](const ads_point q) { return std::fabs(ux * (q[1] - from[1]) - uy * (q[0] - from[0])); };
    if (across(q1) > tol || across(q2) > tol) return false;
    const double t1 = ux * (q1[0] - from[0]) + uy * (q1[1] - from[1]);
    const double t2 = ux * (q2[0] - from[0]) + uy * (q2[1] - from[1]);
    // t1 and t2 are positions along from..to, in either order. For a wall 0 to 10 and q's at 12
    // and 6, the shared length is 10 - 6 = 4, an overlap. Walls meeting end to end share 0 and
    // separate ones give a negative value, so both pass.
    return std::min(length, std::max(t1, t2)) - std::max(0.0, std::min(t1, t2)) > tol;
}

void wall_overlap_refused() { show_error("\nERROR: A wall along an existing wall was refused: walls cannot overlap."); }

namespace {

bool alive(const ads_name e) {
    const rb_ptr list{ads_entget(e)};
    if (!list) return false;
    return true;
}

}  // namespace

int new_baseline_maker::lies_along_another(const ads_point from, const ads_point to) {
    // Read once, on the first call. make() calls this before adding its own baseline to the group
    // set, so the scan cannot list that one twice.
    if (!scanned_) {
        scanned_ = true;
        int32_t n = 0;
        ss_length(group->set, &n);
        for (int32_t i = 0; i < n; ++i) {
            placed p;
            wall_baseline b;
            if (ads_ssname(group->set, i, p.entity) != RTNORM || !wall_baseline_read(p.entity, b, COORD_UCS) ||
                b.kind != wall_kind_baseline)
                continue;
            ads_point_set(b.line.r.start, p.from);
            ads_point_set(b.line.r.end, p.to);
            placed_.push_back(p);
        }
    }
    const double tol = planx::settings().fuzzpt_tol;
    for (const placed& p : placed_)
        // (one taken back since is erased)
        if (baselines_overlap(from, to, p.from, p.to, tol) && alive(p.entity)) return 1;
    return 0;
}

int new_baseline_maker::make(const ads_point from, const ads_point to, double start_height, double end_height,
                             int64_t* made) {
    if (lies_along_another(from, to)) {
        wall_overlap_refused();
        return 0;
    }
    wall_baseline b;
    ads_point_set(from, b.line.r.start);
    ads_point_set(to, b.line.r.end);
    ent_set_text(b.line.r.h.layer, baseline_layer.c_str());
    b.kind = wall_kind_baseline;
    b.style = wall_current_style;
    b.start_height = start_height;
    b.end_height = end_height;
    b.layer = wall_layer;
    upcase(b.layer);
    b.ucs = ucs;
    ads_name e;
    // The entity just written is the drawing's last one, which is how its name is obtained.
    if (!wall_baseline_write(b, ENT_MAKE, COORD_UCS) || ads_entlast(e) != RTNORM) return 0;
    ads_ssadd(e, group->set, group->set);
    placed p;
    ads_name_set(e, p.entity);
    ads_point_set(from, p.from);
    ads_point_set(to, p.to);
    placed_.push_back(p);
    if (collect[0] || collect[1]) ads_ssadd(e, collect, collect);
    std::string handle;
    if (ent_handle(e, handle)) handles.push_back(handle);
    if (made) ads_name_set(e, made);
    return 1;
}

wall_line* new_wall_join(const ads_name baseline, const ads_name group_set, ads_name update_set,
                         const int64_t* skip) {
    wall_line* w = wall_line_build(baseline, group_set);
    if (!w) return nullptr;
    for (wall_intersection& x : w->intersections) {
        // A wall in skip is passed over entirely: not added to the update set, and its wall_line
        // neither built nor changed.
        if (x.kind != WALL_MEETS_WALL || (skip && ads_ssmemb(x.entity, skip) == RTNORM)) continue;
        ads_ssadd(x.entity, update_set, update_set);
        wall_line* other = wall_line_find(x.entity);
        if (!other) {
            // Returning null here leaves the neighbours already handled in the update set.
            if (!(x.line = wall_line_build(x.entity, group_set))) return nullptr;
            continue;
        }
        x.line = other;
        int flags = 0, other_end = WALL_AT_MIDDLE;
        // The roles are swapped: the new wall is classified as seen from the neighbour. If that
        // fails, the neighbour gets no intersection but stays in the update set.
        if (!wall_intersection_classify(*other, w->start, w->end, w->start_height, w->end_height, nullptr, &flags,
                                        &other_end))
            continue;
        wall_intersection m;
        m.flags = static_cast<std::uint8_t>(flags);
        m.other_end = static_cast<std::uint8_t>(other_end);
        ads_name_set(baseline, m.entity);
        m.line = w;
        ads_point_set(w->start, m.p1);
        ads_point_set(w->end, m.p2);
        wall_intersection_push(*other, m);
    }
    return w;
}

void new_walls_neighbours_update(const ads_name neighbours, const ads_name group_set) {
    long count = 0;
    if (!walls_update_ask(neighbours, &count)) {
        walls_update_suppressed(count);
        return;
    }
    // Cleared so that regeneration starts without the wall_lines built while joining.
    wall_lines_clear();
    wall_session_progress(wall_current_session->current ? wall_current_session->current->layer : "");
    walls_regenerate(neighbours, group_set);
    wall_lines_clear();
}
