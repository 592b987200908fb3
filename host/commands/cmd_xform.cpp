/*
 * Builds maps out of three axis images and a move, then rewrites the coordinate, angle and size
 * groups of entity lists through them. The xf_ functions each return a map, and transform applies
 * one to the lists in order. Kinds with world points are mapped directly, while the others go from
 * their old extrusion frame to the world and into a new frame built on the mapped normal. A
 * POLYLINE must come before its VERTEX lists, because they read its flags and its old extrusion;
 * that extrusion is replaced in a second pass.
 */
#include "host/commands/cmd_xform.h"

#include <cmath>
#include <numbers>
#include <string>

namespace planx::host::cmd {

namespace {

using geom::Vec3;

// A missing group 210 means the world Z axis.
geom::Frame frame_of(const db::GroupList& g) {
    geom::Frame f;
    geom::geom_ecs_frame(db::group_point(g, 210, {0, 0, 1}), f);
    return f;
}

// The world direction is seen in the frame's XY plane; negative results gain a full turn, so -pi/2
// comes back as 3pi/2.
double angle_in(const geom::Frame& f, const Vec3& wdir) {
    Vec3 e = geom::geom_from_wcs(f, wdir, true);
    double a = std::atan2(e[1], e[0]);
    return a < 0 ? a + 2 * std::numbers::pi : a;
}

Vec3 dir_of(const geom::Frame& f, double angle) {
    return geom::geom_to_wcs(f, {std::cos(angle), std::sin(angle), 0}, true);
}

bool world_kind(const std::string& t) { return t == "LINE" || t == "POINT" || t == "3DFACE" || t == "VIEWPORT"; }

// A group that is absent or does not hold a real stays as it is.
void scale_group(db::GroupList& g, int code, double s) {
    if (db::Group* x = db::find_group(g, code))
        if (auto* v = std::get_if<double>(&x->value)) *v *= s;
}

// An entity kept in its own system: points through the world, angles as directions.
void entity_system(db::GroupList& g, const std::string& type, const Xform& m) {
    // The old frame has to be taken before group 210 is rewritten at the end, since the points and
    // angles below are still stored in it.
    geom::Frame f = frame_of(g);
    Vec3 n2 = m.dir(f.z);
    Vec3 nu;
    if (!geom::geom_unit(n2, nu)) nu = f.z;
    geom::Frame f2;
    geom::geom_ecs_frame(nu, f2);
    const double s = m.scale();
    const bool mirror = m.mirrors();
    for (auto& x : g) {
        if (x.code < 10 || x.code > 13) continue;
        if (auto* p = std::get_if<db::Point3>(&x.value)) *p = geom::geom_from_wcs(f2, m.apply(geom::geom_to_wcs(f, *p, false)), false);
    }
    auto turn = [&](int code) {
        if (db::Group* x = db::find_group(g, code))
            if (auto* a = std::get_if<double>(&x->value)) *a = angle_in(f2, m.dir(dir_of(f, *a)));
    };
    // A mirror reverses the sense of the sweep, and arcs run counterclockwise, so the ends trade
    // places. With x turned to -x, an arc from 0 to 90 degrees has its ends mapped to 180 and 90,
    // and is stored as 90 to 180.
    if (type == "ARC") {
        double a0 = db::group_real(g, 50), a1 = db::group_real(g, 51);
        double b0 = angle_in(f2, m.dir(dir_of(f, a0))), b1 = angle_in(f2, m.dir(dir_of(f, a1)));
        db::set_group(g, {50, mirror ? b1 : b0});
        db::set_group(g, {51, mirror ? b0 : b1});
    } else if (type == "TEXT" || type == "ATTRIB" || type == "ATTDEF") {
        // Mirrored text stays readable: only its place is mirrored.
        if (!mirror) turn(50);
    } else {
        turn(50);
    }
    // Group 50 carries only the block's X axis; the Y axis follows from the frame and comes out
    // reversed under a mirror, so the Y scale changes sign. With x turned to -x, rotation 0
    // becomes 180 degrees, which alone would point Y downwards.
    if (type == "INSERT" && mirror) {
        if (db::Group* y = db::find_group(g, 42)) {
            if (auto* v = std::get_if<double>(&y->value)) *v = -*v;
        } else {
            // A missing Y scale counts as 1, so its negative is written out, and the scaling below
            // then applies to it.
            db::set_group(g, {42, -1.0});
        }
    }
    for (int code : {40, 39}) scale_group(g, code, s);
    if (type == "INSERT")
        for (int code : {41, 42, 43, 44, 45}) scale_group(g, code, s);
    // An upright entity without group 210 stays without it. An existing group is overwritten even
    // when the new normal is plain Z, or the old direction would remain.
    if (std::abs(nu[0]) > 1e-12 || std::abs(nu[1]) > 1e-12 || nu[2] < 0 || db::find_group(g, 210))
        db::set_group(g, {210, nu});
}

}  // namespace

Vec3 Xform::apply(const Vec3& p) const { return geom::geom_add(dir(p), move); }
// The move is left out, which is what normals and angle directions need; apply adds it for points.
Vec3 Xform::dir(const Vec3& d) const {
    return geom::geom_add(geom::geom_add(geom::geom_scale(col[0], d[0]), geom::geom_scale(col[1], d[1])),
                          geom::geom_scale(col[2], d[2]));
}
// Measures the X image alone, so it speaks for the whole map only once transform has found the
// three lengths equal.
double Xform::scale() const { return geom::geom_length(col[0]); }
// A negative triple product means the axis images have become left-handed.
bool Xform::mirrors() const { return geom::geom_dot(geom::geom_cross(col[0], col[1]), col[2]) < 0; }

Xform xf_move(const Vec3& d) {
    Xform m;
    m.move = d;
    return m;
}

Xform xf_rotate(const Vec3& center, const Vec3& axis, double angle) {
    Vec3 k;
    // An axis without length falls back to world Z.
    if (!geom::geom_unit(axis, k)) k = {0, 0, 1};
    double c = std::cos(angle), s = std::sin(angle);
    auto rot = [&](const Vec3& v) {
        Vec3 kxv = geom::geom_cross(k, v);
        double kv = geom::geom_dot(k, v);
        return geom::geom_add(geom::geom_add(geom::geom_scale(v, c), geom::geom_scale(kxv, s)), geom::geom_scale(k, kv * (1 - c)));
    };
    Xform m;
    for (int i = 0; i < 3; ++i) m.col[i] = rot(m.col[i]);
    // Keeps the center fixed: for center (1,0,0) and a quarter turn about Z, the turned center is
    // (0,1,0), the move is (1,-1,0), and their sum is the center again.
    m.move = geom::geom_sub(center, rot(center));
    return m;
}

Xform xf_mirror(const Vec3& a, const Vec3& b, const Vec3& normal) {
    // The plane holds the line a-b and the normal; reflect across it.
    Vec3 pn;
    // When a and b coincide, or the line runs along the normal, there is no plane to derive and
    // world X serves as its normal.
    if (!geom::geom_unit(geom::geom_cross(geom::geom_sub(b, a), normal), pn)) pn = {1, 0, 0};
    Xform m;
    for (int i = 0; i < 3; ++i) {
        Vec3 e = m.col[i];
        m.col[i] = geom::geom_sub(e, geom::geom_scale(pn, 2 * geom::geom_dot(e, pn)));
    }
    // Shifts the reflection from the origin to the plane through a: with the plane x = 3 the move
    // is 6, so x = 5 goes to -5 + 6 = 1.
    m.move = geom::geom_scale(pn, 2 * geom::geom_dot(a, pn));
    return m;
}

Xform xf_then(const Xform& first, const Xform& second) {
    Xform m;
    for (int i = 0; i < 3; ++i) m.col[i] = second.dir(first.col[i]);
    // The first move passes through the second map in full, so the result equals second applied
    // after first; swapping the arguments generally gives another map.
    m.move = second.apply(first.move);
    return m;
}

Xform xf_insert(const db::GroupList& g, const Vec3& base) {
    geom::Frame f = frame_of(g);
    double sx = db::group_real(g, 41, 1), sy = db::group_real(g, 42, 1), sz = db::group_real(g, 43, 1);
    double rot = db::group_real(g, 50);
    Vec3 at = geom::geom_to_wcs(f, db::group_point(g, 10), false);
    Vec3 x = dir_of(f, rot), y = dir_of(f, rot + std::numbers::pi / 2);
    Xform m;
    m.col[0] = geom::geom_scale(x, sx);
    m.col[1] = geom::geom_scale(y, sy);
    m.col[2] = geom::geom_scale(f.z, sz);
    // Needs the columns filled in, and brings the base onto the insertion point: base (1,0,0) at
    // scale 2 inserted at (5,5,0) gives the move (3,5,0).
    m.move = geom::geom_sub(at, m.dir(base));
    return m;
}

// Lists handled before a refusal stay changed, so after false the caller must not keep them.
bool transform(std::vector<db::GroupList>& lists, const Xform& m) {
    // Only similarities: equal lengths of the axis images.
    double s = m.scale();
    for (int i = 1; i < 3; ++i)
        if (std::abs(geom::geom_length(m.col[i]) - s) > 1e-9 * std::max(1.0, s)) return false;
    const db::GroupList* poly = nullptr;
    for (auto& g : lists) {
        std::string type = g.empty() || !g.front().str() ? "" : *g.front().str();
        if (world_kind(type)) {
            for (auto& x : g)
                if (x.code >= 10 && x.code <= 13)
                    if (auto* p = std::get_if<db::Point3>(&x.value)) *p = m.apply(*p);
            // The direction is brought back to unit length because the thickness in group 39 takes
            // the scale.
            if (db::Group* n = db::find_group(g, 210))
                if (auto* p = std::get_if<db::Point3>(&n->value)) geom::geom_unit(m.dir(*p), *p);
            scale_group(g, 39, s);
        } else if (type == "ARC" || type == "CIRCLE" || type == "TEXT" || type == "INSERT" || type == "ATTRIB" ||
                   type == "ATTDEF" || type == "SHAPE" || type == "SOLID" || type == "TRACE") {
            entity_system(g, type, m);
        } else if (type == "POLYLINE") {
            // The VERTEX lists that follow read this header; the pointer holds because the vector
            // is not resized here.
            poly = &g;
            int flags = db::group_int(g, 70);
            if (flags & (16 | 64)) {
                if (m.mirrors()) return false;
                continue;
            }
            if (!(flags & 8)) {
                // The vertices follow in their own system; the header keeps the elevation.
                geom::Frame f = frame_of(g);
                Vec3 nu;
                if (!geom::geom_unit(m.dir(f.z), nu)) nu = f.z;
                geom::Frame f2;
                geom::geom_ecs_frame(nu, f2);
                // A point of the old plane is mapped and only its Z in the new frame is kept:
                // elevation 2 moved up by 5 becomes 7. Group 210 must wait, as the vertices still
                // need the old one.
                Vec3 e = geom::geom_from_wcs(f2, m.apply(geom::geom_to_wcs(f, db::group_point(g, 10), false)), false);
                db::set_group(g, {10, db::Point3{0, 0, e[2]}});
                for (int code : {40, 41, 39}) scale_group(g, code, s);
            }
        } else if (type == "VERTEX") {
            if (!poly) return false;
            int flags = db::group_int(*poly, 70);
            if (flags & (8 | 16 | 64)) {
                // A polyface face record holds vertex indices and no location, so there is nothing
                // to map.
                if ((db::group_int(g, 70) & 128) && !(db::group_int(g, 70) & 64)) continue;
                db::set_group(g, {10, m.apply(db::group_point(g, 10))});
                continue;
            }
            geom::Frame f = frame_of(*poly);
            Vec3 nu;
            if (!geom::geom_unit(m.dir(f.z), nu)) nu = f.z;
            geom::Frame f2;
            geom::geom_ecs_frame(nu, f2);
            db::set_group(g, {10, geom::geom_from_wcs(f2, m.apply(geom::geom_to_wcs(f, db::group_point(g, 10), false)), false)});
            for (int code : {40, 41}) scale_group(g, code, s);
            // A bulge is a ratio and ignores the scale, but a mirror turns its arc to the other
            // side: 1 becomes -1.
            if (m.mirrors()) scale_group(g, 42, -1);
        } else if (type == "SEQEND") {
            continue;
        } else {
            return false;
        }
    }
    // The polyline's extrusion follows once its vertices are done.
    for (auto& g : lists) {
        std::string type = g.empty() || !g.front().str() ? "" : *g.front().str();
        if (type != "POLYLINE" || (db::group_int(g, 70) & (8 | 16 | 64))) continue;
        geom::Frame f = frame_of(g);
        Vec3 nu;
        // Leaves the normal alone in the same case in which the vertices fell back to it.
        if (!geom::geom_unit(m.dir(f.z), nu)) continue;
        if (std::abs(nu[0]) > 1e-12 || std::abs(nu[1]) > 1e-12 || nu[2] < 0 || db::find_group(g, 210))
            db::set_group(g, {210, nu});
    }
    return true;
}

}  // namespace planx::host::cmd
