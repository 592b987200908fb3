#include "host/geom/geom_curve_loop.h"

#include "host/geom/geom_curve_detail.h"

#include <algorithm>

namespace planx::geom {

using namespace curve_detail;

namespace {

// The loop's pieces, with the straight line that closes an open path.
std::vector<Curve> loop_pieces(const CurvePath& loop) {
    std::vector<Curve> pieces = loop.pieces;
    if (!loop.closed && !pieces.empty()) {
        Vec2 s = curve_start(pieces.front()), e = curve_end(pieces.back());
        if (s.x != e.x || s.y != e.y) pieces.push_back(curve_line(e, s));
    }
    return pieces;
}

// Twice the signed area the piece sweeps as seen from `o` (Green's theorem: the integral of
// the cross product of the position and its derivative).
double swept2(const Curve& c, Vec2 o) {
    if (c.kind == CurveKind::Line) return cross(sub(c.a, o), sub(c.b, o));
    double chord = cross(sub(c.centre, o), sub(curve_end(c), curve_start(c)));
    double axes = c.kind == CurveKind::Arc ? c.radius * c.radius : cross(c.major, ellipse_minor(c));
    return chord + axes * c.sweep;
}

// Parameters in (0, 1) where the piece turns in y, so that each part between them runs one way.
std::vector<double> y_turns(const Curve& c) {
    std::vector<double> ts;
    if (c.kind == CurveKind::Line) return ts;
    double base = c.kind == CurveKind::Arc ? std::numbers::pi / 2 : std::atan2(ellipse_minor(c).y, c.major.y);
    for (double angle : {base, base + std::numbers::pi}) {
        auto t = conic_param(c, angle, false, 0);
        if (t && *t > 0 && *t < 1) ts.push_back(*t);
    }
    std::sort(ts.begin(), ts.end());
    return ts;
}

// Crossings of the ray from `p` towards +x with the part of `c` from t0 (at q0) to t1 (at q1),
// along which y runs one way; the half-open rule counts a crossing through a vertex once.
bool crosses(const Curve& c, double t0, Vec2 q0, double t1, Vec2 q1, Vec2 p) {
    if ((q0.y > p.y) == (q1.y > p.y)) return false;
    double x;
    if (c.kind == CurveKind::Line) {
        x = q0.x + (p.y - q0.y) * (q1.x - q0.x) / (q1.y - q0.y);
    } else {
        bool rising = q1.y > q0.y;
        for (int i = 0; i < 200 && t1 - t0 > 1e-17; ++i) {
            double m = (t0 + t1) / 2;
            ((curve_point(c, m).y > p.y) == rising ? t1 : t0) = m;
        }
        x = curve_point(c, (t0 + t1) / 2).x;
    }
    return x > p.x;
}

}  // namespace

double curve_loop_area(const CurvePath& loop) {
    std::vector<Curve> pieces = loop_pieces(loop);
    if (pieces.empty()) return 0;
    Vec2 o = curve_start(pieces.front());
    double twice = 0;
    for (const auto& c : pieces) twice += swept2(c, o);
    return twice / 2;
}

int curve_loop_orientation(const CurvePath& loop, double tol) {
    double area = curve_loop_area(loop);
    if (std::fabs(area) <= tol * curve_path_length(loop)) return 0;
    return area > 0 ? 1 : -1;
}

LoopSide curve_point_in_loop(const CurvePath& loop, Vec2 p, double tol) {
    std::vector<Curve> pieces = loop_pieces(loop);
    for (const auto& c : pieces)
        if (dist(curve_point(c, curve_closest(c, p)), p) <= tol) return LoopSide::On;
    bool in = false;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const Curve& c = pieces[k];
        // The piece's ends are the loop's vertices, shared exactly with its neighbours.
        Vec2 end = curve_start(pieces[(k + 1) % pieces.size()]);
        std::vector<double> ts = y_turns(c);
        ts.insert(ts.begin(), 0);
        ts.push_back(1);
        for (std::size_t j = 0; j + 1 < ts.size(); ++j) {
            Vec2 q0 = j == 0 ? curve_start(c) : curve_point(c, ts[j]);
            Vec2 q1 = j + 2 == ts.size() ? end : curve_point(c, ts[j + 1]);
            if (crosses(c, ts[j], q0, ts[j + 1], q1, p)) in = !in;
        }
    }
    return in ? LoopSide::Inside : LoopSide::Outside;
}

LoopSide curve_point_in_loops(const std::vector<CurvePath>& loops, Vec2 p, double tol) {
    bool in = false;
    for (const auto& loop : loops) {
        LoopSide side = curve_point_in_loop(loop, p, tol);
        if (side == LoopSide::On) return side;
        if (side == LoopSide::Inside) in = !in;
    }
    return in ? LoopSide::Inside : LoopSide::Outside;
}

}  // namespace planx::geom
