// The value geometry: products and plan distances of points worked out by hand, the cross product
// checked against its defining properties, and equality within a tolerance at its edge.
#include "drawing/geo.h"
#include "drawing/vec.h"

#include <gtest/gtest.h>

namespace {

// One pair of points with its expected results. Both tests share the rows, and the cross product
// test also uses dot to work out the length it expects.
struct PairCase {
    const char* what;
    geo_pt a, b;
    double dot;        // by hand
    double plan_dist;  // by hand: z left out
};

// In the 3-4-5 row the heights 5 and -2 still count in the dot product, 0*3 + 0*4 + 5*(-2) = -10,
// while the plan distance is 5 despite the difference of 7 in z.
const PairCase pairs[] = {
    {"axes", {1, 0, 0}, {0, 1, 0}, 0.0, 1.4142135623730951},
    {"3-4-5 in plan, heights apart", {0, 0, 5}, {3, 4, -2}, -10.0, 5.0},
    {"one above the other", {2, 3, 0}, {2, 3, 9}, 13.0, 0.0},
    {"general", {1, 2, 3}, {4, 5, 6}, 32.0, 4.242640687119285},
    {"negative", {-1, -2, 0.5}, {2, 2, 2}, -5.0, 5.0},
};

TEST(Geo, DotAndPlanDistanceByHand) {
    for (const auto& c : pairs) {
        EXPECT_DOUBLE_EQ(geo_dot(c.a, c.b), c.dot) << c.what;
        EXPECT_DOUBLE_EQ(geo_plan_dist(c.a, c.b), c.plan_dist) << c.what;
        EXPECT_DOUBLE_EQ(geo_plan_dist(c.b, c.a), c.plan_dist) << c.what;
        ads_point pa, pb;
        c.a.to(pa);
        c.b.to(pb);
        // The overloads for raw ads_point arrays must give the very same double as those for
        // geo_pt, so these two comparisons allow no tolerance.
        EXPECT_EQ(geo_dot(pa, pb), geo_dot(c.a, c.b)) << c.what;
        EXPECT_EQ(geo_plan_dist(pa, pb), geo_plan_dist(c.a, c.b)) << c.what;
    }
}

TEST(Geo, CrossIsNormalToBothAndAgreesWithTheVectorModule) {
    for (const auto& c : pairs) {
        const geo_pt n = geo_cross(c.a, c.b);
        EXPECT_NEAR(geo_dot(n, c.a), 0.0, 1e-12) << c.what;
        EXPECT_NEAR(geo_dot(n, c.b), 0.0, 1e-12) << c.what;
        // |a x b|^2 = |a|^2 |b|^2 - (a.b)^2
        EXPECT_NEAR(geo_dot(n, n), geo_dot(c.a, c.a) * geo_dot(c.b, c.b) - c.dot * c.dot, 1e-9) << c.what;
        ads_point pa, pb, out;
        c.a.to(pa);
        c.b.to(pb);
        vec_cross(out, pa, pb);
        EXPECT_EQ(geo_pt(out), n) << c.what;
    }
    // Swapping the operands turns the normal round, so the argument order is part of the contract.
    EXPECT_EQ(geo_cross({1, 0, 0}, {0, 1, 0}), geo_pt(0, 0, 1));
    EXPECT_EQ(geo_cross({0, 1, 0}, {1, 0, 0}), geo_pt(0, 0, -1));
}

TEST(Geo, NearWithinTheToleranceInEveryCoordinate) {
    struct Case {
        geo_pt b;
        bool near;
    };
    // Steps of 0.5 and 0.75 are exact in binary, so the edge is hit without rounding: a difference
    // of 0.5 is near, 0.75 is not. The third row is off by 0.5 in both y and z, about 0.707 in
    // space, and still near, because each coordinate is measured by itself.
    const geo_pt a{10, 20, 30};
    const Case cases[] = {
        {{10, 20, 30}, true},      {{10.5, 20, 30}, true},  {{10, 19.5, 30.5}, true},
        {{10.75, 20, 30}, false},  {{10, 20, 29.25}, false}, {{9.5, 20.5, 29.5}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(geo_near(a, c.b, 0.5), c.near) << c.b.x << " " << c.b.y << " " << c.b.z;
        EXPECT_EQ(geo_near(c.b, a, 0.5), c.near);
    }
}

}  // namespace
