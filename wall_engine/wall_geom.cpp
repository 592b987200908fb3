/*
 * Answers plan questions about wall lines: how far, which way one turns from another, whether they
 * are parallel, where they meet and how high a line is at a point. Directions come from
 * remembered_direction, and the known_angle functions fill and normalize entries keyed by
 * coordinates. Angles are compared within the fuzzreal_tol setting. find_nea_point builds on the
 * intersection and elevation functions.
 */
#include "wall_engine/wall_geom.h"

#include "core/report.h"
#include "core/settings.h"
#include "drawing/geom2d.h"
#include "drawing/vec.h"

#include <bit>
#include <cmath>
#include <cstdint>

using planx::settings;

namespace {

constexpr double pi = 3.14159265358979323846;

bool same_direction(double a, double b) { return std::fabs(a - b) <= settings().fuzzreal_tol; }

}  // namespace

double plan_length(const ads_point a, const ads_point b) { return std::hypot(b[0] - a[0], b[1] - a[1]); }

// Also keeps the tolerance beside the result in shared variables. With tol 0.001, apart is about
// 0.004 and the result about 0.000016. Once apart reaches pi/4 the result is 4, which no squared
// sine can reach.
double plan_crossing_min_sin2(double tol) {
    // Each angle is within the tolerance of its direction (normalizing snaps near 0), the reversed
    // one within twice that, and the comparison adds one more: directions more than four
    // tolerances apart (mod pi) always compare unequal.
    const double apart = 4 * tol + 1e-9;
    // 1e-12 over the sine covers the rounding of the cross product and of the angles.
    const double s = apart < pi / 4 ? std::sin(apart) + 1e-12 : 2.0;
    plan_crossing_tol = tol;
    plan_crossing_sin2 = s * s;
    return plan_crossing_sin2;
}

void known_angle_fill(known_angle& k, const ads_point a, const ads_point b) {
    // The key is the exact bits of the four plan coordinates, so 0.0 and -0.0 make different keys;
    // z takes no part.
    k = {{std::bit_cast<std::uint64_t>(a[0]), std::bit_cast<std::uint64_t>(a[1]), std::bit_cast<std::uint64_t>(b[0]),
          std::bit_cast<std::uint64_t>(b[1])},
         ads_angle(a, b),
         0.0,
         0,
         true};
}

double known_angle_normalize(known_angle& k, std::uint64_t tol) {
    k.normalized = angle_normalize(k.angle);
    k.normalized_tol = tol;
    return k.normalized;
}

int plan_turn_compared(const ads_point a1, const ads_point a2, const ads_point b1, const ads_point b2) {
    const double turn = angle_normalize(remembered_direction(b1, b2) - remembered_direction(a1, a2));
    if (std::fabs(turn) <= settings().fuzzreal_tol) return 0;
    // From heading 0 to pi/2 gives 1, to 3pi/2 gives -1; an exact reversal also gives -1.
    return turn < pi ? 1 : -1;
}

bool plan_parallel_compared(const ads_point a1, const ads_point a2, const ads_point b1, const ads_point b2) {
    const double ta = remembered_direction(a1, a2), tb = remembered_direction(b1, b2);
    const double tol = settings().fuzzreal_tol;
    auto same = [&](double x, double y) { return std::fabs(angle_normalize(x - y)) <= tol; };
    return same(ta, tb) || same(ta, angle_normalize(tb + pi));
}

int lines_intersect_compared(const ads_point a1, const ads_point a2, const ads_point b1, const ads_point b2,
                             int segments_only, ads_point out) {
    const double ta = remembered_direction(a1, a2);
    const double tb = remembered_direction(b1, b2);
    const bool parallel = same_direction(ta, tb) || same_direction(ta, angle_normalize(tb + pi));
    if (!parallel) return ads_inters(a1, a2, b1, b2, segments_only ? 1 : 0, out) == RTNORM ? 1 : 0;
    const struct {
        const ads_real* p;
        const ads_real* s1;
        const ads_real* s2;
    } ends[] = {{a1, b1, b2}, {a2, b1, b2}, {b1, a1, a2}, {b2, a1, a2}};
    // Parallel lines meet only where an end of one lies on the other, whatever segments_only says.
    // The first hit wins: for a from x 0 to 10 and b from 4 to 20 on one line, a2 gives x 10.
    for (const auto& e : ends)
        if (point_on_segment(e.s1, e.s2, e.p)) {
            ads_point_set(e.p, out);
            return 1;
        }
    return 0;
}

int elevation_on_line(const ads_point start, const ads_point end, const ads_point point, double* z) {
    // The distance is signed, so that a point behind the start lies below a rising line.
    const double dx = end[0] - start[0], dy = end[1] - start[1];
    const double length2 = dx * dx + dy * dy;
    *z = start[2];
    // From (0,0,0) to (10,0,5), the point (4,3) gives 5 * 40 / 100 = 2. A line without plan length
    // keeps the start's z.
    if (length2 > 0.0) *z += (end[2] - start[2]) * ((point[0] - start[0]) * dx + (point[1] - start[1]) * dy) / length2;
    return 1;
}

int find_nea_point(const ads_point start, const ads_point end, const ads_point picked, ads_point out) {
    ads_point s = {start[0], start[1], 0.0};
    ads_point e = {end[0], end[1], 0.0};
    ads_point p = {picked[0], picked[1], 0.0};
    ads_point across;
    ads_polar(p, ads_angle(s, e) + pi / 2, 1.0, across);
    ads_point at;
    // The unbounded lines are crossed, so the foot may lie beyond either end.
    if (plan_length(s, e) < settings().fuzzpt_tol || !lines_intersect(s, e, p, across, 0, at)) {
        show_alert("ERROR: They don't intersect in find_nea_point().");
        return 0;
    }
    // Written before start and end are read for the height, so out must not share their storage.
    out[0] = at[0];
    out[1] = at[1];
    elevation_on_line(start, end, at, &out[2]);
    return 1;
}
