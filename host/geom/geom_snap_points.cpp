#include "host/geom/geom_snap_points.h"

#include <cmath>
#include <numbers>

namespace planx::geom {

namespace {
constexpr double kParallel = 1e-12;
constexpr double kAngleTol = 1e-9;
constexpr double kFace = 1e-9;
}  // namespace

bool geom_snap_lines(Vec2 a, Vec2 b, Vec2 c, Vec2 d, double& t, double& u) {
    double rx = b.x - a.x, ry = b.y - a.y, sx = d.x - c.x, sy = d.y - c.y;
    double den = rx * sy - ry * sx;
    double scale = std::hypot(rx, ry) * std::hypot(sx, sy);
    if (!(scale > 0) || std::fabs(den) <= kParallel * scale) return false;
    double qx = c.x - a.x, qy = c.y - a.y;
    t = (qx * sy - qy * sx) / den;
    u = (qx * ry - qy * rx) / den;
    return true;
}

std::vector<double> geom_snap_line_circle(Vec2 a, Vec2 b, Vec2 c, double r) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double fx = a.x - c.x, fy = a.y - c.y;
    double A = dx * dx + dy * dy, B = 2 * (fx * dx + fy * dy), C = fx * fx + fy * fy - r * r;
    if (!(A > 0)) return {};
    double disc = B * B - 4 * A * C;
    if (disc < -1e-12 * B * B) return {};
    if (disc <= 0) return {-B / (2 * A)};
    double s = std::sqrt(disc);
    return {(-B - s) / (2 * A), (-B + s) / (2 * A)};
}

std::vector<Vec2> geom_snap_circles(Vec2 c1, double r1, Vec2 c2, double r2) {
    double dx = c2.x - c1.x, dy = c2.y - c1.y;
    double dist = std::hypot(dx, dy);
    if (!(dist > 0) || dist > r1 + r2 || dist < std::fabs(r1 - r2)) return {};
    double along = (dist * dist + r1 * r1 - r2 * r2) / (2 * dist);
    double h2 = r1 * r1 - along * along;
    double h = h2 > 0 ? std::sqrt(h2) : 0;
    Vec2 m{c1.x + dx * along / dist, c1.y + dy * along / dist};
    if (h == 0) return {m};
    return {{m.x - dy * h / dist, m.y + dx * h / dist}, {m.x + dy * h / dist, m.y - dx * h / dist}};
}

Vec3 geom_snap_foot(const Vec3& p, const Vec3& a, const Vec3& b) {
    Vec3 ab = geom_sub(b, a);
    double len2 = geom_dot(ab, ab);
    if (!(len2 > 0)) return a;
    return geom_add(a, geom_scale(ab, geom_dot(geom_sub(p, a), ab) / len2));
}

bool geom_snap_flat_arc(const HitArc& a, const Frame& display, FlatArc& out) {
    if (std::fabs(std::fabs(geom_dot(a.plane.z, display.z)) - 1) > kFace) return false;
    Vec3 c = geom_from_wcs(display, a.plane.origin, false);
    Vec3 x = geom_from_wcs(display, a.plane.x, true), y = geom_from_wcs(display, a.plane.y, true);
    out.centre = {c[0], c[1]};
    out.ux = {x[0], x[1]};
    out.uy = {y[0], y[1]};
    out.radius = a.radius;
    return true;
}

double geom_snap_arc_angle(const FlatArc& f, Vec2 q) {
    double vx = q.x - f.centre.x, vy = q.y - f.centre.y;
    return std::atan2(vx * f.uy.x + vy * f.uy.y, vx * f.ux.x + vy * f.ux.y);
}

bool geom_snap_on_arc(const HitArc& a, double angle) {
    if (a.full) return true;
    double sweep = geom_arc_sweep(a);
    double t = std::fmod(angle - a.start, 2 * std::numbers::pi);
    if (t < 0) t += 2 * std::numbers::pi;
    return t <= sweep + kAngleTol || t >= 2 * std::numbers::pi - kAngleTol;
}

}  // namespace planx::geom
