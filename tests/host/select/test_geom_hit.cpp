// The plane tests and snap geometry that selection builds on.
#include "host/geom/geom_hit_shape.h"
#include "host/geom/geom_snap_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace planx::geom;

// Segments count with their ends, so a mere touch is a crossing. The last case has lines that
// would meet near x = 2.2, past the first segment's end at x = 1.
TEST(GeomHit, SegmentsCross) {
    struct Case {
        const char* what;
        Vec2 a, b, c, d;
        bool cross;
    } cases[] = {
        {"an X", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true},
        {"a T touching", {0, 0}, {2, 0}, {1, 0}, {1, 1}, true},
        {"end on end", {0, 0}, {1, 0}, {1, 0}, {2, 5}, true},
        {"parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, false},
        {"collinear apart", {0, 0}, {1, 0}, {2, 0}, {3, 0}, false},
        {"collinear overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, true},
        {"short of each other", {0, 0}, {1, 1}, {0, 3}, {3, 1.9}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(geom_segments_cross(c.a, c.b, c.c, c.d), c.cross) << c.what;
}

TEST(GeomHit, PointInPolygon) {
    // The notch is the square from (1, 1) to (4, 4): (3, 3) lies within the extents yet outside
    // the shape, while (4, 0.5), on the right edge, counts as in.
    std::vector<Vec2> l_shape = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};
    struct Case {
        Vec2 p;
        bool in;
    } cases[] = {{{0.5, 0.5}, true}, {{3, 3}, false}, {{0.5, 3}, true}, {{4, 0.5}, true}, {{5, 0.5}, false}};
    for (const auto& c : cases) EXPECT_EQ(geom_point_in_polygon(c.p, l_shape), c.in) << c.p.x << "," << c.p.y;
    // A segment whose ends are inside but which leaves a concave polygon is not inside it.
    Flat across;
    // The segment runs along x + y = 3.5, leaving the L at (1, 2.5) and coming back in at (2.5,
    // 1), so testing its two ends alone would wrongly pass it.
    across.pts = {{0.5, 3}, {3, 0.5}};
    EXPECT_FALSE(geom_flat_inside_polygon(across, l_shape));
    EXPECT_TRUE(geom_flat_touches_polygon(across, l_shape));
}

TEST(GeomHit, RectsSameToTheBit) {
    // Comparing with == would get two rows wrong: it calls -0 and 0 equal, and a NaN unequal to
    // itself.
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        Rect a, b;
        bool same;
    } cases[] = {
        {"equal", {0, 1, 2, 3}, {0, 1, 2, 3}, true},
        {"one corner off", {0, 1, 2, 3}, {0, 1, 2, 3.0000000001}, false},
        {"-0 against 0", {-0.0, 0, 1, 1}, {0, 0, 1, 1}, false},
        {"a NaN against itself", {nan, 0, 1, 1}, {nan, 0, 1, 1}, true},
        {"no bound", {-inf, -inf, inf, inf}, {-inf, -inf, inf, inf}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(geom_rect_same_bits(c.a, c.b), c.same) << c.what;
}

TEST(GeomHit, ArcsKeepTheirExtents) {
    HitArc a;
    a.radius = 2;
    a.start = 0.1;
    a.end = std::numbers::pi - 0.1;  // passes through the top at (0, 2)
    Flat f = geom_flatten(a, Frame{});
    double top = 0;
    for (Vec2 p : f.pts) top = std::max(top, p.y);
    // Chords lie inside their arc, so the highest point reaches 2 only if a vertex falls on the
    // top itself; the rectangle tests below depend on that.
    EXPECT_DOUBLE_EQ(top, 2);
    EXPECT_TRUE(geom_flat_inside_rect(f, {-2, 0, 2, 2}));
    EXPECT_FALSE(geom_flat_inside_rect(f, {-2, 0, 2, 1.9999}));
    // From the centre, a chord's middle is nearer than the radius, so the tolerance bounds how
    // coarse the flattening may be.
    EXPECT_NEAR(geom_flat_distance(f, {0, 0}), 2, 1e-3);
}

TEST(GeomSnap, Crossings) {
    double t, u;
    ASSERT_TRUE(geom_snap_lines({0, 0}, {2, 0}, {1, -1}, {1, 1}, t, u));
    EXPECT_DOUBLE_EQ(t, 0.5);
    EXPECT_DOUBLE_EQ(u, 0.5);
    EXPECT_FALSE(geom_snap_lines({0, 0}, {1, 0}, {0, 1}, {1, 1}, t, u));
    // Results are fractions along the segment, in rising order: x = -1 is (-1 + 2) / 4 = 0.25.
    auto ts = geom_snap_line_circle({-2, 0}, {2, 0}, {0, 0}, 1);
    ASSERT_EQ(ts.size(), 2u);
    EXPECT_DOUBLE_EQ(ts[0], 0.25);
    EXPECT_DOUBLE_EQ(ts[1], 0.75);
    EXPECT_EQ(geom_snap_line_circle({-2, 1}, {2, 1}, {0, 0}, 1).size(), 1u);  // a tangent
    EXPECT_TRUE(geom_snap_line_circle({-2, 2}, {2, 2}, {0, 0}, 1).empty());
    auto ps = geom_snap_circles({0, 0}, 1, {1, 0}, 1);
    ASSERT_EQ(ps.size(), 2u);
    EXPECT_DOUBLE_EQ(ps[0].x, 0.5);
    // The crossings are mirrored about the x axis, and either may come first, hence the absolute
    // value.
    EXPECT_NEAR(std::fabs(ps[0].y), std::sqrt(0.75), 1e-12);
    // Coincident circles share every point, so there is no single one to snap to.
    EXPECT_TRUE(geom_snap_circles({0, 0}, 1, {0, 0}, 1).empty());
    EXPECT_TRUE(geom_snap_circles({0, 0}, 1, {5, 0}, 1).empty());
    Vec3 foot = geom_snap_foot({1, 5, 0}, {0, 0, 0}, {4, 0, 0});
    EXPECT_DOUBLE_EQ(foot[0], 1);
    EXPECT_DOUBLE_EQ(foot[1], 0);
}
