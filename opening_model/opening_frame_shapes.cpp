/*
 * Draws the centreline of an opening's frame band as a run of polyline vertices, by a method
 * chosen from the shape code. A caller takes a builder from frame_builder_of and hands it a
 * frame_band, whose constructor has already turned the outer outline and band width into
 * centreline positions. The builder works out its arcs and corners and passes them
 * counter-clockwise to frame_band::vertex; a bulge belongs to the segment that leaves its vertex.
 * The && chains fix the order of the vertices and stop at the first one that fails.
 */
#include "opening_model/opening_frame_shapes.h"

#include "core/report.h"
#include "drawing/entmake.h"
#include "opening_model/opening_shape.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;
// cos22 is the cosine of 22.5 degrees (pi / 8), half the angle between two neighbouring corners of
// an octagon.
const double cos30 = std::cos(pi / 6), tan30 = std::tan(pi / 6), cos22 = std::cos(pi / 8);

double rad(double degrees) { return degrees * pi / 180.0; }

// The bulge of the arc about centre from angle a0 counter-clockwise to a1; a failed
// computation leaves a straight segment, as the calculator's answer does.
double bulge_of(pt2 centre, double radius, double a0, double a1) {
    double b = 0.0;
    arc_bulge(centre, radius, a0, a1, &b);
    return b;
}

int frame_rect(frame_band& f) {
    return f.vertex(f.xr, f.foot()) && f.vertex(f.xr, f.yt) && f.vertex(f.xl, f.yt) && f.vertex(f.xl, f.foot());
}

// Each side an arc centred on the spring line through the outer spring point and the apex.
int frame_gothic(frame_band& f) {
    // R makes the outer arc pass through the spring point and the apex: with ow 40 and os 20 it is
    // (400 + 400) / 40 = 20, a half circle, and a higher spring gives a larger R and a sharper
    // point. The right-hand arc has its centre cr to the left and the left-hand arc mirrors it.
    const double R = ((f.ow / 2) * (f.ow / 2) + f.os * f.os) / f.ow;
    const pt2 cr{f.x0 + f.ow - R, f.ys}, cl{f.x0 + R, f.ys};
    pt2 apex, inner;
    circle_meets_vertical(cr, R - f.c, f.xm, &apex);
    circle_meets_vertical(cr, R - f.fw, f.xm, &inner);
    // The arc stops on the ray through the inner apex, not at the centreline apex, and a short
    // straight piece leads on to the apex. The left side uses the mirrored angle pi - t.
    const double t = pt_angle(cr, inner);
    const pt2 tr = pt_polar(cr, t, R - f.c), tl = pt_polar(cl, pi - t, R - f.c);
    return f.vertex(f.xr, f.foot()) && f.vertex(f.xr, f.ys, bulge_of(cr, R - f.c, 0.0, t)) && f.vertex(tr) &&
           f.vertex(apex) && f.vertex(tl, bulge_of(cl, R - f.c, pi - t, pi)) && f.vertex(f.xl, f.ys) &&
           f.vertex(f.xl, f.foot());
}

int frame_half_round(frame_band& f) {
    const double spring = f.y0 + f.oh - f.ow / 2;
    // A bulge is the tangent of a quarter of the included angle, so 1.0 is a half circle. The
    // spring height comes from half the width here, so os plays no part.
    return f.vertex(f.xr, f.foot()) && f.vertex(f.xr, spring, 1.0) && f.vertex(f.xl, spring) &&
           f.vertex(f.xl, f.foot());
}

// The arc's end at the high jamb: the inner jamb edge meets the inner arc at I; the band's
// centreline ends at Q on I's ray and turns to the jamb along the outer top's direction there.
struct quarter_end {
    pt2 centre, q, j;
    double angle;
};

quarter_end quarter_round_end(const frame_band& f, double R, pt2 centre, double inner_x, pt2 corner,
                              double jamb_x) {
    quarter_end e{centre, {}, {}, 0.0};
    pt2 inner;
    circle_meets_vertical(centre, R - f.fw, inner_x, &inner);
    e.angle = pt_angle(centre, inner);
    e.q = pt_polar(centre, e.angle, R - f.c);
    const pt2 outer = pt_polar(centre, e.angle, R);
    // A second point on the line through Q, parallel to the line from the outer arc's end to the
    // outer corner. When that line is vertical it has no meeting with the jamb, and J is then
    // placed level with Q.
    const pt2 along{e.q.x + corner.x - outer.x, e.q.y + corner.y - outer.y};
    if (!line_meets_vertical(e.q, along, jamb_x, &e.j)) e.j = {jamb_x, e.q.y};
    return e;
}

int frame_quarter_round(frame_band& f) {
    // The second formula is the circle centred on the spring line that touches the low jamb's
    // outer edge and passes through the high corner. With ow 20 and os 40 it is (400 + 1600) / 40
    // = 50, and the corner lies 30 across and 40 up from the centre, so 50 away.
    const double R = f.ow > f.os ? f.ow - f.fw : (f.ow * f.ow + f.os * f.os) / (2 * f.ow);
    const quarter_end e =
        quarter_round_end(f, R, {f.x0 + R, f.ys}, f.x0 + f.ow - f.fw, {f.x0 + f.ow, f.y0 + f.oh}, f.xr);
    return f.vertex(f.xr, f.foot()) && f.vertex(e.j) && f.vertex(e.q, bulge_of(e.centre, R - f.c, e.angle, pi)) &&
           f.vertex(f.xl, f.ys) && f.vertex(f.xl, f.foot());
}

int frame_quarter_round_mirrored(frame_band& f) {
    const double R = (f.ow * f.ow + f.os * f.os) / (2 * f.ow);
    const quarter_end e =
        quarter_round_end(f, R, {f.x0 + f.ow - R, f.ys}, f.x0 + f.fw, {f.x0, f.y0 + f.oh}, f.xl);
    // The high jamb is on the left here, so the run starts at its foot and comes back to it at J;
    // this keeps the counter-clockwise order that the arc's angles 0 to e.angle need.
    return f.vertex(f.xl, f.yb) && f.vertex(f.xr, f.yb) &&
           f.vertex(f.xr, f.ys, bulge_of(e.centre, R - f.c, 0.0, e.angle)) && f.vertex(e.q) && f.vertex(e.j);
}

int frame_radius(frame_band& f) {
    // The outer arc through both spring points and the top: with ow 40 and os 8, R is (400 + 64) /
    // 16 = 29, its centre 21 below the spring line. A zero spring makes R infinite, and vertex()
    // then refuses the point after the foot.
    const double R = ((f.ow / 2) * (f.ow / 2) + f.os * f.os) / (2 * f.os);
    const pt2 centre{f.xm, f.y0 + f.oh - R};
    pt2 jr, jl;
    circle_meets_vertical(centre, R - f.c, f.xr, &jr);
    circle_meets_vertical(centre, R - f.c, f.xl, &jl);
    // The outer spring corner reflected through the joint of the centrelines gives the inner
    // corner of the joint. The arc runs between the rays through these two inner corners, with
    // short straight pieces out to the jambs.
    const pt2 qr{2 * jr.x - (f.x0 + f.ow), 2 * jr.y - f.ys}, ql{2 * jl.x - f.x0, 2 * jl.y - f.ys};
    const double ar = pt_angle(centre, qr), al = pt_angle(centre, ql);
    const pt2 pr = pt_polar(centre, ar, R - f.c), pl = pt_polar(centre, al, R - f.c);
    return f.vertex(f.xr, f.foot()) && f.vertex(jr) && f.vertex(pr, bulge_of(centre, R - f.c, ar, al)) &&
           f.vertex(pl) && f.vertex(jl) && f.vertex(f.xl, f.foot());
}

int frame_round(frame_band& f) {
    if (f.oh >= f.ow) {
        // Half circles on the short sides, joined by straight pieces. With ow 30, oh 50 and fw 2,
        // r is 14 and the straight sides run from 15 to 35 above y0, which is oh - ow = 20 long.
        const double r = (f.ow - f.fw) / 2;
        return f.vertex(f.xl, f.yb + r, 1.0) && f.vertex(f.xr, f.yb + r) && f.vertex(f.xr, f.yt - r, 1.0) &&
               f.vertex(f.xl, f.yt - r);
    }
    const double r = (f.oh - f.fw) / 2;
    // The last vertex carries a bulge too: it belongs to the segment that closes the outline back
    // to the first vertex.
    return f.vertex(f.xl + r, f.yb) && f.vertex(f.xr - r, f.yb, 1.0) && f.vertex(f.xr - r, f.yt) &&
           f.vertex(f.xl + r, f.yt, 1.0);
}

int frame_ellipse(frame_band& f) {
    const double cx = f.xm, cy = f.y0 + f.oh / 2, rx = (f.ow - f.fw) / 2, ry = (f.oh - f.fw) / 2;
    // Straight segments between 40 points at 9 degree steps; the start is not repeated at 360
    // degrees.
    for (int i = 0; i < 40; ++i)
        if (!f.vertex(cx + rx * std::cos(rad(9.0 * i)), cy + ry * std::sin(rad(9.0 * i)))) return 0;
    return 1;
}

// Variant 0 rises to the right, variant 1 to the left.
int frame_trapezoid(frame_band& f, int variant) {
    pt2 a{f.x0, variant == 0 ? f.ys : f.y0 + f.oh}, b{f.x0 + f.ow, variant == 0 ? f.y0 + f.oh : f.ys};
    // The edge must run from left to right, since edge_move_down moves it to its right-hand side;
    // the other way round it would move out of the opening. The moved ends no longer lie on the
    // jambs, so the edge is met again with xr and xl.
    edge_move_down(a, b, f.c);
    pt2 right, left;
    line_meets_vertical(a, b, f.xr, &right);
    line_meets_vertical(a, b, f.xl, &left);
    return f.vertex(f.xr, f.foot()) && f.vertex(right) && f.vertex(left) && f.vertex(f.xl, f.foot());
}

int frame_trapezoid_right(frame_band& f) { return frame_trapezoid(f, 0); }
int frame_trapezoid_left(frame_band& f) { return frame_trapezoid(f, 1); }

int frame_pentagon(frame_band& f) {
    const pt2 apex{f.xm, f.y0 + f.oh};
    // Each slope has its own copy of the apex because edge_move_down changes both ends. The slopes
    // mirror each other about xm, so the left one alone gives the top.
    pt2 la{f.x0, f.ys}, lb = apex, ra = apex, rb{f.x0 + f.ow, f.ys};
    edge_move_down(la, lb, f.c);
    edge_move_down(ra, rb, f.c);
    pt2 right, left, top;
    line_meets_vertical(ra, rb, f.xr, &right);
    line_meets_vertical(la, lb, f.xl, &left);
    line_meets_vertical(la, lb, f.xm, &top);
    return f.vertex(f.xr, f.foot()) && f.vertex(right) && f.vertex(top) && f.vertex(left) &&
           f.vertex(f.xl, f.foot());
}

int frame_octagon(frame_band& f) {
    // r is the distance from the centre to a side of the band's centreline, and dividing by cos22
    // gives the distance to a corner. The octagon is first set in the lower right corner.
    const double r = (std::fmin(f.ow, f.oh) - f.fw) / 2, R = r / cos22;
    const pt2 centre{f.xr - r, f.yb + r};
    for (int i = 0; i < 8; ++i) {
        pt2 p = pt_polar(centre, rad(22.5 + 45.0 * i), R);
        // A tall opening lifts the upper four corners and a wide one moves the left four, which
        // stretches two sides and keeps the slants at 45 degrees. With ow 30 and oh 50 the corners
        // 0 to 3 rise by 20.
        if (f.ow < f.oh && i <= 3) p.y += f.oh - f.ow;
        if (f.ow > f.oh && i >= 2 && i <= 5) p.x -= f.ow - f.oh;
        if (!f.vertex(p)) return 0;
    }
    return 1;
}

int frame_half_ellipse(frame_band& f) {
    const double rx = (f.ow - f.fw) / 2, ry = f.os - f.c;
    if (!f.vertex(f.xr, f.foot())) return 0;
    // The 21 points include both 0 and 180 degrees, so the curve starts on xr and ends on xl at
    // the spring line, right above the feet.
    for (int i = 0; i <= 20; ++i)
        if (!f.vertex(f.xm + rx * std::cos(rad(9.0 * i)), f.ys + ry * std::sin(rad(9.0 * i)))) return 0;
    return f.vertex(f.xl, f.foot());
}

// Variant 0 has its corners at the sides, variant 1 at the top and bottom.
int frame_hexagon(frame_band& f, int variant) {
    // Moving a slanted side inward by c moves its corner by c / cos30, more than c. With fw 4, c
    // is 2 and k about 2.31.
    const double k = f.c / cos30;
    if (variant == 0) {
        // d is half the top side: the slants keep 60 degrees whatever the size, so each takes
        // tan30 times half the centreline height from the half width.
        const double d = f.ow / 2 - k - ((f.oh - f.fw) / 2) * tan30, mid = f.y0 + f.oh / 2;
        return f.vertex(f.x0 + f.ow - k, mid) && f.vertex(f.xm + d, f.yt) && f.vertex(f.xm - d, f.yt) &&
               f.vertex(f.x0 + k, mid) && f.vertex(f.xm - d, f.yb) && f.vertex(f.xm + d, f.yb);
    }
    const double a = f.y0 + f.oh - k, h = (f.ow / 2 - f.c) * tan30;
    return f.vertex(f.xr, a - h) && f.vertex(f.xm, a) && f.vertex(f.xl, a - h) && f.vertex(f.xl, f.y0 + k + h) &&
           f.vertex(f.xm, f.y0 + k) && f.vertex(f.xr, f.y0 + k + h);
}

int frame_hexagon_sides(frame_band& f) { return frame_hexagon(f, 0); }
int frame_hexagon_points(frame_band& f) { return frame_hexagon(f, 1); }

}  // namespace

frame_band::frame_band(const ent_vertex& vertex, const ads_point extr, double x0_, double y0_, double oh_,
                       double ow_, double fw_, double os_, bool open_)
    : tmpl(vertex), x0(x0_), y0(y0_), oh(oh_), ow(ow_), fw(fw_), os(os_), open(open_) {
    ads_point_set(extr, extrusion);
    // The centreline lies half a band width inside the outer outline: with x0 0, ow 30 and fw 2,
    // xl is 1 and xr is 29. xm and ys belong to the outer outline and are not moved in.
    c = fw / 2;
    xl = x0 + c;
    xr = x0 + ow - c;
    yb = y0 + c;
    yt = y0 + oh - c;
    xm = x0 + ow / 2;
    ys = y0 + oh - os;
}

int frame_band::vertex(pt2 p, double bulge) {
    // A zero or impossible size shows up here as an infinite value or NaN. The 0 ends the builder,
    // so the alert comes once; vertices made before it are not taken back here.
    if (!pt_finite(p) || !std::isfinite(bulge)) {
        show_alert("Invalid opening size.\nCannot create the frame.");
        return 0;
    }
    // The template is reused for each vertex, so the bulge is written even when it is 0, or the
    // last arc would carry over. The elevation and widths stay as the caller set them.
    tmpl.point[0] = p.x;
    tmpl.point[1] = p.y;
    tmpl.bulge = bulge;
    return entmake_vertex(tmpl, ENT_MAKE, COORD_STORED, extrusion);
}

frame_builder frame_builder_of(int shape) {
    switch (shape) {
    case OPENING_RECTANGULAR: return frame_rect;
    case OPENING_GOTHIC: return frame_gothic;
    case OPENING_HALF_ROUND: return frame_half_round;
    case OPENING_QUARTER_ROUND: return frame_quarter_round;
    case OPENING_RADIUS: return frame_radius;
    case OPENING_ROUND: return frame_round;
    case OPENING_ELLIPSE: return frame_ellipse;
    case OPENING_TRAPEZOID: return frame_trapezoid_right;
    case OPENING_PENTAGON: return frame_pentagon;
    case OPENING_OCTAGON: return frame_octagon;
    case OPENING_HALF_ELLIPSE: return frame_half_ellipse;
    case OPENING_QUARTER_ROUND_MIRRORED: return frame_quarter_round_mirrored;
    case OPENING_TRAPEZOID_MIRRORED: return frame_trapezoid_left;
    case OPENING_HEXAGON_WIDE: return frame_hexagon_sides;
    case OPENING_HEXAGON_TALL: return frame_hexagon_points;
    // A caller must test for null before it calls the builder.
    default: return nullptr;
    }
}
