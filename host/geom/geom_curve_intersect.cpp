#include "host/geom/geom_curve_intersect.h"

#include "host/geom/geom_curve_detail.h"
#include "host/geom/geom_snap_points.h"

#include <algorithm>

namespace planx::geom {

using namespace curve_detail;

namespace {

// Samples per whole turn when an ellipse meets an arc or another ellipse: fine enough that two
// crossings rarely share a sample step, and those that do are found by the dip between them.
constexpr int kSamplesPerTurn = 256;

// Collects what the pairwise cases find, the pieces taken in either order.
struct Sink {
    CurveMeeting& m;
    bool swapped = false;
    void point(Vec2 p, double t, double u) const {
        if (swapped) std::swap(t, u);
        m.points.push_back({p, t, u});
    }
    void overlap(double t0, double t1, double u0, double u1) const {
        if (swapped) {
            if (u0 > u1) std::swap(u0, u1), std::swap(t0, t1);
            m.overlaps.push_back({u0, u1, t0, t1});
            return;
        }
        m.overlaps.push_back({t0, t1, u0, u1});
    }
};

double param_tol(const Curve& c, double tol) {
    double s = param_scale(c);
    return s > 0 ? tol / s : 0;
}

std::optional<double> line_param(const Curve& l, double t, bool extend, double tol) {
    if (extend) return t;
    double pt = param_tol(l, tol);
    if (t < -pt || t > 1 + pt) return std::nullopt;
    return std::clamp(t, 0.0, 1.0);
}

// The parameter of a point known to lie on the piece's line, circle or ellipse.
std::optional<double> on_piece(const Curve& c, Vec2 p, bool extend, double tol) {
    if (c.kind == CurveKind::Line) {
        Vec2 d = sub(c.b, c.a);
        return line_param(c, dot(sub(p, c.a), d) / dot(d, d), extend, tol);
    }
    return conic_param(c, conic_angle(c, p), extend, tol);
}

void add_on_both(const Sink& s, const Curve& x, const Curve& y, Vec2 p, bool extend, double tol) {
    auto t = on_piece(x, p, extend, tol);
    auto u = on_piece(y, p, extend, tol);
    if (t && u) s.point(p, *t, *u);
}

// A piece too small to have a direction: its one point.
bool as_point(const Curve& c, double tol, Vec2& p) {
    if (c.kind == CurveKind::Line) {
        p = c.a;
        return dist(c.a, c.b) <= tol;
    }
    if (semi_major(c) <= tol) {
        p = c.centre;
        return true;
    }
    p = curve_start(c);
    return param_scale(c) <= tol;
}

// An ellipse whose axes are equal within `tol` is taken as the circle it is.
Curve circle_like(const Curve& c, double tol) {
    if (c.kind != CurveKind::Ellipse || semi_major(c) - semi_minor(c) > tol) return c;
    return curve_arc(c.centre, (semi_major(c) + semi_minor(c)) / 2, c.start + angle_of(c.major), c.sweep);
}

// Parameters along a-b where its line meets the circle; one for a line within `tol` of touching.
std::vector<double> line_circle(Vec2 a, Vec2 b, Vec2 c, double r, double tol) {
    Vec2 d = sub(b, a);
    double l2 = dot(d, d);
    double tf = dot(sub(c, a), d) / l2;
    double h = dist(c, add(a, mul(d, tf)));
    if (h > r + tol) return {};
    if (h >= r - tol) return {tf};
    double dt = std::sqrt((r - h) * (r + h) / l2);
    return {tf - dt, tf + dt};
}

void line_line(const Sink& s, const Curve& x, const Curve& y, bool extend, double tol) {
    Vec2 d = sub(x.b, x.a);
    double l = len(d);
    auto off = [&](Vec2 p) { return std::fabs(cross(d, sub(p, x.a))) / l; };
    if (off(y.a) <= tol && off(y.b) <= tol) {
        // One line: the part both cover, or the point where they touch end to end.
        double s0 = dot(sub(y.a, x.a), d) / (l * l), s1 = dot(sub(y.b, x.a), d) / (l * l);
        double lo = std::max(0.0, std::min(s0, s1)), hi = std::min(1.0, std::max(s0, s1));
        double pt = param_tol(x, tol);
        if (hi - lo > pt) {
            s.overlap(lo, hi, curve_closest(y, curve_point(x, lo)), curve_closest(y, curve_point(x, hi)));
        } else if (hi - lo >= -pt) {
            add_on_both(s, x, y, curve_point(x, (lo + hi) / 2), extend, tol);
        }
        return;
    }
    double t, u;
    if (!geom_snap_lines(x.a, x.b, y.a, y.b, t, u)) return;
    auto tt = line_param(x, t, extend, tol), uu = line_param(y, u, extend, tol);
    if (tt && uu) s.point(curve_point(x, t), *tt, *uu);
}

void line_arc(const Sink& s, const Curve& l, const Curve& arc, bool extend, double tol) {
    for (double t : line_circle(l.a, l.b, arc.centre, arc.radius, tol)) {
        Vec2 p = curve_point(l, t);
        auto tt = line_param(l, t, extend, tol);
        auto u = conic_param(arc, conic_angle(arc, p), extend, tol);
        if (tt && u) s.point(p, *tt, *u);
    }
}

// The ellipse's axes made the unit circle: a line stays a line with the same parameters.
void line_ellipse(const Sink& s, const Curve& l, const Curve& e, bool extend, double tol) {
    double a = semi_major(e), b = semi_minor(e);
    Vec2 ux = mul(e.major, 1 / a), uy = perp(ux);
    auto scaled = [&](Vec2 p) {
        Vec2 v = sub(p, e.centre);
        return Vec2{dot(v, ux) / a, dot(v, uy) / b};
    };
    // A distance of `tol` is at most tol / b once scaled; a touch found that generously is checked.
    std::vector<double> ts = line_circle(scaled(l.a), scaled(l.b), {0, 0}, 1, tol / b);
    Curve whole = e;
    whole.sweep = kTwoPi;
    for (double t : ts) {
        Vec2 p = curve_point(l, t);
        if (ts.size() == 1 && dist(p, curve_point(whole, curve_closest(whole, p))) > tol) continue;
        auto tt = line_param(l, t, extend, tol);
        auto u = conic_param(e, conic_angle(e, p), extend, tol);
        if (tt && u) s.point(p, *tt, *u);
    }
}

// Two pieces of one circle or ellipse, the angles of `y` turned by `shift` to be those of `x`:
// the parts of the turn both cover, or the points where they meet end to end.
void same_conic(const Sink& s, const Curve& x, const Curve& y, double shift, bool extend, double tol) {
    double at = tol / semi_major(x);
    double xs = x.sweep >= 0 ? x.start : x.start + x.sweep, xw = std::fabs(x.sweep);
    double ys = (y.sweep >= 0 ? y.start : y.start + y.sweep) + shift, yw = std::fabs(y.sweep);
    ys = xs + norm_angle(ys - xs);
    auto t_at = [&](double angle) { return (angle - x.start) / x.sweep; };
    auto u_at = [&](double angle) {
        Vec2 p = conic_at(x, angle);
        return on_piece(y, p, false, tol).value_or(curve_closest(y, p));
    };
    for (double base : {ys, ys - kTwoPi}) {
        double lo = std::max(xs, base), hi = std::min(xs + xw, base + yw);
        if (hi - lo > at) {
            double t0 = t_at(lo), t1 = t_at(hi), u0 = u_at(lo), u1 = u_at(hi);
            if (t0 > t1) std::swap(t0, t1), std::swap(u0, u1);
            s.overlap(std::clamp(t0, 0.0, 1.0), std::clamp(t1, 0.0, 1.0), u0, u1);
        } else if (hi - lo >= -at) {
            add_on_both(s, x, y, conic_at(x, (lo + hi) / 2), extend, tol);
        }
    }
}

void arc_arc(const Sink& s, const Curve& x, const Curve& y, bool extend, double tol) {
    double r1 = x.radius, r2 = y.radius;
    Vec2 dv = sub(y.centre, x.centre);
    double d = len(dv);
    if (d <= tol && std::fabs(r1 - r2) <= tol) return same_conic(s, x, y, 0, extend, tol);
    if (d <= tol || d > r1 + r2 + tol || d < std::fabs(r1 - r2) - tol) return;
    Vec2 u = mul(dv, 1 / d);
    double along = (d * d + r1 * r1 - r2 * r2) / (2 * d);
    if (d >= r1 + r2 - tol || d <= std::fabs(r1 - r2) + tol) {
        add_on_both(s, x, y, add(x.centre, mul(u, std::copysign(r1, along))), extend, tol);
        return;
    }
    double h = std::sqrt(std::max(0.0, (r1 - along) * (r1 + along)));
    Vec2 m = add(x.centre, mul(u, along));
    add_on_both(s, x, y, add(m, mul(perp(u), h)), extend, tol);
    add_on_both(s, x, y, sub(m, mul(perp(u), h)), extend, tol);
}

// How far outside (positive) or inside the circle or ellipse of `g` a point is: the distance for
// a circle, the scaled radius less one times the minor semi-axis for an ellipse (zero on it).
double implicit(const Curve& g, Vec2 p) {
    if (g.kind == CurveKind::Arc) return dist(p, g.centre) - g.radius;
    double a = semi_major(g), b = semi_minor(g);
    Vec2 ux = mul(g.major, 1 / a), v = sub(p, g.centre);
    return b * (std::hypot(dot(v, ux) / a, dot(v, perp(ux)) / b) - 1);
}

double distance_to_carrier(const Curve& g, Vec2 p) {
    if (g.kind == CurveKind::Arc) return std::fabs(implicit(g, p));
    return dist(p, curve_point(g, curve_closest(g, p, true)));
}

// An arc or ellipse `x` against the circle or ellipse of `y`: samples of `x` along its angle,
// each sign change of `y`'s implicit value refined by halving, each dip towards zero by a golden
// search (a touch, or two crossings between samples).
void numeric(const Sink& s, const Curve& x, const Curve& y, bool extend, double tol) {
    double xs = x.sweep >= 0 ? x.start : x.start + x.sweep, xw = std::fabs(x.sweep);
    bool whole = curve_closed(x) || extend;
    double lo = whole ? xs - (kTwoPi - xw) / 2 : xs, span = whole ? kTwoPi : xw;
    int n = std::max(16, static_cast<int>(std::ceil(span / kTwoPi * kSamplesPerTurn)));
    std::vector<double> th(n + 1), f(n + 1);
    for (int i = 0; i <= n; ++i) {
        th[i] = lo + span * i / n;
        f[i] = implicit(y, conic_at(x, th[i]));
    }
    auto fv = [&](double a) { return implicit(y, conic_at(x, a)); };
    auto halve = [&](double a, double b) {
        double fa = fv(a);
        for (int i = 0; i < 200 && b - a > 1e-16 * std::max(1.0, std::fabs(a)); ++i) {
            double m = (a + b) / 2, fm = fv(m);
            if (fm == 0) return m;
            if ((fm < 0) == (fa < 0)) {
                a = m;
                fa = fm;
            } else {
                b = m;
            }
        }
        return (a + b) / 2;
    };
    auto dip = [&](double a, double b) {
        const double g = (std::sqrt(5.0) - 1) / 2;
        double c = b - g * (b - a), d = a + g * (b - a);
        for (int i = 0; i < 120 && b - a > 1e-16 * std::max(1.0, std::fabs(a)); ++i) {
            if (std::fabs(fv(c)) < std::fabs(fv(d))) b = d; else a = c;
            c = b - g * (b - a);
            d = a + g * (b - a);
        }
        return (a + b) / 2;
    };
    std::vector<double> found;
    for (int i = 0; i <= n; ++i) {
        if (f[i] == 0) found.push_back(th[i]);
        if (i < n && f[i] * f[i + 1] < 0) found.push_back(halve(th[i], th[i + 1]));
        if (i == 0 || i == n) {
            if (!whole) found.push_back(th[i]);  // a piece that ends on the other
            continue;
        }
        if (f[i] * f[i - 1] <= 0 || f[i] * f[i + 1] <= 0) continue;
        if (std::fabs(f[i]) > std::fabs(f[i - 1]) || std::fabs(f[i]) > std::fabs(f[i + 1])) continue;
        double m = dip(th[i - 1], th[i + 1]);
        if ((fv(m) < 0) != (f[i] < 0)) {
            found.push_back(halve(th[i - 1], m));
            found.push_back(halve(m, th[i + 1]));
        } else {
            found.push_back(m);
        }
    }
    for (double a : found) {
        Vec2 p = conic_at(x, a);
        if (distance_to_carrier(y, p) > tol) continue;
        auto t = conic_param(x, a, extend, tol);
        auto u = on_piece(y, p, extend, tol);
        if (t && u) s.point(p, *t, *u);
    }
}

void ellipse_ellipse(const Sink& s, const Curve& x, const Curve& y, bool extend, double tol) {
    bool same = dist(x.centre, y.centre) <= tol && std::fabs(semi_major(x) - semi_major(y)) <= tol &&
                std::fabs(semi_minor(x) - semi_minor(y)) <= tol;
    double turn = angle_of(y.major) - angle_of(x.major);
    if (same && std::fabs(std::sin(turn)) * semi_major(x) <= tol)
        return same_conic(s, x, y, std::cos(turn) > 0 ? 0 : std::numbers::pi, extend, tol);
    numeric(s, x, y, extend, tol);
}

bool boxes_apart(const Rect& p, const Rect& q, double tol) {
    return p.x1 + tol < q.x0 || q.x1 + tol < p.x0 || p.y1 + tol < q.y0 || q.y1 + tol < p.y0;
}

}  // namespace

namespace curve_detail {

void tidy_meeting(CurveMeeting& m, double pt, double tol) {
    auto& pts = m.points;
    std::sort(pts.begin(), pts.end(), [](const CurveCrossing& p, const CurveCrossing& q) { return p.t < q.t; });
    std::vector<CurveCrossing> kept;
    for (const auto& p : pts) {
        bool seen = std::any_of(kept.begin(), kept.end(), [&](const CurveCrossing& k) { return dist(k.p, p.p) <= tol; });
        bool shared = std::any_of(m.overlaps.begin(), m.overlaps.end(), [&](const CurveOverlap& o) {
            return p.t >= o.t0 - pt && p.t <= o.t1 + pt;
        });
        if (!seen && !shared) kept.push_back(p);
    }
    pts = std::move(kept);
    std::sort(m.overlaps.begin(), m.overlaps.end(),
              [](const CurveOverlap& p, const CurveOverlap& q) { return p.t0 < q.t0; });
}

}  // namespace curve_detail

CurveMeeting curve_intersect(const Curve& a0, const Curve& b0, bool extend, double tol) {
    CurveMeeting m;
    Curve a = circle_like(a0, tol), b = circle_like(b0, tol);
    Vec2 pa, pb;
    bool a_point = as_point(a, tol, pa), b_point = as_point(b, tol, pb);
    if (a_point || b_point) {
        if (a_point && b_point) {
            if (dist(pa, pb) <= tol) m.points.push_back({pa, 0, 0});
        } else if (a_point) {
            double u = curve_closest(b, pa, extend);
            if (dist(curve_point(b, u), pa) <= tol) m.points.push_back({pa, 0, u});
        } else {
            double t = curve_closest(a, pb, extend);
            if (dist(curve_point(a, t), pb) <= tol) m.points.push_back({pb, t, 0});
        }
        return m;
    }
    if (!extend && boxes_apart(curve_extents(a), curve_extents(b), tol)) return m;
    bool swapped = a.kind > b.kind;
    const Curve& x = swapped ? b : a;
    const Curve& y = swapped ? a : b;
    Sink s{m, swapped};
    if (x.kind == CurveKind::Line && y.kind == CurveKind::Line) {
        line_line(s, x, y, extend, tol);
    } else if (x.kind == CurveKind::Line && y.kind == CurveKind::Arc) {
        line_arc(s, x, y, extend, tol);
    } else if (x.kind == CurveKind::Line) {
        line_ellipse(s, x, y, extend, tol);
    } else if (x.kind == CurveKind::Arc && y.kind == CurveKind::Arc) {
        arc_arc(s, x, y, extend, tol);
    } else if (x.kind == CurveKind::Arc) {
        // The ellipse is sampled: the circle's implicit value is a true distance.
        numeric(Sink{m, !swapped}, y, x, extend, tol);
    } else {
        ellipse_ellipse(s, x, y, extend, tol);
    }
    tidy_meeting(m, param_tol(a, tol), tol);
    return m;
}

}  // namespace planx::geom
