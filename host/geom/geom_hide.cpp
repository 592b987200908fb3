/*
 * Works out which parts of lines stay visible behind a set of opaque faces, and turns hit pieces
 * into point chains. The constructor reduces each face to convex polygons, stored with a normal on
 * the viewer's side and an outline in view coordinates. For each line, visible collects the
 * stretches that lie both behind a polygon's plane and inside its outline, then outputs what
 * remains between them. It changes nothing, so one object can serve many lines once built.
 */
#include "host/geom/geom_hide.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace planx::geom {

namespace {

constexpr int kChordsPerTurn = 128;
constexpr double kRelEps = 1e-9;
// Pieces shorter than this part of their line are slivers left at the edges of faces.
constexpr double kSliver = 1e-6;

Vec2 shown(const ViewProjection& v, const Vec3& p) {
    Vec3 q = geom_view_point(v, p);
    return {q[0], q[1]};
}

// Twice the signed area of the triangle: positive when b lies to the left of the way from o to a.
double cross2(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Newell's normal of a polygon (not unit); zero for a degenerate one.
Vec3 newell(const std::vector<Vec3>& p) {
    // Summing over all edges means three corners in a row on one line do no harm. A unit square
    // drawn counter-clockwise at z = 0 gives (0, 0, 2), twice its area.
    Vec3 n{0, 0, 0};
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec3 &a = p[i], &b = p[(i + 1) % p.size()];
        n[0] += (a[1] - b[1]) * (a[2] + b[2]);
        n[1] += (a[2] - b[2]) * (a[0] + b[0]);
        n[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
    return n;
}

// Turns the points counter-clockwise in place, which the clipping in visible relies on, and
// refuses an outline with no area or with a corner turning inward. The list may already be
// reversed when it returns false.
bool convex_ccw(std::vector<Vec2>& pts, double eps) {
    double area = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) area += cross2({0, 0}, pts[i], pts[(i + 1) % pts.size()]);
    if (std::fabs(area) <= eps) return false;
    if (area < 0) std::reverse(pts.begin(), pts.end());
    for (std::size_t i = 0; i < pts.size(); ++i)
        if (cross2(pts[i], pts[(i + 1) % pts.size()], pts[(i + 2) % pts.size()]) < -eps) return false;
    return true;
}

}  // namespace

HiddenLines::HiddenLines(const ViewProjection& view, const std::vector<std::vector<Vec3>>& faces) : view_(view) {
    for (const auto& f : faces) {
        // Corners repeated (a three-sided 3D face) count once.
        std::vector<Vec3> c;
        for (const Vec3& p : f)
            if (c.empty() || geom_length(geom_sub(p, c.back())) > 0) c.push_back(p);
        while (c.size() > 1 && geom_length(geom_sub(c.front(), c.back())) == 0) c.pop_back();
        if (c.size() < 3) continue;
        if (c.size() == 4) {
            Vec3 n = newell({c[0], c[1], c[2]});
            double len = geom_length(n);
            double size = geom_length(geom_sub(c[2], c[0])) + geom_length(geom_sub(c[3], c[1]));
            // The fourth corner may stand off the plane of the first three by 1e-7 of the two
            // diagonals together: with diagonals of 10, by 0.000002. Three corners on one line
            // give no plane, so such a face is split as well.
            bool planar = len > 0 && std::fabs(geom_dot(geom_scale(n, 1 / len), geom_sub(c[3], c[0]))) <= 1e-7 * size;
            std::vector<Vec2> img;
            for (const Vec3& p : c) img.push_back(shown(view_, p));
            if (!planar || !convex_ccw(img, 0)) {
                // Triangles are flat and convex, as the plane test and the clipping in visible
                // require.
                add({c[0], c[1], c[2]});
                add({c[0], c[2], c[3]});
                continue;
            }
        }
        add(c);
    }
}

void HiddenLines::add(const std::vector<Vec3>& corners) {
    for (const Vec3& p : corners)
        if (!geom_view_shows(view_, geom_view_depth(view_, p))) return;  // cut by the view: it hides nothing
    Poly poly;
    poly.origin = corners[0];
    Vec3 n = newell(corners);
    if (!geom_unit(n, poly.normal)) return;
    // In perspective the direction to the eye differs from face to face, so it is taken from this
    // face's origin; in a parallel view it is the same everywhere.
    Vec3 toward = view_.perspective()
                      ? geom_sub(geom_add(view_.display.origin, geom_scale(view_.display.z, view_.eye)), poly.origin)
                      : view_.display.z;
    double side = geom_dot(poly.normal, toward);
    double size = 0;
    for (const Vec3& p : corners) size = std::max(size, geom_length(geom_sub(p, poly.origin)));
    // Grows with the face and its distance from the world origin, as rounding in the coordinates
    // does.
    poly.eps = kRelEps * (1 + size + geom_length(poly.origin));
    if (std::fabs(side) <= kRelEps * (1 + geom_length(toward))) return;  // seen edge on
    // With the normal toward the viewer, a negative distance from the plane means behind the face,
    // whichever way its corners were given.
    if (side < 0) poly.normal = geom_scale(poly.normal, -1);
    for (const Vec3& p : corners) poly.pts.push_back(shown(view_, p));
    // The tolerance is a length, so it is multiplied by the size to compare with areas.
    if (!convex_ccw(poly.pts, poly.eps * size)) return;
    poly.box = {poly.pts[0].x, poly.pts[0].y, poly.pts[0].x, poly.pts[0].y};
    for (Vec2 p : poly.pts) {
        poly.box.x0 = std::min(poly.box.x0, p.x);
        poly.box.y0 = std::min(poly.box.y0, p.y);
        poly.box.x1 = std::max(poly.box.x1, p.x);
        poly.box.y1 = std::max(poly.box.y1, p.y);
    }
    polys_.push_back(std::move(poly));
}

void HiddenLines::visible(const Vec3& a, const Vec3& b, std::vector<std::pair<Vec2, Vec2>>& out) const {
    Vec2 pa = shown(view_, a), pb = shown(view_, b);
    Vec2 d{pb.x - pa.x, pb.y - pa.y};
    double len2 = d.x * d.x + d.y * d.y;
    // along divides by len2, so a line seen end on must leave here.
    if (!(len2 > 0)) {
        out.push_back({pa, pb});
        return;
    }
    // Gives the position of a space point along the line's image, from 0 at a to 1 at b.
    // Perspective does not keep ratios, so a fraction measured in space cannot be used in the
    // image directly.
    auto along = [&](const Vec3& p) {
        Vec2 q = shown(view_, p);
        return ((q.x - pa.x) * d.x + (q.y - pa.y) * d.y) / len2;
    };
    Rect seg = geom_rect(pa, pb);
    std::vector<std::pair<double, double>> hidden;
    for (const Poly& f : polys_) {
        // Boxes that do not meet rule a face out before the costlier plane and edge tests.
        if (seg.x1 < f.box.x0 || seg.x0 > f.box.x1 || seg.y1 < f.box.y0 || seg.y0 > f.box.y1) continue;
        // The part of the segment beyond the face's plane, as seen from the eye.
        double da = geom_dot(f.normal, geom_sub(a, f.origin)), db = geom_dot(f.normal, geom_sub(b, f.origin));
        // A line lying in the face's own plane is not behind it, so a face does not hide its own
        // edges.
        if (da >= -f.eps && db >= -f.eps) continue;
        double s0 = 0, s1 = 1;
        if (da >= -f.eps || db >= -f.eps) {
            double t = da / (da - db);
            Vec3 cut = geom_add(a, geom_scale(geom_sub(b, a), t));
            double sc = along(cut);
            if (da < 0) s1 = sc;
            else s0 = sc;
        }
        // Where its image lies strictly inside the face's image.
        for (std::size_t i = 0; i < f.pts.size() && s0 < s1; ++i) {
            Vec2 p = f.pts[i], q = f.pts[(i + 1) % f.pts.size()];
            double elen = std::hypot(q.x - p.x, q.y - p.y);
            if (!(elen > 0)) continue;
            // f0 is how far the line's start lies inside this edge, less the tolerance, and fd how
            // much that changes by the line's end. With f0 = -1 and fd = 4 the line comes inside
            // at s = 0.25.
            double f0 = cross2(p, q, pa) / elen - f.eps, fd = cross2(p, q, {pa.x + d.x, pa.y + d.y}) / elen - f.eps - f0;
            // inside where f0 + s * fd > 0
            if (fd == 0) {
                // Parallel to the edge and not inside it: closing the range ends the loop.
                if (f0 <= 0) s1 = s0;
            } else if (fd > 0) {
                s0 = std::max(s0, -f0 / fd);
            } else {
                s1 = std::min(s1, -f0 / fd);
            }
        }
        if (s1 - s0 > kSliver) hidden.push_back({std::max(0.0, s0), std::min(1.0, s1)});
    }
    // Sorted by start, overlapping stretches merge in one pass: 0.2 to 0.5 and 0.4 to 0.7 leave 0
    // to 0.2 and 0.7 to 1 visible.
    std::sort(hidden.begin(), hidden.end());
    double from = 0;
    auto at = [&](double s) { return Vec2{pa.x + d.x * s, pa.y + d.y * s}; };
    for (const auto& [h0, h1] : hidden) {
        if (h0 > from + kSliver) out.push_back({at(from), at(h0)});
        // A stretch may end within an earlier, longer one, so the end reached must not move back.
        from = std::max(from, h1);
    }
    if (from < 1 - kSliver) out.push_back({at(from), pb});
}

std::vector<Vec3> geom_piece_chain(const HitPiece& piece) {
    std::vector<Vec3> out;
    if (const auto* s = std::get_if<HitSegment>(&piece)) {
        out = {s->a, s->b};
    } else if (const auto* p = std::get_if<HitPoint>(&piece)) {
        out = {p->p};
    } else if (const auto* ar = std::get_if<HitArea>(&piece)) {
        out = ar->corners;
        // Repeating the first corner closes the outline when the chain is drawn point to point.
        if (!out.empty()) out.push_back(out.front());
    } else if (const auto* a = std::get_if<HitArc>(&piece)) {
        double sweep = geom_arc_sweep(*a);
        // A quarter turn gets 32 chords, and a very short arc still gets 4; n chords need n + 1
        // points, hence the loop's inclusive end.
        int n = std::max(4, static_cast<int>(std::ceil(sweep / (2 * std::numbers::pi) * kChordsPerTurn)));
        for (int i = 0; i <= n; ++i) out.push_back(geom_arc_point(*a, a->start + sweep * i / n));
    }
    return out;
}

}  // namespace planx::geom
