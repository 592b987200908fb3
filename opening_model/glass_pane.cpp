/*
 * Fills the outline of a pane with 3DFACE entities in 3D, or places one stretched plan symbol in
 * 2D. In 3D the corner, size and spring become a pane_box, the shape code selects a builder, and
 * the builder works out its points in the plane of the opening. The pane object then turns those
 * points into faces standing at one depth across the wall. Results are 1 or 0 and the calls are
 * chained so that the first failure ends the work; faces made before it are not taken back here.
 */
#include "opening_model/glass_pane.h"

#include "core/report.h"
#include "core/settings.h"
#include "drawing/entmake.h"
#include "opening_model/opening_frame.h"
#include "opening_model/opening_geom.h"
#include "opening_model/opening_shape.h"

#include <cmath>
#include <numbers>
#include <vector>

using planx::settings;

namespace {

constexpr double pi = std::numbers::pi;
// cos22 is the cosine of 22.5 degrees (pi / 8), half the 45-degree step of an octagon; dividing
// the distance to a side by it gives the distance to a corner.
const double cos30 = std::cos(pi / 6), tan30 = std::tan(pi / 6), cos22 = std::cos(pi / 8);

double rad(double degrees) { return degrees * pi / 180.0; }

// Invisible edges of a face: bit 1 first to second corner, 2, 4, 8 fourth back to first.
enum { EDGES_NONE = 0, EDGES_BASE = 1, EDGES_TOP = 4, EDGES_TOP_BOTTOM = 5, EDGES_FAN = 9, EDGES_SIDES = 10,
       // In a triangle the fourth corner repeats the first, so 13 = 1 + 4 + 8 hides both sides at
       // the apex and the zero-length edge, leaving only edge 2, the outline, visible.
       EDGES_SPOKES = 13 };

// One face record serves the whole pane: the constructor sets the header once, and each face
// overwrites only the corners and edge flags.
class pane {
public:
    pane(const nlist* glass, double e) : e_(e) {
        ent_init_3dface(face_);
        opening_part_header(face_.h, glass);
    }

    // All four corners are checked before the record is touched. A zero spring in pane_radius, for
    // example, divides by zero, and the corners that follow from the infinite radius are refused
    // here.
    int face(pt2 a, pt2 b, pt2 c, pt2 d, int edges) {
        for (const pt2& p : {a, b, c, d})
            if (!pt_finite(p)) {
                show_alert("Invalid opening size.\nCannot create the glass pane.");
                return 0;
            }
        put(face_.p1, a);
        put(face_.p2, b);
        put(face_.p3, c);
        put(face_.p4, d);
        face_.edge_flags = edges;
        return entmake_3dface(face_, ENT_MAKE, COORD_WCS);
    }
    int triangle(pt2 a, pt2 b, pt2 c, int edges) { return face(a, b, c, a, edges); }
    int rect(double x0, double y0, double x1, double y1, int edges) {
        return face({x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, edges);
    }
    // Faces of two facets each from the apex over consecutive edge points (an odd count).
    int fan(pt2 apex, const std::vector<pt2>& edge) {
        // Neighbouring faces share edge[i + 2], so 21 points give 10 faces; an even count would
        // leave the last facet unfilled. Adding to i rather than subtracting from the unsigned
        // size keeps short lists from wrapping around.
        for (std::size_t i = 0; i + 2 < edge.size(); i += 2)
            if (!face(apex, edge[i], edge[i + 1], edge[i + 2], EDGES_FAN)) return 0;
        return 1;
    }
    // Triangles from the apex over a closed polygon.
    int spokes(pt2 apex, const std::vector<pt2>& polygon) {
        // The modulo joins the last corner back to the first, so the polygon is passed without
        // repeating its start.
        for (std::size_t i = 0; i < polygon.size(); ++i)
            if (!triangle(apex, polygon[i], polygon[(i + 1) % polygon.size()], EDGES_SPOKES)) return 0;
        return 1;
    }

private:
    // The y of the opening's plane becomes Z, which makes the pane stand upright.
    void put(ads_point out, pt2 p) const {
        out[0] = p.x;
        out[1] = -e_;
        out[2] = p.y;
    }
    ent_3dface face_;
    double e_;
};

// facets + 1 points of the arc about c from a0 counter-clockwise to a1 in equal angles.
std::vector<pt2> arc_points(pt2 c, double r, double a0, double a1, int facets) {
    // Needed when the arc passes the zero direction. A radius top with w 20 and s 20 has R 12.5
    // and its centre above the spring line, so it runs from -36.87 to -143.13 degrees; the added
    // turn makes the end 216.87, over the top.
    if (a1 < a0) a1 += 2 * pi;
    std::vector<pt2> pts;
    for (int i = 0; i <= facets; ++i) pts.push_back(pt_polar(c, a0 + (a1 - a0) * i / facets, r));
    return pts;
}

// The step is fixed at 9 degrees, so facets sets how far the curve goes and not how fine it is: 40
// close the ellipse, 20 make half of it. The angle is the ellipse's parameter, not the direction
// from the centre.
std::vector<pt2> ellipse_points(pt2 c, double rx, double ry, double a0, int facets) {
    std::vector<pt2> pts;
    for (int i = 0; i <= facets; ++i)
        pts.push_back({c.x + rx * std::cos(a0 + rad(9.0 * i)), c.y + ry * std::sin(a0 + rad(9.0 * i))});
    return pts;
}

// The pane's outer box with s as the rise of the top above the spring line, so ys() is the height
// where the curved or sloping part begins.
struct pane_box {
    double x0, y0, h, w, s;
    double xm() const { return x0 + w / 2; }
    double ys() const { return y0 + h - s; }
    double top() const { return y0 + h; }
    double right() const { return x0 + w; }
};

// Each side arc has its centre on the spring line and passes through its spring point and the top,
// so (R - w/2)² + s² = R². With w 36 and s 24, R is 900 / 36 = 25, and the centres lie 7 beyond
// the middle: 7² + 24² = 25².
int pane_gothic(pane& p, const pane_box& b) {
    const double R = ((b.w / 2) * (b.w / 2) + b.s * b.s) / b.w;
    const pt2 apex{b.xm(), b.ys()}, cr{b.right() - R, b.ys()}, cl{b.x0 + R, b.ys()}, top{b.xm(), b.top()};
    return p.fan(apex, arc_points(cr, R, 0.0, pt_angle(cr, top), 10)) &&
           p.fan(apex, arc_points(cl, R, pt_angle(cl, top), pi, 10)) &&
           p.rect(b.x0, b.y0, b.right(), b.ys(), EDGES_TOP);
}

// The rise is taken as half the width; the box's spring is not read.
int pane_half_round(pane& p, const pane_box& b) {
    const double spring = b.top() - b.w / 2;
    const pt2 apex{b.xm(), spring};
    return p.fan(apex, arc_points(apex, b.w / 2, 0.0, pi, 20)) && p.rect(b.x0, b.y0, b.right(), spring, EDGES_TOP);
}

// The arc starts level at the top of the high jamb only when s equals w; in general its centre is
// on the spring line with (R - w)² + s² = R². For w 40 and s 20, R is 2000 / 80 = 25. The fan's
// apex is the high jamb at the spring line, on the right unless mirrored.
int pane_quarter_round(pane& p, const pane_box& b, bool mirrored) {
    const double R = (b.w * b.w + b.s * b.s) / (2 * b.w);
    if (!mirrored) {
        const pt2 apex{b.right(), b.ys()}, c{b.x0 + R, b.ys()};
        if (!p.fan(apex, arc_points(c, R, pt_angle(c, {b.right(), b.top()}), pi, 10))) return 0;
    } else {
        const pt2 apex{b.x0, b.ys()}, c{b.right() - R, b.ys()};
        if (!p.fan(apex, arc_points(c, R, 0.0, pt_angle(c, {b.x0, b.top()}), 10))) return 0;
    }
    return p.rect(b.x0, b.y0, b.right(), b.ys(), EDGES_TOP);
}

// The centre is on the middle axis, R below the top, so (w/2)² + (R - s)² = R². With w 48 and s
// 12, R is 720 / 24 = 30 and the centre lies 18 below the spring line. The arc goes from the right
// spring point to the left because arc_points runs counter-clockwise.
int pane_radius(pane& p, const pane_box& b) {
    const double R = ((b.w / 2) * (b.w / 2) + b.s * b.s) / (2 * b.s);
    const pt2 apex{b.xm(), b.ys()}, c{b.xm(), b.top() - R};
    return p.fan(apex, arc_points(c, R, pt_angle(c, {b.right(), b.ys()}), pt_angle(c, {b.x0, b.ys()}), 20)) &&
           p.rect(b.x0, b.y0, b.right(), b.ys(), EDGES_TOP);
}

// Unequal sizes give a straight-sided slot, not an ellipse: two half circles on the shorter
// dimension with a rectangle between their centres, whose joining edges are hidden.
int pane_round(pane& p, const pane_box& b) {
    if (b.h >= b.w) {
        const double r = b.w / 2;
        const pt2 upper{b.xm(), b.top() - r}, lower{b.xm(), b.y0 + r};
        return p.fan(upper, arc_points(upper, r, 0.0, pi, 20)) && p.fan(lower, arc_points(lower, r, pi, 2 * pi, 20)) &&
               p.rect(b.x0, lower.y, b.right(), upper.y, EDGES_TOP_BOTTOM);
    }
    const double r = b.h / 2;
    const pt2 left{b.x0 + r, b.y0 + r}, right{b.right() - r, b.y0 + r};
    return p.fan(left, arc_points(left, r, pi / 2, 3 * pi / 2, 20)) &&
           p.fan(right, arc_points(right, r, -pi / 2, pi / 2, 20)) && p.rect(left.x, b.y0, right.x, b.top(), EDGES_SIDES);
}

int pane_ellipse(pane& p, const pane_box& b) {
    const pt2 apex{b.xm(), b.y0 + b.h / 2};
    return p.fan(apex, ellipse_points(apex, b.w / 2, b.h / 2, 0.0, 40));
}

// A single four-cornered face suffices; the high side is on the right unless mirrored.
int pane_trapezoid(pane& p, const pane_box& b, bool mirrored) {
    if (!mirrored) return p.face({b.x0, b.y0}, {b.right(), b.y0}, {b.right(), b.top()}, {b.x0, b.ys()}, EDGES_NONE);
    return p.face({b.x0, b.y0}, {b.right(), b.y0}, {b.right(), b.ys()}, {b.x0, b.top()}, EDGES_NONE);
}

int pane_pentagon(pane& p, const pane_box& b) {
    return p.triangle({b.right(), b.ys()}, {b.x0, b.ys()}, {b.xm(), b.top()}, EDGES_BASE) &&
           p.rect(b.x0, b.y0, b.right(), b.ys(), EDGES_TOP);
}

// Starts from a regular octagon on the smaller dimension and shifts half its corners by the
// difference. With w 24 and h 36, r is 12 and corners 0 to 3 rise by 12, which lengthens only the
// upright sides; a wide pane moves corners 2 to 5 left instead.
int pane_octagon(pane& p, const pane_box& b) {
    const double r = std::fmin(b.w, b.h) / 2;
    const pt2 apex = b.h >= b.w ? pt2{b.xm(), b.y0 + b.w / 2} : pt2{b.right() - b.h / 2, b.y0 + b.h / 2};
    std::vector<pt2> octagon;
    for (int i = 0; i < 8; ++i) {
        pt2 v = pt_polar(apex, rad(22.5 + 45.0 * i), r / cos22);
        if (b.h > b.w && i <= 3) v.y += b.h - b.w;
        if (b.w > b.h && i >= 2 && i <= 5) v.x -= b.w - b.h;
        octagon.push_back(v);
    }
    return p.spokes(apex, octagon);
}

int pane_half_ellipse(pane& p, const pane_box& b) {
    const pt2 apex{b.xm(), b.ys()};
    return p.fan(apex, ellipse_points(apex, b.w / 2, b.s, 0.0, 20)) && p.rect(b.x0, b.y0, b.right(), b.ys(), EDGES_TOP);
}

// The slanted sides keep the 60-degree slope of a regular hexagon whatever the proportions; only
// the pair of parallel sides changes length. Here d is half the length of the top and bottom
// sides.
int pane_hexagon(pane& p, const pane_box& b, bool points_up) {
    if (!points_up) {
        const double d = b.w / 2 - (b.h / 2) * tan30, mid = b.y0 + b.h / 2;
        return p.spokes({b.right() - (b.h / 2) / cos30, mid},
                        {{b.right(), mid}, {b.xm() + d, b.top()}, {b.xm() - d, b.top()}, {b.x0, mid},
                         {b.xm() - d, b.y0}, {b.xm() + d, b.y0}});
    }
    // With points up, t is the drop from the top point to the shoulders, and the same rise from
    // the bottom point.
    const double t = (b.w / 2) * tan30;
    return p.spokes({b.xm(), b.y0 + (b.w / 2) / cos30},
                    {{b.right(), b.top() - t}, {b.xm(), b.top()}, {b.x0, b.top() - t}, {b.x0, b.y0 + t},
                     {b.xm(), b.y0}, {b.right(), b.y0 + t}});
}

int pane_3d(const nlist* glass, double h, double w, const ads_point corner, int shape, double s) {
    pane p(glass, corner[2]);
    const pane_box b{corner[0], corner[1], h, w, s};
    switch (shape) {
    case OPENING_RECTANGULAR: return p.rect(b.x0, b.y0, b.right(), b.top(), EDGES_NONE);
    case OPENING_GOTHIC: return pane_gothic(p, b);
    case OPENING_HALF_ROUND: return pane_half_round(p, b);
    case OPENING_QUARTER_ROUND: return pane_quarter_round(p, b, false);
    case OPENING_QUARTER_ROUND_MIRRORED: return pane_quarter_round(p, b, true);
    case OPENING_RADIUS: return pane_radius(p, b);
    case OPENING_ROUND: return pane_round(p, b);
    case OPENING_ELLIPSE: return pane_ellipse(p, b);
    case OPENING_TRAPEZOID: return pane_trapezoid(p, b, false);
    case OPENING_TRAPEZOID_MIRRORED: return pane_trapezoid(p, b, true);
    case OPENING_PENTAGON: return pane_pentagon(p, b);
    case OPENING_OCTAGON: return pane_octagon(p, b);
    case OPENING_HALF_ELLIPSE: return pane_half_ellipse(p, b);
    case OPENING_HEXAGON_WIDE: return pane_hexagon(p, b, false);
    case OPENING_HEXAGON_TALL: return pane_hexagon(p, b, true);
    default: show_alert("Invalid window shape selected.\nCannot create the glass pane."); return 0;
    }
}

// The plan symbol: the unit block along the pane's width, flat across the wall (Y scale 0, which
// the insert builder writes as its smallest scale).
int pane_2d(const nlist* glass, double w, const ads_point corner) {
    // Checked before the insert is built, since an insert needs its block to be defined already.
    if (!opening_library_block_ready(glass_plan_block)) return 0;
    ent_insert ins;
    ent_init_insert(ins);
    opening_part_header(ins.h, glass);
    ent_set_text(ins.block, glass_plan_block);
    ins.point[0] = corner[0];
    ins.point[1] = -corner[2];
    ins.point[2] = 0.0;
    ins.xscale = w;
    ins.yscale = 0.0;
    ins.zscale = 1.0;
    return entmake_insert(ins, ENT_MAKE, COORD_WCS);
}

}  // namespace

// Height, shape and spring have no effect in 2D: panes of equal width give the same symbol.
int glass_pane_by_shape(const nlist* glass, double h, double w, const ads_point corner, int shape, double s) {
    if (settings().draw_3d) return pane_3d(glass, h, w, corner, shape, s);
    return pane_2d(glass, w, corner);
}
