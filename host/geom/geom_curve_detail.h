// Inside the curve layer: plane vector arithmetic, angle reduction, and the parameters of arcs
// and ellipses by their angle, shared by the layer's files.
#pragma once

#include "host/geom/geom_curve.h"
#include "host/geom/geom_curve_intersect.h"

#include <cmath>
#include <numbers>

namespace planx::geom::curve_detail {

inline constexpr double kTwoPi = 2 * std::numbers::pi;

inline Vec2 add(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 sub(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 mul(Vec2 a, double s) { return {a.x * s, a.y * s}; }
inline double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline double cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline double len(Vec2 a) { return std::hypot(a.x, a.y); }
inline double dist(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
inline Vec2 perp(Vec2 a) { return {-a.y, a.x}; }  // a quarter turn counter-clockwise
inline Vec2 polar(Vec2 c, double r, double angle) { return {c.x + r * std::cos(angle), c.y + r * std::sin(angle)}; }
inline double angle_of(Vec2 v) { return std::atan2(v.y, v.x); }

// An angle reduced into [0, 2 pi).
inline double norm_angle(double a) {
    a = std::fmod(a, kTwoPi);
    if (a < 0) a += kTwoPi;
    return a < kTwoPi ? a : 0;
}

inline Rect grow(Rect r, Vec2 p) {
    return {std::fmin(r.x0, p.x), std::fmin(r.y0, p.y), std::fmax(r.x1, p.x), std::fmax(r.y1, p.y)};
}

// Arcs and ellipses by their angle (an ellipse's eccentric angle): the point at an angle, the
// angle of a point, and the semi-axes (an arc's radius twice).
Vec2 conic_at(const Curve& c, double angle);
double conic_angle(const Curve& c, Vec2 p);
Vec2 ellipse_minor(const Curve& c);
double semi_major(const Curve& c);
double semi_minor(const Curve& c);

// The parameter of the arc or ellipse at an angle of its circle or ellipse; none off the piece
// (beyond `tol` of its ends), unless `extend`.
std::optional<double> conic_param(const Curve& c, double angle, bool extend, double tol);

// About how far the piece moves per unit of parameter, to turn lengths into parameters.
double param_scale(const Curve& c);

// Puts a meeting's points in order of the first parameter, keeping one of those within `tol` of
// each other and none within `param_tol` of a shared part (whose ends they are).
void tidy_meeting(CurveMeeting& m, double param_tol, double tol);

}  // namespace planx::geom::curve_detail
