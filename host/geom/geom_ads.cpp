// The conversion and geometry calls of the host's interface over the geom module.
#include "host/geom/geom_angular.h"
#include "host/geom/geom_basic.h"
#include "host/geom/geom_cvunit.h"
#include "host/geom/geom_linear.h"
#include "host/geom/geom_trans.h"
#include "host/geom/geom_wcmatch.h"
#include "host/include/ads.h"
#include "host/session/host_state.h"
#include "host/session/sv_vars.h"

#include <cstring>

using namespace planx::geom;

namespace {

constexpr int kErrNull = 72;

Vec3 vec(const ads_point p) { return {p[0], p[1], p[2]}; }
void put(const Vec3& v, ads_point out) {
    out[0] = v[0];
    out[1] = v[1];
    out[2] = v[2];
}

// Records the error number and hands back RTERROR, so a caller can do both in one return
// statement.
int null_arg() {
    planx::host::set_errno(kErrNull);
    return RTERROR;
}

// Copies a formatted text into the caller's buffer of ADS_MAXFMT + 1 characters.
int give(bool ok, const std::string& s, char* str) {
    if (!ok) {
        // A failed conversion leaves an empty string, not stale text. The callers have already
        // ruled out a null buffer.
        str[0] = '\0';
        return RTERROR;
    }
    // Caps the copy at ADS_MAXFMT characters, so the terminator lands at index ADS_MAXFMT at the
    // latest.
    std::size_t n = std::min(s.size(), static_cast<std::size_t>(ADS_MAXFMT));
    std::memcpy(str, s.data(), n);
    str[n] = '\0';
    return RTNORM;
}

}  // namespace

extern "C" {

int ads_rtos(ads_real val, int unit, int prec, char* str) {
    if (!str) return null_arg();
    // A value of -1 asks for the session's current setting, looked up at each call; other values
    // pass on as given.
    if (unit == -1) unit = planx::host::sv_get_int("lunits");
    if (prec == -1) prec = planx::host::sv_get_int("luprec");
    std::string s;
    bool ok = geom_rtos(val, unit, prec, planx::host::sv_get_int("unitmode"), ADS_MAXFMT, s);
    return give(ok, s, str);
}

int ads_angtos(ads_real v, int unit, int prec, char* str) {
    if (!str) return null_arg();
    // Only -1 selects the session setting; geom_angtos refuses other negative values, which ends
    // in RTERROR and an empty string.
    if (unit == -1) unit = planx::host::sv_get_int("aunits");
    if (prec == -1) prec = planx::host::sv_get_int("auprec");
    std::string s;
    bool ok = geom_angtos(v, unit, prec, planx::host::sv_get_int("unitmode"), ADS_MAXFMT, s);
    return give(ok, s, str);
}

int ads_distof(const char* str, int unit, ads_real* v) {
    if (!str || !v) return null_arg();
    if (unit == -1) unit = planx::host::sv_get_int("lunits");
    return geom_distof(str, unit, *v) ? RTNORM : RTERROR;
}

int ads_angtof(const char* str, int unit, ads_real* v) {
    if (!str || !v) return null_arg();
    if (unit == -1) unit = planx::host::sv_get_int("aunits");
    // geom_angtof assigns its result only on success, so a text that cannot be read leaves *v as
    // it was.
    return geom_angtof(str, unit, *v) ? RTNORM : RTERROR;
}

int ads_cvunit(ads_real value, const char* oldunit, const char* newunit, ads_real* result) {
    if (!oldunit || !newunit || !result) return null_arg();
    return UnitTable::host().convert(value, oldunit, newunit, *result) ? RTNORM : RTERROR;
}

int ads_wcmatch(const char* string, const char* pattern) {
    if (!string || !pattern) return null_arg();
    // A mismatch gives RTERROR too, but only the null branch sets the error number here.
    return geom_wcmatch(string, pattern) ? RTNORM : RTERROR;
}

int ads_trans(const ads_point pt, const struct resbuf* from, const struct resbuf* to, int disp, ads_point result) {
    if (!pt || !result) return null_arg();
    // The local keeps result unchanged when the transformation fails, and lets pt and result be
    // the same array.
    Vec3 out;
    if (geom_trans(vec(pt), from, to, disp != 0, out) != RTNORM) return RTERROR;
    put(out, result);
    return RTNORM;
}

ads_real ads_angle(const ads_point pt1, const ads_point pt2) { return geom_angle(vec(pt1), vec(pt2)); }

ads_real ads_distance(const ads_point pt1, const ads_point pt2) { return geom_distance(vec(pt1), vec(pt2)); }

void ads_polar(const ads_point pt, ads_real angle, ads_real dist, ads_point ptres) {
    // The new point is complete before put writes it, so ptres may be the same array as pt.
    put(geom_polar(vec(pt), angle, dist), ptres);
}

int ads_inters(const ads_point from1, const ads_point to1, const ads_point from2, const ads_point to2, int teston,
               ads_point result) {
    if (!from1 || !to1 || !from2 || !to2 || !result) return null_arg();
    Vec3 out;
    // RTNONE tells "no crossing" apart from the RTERROR of a null argument; result is not written.
    if (!geom_inters(vec(from1), vec(to1), vec(from2), vec(to2), teston != 0, out)) return RTNONE;
    put(out, result);
    return RTNORM;
}

}  // extern "C"
