#include "wall_engine/wall_draw.h"

#include "core/rbuf.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "drawing/ucs.h"
#include "drawing/vec.h"
#include "wall_engine/opening_jambs.h"
#include "wall_engine/wall_ends.h"
#include "wall_engine/wall_generated.h"
#include "wall_engine/wall_geom.h"
#include "wall_engine/wall_mesh.h"
#include "wall_engine/wall_session.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <numbers>
#include <iterator>
#include <vector>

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

// How the sides are cut where many walls end at one point; tests set all_pairs to compare.
end_route cut_route = end_route::beside;
// The cuts left out so far, for the tests to see that a joint was taken as such.
long cuts_left_out = 0;

// More walls than this at a joint before any of their cuts are left out.
constexpr std::size_t joint_walls_all_cut = 4;

// A cut left out must lie this far behind the ones kept (drawing units, in tolerances), so that
// rounding cannot put it among them nor make it share their station.
double shadow_margin() { return 10.0 * settings().fuzzpt_tol; }

// Whether every component of the wall lies centred on its baseline with half thickness t.
bool centred_bands(const wall_line& w, double t) {
    if (w.clines.empty()) return false;
    for (const cline& c : w.clines)
        if (c.comp->half != t || c.comp->offset + c.comp->half != 0.0) return false;
    return true;
}

// The records a wall is drawn from, in the order of its list.
struct draw_records {
    std::vector<wall_intersection*> at;
    std::deque<wall_intersection> made;  // made from the members of its joints
    bool whole = true;                   // every record of the list
    void clear() {
        at.clear();
        made.clear();
        whole = true;
    }
};

// Every record of the wall's list, those of its joints' members made.
void records_whole(const wall_line& w, draw_records& r) {
    r.clear();
    if (!w.intersections.has_joints()) {
        for (wall_intersection& x : w.intersections.own()) r.at.push_back(&x);
        return;
    }
    wall_meetings_walk(w, [&](wall_intersection& x) {
        r.made.push_back(x);
        r.at.push_back(&r.made.back());
        return true;
    });
}

// The cuts a wall's joints can do without. At a joint of walls whose components all lie centred
// on their baselines with one width, the walls nearest in angle on either side of a wall cut its
// sides furthest out, where they begin; the cuts of the walls beyond lie behind, on the part of
// the line that is not drawn. Each wall met there is worked out as a line (where its sides cross
// this wall's, as its cut takes them), and the ones whose crossings lie well behind the furthest
// are marked in omit (in the order of the records), with how far out along the side from the
// joint the furthest of them lies (bound, by end and side). Only where the wall is level, of one
// height and without openings: its sides then run unbroken from the joint, and a cut behind adds
// a station before the first one drawn. Walls in line, or all but, are kept: they cut the end
// across. What the kept cuts give is checked before anything is drawn (shadows_hold).
// At a plain joint (wall_joint.h) of walls of the wall's own style the members are walked in
// angle order from the wall outwards, each side until their crossings fall clearly behind; the
// ones beyond lie further behind still and are left out without their records (hidden), bound
// by the last one walked.
struct joint_shadow {
    draw_records list;   // the records the cuts walk while leaving out
    draw_records every;  // every record, when list is not and a component takes every cut
    bool every_made = false;
    std::vector<char> omit;
    std::array<bool, 2> any = {false, false};
    double bound[2][2] = {{-HUGE_VAL, -HUGE_VAL}, {-HUGE_VAL, -HUGE_VAL}};  // [end][side]
    std::array<long, 2> hidden = {0, 0};  // members left out unmade, by end
    draw_records& all(const wall_line& w) {
        if (list.whole) return list;
        if (!every_made) records_whole(w, every);
        every_made = true;
        return every;
    }
};

// How far out along the sides of the wall the cut of the wall met at its end lies, turning
// counter-clockwise [0] and clockwise [1]; kept for a wall in line, or all but.
struct met {
    const wall_intersection* x;
    double reach[2];
    bool kept;
};

// Within this sine the other wall is kept.
constexpr double in_line_sine = 1e-6;

met met_of(const wall_intersection& x, const wall_line& w, int end, double dx, double dy, double t) {
    const ads_real* joint = end ? w.end : w.start;
    const double ex = end ? -dx : dx, ey = end ? -dy : dy;
    // The sides counter-clockwise and clockwise of that direction are the left and right
    // sides at the start, the right and left ones at the end.
    const int ccw_side = end ? WALL_AT_RIGHT : WALL_AT_LEFT, cw_side = end ? WALL_AT_LEFT : WALL_AT_RIGHT;
    met m{&x, {-HUGE_VAL, -HUGE_VAL}, false};
    const double rx = x.p2[0] - x.p1[0], ry = x.p2[1] - x.p1[1], r = std::sqrt(rx * rx + ry * ry);
    const double c = r > 0.0 ? (ex * rx + ey * ry) / r : 0.0, s = r > 0.0 ? (ex * ry - ey * rx) / r : 0.0;
    if (!(std::fabs(s) > in_line_sine)) {
        m.kept = true;
        return m;
    }
    const double px = (x.p1[0] - joint[0]) * ex + (x.p1[1] - joint[1]) * ey;
    const double py = (x.p1[1] - joint[1]) * ex - (x.p1[0] - joint[0]) * ey;
    for (int k = 0; k < 2; ++k) {
        const double side = k == 0 ? t : -t;
        const double a1 = px + ((side - py) * c - t) / s, a2 = px + ((side - py) * c + t) / s;
        // As the cut takes them: the further crossing from a wall on this side, the
        // nearer from one on the other.
        const int here = k == 0 ? ccw_side : cw_side, there = k == 0 ? cw_side : ccw_side;
        if (x.flags & here) m.reach[k] = std::max(a1, a2);
        else if (x.flags & there) m.reach[k] = std::min(a1, a2);
    }
    return m;
}

// A wall of the same style has the same bands, found without reading them again.
bool plain_beside(const wall_line& w, const wall_intersection& x, double t) {
    return x.line && (x.line->style == w.style || centred_bands(*x.line, t));
}

// The wall's records all made, as the list of every pair has them.
void shadow_whole(const wall_line& w, joint_shadow& js, double t, double dx, double dy) {
    records_whole(w, js.list);
    const double keep_within = 2.0 * shadow_margin();
    bool plain[2] = {true, true};
    static std::array<std::vector<met>, 2> walls;
    // The walls met at each end: worked out as lines only at an end of enough of them.
    static std::array<std::vector<const wall_intersection*>, 2> ending;
    walls[0].clear();
    walls[1].clear();
    ending[0].clear();
    ending[1].clear();
    const std::size_t count = js.list.at.size();
    for (const wall_intersection* x : js.list.at) {
        if (x->kind == WALL_MEETS_OPENING) return;
        const int at_start = x->flags & WALL_AT_START, at_end = x->flags & WALL_AT_END;
        if (x->kind != WALL_MEETS_WALL || (!at_start && !at_end)) continue;
        const int end = at_start ? 0 : 1;
        if ((at_start && at_end) || !plain[end]) {
            plain[0] = plain[1] = false;
            continue;
        }
        if (!plain_beside(w, *x, t)) {
            plain[end] = false;
            continue;
        }
        ending[end].push_back(x);
    }
    for (int end = 0; end < 2; ++end) {
        if (!plain[end] || ending[end].size() <= joint_walls_all_cut) continue;
        for (const wall_intersection* x : ending[end]) walls[end].push_back(met_of(*x, w, end, dx, dy, t));
        double furthest[2] = {-HUGE_VAL, -HUGE_VAL};
        for (const met& m : walls[end])
            for (int k = 0; k < 2; ++k) furthest[k] = std::max(furthest[k], m.reach[k]);
        double bound[2] = {-HUGE_VAL, -HUGE_VAL};
        std::size_t i = 0;
        for (const met& m : walls[end]) {
            if (m.kept || !(m.reach[0] < furthest[0] - keep_within) || !(m.reach[1] < furthest[1] - keep_within)) continue;
            if (js.omit.size() < count) js.omit.resize(count, 0);
            while (js.list.at[i] != m.x) ++i;
            js.omit[i] = 1;
            js.any[end] = true;
            for (int k = 0; k < 2; ++k) bound[k] = std::max(bound[k], m.reach[k]);
        }
        // By the component's sides.
        js.bound[end][SIDE_LEFT] = end ? bound[1] : bound[0];
        js.bound[end][SIDE_RIGHT] = end ? bound[0] : bound[1];
    }
}

// The walk of plain joints above; false where it cannot be shown to hold (shadow_whole then).
bool shadow_by_joints(const wall_line& w, joint_shadow& js, double t, double dx, double dy) {
    const wall_intersections& list = w.intersections;
    if (!list.has_joints()) return false;
    for (int end = 0; end < 2; ++end) {
        wall_joint* j = list.joint(end);
        if (!j) continue;
        if (!j->plain || !j->level || j->z != w.start[2] || j->height != w.start_height || !(j->height > 1e-6))
            return false;
        // Every member found is of the wall's style; one not found yet is not in its list.
        const bool all = j->all_found();
        if (j->styles_differ || j->style != w.style) return false;
        if (!all)
            for (int k : j->unfound) {
                int flags = 0, other_end = 0;
                if (wall_joint_member_meets(w, j->members[static_cast<std::size_t>(k)], &flags, &other_end)) return false;
            }
    }
    const double keep_within = 2.0 * shadow_margin(), slack = shadow_margin();
    static std::array<std::vector<met>, 2> walls;
    walls[0].clear();
    walls[1].clear();
    for (const wall_intersection& x : list.own()) {
        if (x.kind == WALL_MEETS_OPENING) return false;
        const int at_start = x.flags & WALL_AT_START, at_end = x.flags & WALL_AT_END;
        if (x.kind != WALL_MEETS_WALL || (!at_start && !at_end)) continue;
        if ((at_start && at_end) || !plain_beside(w, x, t)) return false;
        const int end = at_start ? 0 : 1;
        walls[end].push_back(met_of(x, w, end, dx, dy, t));
    }
    js.list.clear();
    js.list.whole = false;
    std::vector<const wall_intersection*> left_out;
    // Members whose angle from the wall lies beyond this on both sides meet it clearly apart
    // (wall_line.cpp): they are listed.
    const double clear_from = 10.6 * std::numbers::pi / 180.0, line_zone = 1e-5, two_pi = 2 * std::numbers::pi;
    // Members nearer in angle than this meet it within the mitre limit (wall_line.cpp): not listed.
    const double within_limit = 9.9 * std::numbers::pi / 180.0;
    for (int end = 0; end < 2; ++end) {
        std::vector<met>& mets = walls[end];
        wall_joint* j = list.joint(end);
        long walked = 0, excluded = 0;
        bool stopped[2] = {false, false};
        double stop_reach[2] = {-HUGE_VAL, -HUGE_VAL};
        std::size_t n = 0;
        if (j) {
            n = j->members.size();
            const int self = j->member_of(w.baseline);
            if (self < 0) return false;
            const double own_angle = j->members[static_cast<std::size_t>(self)].angle;
            const std::size_t rank = static_cast<std::size_t>(j->angle_rank[static_cast<std::size_t>(self)]);
            double furthest[2] = {-HUGE_VAL, -HUGE_VAL};
            for (const met& m : mets)
                for (int k = 0; k < 2; ++k) furthest[k] = std::max(furthest[k], m.reach[k]);
            auto phi_of = [&](const wall_joint_member& m) {
                double phi = std::fmod(m.angle - own_angle, two_pi);
                if (phi < 0) phi += two_pi;
                return phi;
            };
            // Makes the member's record when the wall's list has it; its met, or null.
            auto walk = [&](int k) -> const met* {
                ++walked;
                wall_joint_member& m = j->members[static_cast<std::size_t>(k)];
                wall_intersection x;
                if (!wall_joint_member_meets(w, m, x)) {
                    ++excluded;
                    return nullptr;
                }
                ads_name_set(m.entity, x.entity);
                x.kind = WALL_MEETS_WALL;
                ads_point_set(m.a, x.p1);
                ads_point_set(m.b, x.p2);
                x.entry = m.entry;
                x.line = m.line;
                js.list.made.push_back(x);
                mets.push_back(met_of(js.list.made.back(), w, end, dx, dy, t));
                for (int s = 0; s < 2; ++s) furthest[s] = std::max(furthest[s], mets.back().reach[s]);
                return &mets.back();
            };
            // Counter-clockwise [0] and clockwise [1] from the wall, up to the zone in line. The
            // members well within the mitre limit of it are not in its list: passed over at once.
            for (int side = 0; side < 2; ++side) {
                auto away_at = [&](std::size_t step) {
                    const std::size_t at = side == 0 ? (rank + step) % n : (rank + n - step) % n;
                    const double phi = phi_of(j->members[static_cast<std::size_t>(j->by_angle[at])]);
                    return side == 0 ? phi : two_pi - phi;
                };
                std::size_t low = 1, high = n;  // the first step at least within_limit away
                while (low < high) {
                    const std::size_t mid = low + (high - low) / 2;
                    if (away_at(mid) < within_limit) low = mid + 1;
                    else high = mid;
                }
                walked += static_cast<long>(low) - 1;
                excluded += static_cast<long>(low) - 1;
                for (std::size_t step = low; step < n; ++step) {
                    const std::size_t at = side == 0 ? (rank + step) % n : (rank + n - step) % n;
                    const int k = j->by_angle[at];
                    const double away = away_at(step);
                    if (!(away < std::numbers::pi - line_zone)) break;
                    const met* m = walk(k);
                    if (m && away > clear_from && m->reach[side] < furthest[side] - keep_within - slack) {
                        stopped[side] = true;
                        stop_reach[side] = m->reach[side];
                        break;
                    }
                }
            }
            // The zone in line, about the angle opposite the wall's.
            double opposite = own_angle + std::numbers::pi - line_zone;
            if (opposite > std::numbers::pi) opposite -= two_pi;
            auto from = std::lower_bound(j->by_angle.begin(), j->by_angle.end(), opposite, [&](int k, double a) {
                return j->members[static_cast<std::size_t>(k)].angle < a;
            });
            std::size_t at = static_cast<std::size_t>(from - j->by_angle.begin()) % n;
            for (std::size_t step = 0; step < n; ++step, at = (at + 1) % n) {
                const int k = j->by_angle[at];
                const double phi = phi_of(j->members[static_cast<std::size_t>(k)]);
                // Rounding may start it a member early.
                if (phi < std::numbers::pi - line_zone && phi > std::numbers::pi - 2 * line_zone) continue;
                if (!(phi >= std::numbers::pi - line_zone && phi <= std::numbers::pi + line_zone)) break;
                walk(k);
            }
            if (walked > static_cast<long>(n) - 1) return false;  // a member walked twice
            if (walked < static_cast<long>(n) - 1 && !stopped[0] && !stopped[1]) return false;
        }
        const long unwalked = j ? static_cast<long>(n) - 1 - walked : 0;
        const long listed = static_cast<long>(mets.size()) + unwalked;
        if (listed <= static_cast<long>(joint_walls_all_cut)) {
            if (unwalked > 0) return false;
            continue;
        }
        double furthest[2] = {-HUGE_VAL, -HUGE_VAL};
        for (const met& m : mets)
            for (int k = 0; k < 2; ++k) furthest[k] = std::max(furthest[k], m.reach[k]);
        double bound[2] = {-HUGE_VAL, -HUGE_VAL};
        if (unwalked > 0) {
            // Beyond the walk on one side the crossings fall further behind on that side, and lie
            // behind the joint (below 0) on the other.
            for (int side = 0; side < 2; ++side) {
                const double most = std::max(stopped[side] ? stop_reach[side] + slack : -HUGE_VAL,
                                             stopped[1 - side] ? slack : -HUGE_VAL);
                if (!(most < furthest[side] - keep_within)) return false;
                bound[side] = most;
            }
            js.hidden[end] = unwalked;
            js.any[end] = true;
        }
        for (const met& m : mets) {
            if (m.kept || !(m.reach[0] < furthest[0] - keep_within) || !(m.reach[1] < furthest[1] - keep_within)) continue;
            left_out.push_back(m.x);
            js.any[end] = true;
            for (int k = 0; k < 2; ++k) bound[k] = std::max(bound[k], m.reach[k]);
        }
        js.bound[end][SIDE_LEFT] = end ? bound[1] : bound[0];
        js.bound[end][SIDE_RIGHT] = end ? bound[0] : bound[1];
    }
    // The list: the records of their own, with the members' records kept, by entry descending;
    // members left out are not in it.
    std::sort(left_out.begin(), left_out.end());
    auto is_left_out = [&](const wall_intersection* x) { return std::binary_search(left_out.begin(), left_out.end(), x); };
    std::vector<wall_intersection*> members;
    for (wall_intersection& x : js.list.made)
        if (!is_left_out(&x)) members.push_back(&x);
    std::sort(members.begin(), members.end(), [](const wall_intersection* a, const wall_intersection* b) {
        return a->entry > b->entry;
    });
    std::size_t p = 0;
    auto place = [&](wall_intersection* x, bool out) {
        js.list.at.push_back(x);
        if (out) {
            js.omit.resize(js.list.at.size(), 0);
            js.omit.back() = 1;
        }
    };
    for (wall_intersection& x : list.own()) {
        for (; p < members.size() && members[p]->entry > x.entry; ++p) place(members[p], false);
        place(&x, is_left_out(&x));
    }
    for (; p < members.size(); ++p) place(members[p], false);
    js.omit.resize(js.list.at.size(), 0);
    return true;
}

void shadowed_walls(const wall_line& w, joint_shadow& js) {
    js.any = {false, false};
    js.omit.clear();
    js.hidden = {0, 0};
    js.every_made = false;
    js.every.clear();
    for (auto& b : js.bound) b[0] = b[1] = -HUGE_VAL;
    auto whole = [&] {
        records_whole(w, js.list);
        js.omit.clear();
    };
    if (cut_route == end_route::all_pairs || w.clines.empty()) return whole();
    const double t = w.clines.front().comp->half;
    if (!(t > 0.0) || !centred_bands(w, t) || w.start[2] != w.end[2] || w.start_height != w.end_height) return whole();
    // The direction the wall leaves each end in, of length one.
    double dx = w.end[0] - w.start[0], dy = w.end[1] - w.start[1];
    const double len = std::sqrt(dx * dx + dy * dy);
    if (!(len > 0.0)) return whole();
    dx /= len;
    dy /= len;
    if (shadow_by_joints(w, js, t, dx, dy)) return;
    js.any = {false, false};
    js.omit.clear();
    js.hidden = {0, 0};
    for (auto& b : js.bound) b[0] = b[1] = -HUGE_VAL;
    shadow_whole(w, js, t, dx, dy);
}

// The shadow of the wall about to be drawn, kept with its room from one wall to the next.
joint_shadow& shadow_of(const wall_line& w) {
    static joint_shadow js;
    shadowed_walls(w, js);
    return js;
}

// Where the sides of a component begin at its start and end at its end, from the cuts of the
// walls kept there: the furthest out on each side.
struct joint_reach {
    double dist[2][2] = {};  // [end][side]
    bool seen[2][2] = {};
    void take(int end, int side, const edge_points& list, std::size_t from) {
        for (std::size_t k = from; k < list.size(); ++k) {
            const double d = list[k].dist;
            if (!seen[end][side] || (end ? d < dist[end][side] : d > dist[end][side])) dist[end][side] = d;
            seen[end][side] = true;
        }
    }
};

// Whether leaving the cuts out gives the sides what all the cuts give them: on each side at
// each end, the cuts kept reach beyond those left out, nothing else breaks the side before
// (after, at the end), and at the end the cut it ends at closes its whole height, so that what
// lies beyond is not drawn. The caps the ends not met will get are counted in.
bool shadows_hold(const cline_draw_state& st, const wall_line& w, const cline& c, const std::array<bool, 2>& used,
                  const joint_shadow& js, const joint_reach& reach, int start_joined, int end_joined) {
    const double m = shadow_margin(), length = ads_distance(c.start, c.end);
    const wall_comp& k = *c.comp;
    const double bottom = w.start[2] + comp_bottom_offset(w, k, 0), top = bottom + comp_height(w, k, 0);
    const double half_tol = settings().fuzzreal_tol / 2;
    double ux, uy;
    plan_cos_sin(st.theta, &ux, &uy);
    const double mid[2] = {(c.start[0] + c.end[0]) / 2, (c.start[1] + c.end[1]) / 2};
    for (int end = 0; end < 2; ++end) {
        if (!used[end]) continue;
        const ads_real* joint = end ? w.end : w.start;
        const double joint_dist = (joint[0] - mid[0]) * ux + (joint[1] - mid[1]) * uy;
        for (int side = 0; side < 2; ++side) {
            const double out = js.bound[end][side];
            if (out == -HUGE_VAL) continue;
            if (!reach.seen[end][side]) return false;
            const double d = reach.dist[end][side];
            if (end ? !(d <= joint_dist - out - m) : !(d >= joint_dist + out + m)) return false;
            auto breaks = [&](double dist, int ends) { return end ? dist >= d - m && ends != 0 : dist <= d + m && ends != 1; };
            const edge_points& list = side == SIDE_LEFT ? st.left : st.right;
            bool closes = !end;
            for (const edge_point& e : list) {
                if (breaks(e.dist, e.ends)) return false;
                if (end && e.dist == d && e.ends == 0 && e.point[2] <= bottom + half_tol &&
                    e.point[2] + e.height >= top - half_tol)
                    closes = true;
            }
            if (!closes) return false;
            if (!end && !end_joined && breaks(length / 2, 0)) return false;
            if (end && !start_joined && breaks(-length / 2, 1)) return false;
        }
    }
    return true;
}

// The cuts of walls and openings and the end caps of one component. The cuts of the walls its
// joints can do without are left out where the component allows it and what is left shows the same (else all
// are made). 1, or 0 after the alert.
int cut_and_cap(const ads_name group_set, cline_draw_state& st, wall_line& w, const cline& c, joint_shadow& js) {
    std::array<bool, 2> shadowed = js.any;
    int start_joined = 0, end_joined = 0;
    // The walls in line at each end; of those, the ones whose components meet this one there.
    // Kept from one component to the next, as nothing drawn from here comes back to a wall's
    // cuts: a component seldom meets more than two walls at an end.
    static end_neighbours in_line, in_line_joined;
    // A butt end takes every cut on its own side: the order of the cuts by angle does not hold.
    if (c.start_butt) shadowed[0] = false;
    if (c.end_butt) shadowed[1] = false;
    // An end whose members are left out unmade is cut by them all through the whole list.
    bool leave_out_first = shadowed[0] || shadowed[1];
    for (int end = 0; end < 2; ++end)
        if (js.hidden[end] > 0 && !shadowed[end]) leave_out_first = false;
    for (bool leave_out = leave_out_first;; leave_out = false) {
        start_joined = end_joined = 0;
        for (int end = 0; end < 2; ++end) {
            in_line[end].clear();
            in_line_joined[end].clear();
        }
        st.cuts = 0;
        st.left.clear();
        st.right.clear();
        joint_reach reach;
        long left_out = 0;
        ads_point jamb_a = {0, 0, 0}, jamb_b = {0, 0, 0};
        cuts_batched cuts(st);
        if (leave_out)
            for (int end = 0; end < 2; ++end)
                if (shadowed[end]) left_out += js.hidden[end];
        draw_records& records = leave_out ? js.list : js.all(w);
        for (std::size_t i = 0; i < records.at.size(); ++i) {
            wall_intersection& x = *records.at[i];
            if (x.kind == WALL_MEETS_WALL) {
                const int end = x.flags & WALL_AT_START ? 0 : x.flags & WALL_AT_END ? 1 : -1;
                if (leave_out && end >= 0 && shadowed[end] && js.omit[i]) {
                    ++left_out;
                    continue;
                }
                const std::size_t left_from = st.cut_left.size(), right_from = st.cut_right.size();
                int joins_start = 0, joins_end = 0;
                if (!component_cut_by_walls(group_set, st, w, x, c, &joins_start, &joins_end)) return 0;
                if (leave_out && end >= 0 && shadowed[end] && !(x.flags & (end ? WALL_AT_START : WALL_AT_END))) {
                    reach.take(end, SIDE_LEFT, st.cut_left, left_from);
                    reach.take(end, SIDE_RIGHT, st.cut_right, right_from);
                }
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
        cuts.finish();
        // Nothing is drawn before this point: where leaving cuts out would show, all are made.
        if (leave_out && !shadows_hold(st, w, c, shadowed, js, reach, start_joined, end_joined)) continue;
        if (leave_out) cuts_left_out += left_out;
        break;
    }
    // At an end other walls meet, only the walls in line that meet this component there give it a
    // step: a finish that goes over to the other face where walls meet head to head or tail to
    // tail is met there by the stem alone, whose stud or finish closes it.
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
        cline_cut_by_wall_sides(d, c, st, left, right, span, x.flags);
        if (x.flags & WALL_AT_START) *start_joined = 1;
        if (x.flags & WALL_AT_END) *end_joined = 1;
    }
    return 1;
}

wall_cut_route::wall_cut_route(end_route route) : before_(cut_route), left_out_before_(cuts_left_out) {
    cut_route = route;
}

long wall_cut_route::left_out() const { return cuts_left_out - left_out_before_; }

wall_cut_route::~wall_cut_route() { cut_route = before_; }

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
    joint_shadow& js = shadow_of(w);
    if (one_mesh && !wall_mesh_begin(w.clines.front().comp->props.get(), layer)) return discard_wall();
    for (const cline& c : w.clines) {
        if (!one_mesh && !wall_mesh_begin(c.comp->props.get(), layer)) return discard_wall();
        ++s.vertex_group;
        s.props = c.comp->props.get();
        state_for_cline(st, c);
        if (!cut_and_cap(group_set, st, w, c, js) || !walk_sides(st, w, c)) return discard_wall();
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
    joint_shadow& js = shadow_of(w);
    for (const cline& c : w.clines) {
        wall_template_set_props(c.comp->props.get(), s.templates.line, 0, layer);
        state_for_cline(st, c);
        if (!cut_and_cap(group_set, st, w, c, js) || !walk_sides(st, w, c)) return discard_wall();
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
