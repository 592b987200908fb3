/*
 * Breaks a wall in two, trims it, or glues two aligned walls into one, always by changing
 * baselines and then regenerating the walls concerned. Positions on a baseline are handled as a
 * fraction t from 0 at its start to 1 at its end, which gives both the cut points and the heights
 * there. Points picked by the user pass through world coordinates on their way into the group's
 * UCS. The neighbours of a changed wall are gathered before the change, while its cached line
 * still lists them.
 */
#include "walls/wall_break.h"

#include "app/pick.h"
#include "core/prompt.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/settings.h"
#include "drawing/geom2d.h"
#include "drawing/style_guard.h"
#include "drawing/ucs.h"
#include "drawing/vec.h"
#include "opening_model/opening_ops.h"
#include "opening_model/wall_tags.h"
#include "wall_engine/wall_baseline.h"
#include "wall_engine/wall_generated.h"
#include "wall_engine/wall_select.h"
#include "wall_engine/wall_session.h"
#include "walls/wall_copy.h"
#include "walls/wall_new_baseline.h"
#include "walls/wall_update_step.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using planx::settings;

namespace {

// Position of a point along the baseline in plan: 0 at the start, 1 at the end.
double along(const ads_point s, const ads_point e, const ads_point p) {
    // A point beside the line is projected onto it: for a baseline from (0,0) to (10,0), the point
    // (4,3) gives 40 / 100 = 0.4. Points before the start come out negative, points past the end
    // above 1. The two ends must differ in plan, or this divides by zero.
    const double dx = e[0] - s[0], dy = e[1] - s[1];
    return ((p[0] - s[0]) * dx + (p[1] - s[1]) * dy) / (dx * dx + dy * dy);
}

// The reverse of along, except that Z is interpolated too while along looks only at the plan.
void at(const ads_point s, const ads_point e, double t, ads_point out) {
    for (int i = 0; i < 3; ++i) out[i] = s[i] + t * (e[i] - s[i]);
}

}  // namespace

// Two points on the wall split it and remove what lies between; one point on and one beyond an end
// trims it. The points must be in the UCS that is current at the call. made names a new baseline
// only when *made_new is 1.
int baseline_break(const ads_name baseline, ads_name group_set, ads_name made, const ads_point p1, const ads_point p2,
                   int* made_new) {
    *made_new = 0;
    wall_baseline b;
    if (!wall_baseline_read(baseline, b, COORD_UCS)) return 0;
    // Copies of the old ends, since b is overwritten below while positions are still worked out
    // from the whole original line.
    ads_point s, e;
    ads_point_set(b.line.r.start, s);
    ads_point_set(b.line.r.end, e);
    const double length = std::hypot(e[0] - s[0], e[1] - s[1]);
    // Also keeps the divisions by length here and in along away from zero.
    if (length < settings().fuzzpt_tol) return 0;
    // The tolerance is a distance and t a fraction, so it is scaled: 0.01 on a wall 10 long
    // becomes 0.001.
    const double tol = settings().fuzzpt_tol / length;
    double t1 = along(s, e, p1), t2 = along(s, e, p2);
    // Tests the position along the wall only; the distance to its side is not looked at.
    const bool on1 = t1 >= -tol && t1 <= 1 + tol, on2 = t2 >= -tol && t2 <= 1 + tol;
    if (!on1 && !on2) {
        show_alert("At least one point must be on the wall.");
        return 0;
    }
    const double h0 = b.start_height, h1 = b.end_height;
    // Linear between the two end heights: with 8 at the start and 10 at the end, t = 0.25 gives
    // 8.5.
    auto height = [&](double t) { return h0 + t * (h1 - h0); };
    // The pieces left, as ranges of t; a piece shorter than the tolerance is refused.
    double keep_to = 1.0, keep_from = 0.0, new_from = 1.0;
    int split = on1 && on2, trim_start = 0;
    if (split) {
        // The order of the points does not matter: t1 = 0.7 and t2 = 0.3 keep 0 to 0.3 and start
        // the new piece at 0.7. Two equal points cut the wall without a gap.
        keep_to = std::clamp(std::min(t1, t2), 0.0, 1.0);
        new_from = std::clamp(std::max(t1, t2), 0.0, 1.0);
        if (keep_to < tol || 1.0 - new_from < tol) {
            show_alert("A wall cannot be broken at its end.");
            return 0;
        }
    } else {
        const double on = std::clamp(on1 ? t1 : t2, 0.0, 1.0), off = on1 ? t2 : t1;
        // The side on which the outside point lies is the side cut away: with t of -0.2 and 0.3
        // the start goes and 0.3 to 1 remains.
        trim_start = off < 0.0;
        if (trim_start) keep_from = on;
        else keep_to = on;
        if (keep_to - keep_from < tol) {
            show_alert("A wall cannot be trimmed to nothing.");
            return 0;
        }
    }
    // The openings of the wall, placed before the baseline changes.
    std::vector<std::pair<std::array<int64_t, 2>, int>> openings;
    // The openings come from the cached line, so the caller must have loaded it; walls_break does
    // so with wall_line_get. Without a line no opening is moved or erased.
    if (wall_line* w = wall_line_find(baseline)) {
        for (const wall_intersection& x : w->intersections) {
            if (x.kind != WALL_MEETS_OPENING) continue;
            const double t = along(s, e, x.p1);
            // 0 stays on the original, 1 moves to the new piece, 2 lies in the removed part and is
            // erased. The original is tested first, so at a cut without a gap an opening right on
            // the point stays with it.
            const int fate = t >= keep_from - tol && t <= keep_to + tol ? 0 : split && t >= new_from - tol ? 1 : 2;
            openings.push_back({{x.entity[0], x.entity[1]}, fate});
        }
    }
    std::string handle;
    if (split) {
        ads_point from;
        at(s, e, new_from, from);
        const double start_height = height(new_from);
        // Copied with no displacement while the original is still whole, so the copy already has
        // the right end and end height and only its start has to move.
        if (!baseline_copy_displaced(baseline, made, handle, s, e, 0.0)) return 0;
        wall_baseline nb;
        if (!wall_baseline_read(made, nb, COORD_UCS)) return 0;
        ads_point_set(from, nb.line.r.start);
        nb.start_height = start_height;
        if (!wall_baseline_write(nb, ENT_MODIFY, COORD_UCS)) {
            ads_entdel(made);
            return 0;
        }
        *made_new = 1;
    }
    // In a split keep_from is 0, so the original loses only its end here; a trim changes one end
    // or the other.
    if (keep_from > 0.0) {
        at(s, e, keep_from, b.line.r.start);
        b.start_height = height(keep_from);
    }
    if (keep_to < 1.0) {
        at(s, e, keep_to, b.line.r.end);
        b.end_height = height(keep_to);
    }
    if (!wall_baseline_write(b, ENT_MODIFY, COORD_UCS)) return 0;
    // Done after both baselines are written, when the new piece's handle is known and its geometry
    // is final.
    for (const auto& [id, fate] : openings) {
        const ads_name m = {id[0], id[1]};
        if (fate == 1) opening_rebind_baseline(m, handle.c_str());
        if (fate == 2) marker_erase(m, group_set);
    }
    // The cached lines still hold the old geometry. Pointers to them, such as the w in
    // walls_break, must not be used after this.
    wall_lines_clear();
    return 1;
}

namespace {

// The group's baseline, its session group made current and its UCS set; null when it cannot be had.
baseline_group* enter_group(const baseline_group& g, ads_name baseline) {
    if (ads_ssname(g.set, 0, baseline) != RTNORM) return nullptr;
    baseline_group* whole = baseline_group_get(g.layer, g.normal);
    if (!whole) return nullptr;
    // Lines cached for the group worked on before must not be taken for this one's.
    wall_lines_clear();
    wall_current_session->current = whole;
    // From here on plain coordinates mean the group's UCS: callers convert their points through
    // world coordinates around this call and restore the working UCS before they return.
    ucs_set_zaxis(g.normal, 1);
    return whole;
}

// A point picked in the user's UCS, in the group's.
void into_group(const ads_point picked_wcs, ads_point out) { pt_wcs_to_ucs(picked_wcs, out); }

// The second break point (RETURN: the first), or First with both asked again. 0 on cancel.
int break_points(ads_point p1, ads_point p2) {
    ads_point_set(p1, p2);
    std::string kw;
    int none = 0;
    if (!prompt_point(0, "First", p1, "\nSecond point (or F for first point): ", p2, &kw, &none, nullptr)) return 0;
    // RETURN makes both points the same, which cuts the wall without a gap.
    if (none) ads_point_set(p1, p2);
    if (kw != "First") return 1;
    if (!prompt_point(1, nullptr, nullptr, "\nFirst point: ", p1, nullptr, nullptr, nullptr)) return 0;
    ads_point_set(p1, p2);
    none = 0;
    if (!prompt_point(0, nullptr, p1, "\nSecond point: ", p2, nullptr, &none, nullptr)) return 0;
    if (none) ads_point_set(p1, p2);
    return 1;
}

}  // namespace

// Breaks the first baseline in the group's set; p1 and a given p2 are in the user's UCS. out1
// receives the original and out2 the new piece, which stays zero after a trim.
int walls_break(baseline_group& group, const ads_point p1, const ads_real* p2, ads_name out1, ads_name out2) {
    out1[0] = out1[1] = out2[0] = out2[1] = 0;
    ads_point a, b;
    ads_point_set(p1, a);
    if (p2) ads_point_set(p2, b);
    else if (!break_points(a, b)) return 0;
    ads_point snapped;
    // Snapping to the nearest point brings a loose pick onto the entity; when the snap finds
    // nothing the point is used as given. This happens before the UCS changes, while the points
    // are still in the user's.
    if (osnap_point(a, "_NEA", snapped)) ads_point_set(snapped, a);
    if (osnap_point(b, "_NEA", snapped)) ads_point_set(snapped, b);
    ads_point aw, bw;
    // World coordinates carry the points across the UCS change made by enter_group.
    pt_ucs_to_wcs(a, aw);
    pt_ucs_to_wcs(b, bw);
    ads_name baseline;
    baseline_group* whole = enter_group(group, baseline);
    if (!whole) return 0;
    into_group(aw, a);
    into_group(bw, b);
    ss_owner update_set;
    ss_new(update_set.ss);
    // Loads the wall line, from which the neighbours are listed next and baseline_break then takes
    // the openings.
    wall_line* w = wall_line_get(baseline, whole->set);
    int made_new = 0;
    ads_name made = {0, 0};
    // Listed before the break, because a wall that met the removed part no longer meets either
    // piece yet still has to be redrawn.
    if (w)
        for (const wall_intersection& x : w->intersections)
            if (x.kind == WALL_MEETS_WALL) ads_ssadd(x.entity, update_set.ss, update_set.ss);
    if (!w || !baseline_break(baseline, whole->set, made, a, b, &made_new)) {
        ads_printf("%s", "\nERROR: Could not break a baseline.");
        work_ucs_restore();
        return 0;
    }
    ads_ssadd(baseline, update_set.ss, update_set.ss);
    ads_name_set(baseline, out1);
    if (made_new) {
        ads_name_set(made, out2);
        ads_ssadd(made, update_set.ss, update_set.ss);
        // The new piece must be a member of the group before it is joined to the walls it meets.
        ads_ssadd(made, whole->set, whole->set);
        new_wall_join(made, whole->set, update_set.ss, nullptr);
    }
    walls_regenerate_now(update_set.ss, *whole);
    work_ucs_restore();
    return 1;
}

// Accepts two baselines on one line, running the same or opposite ways, and plans which end of the
// first moves and to where. The length of a gap between them is not tested, so the glued wall
// bridges it.
int baselines_glue_check(const ads_point s1, const ads_point e1, const ads_point s2, const ads_point e2, double h2s,
                         double h2e, glue_plan& plan) {
    const double tol = settings().fuzzreal_tol;
    const double theta1 = angle_normalize(ads_angle(s1, e1));
    const double turn = angle_normalize(ads_angle(s2, e2) - theta1);
    const double pi = 3.14159265358979323846;
    // Angles wrap around, so nearly equal directions may give a turn just above 0 or just below 2
    // pi; both count as the same.
    const bool same = turn < tol || 2 * pi - turn < tol, opposite = std::fabs(turn - pi) < tol;
    if (!same && !opposite) return 0;
    ads_point probe, foot;
    // Parallel is not enough: a point near the middle of the second is dropped onto the first's
    // line and must lie within the tolerance of it.
    polar_along_line(s2, s2, e2, ads_distance(s2, e2) / 2.1, probe);
    perp_foot_2d(probe, s1, e1, foot);
    if (std::hypot(probe[0] - foot[0], probe[1] - foot[1]) > tol) return 0;
    // Whether the point lies behind the first's start, against its direction.
    auto behind = [&](const ads_point p) { return along(s1, e1, p) < 0.0; };
    const ads_real* point = nullptr;
    // The far end of the second becomes the new end. With the first from 0 to 10 on X and the
    // second running from 20 back to 12, the point 12 is not behind the start, so the first's end
    // moves to 20 and takes the second's start height.
    if (opposite) {
        plan.replace_start = behind(e2);
        point = plan.replace_start ? e2 : s2;
        plan.height = plan.replace_start ? h2e : h2s;
    } else {
        plan.replace_start = behind(s2);
        point = plan.replace_start ? s2 : e2;
        plan.height = plan.replace_start ? h2s : h2e;
    }
    ads_point_set(point, plan.point);
    return 1;
}

namespace {

// The second wall for gluing: given, or picked until it is another wall of the same group. Null
// when cancelled or refused from LISP.
baseline_group* glue_partner(const ads_name first, const baseline_group& first_group, baseline_group* given,
                             baseline_groups& picked, ads_name second, int from_lisp) {
    for (;;) {
        baseline_group* g = given;
        if (!g) {
            picked.clear();
            ads_point at;
            if (!wall_pick("\nSelect second wall to glue: ", picked, at)) return nullptr;
            // Points into picked, which belongs to the caller so that the returned group outlives
            // this function.
            g = &picked.front();
        }
        if (ads_ssname(g->set, 0, second) != RTNORM) return nullptr;
        std::string layer;
        ads_point normal;
        if (!baseline_group_key(second, layer, normal)) return nullptr;
        const char* refusal = nullptr;
        if (ads_name_equal(first, second)) refusal = "Cannot glue a wall to itself.";
        else if (baseline_group_get(first_group.layer, first_group.normal) != baseline_group_get(layer, normal))
            refusal = "Both walls must be in the same baseline membership group.";
        if (!refusal) return g;
        show_alert(refusal);
        // A given wall would be refused again on each turn, so only an interactive pick is asked
        // anew.
        if (from_lisp || given) return nullptr;
    }
}

}  // namespace

// The first baseline is stretched over the second and survives; the second is erased after its
// openings have moved over. On success out2 therefore names an erased entity.
int walls_glue(baseline_group& first, const ads_point, baseline_group* second, const ads_point, ads_name out1,
               ads_name out2, int from_lisp) {
    out1[0] = out1[1] = out2[0] = out2[1] = 0;
    ads_name b1, b2;
    if (ads_ssname(first.set, 0, b1) != RTNORM) return 0;
    baseline_groups picked;
    if (!glue_partner(b1, first, second, picked, b2, from_lisp)) return 0;
    ads_name_set(b1, out1);
    ads_name_set(b2, out2);
    ads_name dummy;
    // Both baselines are read after this, so that their ends are compared in the same UCS.
    baseline_group* whole = enter_group(first, dummy);
    if (!whole) return 0;
    wall_baseline w1, w2;
    glue_plan plan;
    if (!wall_baseline_read(b1, w1, COORD_UCS) || !wall_baseline_read(b2, w2, COORD_UCS) ||
        !baselines_glue_check(w1.line.r.start, w1.line.r.end, w2.line.r.start, w2.line.r.end, w2.start_height,
                              w2.end_height, plan)) {
        show_alert("Both walls must be in alignment.");
        work_ucs_restore();
        return 0;
    }
    ads_point_set(plan.point, plan.replace_start ? w1.line.r.start : w1.line.r.end);
    (plan.replace_start ? w1.start_height : w1.end_height) = plan.height;
    ss_owner update_set;
    ss_new(update_set.ss);
    std::string handle;
    int ok = wall_baseline_write(w1, ENT_MODIFY, COORD_UCS) && ent_handle(b1, handle);
    // The first baseline has changed, so the index built before is dropped ahead of loading the
    // second wall's line.
    wall_current_session->index.clear();
    ads_ssadd(b1, update_set.ss, update_set.ss);
    // Loaded before the second wall is erased, since its intersections tell which neighbours to
    // redraw and which openings to move.
    wall_line* w = ok ? wall_line_get(b2, whole->set) : nullptr;
    if (!w || !baseline_erase_wall(b2)) ok = 0;
    if (ok) {
        for (const wall_intersection& x : w->intersections) {
            // The first wall is already in the update set, so only the other neighbours are added.
            if (x.kind == WALL_MEETS_WALL && !ads_name_equal(x.entity, b1))
                ads_ssadd(x.entity, update_set.ss, update_set.ss);
            // One opening that cannot be moved fails the gluing, and the second baseline then
            // stays, as openings may still refer to it.
            if (x.kind == WALL_MEETS_OPENING && !opening_rebind_baseline(x.entity, handle.c_str())) ok = 0;
        }
    }
    if (ok) {
        ads_ssdel(b2, whole->set);
        ads_entdel(b2);
        wall_current_session->index.clear();
        walls_regenerate_now(update_set.ss, *whole);
    }
    wall_lines_clear();
    work_ucs_restore();
    return ok;
}
