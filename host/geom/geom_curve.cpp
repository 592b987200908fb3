/*
 * Builds line, arc and ellipse pieces in the plane, and measures, searches, cuts, reverses and
 * maps them. A piece runs over a parameter t from 0 to 1; on arcs and ellipses t stands for the
 * angle start + sweep * t, and a negative sweep runs clockwise. conic_at turns an angle into a
 * point, conic_angle goes back, and conic_param turns an angle into t, which the extents and
 * closest-point searches rely on. Ellipse lengths and nearest points are found numerically. The
 * functions leave the given curve unchanged and share no state.
 */
#include "host/geom/geom_curve.h"

#include "host/geom/geom_curve_detail.h"

#include <algorithm>
#include <limits>

namespace planx::geom {

using namespace curve_detail;

namespace {

// Samples per whole turn when an ellipse is searched numerically.
constexpr int kSamplesPerTurn = 64;

// Zero counts as positive, so a piece without sweep is treated as counter-clockwise.
double sign_of(double v) { return v < 0 ? -1 : 1; }

// The derivative of conic_at by the angle for an ellipse; its length is the speed that
// ellipse_length integrates.
Vec2 ellipse_derivative(const Curve& c, double angle) {
    return add(mul(c.major, -std::sin(angle)), mul(ellipse_minor(c), std::cos(angle)));
}

// Adaptive Simpson over an ellipse's speed: its length between two eccentric angles.
double simpson(const Curve& c, double a, double b, double fa, double fm, double fb, double whole, double eps,
               int depth) {
    double m = (a + b) / 2, lm = (a + m) / 2, rm = (m + b) / 2;
    // The speeds at both ends and the middle are handed down, so each level works out only two new
    // ones.
    double flm = len(ellipse_derivative(c, lm)), frm = len(ellipse_derivative(c, rm));
    double left = (m - a) / 6 * (fa + 4 * flm + fm), right = (b - m) / 6 * (fm + 4 * frm + fb);
    double delta = left + right - whole;
    // Halving the step cuts Simpson's error about sixteenfold, so delta is about 15 times the
    // error left. That explains both the test and the correction added; depth bounds the recursion
    // if the tolerance is never met.
    if (depth <= 0 || std::fabs(delta) <= 15 * eps) return left + right + delta / 15;
    // Each half gets half the tolerance, so the errors together stay within eps.
    return simpson(c, a, m, fa, flm, fm, left, eps / 2, depth - 1) +
           simpson(c, m, b, fm, frm, fb, right, eps / 2, depth - 1);
}

double ellipse_length(const Curve& c, double a, double b) {
    // Whole quarters first, so that the recursion never starts from a symmetric guess.
    int parts = std::max(1, static_cast<int>(std::ceil(std::fabs(b - a) / (std::numbers::pi / 4))));
    double total = 0;
    // A part spans about pi/4 at most, so a sweep from 0 to 2 pi takes 8 parts. A zero span still
    // runs once and adds nothing.
    for (int i = 0; i < parts; ++i) {
        double x0 = a + (b - a) * i / parts, x1 = a + (b - a) * (i + 1) / parts;
        double f0 = len(ellipse_derivative(c, x0)), f1 = len(ellipse_derivative(c, x1));
        double fm = len(ellipse_derivative(c, (x0 + x1) / 2));
        double whole = (x1 - x0) / 6 * (f0 + 4 * fm + f1);
        total += simpson(c, x0, x1, f0, fm, f1, whole, 1e-13 * std::max(1.0, std::fabs(whole)), 40);
    }
    // A clockwise sweep integrates backwards and gives a negative total.
    return std::fabs(total);
}

// The eccentric angle in [lo, hi] of the point of an ellipse nearest to `p`: the best of a set of
// samples, then the root of the distance's derivative next to it (Newton's steps kept inside a
// shrinking bracket).
double ellipse_nearest_angle(const Curve& c, Vec2 p, double lo, double hi) {
    // A whole turn gets 64 intervals and a quarter turn 16; shorter ranges get no fewer than 8.
    // Callers must pass lo <= hi.
    int n = std::max(8, static_cast<int>(std::ceil((hi - lo) / kTwoPi * kSamplesPerTurn)));
    int best = 0;
    double best_d = std::numeric_limits<double>::infinity();
    for (int i = 0; i <= n; ++i) {
        double d = dist(conic_at(c, lo + (hi - lo) * i / n), p);
        if (d < best_d) best_d = d, best = i;
    }
    // g is the derivative of half the squared distance; it rises through zero at a minimum.
    auto g = [&](double th) { return dot(sub(conic_at(c, th), p), ellipse_derivative(c, th)); };
    // The bracket reaches one sample to either side of the best one, cut off at the ends of the
    // range.
    double l = lo + (hi - lo) * std::max(0, best - 1) / n, r = lo + (hi - lo) * std::min(n, best + 1) / n;
    double gl = g(l), gr = g(r);
    double at = lo + (hi - lo) * best / n;
    // If the distance does not fall on going inward from an end sample, that end is the nearest
    // point of the range.
    if (gl >= 0 && best == 0) return lo;
    if (gr <= 0 && best == n) return hi;
    // Without a change from falling to rising there is no bracketed minimum to refine, so the
    // sample itself is the answer.
    if (!(gl < 0 && gr > 0)) return at;
    double th = at;
    // Throughout the loop g is negative at l and positive at r, so the minimum stays between them
    // while the bracket shrinks.
    for (int i = 0; i < 100 && r - l > 1e-15 * std::max(1.0, std::fabs(th)); ++i) {
        double gv = g(th);
        if (gv == 0) break;
        (gv < 0 ? l : r) = th;
        Vec2 d1 = ellipse_derivative(c, th);
        // The derivative of g, using that the second derivative of an ellipse point is the centre
        // minus that point. Where it is not positive, Newton's step could head away from the
        // minimum, so the bracket is halved instead.
        double slope = dot(d1, d1) - dot(sub(conic_at(c, th), p), sub(conic_at(c, th), c.centre));
        double next = slope > 0 ? th - gv / slope : (l + r) / 2;
        th = next > l && next < r ? next : (l + r) / 2;
    }
    return th;
}

}  // namespace

namespace curve_detail {

// The minor half-axis is derived, not stored, so it lies on the same side of major for every
// ellipse. This is why a mirrored ellipse needs its angles reversed in curve_mapped.
Vec2 ellipse_minor(const Curve& c) { return mul(perp(c.major), c.ratio); }
double semi_major(const Curve& c) { return c.kind == CurveKind::Arc ? c.radius : len(c.major); }
double semi_minor(const Curve& c) { return c.kind == CurveKind::Arc ? c.radius : len(c.major) * c.ratio; }

// For an ellipse the angle is the eccentric one, which in general is not the direction from the
// centre to the point.
Vec2 conic_at(const Curve& c, double angle) {
    if (c.kind == CurveKind::Arc) return polar(c.centre, c.radius, angle);
    return add(c.centre, add(mul(c.major, std::cos(angle)), mul(ellipse_minor(c), std::sin(angle))));
}

double conic_angle(const Curve& c, Vec2 p) {
    Vec2 v = sub(p, c.centre);
    if (c.kind == CurveKind::Arc) return angle_of(v);
    double a2 = dot(c.major, c.major);
    if (!(a2 > 0) || !(c.ratio > 0)) return 0;
    // Dividing by the squared axis length, and by the ratio for the minor part, recovers the sine
    // and cosine that conic_at multiplied in.
    return std::atan2(dot(v, perp(c.major)) / (a2 * c.ratio), dot(v, c.major) / a2);
}

std::optional<double> conic_param(const Curve& c, double angle, bool extend, double tol) {
    double w = std::fabs(c.sweep);
    // How far the angle lies from the start, measured in the direction of travel. With start 0 and
    // sweep -pi/2, the angle 3 pi/2 gives o = pi/2, hence t = 1.
    double o = norm_angle(sign_of(c.sweep) * (angle - c.start));
    if (curve_closed(c)) return o / kTwoPi;
    // Turns the length tol into an angle by dividing by the radius: 0.01 on a radius of 10 is
    // 0.001 radians.
    double at = w > 0 ? tol * w / param_scale(c) : 0;
    if (!(w > 0)) {
        if (std::min(o, kTwoPi - o) <= at) return 0.0;
        return std::nullopt;
    }
    if (o <= w) return o / w;
    double beyond = o - w, before = kTwoPi - o;
    // Off the piece, t continues past whichever end is closer by angle. For a quarter arc from 0,
    // the angle pi gives t = 2 and 7 pi/4 gives t = -0.5.
    if (extend) return beyond <= before ? o / w : -before / w;
    // An angle just off the piece snaps to the end it nearly touches.
    if (beyond <= at) return 1.0;
    if (before <= at) return 0.0;
    return std::nullopt;
}

// The length that one unit of t stands for, used to convert tolerances. For an ellipse it is an
// estimate from the mean half-axis, which avoids the integration in curve_length.
double param_scale(const Curve& c) {
    switch (c.kind) {
    case CurveKind::Line: return dist(c.a, c.b);
    case CurveKind::Arc: return c.radius * std::fabs(c.sweep);
    case CurveKind::Ellipse: return (semi_major(c) + semi_minor(c)) / 2 * std::fabs(c.sweep);
    }
    return 0;
}

}  // namespace curve_detail

Curve curve_line(Vec2 a, Vec2 b) {
    Curve c;
    c.kind = CurveKind::Line;
    c.a = a;
    c.b = b;
    return c;
}

Curve curve_arc(Vec2 centre, double radius, double start, double sweep) {
    Curve c;
    c.kind = CurveKind::Arc;
    c.centre = centre;
    c.radius = radius;
    c.start = start;
    // No arc covers more than one turn in either direction.
    c.sweep = std::clamp(sweep, -kTwoPi, kTwoPi);
    return c;
}

Curve curve_arc_ccw(Vec2 centre, double radius, double start, double end) {
    double sweep = norm_angle(end - start);
    // Equal angles mean a whole circle, not an empty arc, since norm_angle gives 0 for both.
    return curve_arc(centre, radius, start, sweep > 0 ? sweep : kTwoPi);
}

Curve curve_circle(Vec2 centre, double radius) { return curve_arc(centre, radius, 0, kTwoPi); }

Curve curve_ellipse(Vec2 centre, Vec2 major, double ratio, double start, double end) {
    Curve c;
    c.kind = CurveKind::Ellipse;
    c.centre = centre;
    c.major = major;
    c.ratio = ratio;
    c.start = start;
    // The angles are eccentric, measured from major, and as with arcs equal ones give the whole
    // ellipse.
    double sweep = norm_angle(end - start);
    c.sweep = sweep > 0 ? sweep : kTwoPi;
    return c;
}

void curve_ccw_range(const Curve& c, double& start, double& end) {
    // A clockwise piece is described from its far end: start pi/2 with sweep -pi/2 gives the range
    // 0 to pi/2. For a full turn, start and end come out equal up to rounding.
    double s = c.sweep >= 0 ? c.start : c.start + c.sweep;
    start = norm_angle(s);
    end = norm_angle(s + std::fabs(c.sweep));
}

bool curve_closed(const Curve& c) {
    // The small margin lets a full turn that lost its last digits to rounding still count as
    // closed.
    return c.kind != CurveKind::Line && std::fabs(c.sweep) >= kTwoPi * (1 - 1e-12);
}

double curve_length(const Curve& c) {
    switch (c.kind) {
    case CurveKind::Line: return dist(c.a, c.b);
    case CurveKind::Arc: return c.radius * std::fabs(c.sweep);
    case CurveKind::Ellipse: return ellipse_length(c, c.start, c.start + c.sweep);
    }
    return 0;
}

Vec2 curve_point(const Curve& c, double t) {
    if (c.kind == CurveKind::Line) return add(c.a, mul(sub(c.b, c.a), t));
    return conic_at(c, c.start + c.sweep * t);
}

Vec2 curve_tangent(const Curve& c, double t) {
    Vec2 d;
    if (c.kind == CurveKind::Line) {
        d = sub(c.b, c.a);
    } else {
        double angle = c.start + c.sweep * t;
        d = c.kind == CurveKind::Arc ? mul(Vec2{-std::sin(angle), std::cos(angle)}, c.radius)
                                     : ellipse_derivative(c, angle);
        // The derivative is taken by angle, so a clockwise piece needs it flipped to point along
        // growing t.
        d = mul(d, sign_of(c.sweep));
        // A piece without sweep has no direction and gives a zero vector, as a line of zero length
        // does.
        if (c.sweep == 0) d = {0, 0};
    }
    double l = len(d);
    return l > 0 ? mul(d, 1 / l) : Vec2{0, 0};
}

Rect curve_extents(const Curve& c) {
    Rect r = geom_rect(curve_start(c), curve_end(c));
    if (c.kind == CurveKind::Line) return r;
    // The angles where the piece turns in x or in y.
    std::vector<double> turns;
    if (c.kind == CurveKind::Arc) {
        turns = {0, std::numbers::pi / 2, std::numbers::pi, 3 * std::numbers::pi / 2};
    } else {
        Vec2 n = ellipse_minor(c);
        // Along x the ellipse is major.x cos + n.x sin, which is extreme at atan2(n.x, major.x)
        // and half a turn further; y works alike.
        double tx = std::atan2(n.x, c.major.x), ty = std::atan2(n.y, c.major.y);
        turns = {tx, tx + std::numbers::pi, ty, ty + std::numbers::pi};
    }
    // Only turning points on the piece widen the box. A quarter arc from 0 to pi/2 gains nothing
    // from the angles pi and 3 pi/2, and its ends already fix the box.
    for (double angle : turns)
        if (conic_param(c, angle, false, 0)) r = grow(r, conic_at(c, angle));
    return r;
}

double curve_closest(const Curve& c, Vec2 p, bool extend) {
    switch (c.kind) {
    case CurveKind::Line: {
        Vec2 d = sub(c.b, c.a);
        double l2 = dot(d, d);
        if (!(l2 > 0)) return 0;
        double t = dot(sub(p, c.a), d) / l2;
        return extend ? t : std::clamp(t, 0.0, 1.0);
    }
    case CurveKind::Arc: {
        // Seen from the centre, all points of the arc are equally near, so the start is chosen.
        if (p.x == c.centre.x && p.y == c.centre.y) return 0;
        // The nearest point of the full circle lies in the direction of p. If the arc does not
        // reach that direction, the nearer end is taken.
        if (auto t = conic_param(c, angle_of(sub(p, c.centre)), extend, 0)) return *t;
        return dist(p, curve_start(c)) <= dist(p, curve_end(c)) ? 0 : 1;
    }
    case CurveKind::Ellipse: {
        if (!extend && !curve_closed(c)) {
            // The search needs an ascending range, while a clockwise sweep puts the end below the
            // start.
            double lo = std::min(c.start, c.start + c.sweep), hi = std::max(c.start, c.start + c.sweep);
            double angle = ellipse_nearest_angle(c, p, lo, hi);
            return std::clamp((angle - c.start) / c.sweep, 0.0, 1.0);
        }
        // A closed or extended ellipse is searched over the whole turn, and conic_param then maps
        // the angle to t, possibly outside 0 to 1.
        double angle = ellipse_nearest_angle(c, p, c.start, c.start + kTwoPi);
        return conic_param(c, angle, true, 0).value_or(0);
    }
    }
    return 0;
}

std::optional<double> curve_param(const Curve& c, Vec2 p, double tol) {
    double t = curve_closest(c, p);
    if (dist(curve_point(c, t), p) <= tol) return t;
    return std::nullopt;
}

Curve curve_sub(const Curve& c, double t0, double t1) {
    if (c.kind == CurveKind::Line) return curve_line(curve_point(c, t0), curve_point(c, t1));
    Curve out = c;
    out.start = c.start + c.sweep * t0;
    // For a closed curve t1 may pass 1, which carries the piece over the seam; t1 below t0
    // reverses its direction.
    out.sweep = std::clamp(c.sweep * (t1 - t0), -kTwoPi, kTwoPi);
    return out;
}

std::vector<Curve> curve_split(const Curve& c, std::vector<double> params, double tol) {
    double scale = param_scale(c);
    // The tolerance as a step in t: 0.01 on a length of 10 is 0.001. For a piece without length it
    // becomes 1, which rules out every cut on an open piece.
    double pt = scale > 0 ? tol / scale : 1;
    bool closed = curve_closed(c);
    std::vector<double> cuts;
    for (double t : params) {
        // A NaN would break the ordering that the sort depends on.
        if (!std::isfinite(t)) continue;
        if (closed) {
            // On a closed curve parameters wrap, so 1.25 becomes 0.25 and -0.25 becomes 0.75.
            // Those near the seam all become 0 and merge into one cut.
            t -= std::floor(t);
            cuts.push_back(t < pt || t > 1 - pt ? 0 : t);
        } else if (t > pt && t < 1 - pt) {
            cuts.push_back(t);
        }
    }
    std::sort(cuts.begin(), cuts.end());
    // Needs sorted cuts; each is compared with the last one kept, so no piece shorter than the
    // tolerance arises between neighbours.
    cuts.erase(std::unique(cuts.begin(), cuts.end(), [&](double x, double y) { return y - x <= pt; }), cuts.end());
    // The first and last cuts are also neighbours across the seam, which the pass above cannot
    // see.
    if (closed && cuts.size() > 1 && cuts.front() + 1 - cuts.back() <= pt) cuts.pop_back();
    if (cuts.empty()) return {c};
    std::vector<Curve> out;
    if (closed) {
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i) out.push_back(curve_sub(c, cuts[i], cuts[i + 1]));
        // The last piece crosses the seam: cuts at 0.25 and 0.75 give 0.25 to 0.75 and 0.75 to
        // 1.25. A single cut gives one full turn that starts there.
        out.push_back(curve_sub(c, cuts.back(), cuts.front() + 1));
        return out;
    }
    double from = 0;
    for (double t : cuts) {
        out.push_back(curve_sub(c, from, t));
        from = t;
    }
    out.push_back(curve_sub(c, from, 1));
    return out;
}

Curve curve_reverse(const Curve& c) {
    if (c.kind == CurveKind::Line) return curve_line(c.b, c.a);
    Curve out = c;
    out.start = c.start + c.sweep;
    out.sweep = -c.sweep;
    return out;
}

Curve curve_from_bulge(Vec2 a, Vec2 b, double bulge) {
    // A zero bulge has no finite centre and would divide by zero below.
    if (bulge == 0 || !std::isfinite(bulge) || (a.x == b.x && a.y == b.y)) return curve_line(a, b);
    Vec2 chord = sub(b, a);
    // The centre sits on the chord's perpendicular bisector, (1 - bulge^2) / (4 bulge) chords
    // to the left of a->b (to the right for a negative bulge).
    Vec2 centre = add(add(a, mul(chord, 0.5)), mul(perp(chord), (1 - bulge * bulge) / (4 * bulge)));
    // A bulge of 1 puts the centre at the middle of the chord and sweeps 4 atan(1) = pi, a half
    // circle; a negative bulge sweeps clockwise.
    return curve_arc(centre, dist(centre, a), angle_of(sub(a, centre)), 4 * std::atan(bulge));
}

std::optional<double> curve_bulge(const Curve& c) {
    if (c.kind == CurveKind::Line) return 0.0;
    // Undoes curve_from_bulge: a quarter-turn sweep gives tan(pi/8), about 0.414. Whole circles
    // and ellipses have no bulge.
    if (c.kind == CurveKind::Arc && !curve_closed(c)) return std::tan(c.sweep / 4);
    return std::nullopt;
}

std::optional<Curve> curve_mapped(const Curve& c, const CurveMap& m, double tol) {
    // Applies the map without its displacement, as directions need; points add m.d separately.
    auto linear = [&](Vec2 v) { return Vec2{m.xx * v.x + m.xy * v.y, m.yx * v.x + m.yy * v.y}; };
    if (c.kind == CurveKind::Line) return curve_line(add(linear(c.a), m.d), add(linear(c.b), m.d));
    // The piece is centre + u cos(angle) + v sin(angle) for its angles; so is its image, with
    // the images of u and v, which are conjugate half-diameters of an ellipse.
    Vec2 u = c.kind == CurveKind::Arc ? Vec2{c.radius, 0} : c.major;
    Vec2 v = c.kind == CurveKind::Arc ? Vec2{0, c.radius} : ellipse_minor(c);
    u = linear(u);
    v = linear(v);
    Vec2 centre = add(linear(c.centre), m.d);
    double turn = cross(u, v);
    // The cross product over the longer half-diameter measures how thick the image is. One
    // flattened to within tol is no longer an ellipse and yields no curve.
    if (!(std::fabs(turn) > tol * std::max(len(u), len(v)))) return std::nullopt;
    // The principal axes: u cos(alpha) + v sin(alpha) is the longest of those half-diameters.
    double alpha = std::atan2(2 * dot(u, v), dot(u, u) - dot(v, v)) / 2;
    Vec2 major = add(mul(u, std::cos(alpha)), mul(v, std::sin(alpha)));
    Vec2 minor = add(mul(u, -std::sin(alpha)), mul(v, std::cos(alpha)));
    double a = len(major), b = len(minor);
    // A point at angle t is centre + major cos(t - alpha) + minor sin(t - alpha); a mirroring map
    // puts minor a quarter turn clockwise of major, so the new angle runs the other way.
    double start = c.start - alpha, sweep = c.sweep;
    if (turn < 0) start = -start, sweep = -sweep;
    // Half-axes equal within tol make an arc. Its angles count from the X axis rather than from
    // major, so the direction of major is added.
    if (a - b <= tol) return curve_arc(centre, (a + b) / 2, angle_of(major) + start, sweep);
    Curve out;
    out.kind = CurveKind::Ellipse;
    out.centre = centre;
    out.major = major;
    // alpha picks the longest half-diameter as major, so a is the larger and the ratio does not
    // exceed 1.
    out.ratio = b / a;
    out.start = start;
    out.sweep = sweep;
    return out;
}

}  // namespace planx::geom
