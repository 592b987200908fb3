/*
 * Plane geometry on the x and y of UCS points, leaving differences in z out; only arc_groups
 * converts its result to the ECS.
 */
#include "host/commands/cmd_geom2d.h"

#include "host/commands/cmd_core.h"

#include <cmath>
#include <numbers>

namespace planx::host::cmd {

bool circle_through(const db::Point3& a, const db::Point3& b, const db::Point3& c, Circle2& out) {
    double bx = b[0] - a[0], by = b[1] - a[1], cx = c[0] - a[0], cy = c[1] - a[1];
    double d = 2 * (bx * cy - by * cx);
    double scale = std::max({std::abs(bx), std::abs(by), std::abs(cx), std::abs(cy), 1e-300});
    // Measured against the largest offset, so the test does not depend on drawing size; three
    // equal points also end here.
    if (std::abs(d) <= 1e-12 * scale * scale) return false;
    double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    // The centre relative to a, so its length is the radius: (0,0), (2,0), (0,2) give (1,1) and
    // √2.
    double ux = (cy * b2 - by * c2) / d, uy = (bx * c2 - cx * b2) / d;
    out.center = {a[0] + ux, a[1] + uy, a[2]};
    out.radius = std::hypot(ux, uy);
    return true;
}

double plane_angle(const db::Point3& from, const db::Point3& to) {
    double a = std::atan2(to[1] - from[1], to[0] - from[0]);
    return a < 0 ? a + 2 * std::numbers::pi : a;
}

double plane_distance(const db::Point3& a, const db::Point3& b) { return std::hypot(b[0] - a[0], b[1] - a[1]); }

db::GroupList arc_groups(const db::Point3& center, double radius, double start, double end) {
    return {{10, ucs_to_ecs(center)}, {40, radius}, {50, ucs_angle_to_ecs(start)}, {51, ucs_angle_to_ecs(end)}};
}

}  // namespace planx::host::cmd
