/*
 * Solves small point, segment and arc problems, partly with its own formulas and partly through
 * the program's calculator. perp_foot_3d and included_angle go through calc3, which fills shared
 * argument slots; the answer lands in the shared calc_result and has to be read before the next
 * calculator call. arc_to_bulge and arc_length both take the end points from arc_ends and the
 * sweep from included_angle.
 */
#include "drawing/geom2d.h"

#include "core/report.h"
#include "core/settings.h"
#include "drawing/calc.h"
#include "drawing/geo.h"

#include <cmath>
#include <numbers>

using planx::settings;

namespace {

bool same_point(const ads_point a, const ads_point b) {
    return std::fabs(a[X] - b[X]) <= settings().fuzzpt_tol && std::fabs(a[Y] - b[Y]) <= settings().fuzzpt_tol &&
           std::fabs(a[Z] - b[Z]) <= settings().fuzzpt_tol;
}

// The calculator on three points; 1 with its result.
int calc3(const char* fn, const ads_point p0, const ads_point p1, const ads_point p2) {
    calc_set_arg(0, p0);
    calc_set_arg(1, p1);
    calc_set_arg(2, p2);
    return calc_call(fn, 3, settings().spy);
}

void arc_ends(const ent_arc& arc, ads_point start, ads_point end) {
    ads_polar(arc.center, arc.start_angle, arc.radius, start);
    ads_polar(arc.center, arc.end_angle, arc.radius, end);
}

}  // namespace

int polar_along_line(const ads_point base, const ads_point a, const ads_point b, double distance, ads_point out) {
    double x, y, rise;
    // A line that is vertical, or has no length, gives no plan direction, so the whole distance
    // goes into z.
    if (std::fabs(a[X] - b[X]) <= settings().fuzzreal_tol && std::fabs(a[Y] - b[Y]) <= settings().fuzzreal_tol) {
        x = base[X];
        y = base[Y];
        rise = distance;
    } else {
        // The distance is split in the proportion of plan length to full length. With a = (0,0,0),
        // b = (3,0,4) and distance 10, plan is 3, full is 5, h is 6 and rise is 8.
        const double plan = geo_plan_dist(a, b);
        const double full = std::sqrt(plan * plan + (b[Z] - a[Z]) * (b[Z] - a[Z]));
        const double h = distance * plan / full;
        // On a level line h equals the distance but for rounding, which the root would magnify
        // into a false rise.
        rise = std::fabs(distance - h) <= settings().fuzzreal_tol ? 0.0
                                                                  : std::sqrt(std::fabs(distance * distance - h * h));
        ads_point moved;
        ads_polar(base, ads_angle(a, b), h, moved);
        x = moved[X];
        y = moved[Y];
    }
    if (b[Z] < a[Z]) rise = -rise;
    out[X] = x;
    out[Y] = y;
    out[Z] = base[Z] + rise;
    return 1;
}

int point_on_segment(const ads_point a, const ads_point b, const ads_point p) {
    double tx = 0, ty = 0;
    // The exact comparison only guards the division; a nearly vertical segment still gets a
    // fraction here and is sorted out below.
    if (b[X] == a[X]) {
        if (std::fabs(p[X] - a[X]) > settings().fuzzreal_tol) return 0;
    } else {
        tx = (p[X] - a[X]) / (b[X] - a[X]);
    }
    if (b[Y] == a[Y]) {
        if (std::fabs(p[Y] - a[Y]) > settings().fuzzreal_tol) return 0;
    } else {
        ty = (p[Y] - a[Y]) / (b[Y] - a[Y]);
    }
    if (same_point(p, a) || same_point(p, b)) return 1;
    // Here tx is a quotient of tiny numbers and means nothing, so ty alone decides.
    if (std::fabs(b[X] - a[X]) <= settings().fuzzreal_tol && std::fabs(a[X] - p[X]) <= settings().fuzzreal_tol)
        return ty >= 0 && ty <= 1;
    if (std::fabs(b[Y] - a[Y]) <= settings().fuzzreal_tol && std::fabs(a[Y] - p[Y]) <= settings().fuzzreal_tol)
        return tx >= 0 && tx <= 1;
    // On a sloped segment both fractions must agree: for a = (0,0) and b = (10,20), p = (5,10)
    // gives 0.5 twice, while p = (5,12) gives 0.5 and 0.6.
    return std::fabs(tx - ty) <= settings().fuzzreal_tol && ty >= 0 && ty <= 1;
}

int perp_foot_3d(const ads_point p, const ads_point a, const ads_point b, ads_point out) {
    if (!calc3("DPLP", p, a, b)) return 0;
    ads_point_set(calc_result.point, out);
    return 1;
}

int perp_foot_2d(const ads_point p, const ads_point a, const ads_point b, ads_point out) {
    const double dx = b[X] - a[X], dy = b[Y] - a[Y];
    const double l = dx * dx + dy * dy;
    if (l <= 0) return 0;
    // With p = (0,2), a = (0,0) and b = (1,1), l is 2 and the foot is (1,1). The line for y still
    // reads the x of p and a, so out must be a separate array.
    out[X] = ((p[Y] - a[Y]) * dx * dy + a[X] * dy * dy + p[X] * dx * dx) / l;
    out[Y] = ((p[X] - a[X]) * dx * dy + a[Y] * dx * dx + p[Y] * dy * dy) / l;
    out[Z] = 0;
    return 1;
}

void bulge_to_arc(double bulge, const ads_point p1, const ads_point p2, ent_arc& arc) {
    if (bulge == 0.0) {
        show_alert("ERROR: Polyarc bulge must be non-zero to convert to arc.");
        return;
    }
    const double chord = ads_distance(p1, p2);
    // The bulge is the tangent of a quarter of the sweep. Bulge 1 gives theta = pi, e = 0 and r =
    // chord / 2, a half circle centred on the chord's middle.
    const double theta = 4 * std::atan(bulge);
    const double e = std::numbers::pi / 2 - theta / 2;
    // The sign of r is kept for ads_polar: bulge -1 gives e = pi and a negative r, and the two
    // reversals again reach the chord's middle.
    const double r = (chord / 2) / std::cos(e);
    ads_point centre;
    ads_polar(p1, ads_angle(p1, p2) + e, r, centre);
    // The arc's angles run counter-clockwise, so a clockwise segment swaps its ends.
    const double* first = bulge > 0 ? p1 : p2;
    const double* second = bulge > 0 ? p2 : p1;
    ads_point_set(centre, arc.center);
    arc.radius = std::fabs(r);
    arc.start_angle = ads_angle(centre, first);
    arc.end_angle = ads_angle(centre, second);
}

int included_angle(const ads_point apex, const ads_point p1, const ads_point p2, double* out) {
    // On failure out is left untouched, which is why the callers start their angle at 0. The
    // factor after this turns the calculator's degrees into radians.
    if (!calc3("ANG", apex, p1, p2)) return 0;
    *out = calc_result.real * 0.017453292519943295;
    return 1;
}

int arc_to_bulge(const ent_arc& arc, ads_point start, ads_point end, double* bulge) {
    arc_ends(arc, start, end);
    double ang = 0;
    const int ok = included_angle(arc.center, start, end, &ang);
    if (!ok) show_alert("Could not compute the included angle.");
    // The sweep is measured counter-clockwise from start to end, so the bulge is not negative; a
    // half circle gives tan(pi / 4) = 1.
    if (bulge) *bulge = std::tan(ang / 4);
    return ok;
}

double arc_length(const ent_arc& arc) {
    ads_point start, end;
    arc_ends(arc, start, end);
    double ang = 0;
    // An arc whose angle cannot be computed (no radius, coinciding ends) has no length here.
    if (!included_angle(arc.center, start, end, &ang)) return 0.0;
    // The share of the full circle times its circumference: a quarter circle of radius 2 gives
    // 0.25 * 2 * pi * 2 = pi.
    return std::fabs(ang / (2 * std::numbers::pi) * 2 * std::numbers::pi * arc.radius);
}
