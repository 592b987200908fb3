// The conversion and geometry calls of the host's interface over the geom module, in the
// session's units and coordinate systems.
#include "ads.h"
#include "host/db/db_drawing.h"
#include "host/geom/geom_angular.h"
#include "host/geom/geom_basic.h"
#include "host/geom/geom_cvunit.h"
#include "host/geom/geom_linear.h"
#include "host/geom/geom_wcmatch.h"
#include "host/session/host_state.h"
#include "host/session/sv_frames.h"
#include "host/session/sv_units.h"
#include "host/session/sv_vars.h"

#include <cstring>
#include <string_view>

using namespace planx::geom;

namespace {

constexpr int kErrNull = 72;
constexpr int kErrBadName = 2, kErrArgs = 15, kErrSpace = 16, kErrErased = 17;

int fail(int err) {
    planx::host::set_errno(err);
    return RTERROR;
}

// The record whose system a sub-entity shares: a vertex lies in its polyline's system.
const planx::db::Entity* system_owner(const planx::db::Entity& e) {
    if (e.type == "VERTEX" || e.type == "SEQEND")
        if (const planx::db::Entity* o = planx::host::drawing().entity(e.owner)) return o;
    return &e;
}

// Kinds whose points the drawing keeps in world coordinates.
bool kept_in_world(const planx::db::Entity& e) {
    std::string_view t = e.type;
    if (t == "LINE" || t == "3DFACE" || t == "POINT" || t == "VIEWPORT") return true;
    // 3D polylines, meshes and polyface meshes.
    return t == "POLYLINE" && (planx::db::group_int(e.groups(), 70) & (8 | 16 | 64)) != 0;
}

// The frame an ads_trans designator names: RTSHORT 0 (WCS), 1 (UCS), 2 (display), RT3DPOINT (the
// ECS of an extrusion) or RTENAME (the entity's own system: the WCS for kinds kept in world
// coordinates, else the ECS of its group 210). RTNORM, or RTERROR with errno 15 (null or zero
// vector), 16 (unknown system), 2 (unknown entity) or 17 (erased entity).
int frame_of(const resbuf* rb, Frame& f) {
    if (!rb) return fail(kErrArgs);
    switch (rb->restype) {
    case RTSHORT:
    case RTLONG: {
        int code = rb->restype == RTSHORT ? rb->resval.rint : rb->resval.rlong;
        if (code == 0) f = Frame{};
        else if (code == 1) f = planx::host::sv_ucs_frame();
        else if (code == 2) f = planx::host::sv_display_frame();
        else return fail(kErrSpace);
        return RTNORM;
    }
    case RT3DPOINT: {
        Vec3 n{rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]};
        return geom_ecs_frame(n, f) ? RTNORM : fail(kErrArgs);
    }
    case RTENAME: {
        auto id = static_cast<planx::db::ObjId>(rb->resval.rlname[0]);
        const planx::db::Entity* e = id ? planx::host::drawing().entity(id) : nullptr;
        if (!e) return fail(kErrBadName);
        if (e->erased) return fail(kErrErased);
        const planx::db::Entity* sys = system_owner(*e);
        if (kept_in_world(*sys)) {
            f = Frame{};
            return RTNORM;
        }
        Vec3 n = planx::db::group_point(sys->groups(), 210, {0, 0, 1});
        return geom_ecs_frame(n, f) ? RTNORM : fail(kErrArgs);
    }
    default: return fail(kErrSpace);
    }
}

Vec3 vec(const ads_point p) { return {p[0], p[1], p[2]}; }
void put(const Vec3& v, ads_point out) {
    out[0] = v[0];
    out[1] = v[1];
    out[2] = v[2];
}

int null_arg() { return fail(kErrNull); }

// Copies a formatted text into the caller's buffer of ADS_MAXFMT + 1 characters.
int give(bool ok, const std::string& s, char* str) {
    if (!ok) {
        str[0] = '\0';
        return RTERROR;
    }
    std::size_t n = std::min(s.size(), static_cast<std::size_t>(ADS_MAXFMT));
    std::memcpy(str, s.data(), n);
    str[n] = '\0';
    return RTNORM;
}

}  // namespace

extern "C" {

int ads_rtos(ads_real val, int unit, int prec, char* str) {
    if (!str) return null_arg();
    if (unit == -1) unit = planx::host::sv_get_int("lunits");
    if (prec == -1) prec = planx::host::sv_get_int("luprec");
    std::string s;
    bool ok = geom_rtos(val, unit, prec, planx::host::sv_get_int("unitmode"), ADS_MAXFMT, s);
    return give(ok, s, str);
}

int ads_angtos(ads_real v, int unit, int prec, char* str) {
    if (!str) return null_arg();
    if (unit == -1) unit = planx::host::sv_get_int("aunits");
    if (prec == -1) prec = planx::host::sv_get_int("auprec");
    std::string s;
    bool ok = geom_angtos(v, unit, prec, planx::host::sv_get_int("unitmode"), ADS_MAXFMT, s);
    return give(ok, s, str);
}

int ads_distof(const char* str, int unit, ads_real* v) {
    if (!str || !v) return null_arg();
    return planx::host::sv_distof(str, unit, *v) ? RTNORM : RTERROR;
}

int ads_angtof(const char* str, int unit, ads_real* v) {
    if (!str || !v) return null_arg();
    return planx::host::sv_angtof(str, unit, *v) ? RTNORM : RTERROR;
}

int ads_cvunit(ads_real value, const char* oldunit, const char* newunit, ads_real* result) {
    if (!oldunit || !newunit || !result) return null_arg();
    return UnitTable::host().convert(value, oldunit, newunit, *result) ? RTNORM : RTERROR;
}

int ads_wcmatch(const char* string, const char* pattern) {
    if (!string || !pattern) return null_arg();
    return geom_wcmatch(string, pattern) ? RTNORM : RTERROR;
}

int ads_trans(const ads_point pt, const struct resbuf* from, const struct resbuf* to, int disp, ads_point result) {
    if (!pt || !result) return null_arg();
    Frame a, b;
    if (frame_of(from, a) != RTNORM || frame_of(to, b) != RTNORM) return RTERROR;
    put(geom_from_wcs(b, geom_to_wcs(a, vec(pt), disp != 0), disp != 0), result);
    return RTNORM;
}

ads_real ads_angle(const ads_point pt1, const ads_point pt2) { return geom_angle(vec(pt1), vec(pt2)); }

ads_real ads_distance(const ads_point pt1, const ads_point pt2) { return geom_distance(vec(pt1), vec(pt2)); }

void ads_polar(const ads_point pt, ads_real angle, ads_real dist, ads_point ptres) {
    put(geom_polar(vec(pt), angle, dist), ptres);
}

int ads_inters(const ads_point from1, const ads_point to1, const ads_point from2, const ads_point to2, int teston,
               ads_point result) {
    if (!from1 || !to1 || !from2 || !to2 || !result) return null_arg();
    Vec3 out;
    if (!geom_inters(vec(from1), vec(to1), vec(from2), vec(to2), teston != 0, out)) return RTNONE;
    put(out, result);
    return RTNORM;
}

}  // extern "C"
