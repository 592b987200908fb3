// Small value geometry for every tool: a point or vector by value, its dot and cross products,
// the distance in plan and equality within a tolerance. Each is written once, in the order of
// operations the tools always used, so that a result is the same to the last bit wherever the
// tools compute it.
#pragma once

#include "ads.h"

#include <cmath>

struct geo_pt {
    double x = 0.0, y = 0.0, z = 0.0;

    constexpr geo_pt() = default;
    constexpr geo_pt(double x_, double y_, double z_ = 0.0) : x(x_), y(y_), z(z_) {}
    // From and into the host's points.
    explicit geo_pt(const ads_point p) : x(p[X]), y(p[Y]), z(p[Z]) {}
    void to(ads_point out) const {
        out[X] = x;
        out[Y] = y;
        out[Z] = z;
    }

    friend constexpr geo_pt operator+(geo_pt a, geo_pt b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr geo_pt operator-(geo_pt a, geo_pt b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr geo_pt operator*(geo_pt a, double s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr bool operator==(geo_pt, geo_pt) = default;
};

constexpr double geo_dot(geo_pt a, geo_pt b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr geo_pt geo_cross(geo_pt a, geo_pt b) {
    return {a.y * b.z - b.y * a.z, a.z * b.x - b.z * a.x, a.x * b.y - a.y * b.x};
}
// The distance of the two points seen from above: z left out.
inline double geo_plan_dist(geo_pt a, geo_pt b) { return std::hypot(b.x - a.x, b.y - a.y); }
// Every coordinate within tol of the other's.
inline bool geo_near(geo_pt a, geo_pt b, double tol) {
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

// The same on the host's points.
inline double geo_dot(const ads_point a, const ads_point b) { return geo_dot(geo_pt(a), geo_pt(b)); }
inline double geo_plan_dist(const ads_point a, const ads_point b) { return geo_plan_dist(geo_pt(a), geo_pt(b)); }
inline bool geo_near(const ads_point a, const ads_point b, double tol) { return geo_near(geo_pt(a), geo_pt(b), tol); }
