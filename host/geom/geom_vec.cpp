/*
 * Builds frames from directions and carries points into and out of them. The conversions are
 * inverses of each other only for square unit axes, which geom_ecs_frame supplies.
 */
#include "host/geom/geom_vec.h"

namespace planx::geom {

bool geom_unit(const Vec3& a, Vec3& out) {
    double len = geom_length(a);
    // Written as a negated test so that a NaN length, which fails every comparison, is refused
    // too.
    if (!(len > 0.0) || !std::isfinite(len)) return false;
    out = geom_scale(a, 1.0 / len);
    return true;
}

bool geom_ecs_frame(const Vec3& extrusion, Frame& out) {
    Vec3 n;
    if (!geom_unit(extrusion, n)) return false;
    // Near the world Z axis the world Y axis gives the X axis, elsewhere the world Z axis does.
    constexpr double kLimit = 1.0 / 64.0;
    // The limit is meant for a unit vector, hence n and not the raw extrusion. For n (0,0,1) the Y
    // axis is crossed and gives X (1,0,0).
    Vec3 ax = (std::fabs(n[0]) < kLimit && std::fabs(n[1]) < kLimit) ? geom_cross(Vec3{0, 1, 0}, n)
                                                                      : geom_cross(Vec3{0, 0, 1}, n);
    Frame f;
    geom_unit(ax, f.x);
    f.z = n;
    geom_unit(geom_cross(n, f.x), f.y);
    out = f;
    return true;
}

Vec3 geom_to_wcs(const Frame& f, const Vec3& p, bool disp) {
    Vec3 r = geom_add(geom_add(geom_scale(f.x, p[0]), geom_scale(f.y, p[1])), geom_scale(f.z, p[2]));
    return disp ? r : geom_add(r, f.origin);
}

Vec3 geom_from_wcs(const Frame& f, const Vec3& p, bool disp) {
    Vec3 d = disp ? p : geom_sub(p, f.origin);
    return {geom_dot(d, f.x), geom_dot(d, f.y), geom_dot(d, f.z)};
}

}  // namespace planx::geom
