/*
 * Does the plane geometry for opening outlines with plain points, and hands over to the drawing
 * library for line intersections and arc bulges. The meeting functions write a usable point even
 * when they fail, so a caller that ignores the result still has a defined value.
 */
#include "opening_model/opening_geom.h"

#include "drawing/geom2d.h"

#include <cmath>
#include <numbers>

pt2 pt_polar(pt2 c, double angle, double distance) {
    return {c.x + distance * std::cos(angle), c.y + distance * std::sin(angle)};
}

double pt_angle(pt2 a, pt2 b) {
    // atan2 answers from -pi to pi, so a downward direction is brought round: -90 degrees becomes
    // 270.
    double t = std::atan2(b.y - a.y, b.x - a.x);
    return t < 0 ? t + 2 * std::numbers::pi : t;
}

double pt_distance(pt2 a, pt2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

bool pt_finite(pt2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

int circle_meets_vertical(pt2 c, double radius, double x, pt2* out) {
    const double dx = x - c.x, rise2 = radius * radius - dx * dx;
    // Written as a negated test so that NaN fails as well; a tangent line still counts as a
    // meeting.
    if (!(rise2 >= 0.0)) {
        *out = c;
        return 0;
    }
    *out = {x, c.y + std::sqrt(rise2)};
    return 1;
}

int line_meets_vertical(pt2 a, pt2 b, double x, pt2* out) {
    const ads_point p1 = {a.x, a.y, 0.0}, p2 = {b.x, b.y, 0.0}, q1 = {x, 0.0, 0.0}, q2 = {x, 1.0, 0.0};
    ads_point r;
    // The 0 lets the lines meet beyond their end points, so the unit segment at x stands for the
    // whole vertical.
    if (ads_inters(p1, p2, q1, q2, 0, r) != RTNORM) {
        *out = a;
        return 0;
    }
    *out = {r[0], r[1]};
    return 1;
}

void edge_move_down(pt2& a, pt2& b, double d) {
    const double len = pt_distance(a, b);
    if (!(len > 0.0)) return;
    // The direction turned clockwise by a right angle: the edge (0,0) to (4,3) gives (0.6, -0.8).
    const double nx = (b.y - a.y) / len, ny = -(b.x - a.x) / len;
    a = {a.x + d * nx, a.y + d * ny};
    b = {b.x + d * nx, b.y + d * ny};
}

int arc_bulge(pt2 c, double radius, double a0, double a1, double* bulge, pt2* start, pt2* end) {
    ent_arc arc;
    ent_init_arc(arc);
    arc.center[0] = c.x;
    arc.center[1] = c.y;
    arc.radius = radius;
    arc.start_angle = a0;
    arc.end_angle = a1;
    ads_point s, e;
    const int ok = arc_to_bulge(arc, s, e, bulge);
    if (start) *start = {s[0], s[1]};
    if (end) *end = {e[0], e[1]};
    return ok;
}

void opening_part_header(ent_header& h, const nlist* part) {
    if (!part) return;
    ent_set_text(h.layer, part->STR3);
    ent_set_text(h.ltype, part->STR4);
    ent_set_text(h.material, part->STR5);
    h.color = part->INT2;
}
