/*
 * Checks the vector, plane and angle helpers on inputs whose results can be worked out by hand.
 * Results go into arrays or variables of the caller, and the return value tells success, so
 * failing cases also check that the old contents stay.
 */
#include "drawing/vec.h"
#include "drawing_fixture.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

TEST(Vec, UnitAndCross) {
    // A length of 1e-11 counts as zero: there is no direction to scale, and the vector stays as it
    // was.
    ads_point tiny = {0, 0, 0.00000000001};
    EXPECT_EQ(vec_unit(tiny), 0);
    EXPECT_EQ(tiny[Z], 0.00000000001);
    ads_point v = {3, 0, 4};
    ASSERT_EQ(vec_unit(v), 1);
    EXPECT_DOUBLE_EQ(v[X], 0.6);
    EXPECT_DOUBLE_EQ(v[Z], 0.8);

    ads_point a = {1, 0, 0}, b = {0, 1, 0};
    // Storing a[X] = 0 before a[Z] is computed from it would give a Z of 0 instead of 1.
    vec_cross(a, a, b);  // the output may be an input
    EXPECT_DOUBLE_EQ(a[Z], 1.0);
    EXPECT_DOUBLE_EQ(a[X], 0.0);
    ads_point x = {1, 0, 0}, y = {0, 1, 0}, z = {0, 0, 1};
    EXPECT_DOUBLE_EQ(vec_triple(x, y, z), 1.0);
    EXPECT_DOUBLE_EQ(vec_triple(y, x, z), -1.0);
}

TEST(Vec, Collinear) {
    // The first two cases enclose the limit on the cosine between the directions from a to b and
    // from a to c; its sign does not matter.
    struct Case {
        ads_point a, b, c;
        int expected;
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {2, 0.004, 0}, 1},  // cosine 0.999998
        {{0, 0, 0}, {1, 0, 0}, {2, 0.01, 0}, 0},   // cosine 0.9999875
        {{0, 0, 0}, {0, 0, 0}, {5, 3, 0}, 1},       // b coincides with a
        {{1, 1, 1}, {2, 2, 2}, {0, 0, 0}, 1},       // opposite directions are parallel too
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(points_collinear(c.a, c.b, c.c), c.expected);
}

TEST(Vec, PlaneFromPoints) {
    ads_point n = {9, 9, 9};
    double d = 42;
    ads_point p1 = {0, 0, 2}, p2 = {1, 0, 2}, p3 = {0, 1, 2};
    ASSERT_EQ(plane_from_points(1, p1, p2, p3, n, &d), RTNORM);
    EXPECT_DOUBLE_EQ(n[Z], 1.0);
    // The plane is n * p + d = 0, so z = 2 with the normal (0, 0, 1) gives d = -2.
    EXPECT_DOUBLE_EQ(d, -2.0);

    ads_point q = {3, 0, 2};
    ASSERT_EQ(plane_from_points(0, p1, q, nullptr, n, &d), RTNORM);  // normal to p1-p2 through p1
    EXPECT_DOUBLE_EQ(n[X], 1.0);
    EXPECT_DOUBLE_EQ(d, 0.0);

    ads_point c1 = {0, 0, 0}, c2 = {1, 1, 1}, c3 = {2, 2, 2};
    n[X] = 7;
    d = 7;
    EXPECT_EQ(plane_from_points(1, c1, c2, c3, n, &d), RTERROR);
    EXPECT_EQ(n[X], 7);  // untouched on failure
    EXPECT_EQ(d, 7);
    // Two equal points give no normal in this mode.
    EXPECT_EQ(plane_from_points(0, c1, c1, c3, n, &d), RTERROR);
}

TEST(Vec, AngleAboutAxis) {
    ads_point apex = {0, 0, 0}, axis = {0, 0, 1}, b = {1, 0, 0}, c = {0, 1, 0}, c2 = {0, -1, 0};
    EXPECT_NEAR(vec_angle_about_axis(apex, axis, b, c), pi / 2, 1e-12);
    // Angles run counterclockwise around the axis from 0 up to a full turn, so a quarter turn
    // clockwise is 270 degrees and not -90.
    EXPECT_NEAR(vec_angle_about_axis(apex, axis, b, c2), 3 * pi / 2, 1e-12);
    ads_point down = {0, 0, -1};
    EXPECT_NEAR(vec_angle_about_axis(apex, down, b, c), 3 * pi / 2, 1e-12);
    ads_point on_axis = {0, 0, 5};
    // A point on the axis has no direction around it, and the angle is given as 0.
    EXPECT_EQ(vec_angle_about_axis(apex, axis, on_axis, c), 0.0);
}

TEST_F(DrawingTest, AngleReductions) {
    struct Case {
        double in, mod, normal;
    } cases[] = {
        {-0.5, 2 * pi - 0.5, 2 * pi - 0.5},
        {2 * pi, 0, 0},
        {-pi / 2, 3 * pi / 2, 3 * pi / 2},
        {0, 0, 0},
        {4 * pi, 0, 0},
        {2 * pi - 0.000000001, 2 * pi - 0.000000001, 0},  // within the real tolerance of a full turn
        {7.0, 7.0 - 2 * pi, 7.0 - 2 * pi},
    };
    for (const auto& c : cases) {
        // angle_mod_2pi changes its argument in place, while angle_normalize returns the result.
        double a = c.in;
        angle_mod_2pi(&a);
        EXPECT_NEAR(a, c.mod, 1e-12) << c.in;
        EXPECT_NEAR(angle_normalize(c.in), c.normal, 1e-12) << c.in;
    }
    hook_empty_5();
}

}  // namespace
