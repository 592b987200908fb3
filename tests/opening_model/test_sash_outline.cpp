// The clear opening inside a sash by shape, against the outline's edges moved inward by the band
// width and worked out by hand (arcs shrink about their centres, straight edges move square to
// themselves).
#include "opening_model/sash_outline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(SashOutline, InnerSizeByShape) {
    const double gothic_spring = 36 * std::sqrt(3.0) / 2;
    const struct {
        const char* name;
        int shape;
        double H, W, S, d;
        double a, b, c;
    } rows[] = {
        {"rectangular", 1, 60, 36, 12, 1.5, 57, 33, 10.5},
        {"half-round", 3, 60, 36, 18, 1.5, 57, 33, 16.5},
        // Equilateral arcs R = 36 about the spring points; the inner arc 34.5 meets x = 18
        // sqrt(34.5^2 - 18^2) = 29.432125 above the spring line at 60 - 31.176915.
        {"gothic", 2, 60, 36, gothic_spring, 1.5, 56.755211, 33, 29.432125},
        // R = 36 about the right jamb's spring point; 34.5 meets x = 34.5 at 34.467376 above it.
        {"quarter-round", 4, 60, 36, 36, 1.5, 56.967376, 33, 34.467376},
        {"quarter-round, mirrored", 13, 60, 36, 36, 1.5, 56.967376, 33, 34.467376},
        // R = 25 about (20, 25); 23 meets x = 38 at 25 + sqrt(205).
        {"radius", 5, 50, 40, 10, 2, 46, 36, 8.682179},
        // The top of slope 1/4 two lower square to itself: 2.061553 lower.
        {"trapezoid", 8, 50, 40, 10, 2, 45.438447, 36, 9},
        // Roof edges of slope 1/2 two lower: 2.236068 lower; the apex at 47.763932.
        {"pentagon", 9, 50, 40, 10, 2, 45.763932, 36, 9},
        {"trapezoid, mirrored: the general rule", 14, 50, 40, 10, 2, 46, 36, 8},
        {"hexagon, wider than high", 10, 40, 60, 0, 2, 36, 55.381198, 0},
        {"hexagon, higher than wide", 10, 60, 40, 0, 2, 55.381198, 36, 0},
        {"hexagon, square: corners up and down", 10, 40, 40, 0, 2, 35.381198, 36, 0},
        {"octagon", 11, 60, 40, 12.9, 2, 56, 36, 10.9},
        {"half-ellipse", 12, 50, 40, 10, 2, 46, 36, 8},
    };
    for (const auto& r : rows) {
        double a = 0, b = 0, c = 0;
        EXPECT_EQ(sash_inner_outline(r.shape, r.H, r.W, r.S, r.d, &a, &b, &c), 1) << r.name;
        EXPECT_NEAR(a, r.a, 1e-6) << r.name;
        EXPECT_NEAR(b, r.b, 1e-6) << r.name;
        EXPECT_NEAR(c, r.c, 1e-6) << r.name;
    }
}

}  // namespace
