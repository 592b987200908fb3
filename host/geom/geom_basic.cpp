#include "host/geom/geom_basic.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace planx::geom {

double geom_angle(const Vec3& p1, const Vec3& p2) {
    double dx = p2[0] - p1[0], dy = p2[1] - p1[1];
    if (dx == 0.0 && dy == 0.0) return 0.0;
    // Along an axis (most lines of a plan) no arc tangent is needed: the same value to the bit.
    if (dy == 0.0) {
        if (dx > 0.0) return dy;  // its sign too, as the arc tangent gives it
        if (dx < 0.0) return std::numbers::pi;
    } else if (dx == 0.0) {
        if (dy > 0.0) return std::numbers::pi / 2;
        if (dy < 0.0) return -std::numbers::pi / 2 + 2.0 * std::numbers::pi;
    }
    double a = std::atan2(dy, dx);
    if (a < 0.0) a += 2.0 * std::numbers::pi;
    return a >= 2.0 * std::numbers::pi ? 0.0 : a;
}

double geom_distance(const Vec3& p1, const Vec3& p2) { return geom_length(geom_sub(p2, p1)); }

Vec3 geom_polar(const Vec3& p, double angle, double dist) {
    return {p[0] + dist * std::cos(angle), p[1] + dist * std::sin(angle), p[2]};
}

bool geom_inters(const Vec3& a1, const Vec3& a2, const Vec3& b1, const Vec3& b2, bool on_segments, Vec3& out) {
    Vec3 d1 = geom_sub(a2, a1), d2 = geom_sub(b2, b1), r = geom_sub(b1, a1);
    // A length is positive exactly when its square is; the lengths themselves serve only parallel plans.
    if (!(geom_dot(d1, d1) > 0.0) || !(geom_dot(d2, d2) > 0.0)) return false;
    constexpr double kParallel = 1e-12;
    double t = 0.0, u = 0.0;
    double den = d1[0] * d2[1] - d1[1] * d2[0];
    // hypot(x, y) <= |x| + |y|: well away from parallel, the plan lengths need not be worked out. The
    // margin covers rounding; tiny bounds take the exact test.
    const double bound = (std::fabs(d1[0]) + std::fabs(d1[1])) * (std::fabs(d2[0]) + std::fabs(d2[1]));
    bool crossing = bound > 1e-200 && std::fabs(den) > kParallel * bound * 1.000001;
    if (!crossing) {
        double plan = std::hypot(d1[0], d1[1]) * std::hypot(d2[0], d2[1]);
        crossing = std::fabs(den) > kParallel * plan && plan > 0.0;
    }
    if (crossing) {
        t = (r[0] * d2[1] - r[1] * d2[0]) / den;
        u = (r[0] * d1[1] - r[1] * d1[0]) / den;
    } else {
        // Plan views parallel: only lines that meet in space cross.
        double a = geom_dot(d1, d1), b = geom_dot(d1, d2), c = geom_dot(d2, d2);
        double e = geom_dot(d1, r), f = geom_dot(d2, r);
        double den3 = a * c - b * b;
        if (!(den3 > kParallel * a * c)) return false;
        t = (e * c - b * f) / den3;
        u = (b * e - a * f) / den3;
        Vec3 gap = geom_sub(geom_add(a1, geom_scale(d1, t)), geom_add(b1, geom_scale(d2, u)));
        double scale = std::max({geom_length(d1), geom_length(d2), geom_length(r), 1.0});
        if (geom_length(gap) > 1e-10 * scale) return false;
    }
    if (!std::isfinite(t) || !std::isfinite(u)) return false;
    if (on_segments) {
        constexpr double kEps = 1e-10;
        if (t < -kEps || t > 1.0 + kEps || u < -kEps || u > 1.0 + kEps) return false;
    }
    out = geom_add(a1, geom_scale(d1, t));
    return true;
}

}  // namespace planx::geom
