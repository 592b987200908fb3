#include "host/geom/geom_curve_offset.h"

#include "host/geom/geom_curve_detail.h"

#include <limits>

namespace planx::geom {

using namespace curve_detail;

std::optional<Curve> curve_offset(const Curve& c, double d, double tol) {
    switch (c.kind) {
    case CurveKind::Line: {
        double l = dist(c.a, c.b);
        if (l <= tol) return std::nullopt;
        Vec2 shift = mul(perp(sub(c.b, c.a)), d / l);
        return curve_line(add(c.a, shift), add(c.b, shift));
    }
    case CurveKind::Arc: {
        // The left of a counter-clockwise arc is its centre's side.
        double r = c.radius - (c.sweep >= 0 ? d : -d);
        if (r <= tol) return std::nullopt;
        Curve out = c;
        out.radius = r;
        return out;
    }
    case CurveKind::Ellipse: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<CurvePath> curve_path_offset(const CurvePath& path, double d, double tol) {
    struct Kept {
        Curve piece;
        Vec2 vertex;  // the original vertex this piece leads to
        double t0 = 0, t1 = 1;
        std::optional<Curve> join;  // the arc to the next piece
    };
    std::vector<Kept> kept;
    for (const auto& c : path.pieces) {
        if (c.kind == CurveKind::Ellipse) return std::nullopt;
        if (param_scale(c) <= tol) continue;
        if (auto off = curve_offset(c, d, tol)) kept.push_back({*off, curve_end(c)});
    }
    if (kept.empty()) return std::nullopt;
    std::size_t n = kept.size();
    for (std::size_t k = 0; k < (path.closed ? n : n - 1); ++k) {
        Kept& p = kept[k];
        Kept& q = kept[(k + 1) % n];
        Vec2 e = curve_end(p.piece), s = curve_start(q.piece);
        if (dist(e, s) <= tol) continue;
        CurveMeeting m = curve_intersect(p.piece, q.piece, true, tol);
        const CurveCrossing* best = nullptr;
        double best_d = std::numeric_limits<double>::infinity();
        for (const auto& x : m.points)
            if (dist(x.p, p.vertex) < best_d) best_d = dist(x.p, p.vertex), best = &x;
        if (best != nullptr) {
            p.t1 = best->t;
            q.t0 = best->u;
            continue;
        }
        // The gap opens where the path turns away from the offset's side: the arc turns as the
        // path does, clockwise round the vertex for an offset to the left.
        Vec2 from = sub(e, p.vertex), to = sub(s, p.vertex);
        double ccw = norm_angle(std::atan2(cross(from, to), dot(from, to)));
        double sweep = d > 0 ? (ccw > 0 ? ccw - kTwoPi : 0) : ccw;
        p.join = curve_arc(p.vertex, len(from), angle_of(from), sweep);
    }
    CurvePath out;
    out.closed = path.closed;
    for (const auto& k : kept) {
        double pt = tol / param_scale(k.piece);
        if (k.t1 - k.t0 <= pt) return std::nullopt;
        out.pieces.push_back(curve_sub(k.piece, k.t0, k.t1));
        if (k.join) out.pieces.push_back(*k.join);
    }
    return out;
}

}  // namespace planx::geom
