#include "wall_engine/opening_faces.h"

#include "core/settings.h"
#include "opening_model/opening_shape.h"
#include "wall_engine/opening_meet.h"
#include "wall_engine/wall_mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using planx::settings;

namespace {

constexpr double pi = std::numbers::pi;

// The vertical frame of a head: u along the wall from the starting jamb, v the elevation; F1 the
// face of the jamb points, F2 the other, the thickness apart. The corner lies on F2, except for
// the polygons (corner_on_f1), whose F2 lies at theta + pi/2 from F1.
struct frame {
    const opening_head& o;
    double u_dir, to_f2, thick;
    bool corner_on_f1;
    frame(const opening_head& head, double u_direction, bool corner_f1 = false)
        : o(head), u_dir(u_direction), to_f2(corner_f1 ? head.theta + pi / 2 : head.theta - pi / 2),
          thick(2 * head.line->comp->half), corner_on_f1(corner_f1) {}
    // The point on F2 at (u, v): the corner, on F2, moved u along the wall.
    void f2(double u, double v, ads_point out) const {
        ads_point q;
        ads_polar(o.p, to_f2, corner_on_f1 ? thick : 0.0, q);
        ads_polar(q, u_dir, u, out);
        out[Z] = v;
    }
    void f1(double u, double v, ads_point out) const {
        ads_point q;
        ads_polar(o.p, to_f2 + pi, corner_on_f1 ? 0.0 : thick, q);
        ads_polar(q, u_dir, u, out);
        out[Z] = v;
    }
    // A point of F1 on F2.
    void onto_f2(const ads_point p, ads_point out) const {
        ads_polar(p, to_f2, thick, out);
        out[Z] = p[Z];
    }
};

void at_z(const ads_point p, double z, ads_point out) {
    out[X] = p[X];
    out[Y] = p[Y];
    out[Z] = z;
}

void moved(const ads_point p, double angle, double u, double z, ads_point out) {
    ads_polar(p, angle, u, out);
    out[Z] = z;
}

// A straight clip line of the local frame.
struct line2 {
    double u1, v1, u2, v2;
    double v_at(double u) const { return u2 == u1 ? v1 : v1 + (v2 - v1) * (u - u1) / (u2 - u1); }
};

// Where two clip lines meet, as infinite lines. 0 when they are parallel.
int meet(const line2& a, const line2& b, double* u, double* v) {
    ads_point a1 = {a.u1, a.v1, 0}, a2 = {a.u2, a.v2, 0}, b1 = {b.u1, b.v1, 0}, b2 = {b.u2, b.v2, 0}, x;
    if (ads_inters(a1, a2, b1, b2, 0, x) != RTNORM) return 0;
    *u = x[X];
    *v = x[Y];
    return 1;
}

// One curved quarter of a head: its centre in the frame, its axes, the spring and crown
// parameters, where its spring line lies, and the meeting call's second end relative to the
// centre.
struct quarter {
    double cu, cv, a, b;
    double spring_t, crown_t, spring_line;
    double second_u;
    double range_low;
    bool ellipse;
};

// The parameter where the edge (in the frame, jamb at u = 0) meets the quarter. 0 when an
// ellipse has no crossing with it.
int meet_param(const quarter& q, const line2& edge, double* t) {
    const ads_point l1 = {-q.cu, edge.v_at(0) - q.cv, 0};
    const ads_point l2 = {q.second_u, edge.v_at(q.cu + q.second_u) - q.cv, 0};
    const ads_point c = {0, 0, 0};
    int code = 0;
    if (q.ellipse) return ellipse_line_meet(l1, l2, c, q.b, pi / 2, pi, t, &code);
    ads_point q1, q2;
    arc_line_meet(l1, l2, c, q.a, q.range_low, pi, q1, q2, &code);
    *t = code ? std::asin(std::clamp(q1[Y] / q.a, -1.0, 1.0)) : 0.0;
    return 1;
}

// The component's lower and upper edges seen from the jamb of the side (far: from B), their
// elevations times sign (-1: measured downwards).
void edge_lines(const opening_head& o, bool far, double sign, line2& lower, line2& upper) {
    const double za = o.a[Z], zb = o.b[Z], ta = za + o.ha, tb = zb + o.hb;
    lower = far ? line2{0, sign * zb, o.w, sign * za} : line2{0, sign * za, o.w, sign * zb};
    upper = far ? line2{0, sign * tb, o.w, sign * ta} : line2{0, sign * ta, o.w, sign * tb};
}

// The fan of one side. far: the far jamb's side, mirrored: centre, corner and points on F2.
// below: a quarter under its centre line (round and elliptic openings), measured downwards from
// the centre with negated parameters; its corner lies on the opening's bottom, or on the
// component's bottom when the fan closes there.
int quarter_fan(const frame& f, const quarter& q, bool far, double corner_z, bool below = false) {
    const opening_head& o = f.o;
    const double w = o.w;
    const ads_real* jamb = far ? o.b : o.a;
    const double low = jamb[Z], top = jamb[Z] + (far ? o.hb : o.ha);
    double t0 = q.spring_t, t1 = q.crown_t;
    ads_point s;
    if (far)
        f.onto_f2(jamb, s);
    else
        ads_point_set(jamb, s);
    int close = 0;
    line2 lower, upper;
    edge_lines(o, far, below ? -1.0 : 1.0, lower, upper);
    if (!below) {
        if (low > q.spring_line) {
            if (!meet_param(q, lower, &t0)) return 1;
        } else {
            s[Z] = q.spring_line;
        }
        if (!(top > o.ztop)) {
            close = 1;
            if (!meet_param(q, upper, &t1)) return 1;
        }
    } else {
        quarter down = q;
        down.cv = -q.cv;
        if (top < q.cv) {
            if (!meet_param(down, upper, &t0)) return 1;
            s[Z] = top;
        } else {
            s[Z] = q.cv;
        }
        corner_z = q.cv - q.b;
        if (!(corner_z > low)) {
            close = 1;
            corner_z = low;
            if (!meet_param(down, lower, &t1)) return 1;
        }
    }
    ads_point c, k, e;
    double phi;
    if (far) {
        f.f2(w - q.cu, q.cv, c);
        f.f2(w, corner_z, k);
        phi = f.u_dir;
    } else {
        f.f1(q.cu, q.cv, c);
        f.f1(0, corner_z, k);
        phi = f.u_dir + pi;
    }
    const double sign = below ? -1.0 : 1.0;
    moved(c, phi, q.a * std::cos(t1), c[Z] + sign * q.b * std::sin(t1), e);
    const double step = sign * (t1 - t0) / 10;
    t0 *= sign;
    return q.ellipse ? arc_fan_faces_ellipse(phi, t0, step, 5, q.a, q.b, c, k, f.thick, s, e, close)
                     : arc_fan_faces(phi, t0, step, 5, q.a, c, k, f.thick, s, e, close);
}

// The four quarters of a round or elliptic opening, each where the component reaches past its
// centre line: up above the upper centre line, down below the lower one.
int four_quarters(const frame& f, const quarter& up, const quarter& down) {
    const opening_head& o = f.o;
    return (!(up.cv < o.a[Z] + o.ha) || quarter_fan(f, up, false, o.p[Z])) &&
           (!(up.cv < o.b[Z] + o.hb) || quarter_fan(f, up, true, o.p[Z])) &&
           (!(o.a[Z] < down.cv) || quarter_fan(f, down, false, 0.0, true)) &&
           (!(o.b[Z] < down.cv) || quarter_fan(f, down, true, 0.0, true));
}

// The straight part of a jamb (a point on F1) between the elevations low and high, clipped to
// the component there: one face across the component with those bits, when anything is left.
int straight_jamb(const frame& f, const ads_point jamb, double height, double low, double high, int bits) {
    const double bottom = std::max(jamb[Z], low), top = std::min(jamb[Z] + height, high);
    if (!(top > bottom + settings().fuzzreal_tol)) return 1;
    ads_point t1, b1, t2, b2;
    at_z(jamb, top, t1);
    at_z(jamb, bottom, b1);
    f.onto_f2(t1, t2);
    f.onto_f2(b1, b2);
    return wall_face_quad(t1, b1, b2, t2, bits);
}

// A flat face across the component at elevation z from u0 to u1 along the wall.
int flat_across(const frame& f, double u0, double u1, double z, int bits) {
    ads_point a1, b1, a2, b2;
    f.f1(u0, z, a1);
    f.f1(u1, z, b1);
    f.f2(u0, z, a2);
    f.f2(u1, z, b2);
    return wall_face_quad(a1, b1, b2, a2, bits);
}

// The faces of a straight piece of outline from s2 to e with the corner k, on F1 and copied to
// F2, its soffit, and with close the face across the component from k to e.
int straight_faces(const frame& f, const ads_point k, const ads_point e, const ads_point s2, const ads_point s1,
                   int close) {
    ads_point k2, e2, s22, s12;
    f.onto_f2(k, k2);
    f.onto_f2(e, e2);
    f.onto_f2(s2, s22);
    f.onto_f2(s1, s12);
    if (!wall_face_quad(k, e, s2, s1, 9) || !wall_face_quad(k2, e2, s22, s12, 9) ||
        !wall_face_quad(s2, s22, e2, e, 0))
        return 0;
    return !close || wall_face_quad(k, e, e2, k2, 8);
}

// One corner cut of a polygonal opening (corner and jambs on F1) from the jamb of its side, the
// cut line running from the jamb at inner to d along the wall at outer (the opening's top, or
// its bottom for a lower corner, whose elevations are compared the other way up). end: where a
// flat head or sill face starts, when the component reaches the opening's top or bottom there.
int corner_cut(const frame& f, bool far, bool upper_corner, double inner, double outer, double d, ads_point end,
               bool* has_end) {
    const opening_head& o = f.o;
    const ads_real* jamb = far ? o.b : o.a;
    const double along = far ? f.u_dir + pi : f.u_dir, sign = upper_corner ? 1.0 : -1.0;
    const double low = jamb[Z], top = jamb[Z] + (far ? o.hb : o.ha);
    // The edge the cut starts from and the one it may end on.
    const double near_z = upper_corner ? low : top, far_z = upper_corner ? top : low;
    line2 lower, upper;
    edge_lines(o, far, 1.0, lower, upper);
    const line2& near_edge = upper_corner ? lower : upper;
    const line2& far_edge = upper_corner ? upper : lower;
    const line2 cut{0, inner, d, outer};
    if (!(sign * far_z > sign * inner)) return 1;
    ads_point s1, s2, q, e;
    double u = 0, v = 0;
    if (sign * inner < sign * near_z) {
        if (!meet(near_edge, cut, &u, &v)) return 0;
        at_z(jamb, near_z, s1);
        moved(jamb, along, u, v, s2);
    } else {
        at_z(jamb, inner, s1);
        at_z(jamb, inner, s2);
    }
    const double qu = far ? o.w : 0.0;
    int close = 0;
    if (sign * far_z > sign * outer) {
        f.f1(qu, upper_corner ? o.p[Z] : outer, q);
        moved(q, along, d, q[Z], e);
        ads_point_set(e, end);
        *has_end = true;
    } else {
        close = 1;
        f.f1(qu, upper_corner ? o.p[Z] : low, q);
        if (!meet(far_edge, cut, &u, &v)) return 0;
        moved(jamb, along, std::min(u, d), v, e);
        if (std::fabs(far_z - outer) <= settings().fuzzreal_tol) {
            ads_point qo;
            f.f1(qu, outer, qo);
            moved(qo, along, d, outer, end);
            *has_end = true;
        }
    }
    return straight_faces(f, q, e, s2, s1, close);
}

// Both sides of a symmetric curved head.
int both_quarters(const opening_head& o, const quarter& start, const quarter& far, double far_corner_z) {
    const frame f(o, o.theta);
    return quarter_fan(f, start, false, o.p[Z]) && quarter_fan(f, far, true, far_corner_z);
}

// A head of one sloped straight line (trapezoid, and each half of a pentagon) from the jamb of
// the side: the face between the corner and the line on both faces, the soffit, and with the
// component's top below the head the face across it. end_u: where the head line ends.
int straight_head(const frame& f, bool far, const line2& head, double end_u, const ads_point k, const ads_point top_end) {
    const opening_head& o = f.o;
    const ads_real* jamb = far ? o.b : o.a;
    const double along = far ? f.u_dir + pi : f.u_dir;
    line2 lower, upper;
    edge_lines(o, far, 1.0, lower, upper);
    const double top = jamb[Z] + (far ? o.hb : o.ha);
    ads_point s1, s2, e;
    double u = 0, v = 0;
    if (head.v1 < jamb[Z]) {
        if (!meet(lower, head, &u, &v)) return 0;
        ads_point_set(jamb, s1);
        moved(jamb, along, u, v, s2);
    } else {
        at_z(jamb, head.v1, s1);
        at_z(jamb, head.v1, s2);
    }
    int close = 0;
    if (top > o.ztop) {
        ads_point_set(top_end, e);
    } else {
        close = 1;
        if (!meet(upper, head, &u, &v)) return 0;
        moved(jamb, along, std::min(u, end_u), v, e);
    }
    return straight_faces(f, k, e, s2, s1, close);
}

}  // namespace

int opening_faces_gothic(const opening_head& o) {
    const double w2 = o.w / 2, R = o.r;
    if (R <= 0.0 || w2 <= 0.0) return 1;
    const double l = std::sqrt(R * R + w2 * w2);
    const double r = (l / 2) / std::cos(std::atan(R / w2));
    const double crown = 2 * (pi / 2 - std::atan(R / w2));
    const quarter start{r, o.ztop - R, r, r, 0, crown, o.ztop - R, 0, 2 * pi / 3, false};
    quarter far = start;
    return both_quarters(o, start, far, std::min(o.b[Z] + o.hb, o.ztop));
}

int opening_faces_half_round(const opening_head& o) {
    const double r = o.w / 2;
    if (r <= 0.0) return 1;
    const quarter q{r, o.ztop - r, r, r, 0, pi / 2, o.ztop - r, r, pi / 2, false};
    return both_quarters(o, q, q, std::min(o.b[Z] + o.hb, o.ztop));
}

int opening_faces_radius(const opening_head& o) {
    const double w2 = o.w / 2, R = o.r;
    // Without a rise the head has no arc: nothing to fill.
    if (R <= 0.0 || w2 <= 0.0) return 1;
    const double l = std::sqrt(R * R + w2 * w2);
    const double r = (l / 2) / std::cos(pi / 2 - std::atan(R / w2));
    const quarter q{w2, o.ztop - r, r, r, pi / 2 - 2 * std::atan(R / w2), pi / 2, o.ztop - R, w2, pi / 2, false};
    return both_quarters(o, q, q, o.p[Z]);
}

int opening_faces_half_ellipse(const opening_head& o) {
    const double a = o.w / 2, b = o.r;
    if (a <= 0.0 || b <= 0.0) return 1;
    const quarter q{a, o.ztop - b, a, b, 0, pi / 2, o.ztop - b, a, pi / 2, true};
    return both_quarters(o, q, q, o.p[Z]);
}

int opening_faces_quarter_round(const opening_head& o) {
    const double R = o.r;
    if (R <= 0.0) return 1;
    const frame f(o, o.theta);
    const quarter q{R, o.ztop - R, R, R, 0, pi / 2, o.ztop - R, o.w - R, pi / 2, false};
    if (!quarter_fan(f, q, false, o.p[Z])) return 0;
    if (o.a[Z] + o.ha <= o.ztop) return 1;
    ads_point k, x1, x2, x1b, x2b;
    f.f1(0, o.p[Z], k);
    moved(k, f.u_dir, R, o.p[Z], x1);
    moved(k, f.u_dir, o.w, o.p[Z], x2);
    f.onto_f2(x1, x1b);
    f.onto_f2(x2, x2b);
    return wall_face_quad(x1, x2, x2b, x1b, 8);
}

int opening_faces_trapezoid(const opening_head& o) {
    const frame f(o, o.theta);
    ads_point k, top_end;
    f.f1(0, o.p[Z], k);
    at_z(o.b, o.ztop, top_end);
    return straight_head(f, false, {0, o.ztop - o.r, o.w, o.ztop}, o.w, k, top_end);
}

int opening_faces_pentagon(const opening_head& o) {
    const frame f(o, o.theta + pi);
    const double w2 = o.w / 2;
    ads_point k, top_end, k2, top_end2;
    f.f1(0, o.p[Z], k);
    moved(k, f.u_dir, w2, o.p[Z], top_end);
    f.f1(o.w, o.p[Z], k2);
    moved(k2, f.u_dir + pi, w2, o.p[Z], top_end2);
    const line2 head{0, o.ztop - o.r, w2, o.ztop};
    return straight_head(f, false, head, w2, k, top_end) && straight_head(f, true, head, w2, k2, top_end2);
}

int opening_faces_round(const opening_head& o) {
    const double r = std::min(o.w, o.h) / 2;
    if (r <= 0.0) return 1;
    const frame f(o, o.theta);
    const double zu = o.ztop - r, zl = o.ztop - o.h + r, zb = o.ztop - o.h, tol = settings().fuzzreal_tol;
    const quarter up{r, zu, r, r, 0, pi / 2, zu, r, pi / 2, false};
    const quarter down{r, zl, r, r, 0, pi / 2, zl, r, pi / 2, false};
    if (!four_quarters(f, up, down)) return 0;
    // A tall slot has straight jambs between the centre lines, a long one a flat head and sill.
    if (o.h > o.w) return straight_jamb(f, o.a, o.ha, zl, zu, 10) && straight_jamb(f, o.b, o.hb, zl, zu, 10);
    if (o.h < o.w) {
        if (o.a[Z] + o.ha >= o.ztop - tol && o.b[Z] + o.hb >= o.ztop - tol && !flat_across(f, r, o.w - r, o.p[Z], 10))
            return 0;
        if (zb > o.a[Z] && zb > o.b[Z] && !flat_across(f, r, o.w - r, zb, 10)) return 0;
    }
    return 1;
}

int opening_faces_ellipse(const opening_head& o) {
    const double a = o.w / 2, b = o.h / 2;
    if (a <= 0.0 || b <= 0.0) return 1;
    const quarter q{a, o.ztop - b, a, b, 0, pi / 2, o.ztop - b, a, pi / 2, true};
    return four_quarters(frame(o, o.theta), q, q);
}

int opening_faces_polygon(const opening_head& o) {
    const double w2 = o.w / 2;
    const bool pointed = o.shape == OPENING_HEXAGON && o.w <= o.h;
    const double d = pointed ? w2 : o.r, c = o.shape == OPENING_HEXAGON && !pointed ? o.h / 2 : o.r;
    if (d <= 0.0 || c <= 0.0) return 1;
    const frame f(o, o.theta + pi, true);
    const double zb = o.ztop - o.h;
    ads_point head_start, head_end, sill_start, sill_end;
    bool head_a = false, head_b = false, sill_a = false, sill_b = false;
    if (!corner_cut(f, false, true, o.ztop - c, o.ztop, d, head_start, &head_a) ||
        !corner_cut(f, true, true, o.ztop - c, o.ztop, d, head_end, &head_b) ||
        !corner_cut(f, false, false, zb + c, zb, d, sill_start, &sill_a) ||
        !corner_cut(f, true, false, zb + c, zb, d, sill_end, &sill_b))
        return 0;
    if (o.shape == OPENING_OCTAGON || pointed) {
        if (!straight_jamb(f, o.a, o.ha, zb + c, o.ztop - c, 0) || !straight_jamb(f, o.b, o.hb, zb + c, o.ztop - c, 0))
            return 0;
    }
    if (o.shape == OPENING_OCTAGON || !pointed) {
        ads_point x2, y2;
        if (head_a && head_b) {
            f.onto_f2(head_start, x2);
            f.onto_f2(head_end, y2);
            if (!wall_face_quad(head_start, head_end, y2, x2, 0)) return 0;
        }
        if (sill_a && sill_b) {
            f.onto_f2(sill_start, x2);
            f.onto_f2(sill_end, y2);
            if (!wall_face_quad(sill_start, sill_end, y2, x2, 0)) return 0;
        }
    }
    return 1;
}

int opening_faces_by_shape(const opening_head& o) {
    switch (o.shape) {
    case OPENING_GOTHIC: return opening_faces_gothic(o);
    case OPENING_HALF_ROUND: return opening_faces_half_round(o);
    case OPENING_QUARTER_ROUND: return opening_faces_quarter_round(o);
    case OPENING_RADIUS: return opening_faces_radius(o);
    case OPENING_TRAPEZOID: return opening_faces_trapezoid(o);
    case OPENING_PENTAGON: return opening_faces_pentagon(o);
    case OPENING_HALF_ELLIPSE: return opening_faces_half_ellipse(o);
    case OPENING_ROUND: return opening_faces_round(o);
    case OPENING_ELLIPSE: return opening_faces_ellipse(o);
    case OPENING_HEXAGON:
    case OPENING_OCTAGON: return opening_faces_polygon(o);
    default: return 1;
    }
}
