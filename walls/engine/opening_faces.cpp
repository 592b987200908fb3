#include "walls/engine/opening_faces.h"

#include "walls/engine/opening_meet.h"
#include "walls/engine/wall_mesh.h"
#include "walls/openings/opening_shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

// The vertical frame of a head: u along the wall from the starting jamb, v the elevation; F1 the
// face of the jamb points, F2 the other, t apart.
struct frame {
    const opening_head& o;
    double u_dir, to_f1, thick;
    frame(const opening_head& head, double u_direction)
        : o(head), u_dir(u_direction), to_f1(head.theta + pi / 2), thick(2 * head.line->comp->half) {}
    // The point on F2 at (u, v): the corner moved u along the wall.
    void f2(double u, double v, ads_point out) const {
        ads_polar(o.p, u_dir, u, out);
        out[Z] = v;
    }
    void f1(double u, double v, ads_point out) const {
        ads_point q;
        ads_polar(o.p, to_f1, thick, q);
        ads_polar(q, u_dir, u, out);
        out[Z] = v;
    }
    // A point of F1 on F2, and back.
    void onto_f2(const ads_point p, ads_point out) const {
        ads_polar(p, to_f1 + pi, thick, out);
        out[Z] = p[Z];
    }
    void onto_f1(const ads_point p, ads_point out) const {
        ads_polar(p, to_f1, thick, out);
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

// The fan of one side. far: the far jamb's side, mirrored: centre, corner and points on F2.
int quarter_fan(const frame& f, const quarter& q, bool far, double corner_z) {
    const opening_head& o = f.o;
    const double w = o.w;
    const ads_real* jamb = far ? o.b : o.a;
    const double low = jamb[Z], top = jamb[Z] + (far ? o.hb : o.ha);
    const line2 lower = far ? line2{0, o.b[Z], w, o.a[Z]} : line2{0, o.a[Z], w, o.b[Z]};
    const line2 upper = far ? line2{0, o.b[Z] + o.hb, w, o.a[Z] + o.ha} : line2{0, o.a[Z] + o.ha, w, o.b[Z] + o.hb};
    double t0 = q.spring_t, t1 = q.crown_t;
    ads_point s;
    if (far)
        f.onto_f2(jamb, s);
    else
        ads_point_set(jamb, s);
    if (low > q.spring_line) {
        if (!meet_param(q, lower, &t0)) return 1;
    } else {
        s[Z] = q.spring_line;
    }
    int close = 0;
    if (!(top > o.ztop)) {
        close = 1;
        if (!meet_param(q, upper, &t1)) return 1;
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
    moved(c, phi, q.a * std::cos(t1), c[Z] + q.b * std::sin(t1), e);
    const double step = (t1 - t0) / 10;
    return q.ellipse ? arc_fan_faces_ellipse(phi, t0, step, 5, q.a, q.b, c, k, f.thick, s, e, close)
                     : arc_fan_faces(phi, t0, step, 5, q.a, c, k, f.thick, s, e, close);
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
    const double w = o.w;
    const ads_real* jamb = far ? o.b : o.a;
    const double along = far ? f.u_dir + pi : f.u_dir;
    const line2 lower = far ? line2{0, o.b[Z], w, o.a[Z]} : line2{0, o.a[Z], w, o.b[Z]};
    const line2 upper = far ? line2{0, o.b[Z] + o.hb, w, o.a[Z] + o.ha} : line2{0, o.a[Z] + o.ha, w, o.b[Z] + o.hb};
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

int opening_faces_by_shape(const opening_head& o) {
    switch (o.shape) {
    case OPENING_GOTHIC: return opening_faces_gothic(o);
    case OPENING_HALF_ROUND: return opening_faces_half_round(o);
    case OPENING_QUARTER_ROUND: return opening_faces_quarter_round(o);
    case OPENING_RADIUS: return opening_faces_radius(o);
    case OPENING_TRAPEZOID: return opening_faces_trapezoid(o);
    case OPENING_PENTAGON: return opening_faces_pentagon(o);
    case OPENING_HALF_ELLIPSE: return opening_faces_half_ellipse(o);
    default: return 1;
    }
}
