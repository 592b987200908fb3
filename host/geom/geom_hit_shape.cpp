/*
 * Turns pieces in world coordinates into chains of points in the display plane and measures those
 * chains against points, rectangles, polygons and fences. geom_flatten comes first: the tests take
 * its Flat and need no frame of their own. The rectangle touch test is the polygon test on four
 * corners; that one looks for contained points first and then for crossing edges, which end in
 * geom_segments_cross. Comparisons use no tolerance, and a point on an edge counts as inside.
 * Nothing is kept between calls.
 */
#include "host/geom/geom_hit_shape.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>
#include <numbers>

namespace planx::geom {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

Vec2 flat(const Frame& display, const Vec3& p) {
    Vec3 d = geom_from_wcs(display, p, false);
    return {d[0], d[1]};
}

double norm_angle(double a) {
    // fmod keeps the sign of its first argument, so a negative angle needs one more turn: -pi/2
    // becomes 3 pi/2.
    a = std::fmod(a, kTwoPi);
    if (a < 0) a += kTwoPi;
    return a;
}

// Projects p on the line and clamps the foot to the segment. For p (5,3) and the segment
// (0,0)-(4,0), t is 20/16, clamped to 1, so the distance runs to (4,0). A segment of no length
// keeps t at 0 and gives the distance to its point.
double seg_distance(Vec2 p, Vec2 a, Vec2 b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool in_rect(Vec2 p, const Rect& r) { return p.x >= r.x0 && p.x <= r.x1 && p.y >= r.y0 && p.y <= r.y1; }

// Twice the signed area of the triangle o, a, b: positive when b lies left of the direction from o
// to a, zero when the three are in line.
double cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Compares with the bounding box of a-b alone, so it means "on the segment" only for a p already
// known to be in line with it; callers pair it with a zero cross.
bool on_segment(Vec2 p, Vec2 a, Vec2 b) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// The segments of a chain; a single point is a segment of no length.
template <class F>
void each_segment(const Flat& f, F fn) {
    if (f.pts.size() == 1) {
        fn(f.pts[0], f.pts[0]);
        return;
    }
    // Written as i + 1 < size because size - 1 would wrap round on an empty chain.
    for (std::size_t i = 0; i + 1 < f.pts.size(); ++i) fn(f.pts[i], f.pts[i + 1]);
}

std::vector<Vec2> rect_polygon(const Rect& r) {
    return {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}};
}

}  // namespace

double geom_arc_sweep(const HitArc& a) {
    if (a.full) return kTwoPi;
    double s = norm_angle(a.end - a.start);
    // Equal start and end angles give a whole turn, not an empty arc, even when `full` is not set.
    return s == 0 ? kTwoPi : s;
}

Vec3 geom_arc_point(const HitArc& a, double angle) {
    return geom_to_wcs(a.plane, {a.radius * std::cos(angle), a.radius * std::sin(angle), 0}, false);
}

Flat geom_flatten(const HitPiece& piece, const Frame& display) {
    Flat f;
    if (const auto* s = std::get_if<HitSegment>(&piece)) {
        f.pts = {flat(display, s->a), flat(display, s->b)};
    } else if (const auto* p = std::get_if<HitPoint>(&piece)) {
        f.pts = {flat(display, p->p)};
    } else if (const auto* ar = std::get_if<HitArea>(&piece)) {
        for (const auto& c : ar->corners) f.pts.push_back(flat(display, c));
        // each_segment joins neighbours only, so the closing edge exists only if the first corner
        // is repeated.
        if (!f.pts.empty()) f.pts.push_back(f.pts.front());
        f.area = true;
    } else if (const auto* a = std::get_if<HitArc>(&piece)) {
        double sweep = geom_arc_sweep(*a);
        // Half a turn gets 64 chords; very short arcs still get 4.
        int n = std::max(4, static_cast<int>(std::ceil(sweep / kTwoPi * kFlatChordsPerTurn)));
        std::vector<double> angles;
        for (int i = 0; i <= n; ++i) angles.push_back(a->start + sweep * i / n);
        // The points where the shown curve turns in x or y, so that its extents are exact.
        Vec3 ux = geom_from_wcs(display, a->plane.x, true), uy = geom_from_wcs(display, a->plane.y, true);
        // Display x along the arc varies as ux[0] cos t + uy[0] sin t, which peaks at atan2(uy[0],
        // ux[0]) and is lowest half a turn later (k = 1); y works likewise with index 1.
        for (double k = 0; k < 2; ++k) {
            double base[2] = {std::atan2(uy[0], ux[0]), std::atan2(uy[1], ux[1])};
            for (double b : base) {
                // Measured from the arc's start, so that an arc running past angle 0 needs no
                // special case and one comparison with the sweep drops turning points outside it.
                double t = norm_angle(b + k * std::numbers::pi - a->start);
                if (t < sweep) angles.push_back(a->start + t);
            }
        }
        // The turning points were appended last; unsorted, the chain would jump back along the
        // arc. An angle present twice only adds a segment of no length.
        std::sort(angles.begin(), angles.end());
        for (double t : angles) f.pts.push_back(flat(display, geom_arc_point(*a, t)));
    }
    return f;
}

double geom_flat_distance(const Flat& f, Vec2 p) {
    if (f.area && geom_point_in_polygon(p, f.pts)) return 0;
    // An empty chain has no segments and stays infinitely far away.
    double best = std::numeric_limits<double>::infinity();
    each_segment(f, [&](Vec2 a, Vec2 b) { best = std::min(best, seg_distance(p, a, b)); });
    return best;
}

Rect geom_rect(Vec2 a, Vec2 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool geom_rect_same_bits(const Rect& a, const Rect& b) {
    using std::bit_cast;
    return bit_cast<std::uint64_t>(a.x0) == bit_cast<std::uint64_t>(b.x0) &&
           bit_cast<std::uint64_t>(a.y0) == bit_cast<std::uint64_t>(b.y0) &&
           bit_cast<std::uint64_t>(a.x1) == bit_cast<std::uint64_t>(b.x1) &&
           bit_cast<std::uint64_t>(a.y1) == bit_cast<std::uint64_t>(b.y1);
}

bool geom_flat_inside_rect(const Flat& f, const Rect& r) {
    if (f.pts.empty()) return false;
    return std::all_of(f.pts.begin(), f.pts.end(), [&](Vec2 p) { return in_rect(p, r); });
}

bool geom_flat_touches_rect(const Flat& f, const Rect& r) { return geom_flat_touches_polygon(f, rect_polygon(r)); }

bool geom_point_in_polygon(Vec2 p, const std::vector<Vec2>& poly) {
    bool in = false;
    std::size_t n = poly.size();
    // j trails i by one and starts at the last corner, which covers the closing edge. A polygon
    // that already repeats its first point gets an edge of no length there, which flips nothing.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 &a = poly[i], &b = poly[j];
        if (on_segment(p, a, b) && cross(a, b, p) == 0) return true;  // on the edge counts as inside
        // Counts edges crossed by a ray towards +x. One strict comparison at both ends makes a
        // corner level with p count once for edges that pass through, and leaves out level edges,
        // whose height would be a zero divisor. In the square 0..4, p (1,2) meets only the edge at
        // x = 4, so it is inside.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

bool geom_segments_cross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    // A proper crossing has each segment's ends strictly on opposite sides of the other. The zero
    // cases below catch touching ends and overlaps in line, and also segments of no length, so
    // that single points work.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    if (d1 == 0 && on_segment(a, c, d)) return true;
    if (d2 == 0 && on_segment(b, c, d)) return true;
    if (d3 == 0 && on_segment(c, a, b)) return true;
    if (d4 == 0 && on_segment(d, a, b)) return true;
    return false;
}

bool geom_flat_inside_polygon(const Flat& f, const std::vector<Vec2>& poly) {
    if (f.pts.empty() || poly.size() < 3) return false;
    if (!std::all_of(f.pts.begin(), f.pts.end(), [&](Vec2 p) { return geom_point_in_polygon(p, poly); }))
        return false;
    // A concave outline can let an edge leave the polygon between two inside points.
    bool leaves = false;
    each_segment(f, [&](Vec2 a, Vec2 b) {
        // In a U-shaped outline, a chord from one arm to the other has both ends inside and its
        // middle in the gap.
        Vec2 mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
        if (!geom_point_in_polygon(mid, poly)) leaves = true;
    });
    return !leaves;
}

bool geom_flat_touches_polygon(const Flat& f, const std::vector<Vec2>& poly) {
    if (f.pts.empty() || poly.size() < 3) return false;
    for (Vec2 p : f.pts)
        if (geom_point_in_polygon(p, poly)) return true;
    // A polygon wholly within an area holds none of the chain's points and crosses no edge. One
    // corner is enough to tell: if others lay outside, an edge would cross.
    if (f.area && geom_point_in_polygon(poly[0], f.pts)) return true;
    std::vector<Vec2> ring = poly;
    // The chain test does not close its chain, so the last edge has to be added here.
    ring.push_back(poly.front());
    return geom_flat_crosses_chain(f, ring);
}

bool geom_flat_crosses_chain(const Flat& f, const std::vector<Vec2>& chain) {
    bool hit = false;
    each_segment(f, [&](Vec2 a, Vec2 b) {
        for (std::size_t i = 0; !hit && i + 1 < chain.size(); ++i)
            if (geom_segments_cross(a, b, chain[i], chain[i + 1])) hit = true;
    });
    return hit;
}

}  // namespace planx::geom
