/*
 * Turns each designator into an orthonormal frame held in WCS terms, and takes a point from one
 * system to another through the WCS: out of the first frame, then into the second. The UCS and
 * display frames are rebuilt from the session's variables on each call, so nothing is cached here.
 * A designator that names no usable frame sets the host's errno and ends the call before the
 * output is written.
 */
#include "host/geom/geom_trans.h"

#include "host/include/ads.h"
#include "host/session/host_state.h"
#include "host/session/sv_vars.h"

#include <cmath>
#include <string_view>

namespace planx::geom {

namespace {

constexpr int kErrBadName = 2, kErrArgs = 15, kErrSpace = 16, kErrErased = 17;

// The record whose system a sub-entity shares: a vertex lies in its polyline's system.
const db::Entity* system_owner(const db::Entity& e) {
    if (e.type == "VERTEX" || e.type == "SEQEND")
        if (const db::Entity* o = host::drawing().entity(e.owner)) return o;
    // A vertex or sequence end whose owner is not found falls through to here and answers for
    // itself.
    return &e;
}

// Kinds whose points the drawing keeps in world coordinates.
bool kept_in_world(const db::Entity& e) {
    std::string_view t = e.type;
    if (t == "LINE" || t == "3DFACE" || t == "POINT" || t == "VIEWPORT") return true;
    // 3D polylines, meshes and polyface meshes.
    return t == "POLYLINE" && (db::group_int(e.groups, 70) & (8 | 16 | 64)) != 0;
}

int fail(int err) {
    host::set_errno(err);
    return RTERROR;
}

// The frame a designator names; RTNORM or RTERROR with errno set.
int frame_of(const resbuf* rb, Frame& f) {
    if (!rb) return fail(kErrArgs);
    switch (rb->restype) {
    case RTSHORT:
    case RTLONG: {
        int code = rb->restype == RTSHORT ? rb->resval.rint : rb->resval.rlong;
        if (code == 0) f = Frame{};
        else if (code == 1) f = geom_ucs_frame();
        else if (code == 2) f = geom_display_frame();
        else return fail(kErrSpace);
        return RTNORM;
    }
    case RT3DPOINT: {
        Vec3 n{rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]};
        return geom_ecs_frame(n, f) ? RTNORM : fail(kErrArgs);
    }
    case RTENAME: {
        auto id = static_cast<db::ObjId>(rb->resval.rlname[0]);
        const db::Entity* e = id ? host::drawing().entity(id) : nullptr;
        if (!e) return fail(kErrBadName);
        if (e->erased) return fail(kErrErased);
        const db::Entity* sys = system_owner(*e);
        if (kept_in_world(*sys)) {
            f = Frame{};
            return RTNORM;
        }
        Vec3 n = db::group_point(sys->groups, 210, {0, 0, 1});
        return geom_ecs_frame(n, f) ? RTNORM : fail(kErrArgs);
    }
    default: return fail(kErrSpace);
    }
}

}  // namespace

Frame geom_ucs_frame() {
    Frame f;
    f.origin = host::sv_get_point("ucsorg");
    Vec3 x, y;
    // The X axis fixes the UCS. If it has no usable length, the result is the plain world frame,
    // whose zero origin also replaces ucsorg.
    if (!geom_unit(host::sv_get_point("ucsxdir"), x)) return Frame{};
    Vec3 yd = host::sv_get_point("ucsydir");
    // Takes out of yd its part along x before scaling: with x (1,0,0) and yd (1,2,0) the dot
    // product is 1, (0,2,0) remains and y is (0,1,0). Parallel axes leave nothing to scale and
    // give the world frame.
    if (!geom_unit(geom_sub(yd, geom_scale(x, geom_dot(yd, x))), y)) return Frame{};
    f.x = x;
    f.y = y;
    f.z = geom_cross(x, y);
    return f;
}

Frame geom_display_frame() {
    host::SvValue dir, target, twist;
    host::sv_get_stored("viewdir", dir);
    host::sv_get_stored("target", target);
    host::sv_get_stored("viewtwist", twist);
    Frame e;
    if (!geom_ecs_frame(dir.p, e)) e = Frame{};
    double c = std::cos(twist.r), s = std::sin(twist.r);
    Frame f;
    f.origin = target.p;
    f.z = e.z;
    // The axes turn against the twist so that the drawing turns with it. At a quarter turn f.x is
    // -e.y and f.y is e.x, so a point lying along e.x shows straight up.
    f.x = geom_sub(geom_scale(e.x, c), geom_scale(e.y, s));
    f.y = geom_add(geom_scale(e.x, s), geom_scale(e.y, c));
    return f;
}

Vec3 geom_ucs_to_wcs(const Vec3& p, bool disp) { return geom_to_wcs(geom_ucs_frame(), p, disp); }
Vec3 geom_wcs_to_ucs(const Vec3& p, bool disp) { return geom_from_wcs(geom_ucs_frame(), p, disp); }

int geom_trans(const Vec3& p, const resbuf* from, const resbuf* to, bool disp, Vec3& out) {
    Frame a, b;
    // The source is resolved first, so when both designators are bad errno tells of `from`.
    if (frame_of(from, a) != RTNORM || frame_of(to, b) != RTNORM) return RTERROR;
    out = geom_from_wcs(b, geom_to_wcs(a, p, disp), disp);
    return RTNORM;
}

}  // namespace planx::geom
