// Helpers of the curve layer's tests: points compared within a tolerance, the distance from a
// point to a piece, and closed polygons as paths.
#pragma once

#include "host/geom/geom_curve.h"
#include "host/geom/geom_curve_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace planx::geom::curve_testing {

inline constexpr double kPi = std::numbers::pi;

inline ::testing::AssertionResult near(Vec2 got, Vec2 want, double tol = 1e-9) {
    if (std::hypot(got.x - want.x, got.y - want.y) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ") is not (" << want.x << ", "
                                         << want.y << ")";
}

inline double distance_to(const Curve& c, Vec2 p) {
    Vec2 q = curve_point(c, curve_closest(c, p));
    return std::hypot(q.x - p.x, q.y - p.y);
}

// A closed polygon without bulges.
inline CurvePath polygon(const std::vector<Vec2>& pts) { return curve_path_from_bulges(pts, {}, true); }

}  // namespace planx::geom::curve_testing
