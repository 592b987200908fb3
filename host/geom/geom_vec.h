// Small vector arithmetic on the host's points, and the arbitrary-axis rule of entity systems.
#pragma once

#include "host/db/db_group.h"

#include <cmath>

namespace planx::geom {

using Vec3 = db::Point3;

inline Vec3 geom_add(const Vec3& a, const Vec3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline Vec3 geom_sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Vec3 geom_scale(const Vec3& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
inline double geom_dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline Vec3 geom_cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double geom_length(const Vec3& a) { return std::sqrt(geom_dot(a, a)); }

// The unit vector of `a`; false (and `out` untouched) for a zero or non-finite vector.
bool geom_unit(const Vec3& a, Vec3& out);

// An orthonormal frame: the axes as WCS directions and the origin as a WCS point.
struct Frame {
    Vec3 origin{0, 0, 0};
    Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
};

// The entity system of an extrusion direction (arbitrary-axis rule); false for a zero vector.
bool geom_ecs_frame(const Vec3& extrusion, Frame& out);

// WCS from frame coordinates and back; `disp` leaves the origin out (a displacement).
Vec3 geom_to_wcs(const Frame& f, const Vec3& p, bool disp);
Vec3 geom_from_wcs(const Frame& f, const Vec3& p, bool disp);

}  // namespace planx::geom
