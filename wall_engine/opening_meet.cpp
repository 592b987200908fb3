/*
 * Finds where a straight component edge crosses an opening's circular or elliptical head, and
 * fills the corner between that head and the component with faces. Both meeting routines start
 * from the perpendicular foot of the curve's centre on the line and compare its distance with the
 * radius or semi-axis: equal is a touch, more is a miss, less is a crossing. The two fan routines
 * share one builder, the circle being an ellipse with equal semi-axes.
 */
#include "wall_engine/opening_meet.h"

#include "core/settings.h"
#include "drawing/calc.h"
#include "drawing/vec.h"
#include "wall_engine/wall_geom.h"
#include "wall_engine/wall_mesh.h"

#include <cmath>
#include <numbers>

using planx::settings;

namespace {

constexpr double pi = std::numbers::pi;

double tol() { return settings().fuzzreal_tol; }

// The tested angle in the arc's range, shifted when the range runs through angle 0.
struct arc_range {
    double lo, hi, shift = 0.0;
    bool shifted = false;
    arc_range(double a0, double a1) : lo(a0), hi(a1) {
        // A range through angle 0 is turned so that it starts at 0. From 270 to 90 degrees the
        // shift is 90 and the range 0 to 180; a tested 315 becomes 405, normalized 45, and is
        // inside.
        if (a1 < a0) {
            shifted = true;
            shift = 2 * pi - a0;
            lo = 0.0;
            hi = a1 + shift;
        }
    }
    bool holds(double x) const {
        if (shifted) x = angle_normalize(x + shift);
        return lo <= x && x <= hi;
    }
};

void set_xy(ads_point out, const ads_point c, double x, double y) {
    out[X] = x;
    out[Y] = y;
    out[Z] = c[Z];
}

// The other face's copy of a point: moved thick in plan at phi + pi/2.
void across(const ads_point p, double phi, double thick, ads_point out) {
    ads_polar(p, phi + pi / 2, thick, out);
    out[Z] = p[Z];
}

// Each of the n passes takes two arc points and makes a quad from k on both faces plus two soffit
// strips. s stands before the point at t0, so n = 2 computes five points, t0 to t0 + 4 step. The
// last group ends at the given e instead of a computed point, so the fan meets its neighbour
// without a rounding gap.
int fan(double phi, double t0, double step, int n, double a, double b, const ads_point c, const ads_point k,
        double thick, const ads_point s, const ads_point e, int close) {
    auto q = [&](double t, ads_point out) {
        ads_polar(c, phi, a * std::cos(t), out);
        out[Z] = c[Z] + b * std::sin(t);
    };
    auto four = [&](const ads_point prev, const ads_point p1, const ads_point p2) {
        ads_point k2, prev2, p1b, p2b;
        across(k, phi, thick, k2);
        across(prev, phi, thick, prev2);
        across(p1, phi, thick, p1b);
        across(p2, phi, thick, p2b);
        return wall_face_quad(k, prev, p1, p2, 9) && wall_face_quad(k2, prev2, p1b, p2b, 9) &&
               wall_face_quad(prev, prev2, p1b, p1, 5) && wall_face_quad(p1, p1b, p2b, p2, 5);
    };
    ads_point prev, p1, p2;
    ads_point_set(s, prev);
    double t = t0;
    for (int i = 0; i < n; ++i) {
        q(t, p1);
        t += step;
        q(t, p2);
        t += step;
        if (!four(prev, p1, p2)) return 0;
        ads_point_set(p2, prev);
    }
    q(t, p1);
    if (!four(prev, p1, e)) return 0;
    // Without close the face across the thickness from k to e is left out and the fan is finished.
    if (!close) return 1;
    ads_point e2, k2;
    across(e, phi, thick, e2);
    across(k, phi, thick, k2);
    return wall_face_quad(k, e, e2, k2, 8);
}

}  // namespace

int perp_foot_3d_checked(const ads_point p, const ads_point p1, const ads_point p2, ads_point foot) {
    calc_set_arg(0, p);
    calc_set_arg(1, p1);
    calc_set_arg(2, p2);
    if (!calc_call("DPLP", 3, 1)) return 0;
    // The calculator's result is shared by its callers, so the point is copied out at once.
    ads_point_set(calc_result.point, foot);
    return 1;
}

int arc_line_meet(const ads_point l1, const ads_point l2, const ads_point c, double r, double a0, double a1,
                  ads_point q1, ads_point q2, int* code) {
    ads_point_set(c, q1);
    ads_point_set(c, q2);
    *code = 0;
    ads_point f;
    // With no foot the result is still 1, with code 0 and both points at c, so callers have to
    // look at the code.
    if (!perp_foot_3d_checked(c, l1, l2, f)) return 1;
    const double d = ads_distance(c, f);
    const arc_range range(a0, a1);
    // A line through the centre has no foot direction: its crossings lie along the line.
    const double alpha = d > settings().fuzzpt_tol ? ads_angle(c, f) : ads_angle(l1, l2) + pi / 2;
    if (std::fabs(d - r) <= tol()) {
        if (range.holds(alpha)) {
            *code = 1;
            ads_point_set(f, q1);
        }
        return 1;
    }
    if (d > r) return 1;
    // Half the angle between the two crossings as seen from c. With r 10 and d 5 it is 90 - 30 =
    // 60 degrees; a foot straight above the centre then gives crossings at 30 and 150 degrees.
    const double beta = pi / 2 - std::asin(d / r);
    const double alpha1 = alpha - beta, alpha2 = alpha + beta;
    ads_point p1, p2;
    set_xy(p1, c, c[X] + r * std::cos(alpha1), c[Y] + r * std::sin(alpha1));
    set_xy(p2, c, c[X] + r * std::cos(alpha2), c[Y] + r * std::sin(alpha2));
    if (range.holds(alpha1)) {
        *code = 2;
        ads_point_set(p1, q1);
    }
    if (range.holds(alpha2)) {
        // If the first crossing is off the arc the second goes into q1, so a single point is found
        // there whichever crossing it was.
        if (*code == 0) {
            ads_point_set(p2, q1);
            *code = 2;
        } else {
            ads_point_set(p2, q2);
            *code = 3;
        }
    }
    return 1;
}

int ellipse_line_meet(const ads_point l1, const ads_point l2, const ads_point c, double b, double low, double high,
                      double* t, int* code) {
    *code = 0;
    ads_point f;
    if (!perp_foot_3d_checked(c, l1, l2, f)) return 0;
    const double d = ads_distance(c, f);
    if (std::fabs(d - b) <= tol()) {
        const arc_range range(low, high);
        if (range.holds(ads_angle(c, f))) {
            *code = 1;
            *t = pi / 2;
        }
        // A touch outside the range from low to high counts as no meeting and leaves t alone.
        return *code == 1;
    }
    if (d > b) return 0;
    const double a = std::fabs(l1[X]);
    if (a <= 0.0) return 0;
    ads_point x;
    ads_point_set(f, x);
    // Fifty chords of pi / 100 cover a quarter turn from low, running from x = -a towards the
    // centre, and the first one hit ends the search. If none is hit, x stays at the foot. The
    // angle comes from |x| / a, held to at most 1 for acos: a hit at half of a gives 60 degrees.
    for (int k = 0; k < 50; ++k) {
        const double u0 = low + k * pi / 100, u1 = low + (k + 1) * pi / 100;
        ads_point s0, s1, hit;
        set_xy(s0, c, c[X] - a * std::cos(u0), c[Y] + std::fabs(b * std::sin(u0)));
        set_xy(s1, c, c[X] - a * std::cos(u1), c[Y] + std::fabs(b * std::sin(u1)));
        if (lines_intersect(s0, s1, l1, l2, 1, hit)) {
            ads_point_set(hit, x);
            break;
        }
    }
    *t = std::acos(std::min(1.0, std::fabs(x[X]) / a));
    return 1;
}

int arc_fan_faces(double phi, double t0, double step, int n, double r, const ads_point c, const ads_point k,
                  double thick, const ads_point s, const ads_point e, int close) {
    return fan(phi, t0, step, n, r, r, c, k, thick, s, e, close);
}

int arc_fan_faces_ellipse(double phi, double t0, double step, int n, double a, double b, const ads_point c,
                          const ads_point k, double thick, const ads_point s, const ads_point e, int close) {
    return fan(phi, t0, step, n, a, b, c, k, thick, s, e, close);
}
