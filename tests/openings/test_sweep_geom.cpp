// The sweep's geometry: arcs of bulged segments, mitre planes, bisectors, normals, offsets and
// plane intersections, with expectations worked out by hand.
#include "openings/sweep/sweep_geom.h"
#include "drawing/calc.h"
#include "openings/test_sweep_fixture.h"
#include "support/test_host.h"

#include <cmath>
#include <numbers>

namespace {

using namespace sweep_test;

// Checks the sweep's geometry helpers against results worked out by hand. Bulge arcs and mitre
// planes run as parameterised tables, one test per row, while the other tests loop over local
// tables or make single calls. A helper returns 1 and fills its out argument, or returns 0 on
// input it cannot use, and the alerts raised on the way are checked as well. Alerts pile up within
// a test, so one with several failing calls either resets the host before each row or compares the
// whole accumulated list.
constexpr double pi = std::numbers::pi;
constexpr double r2 = 0.70710678118654752;  // 1/sqrt(2)
const char* const colinear = "CALCULATOR ERROR:\nThe points in function coincide or are colinear.";

void expect_pt(const ads_point p, pt want, const std::string& what) {
    EXPECT_NEAR(p[X], want.x, 1e-9) << what;
    EXPECT_NEAR(p[Y], want.y, 1e-9) << what;
    EXPECT_NEAR(p[Z], want.z, 1e-9) << what;
}

// The remainder lies between -pi and pi, so whole turns drop out: 220 degrees against -140 differ
// by 360 and compare as 0.
double angle_diff(double a, double b) { return std::remainder(a - b, 2 * pi); }

using GeomTest = SweepTest;

// The bulge is the tangent of a quarter of the arc's angle: 1 gives 180 degrees, tan(pi/8) gives
// 90. The points p1 and p2 are in world coordinates, unlike the centre; start and end are radians,
// counter-clockwise about the normal.
struct ArcCase {
    const char* name;
    double bulge;
    pt p1, p2, normal;
    pt center;  // ECS of the normal
    double radius, start, end;
};

// The resulting arc runs counter-clockwise whatever the bulge's sign, so a negative bulge swaps
// the ends: half_cw goes from (0,0) to (2,0), yet starts at 0, the angle of p2, and ends at pi,
// the angle of p1.
const ArcCase arc_cases[] = {
    // A positive bulge runs counter-clockwise: from (0,0) to (2,0) below the chord.
    {"half_ccw", 1, {0, 0, 0}, {2, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, pi, 0},
    {"half_cw", -1, {0, 0, 0}, {2, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, 0, pi},
    {"quarter_ccw", std::tan(pi / 8), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, 1, 0, pi / 2},
    {"quarter_cw", -std::tan(pi / 8), {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, 1, 0, pi / 2},
    // Chord 10, 100 degrees: radius 5 / sin 50, centre 5 / tan 50 above the chord.
    {"hundred_degrees", std::tan(25 * pi / 180), {0, 0, 0}, {10, 0, 0}, {0, 0, 1}, {5, 4.195498155, 0},
     6.527036447, 220 * pi / 180, 320 * pi / 180},
    // Seen from below: the ECS of (0,0,-1) turns world X round, so the points are (0,0) and (-2,0).
    {"normal_down", 1, {0, 0, 0}, {2, 0, 0}, {0, 0, -1}, {-1, 0, 0}, 1, 0, pi},
};

class BulgeArc : public GeomTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(BulgeArc, CentreRadiusAndAngles) {
    const ArcCase& c = GetParam();
    const ads_point p1 = {c.p1.x, c.p1.y, c.p1.z}, p2 = {c.p2.x, c.p2.y, c.p2.z};
    const ads_point n = {c.normal.x, c.normal.y, c.normal.z};
    ent_arc arc{};
    ASSERT_EQ(sweep_bulge_arc(c.bulge, p1, p2, n, arc), 1);
    // The table gives the 100-degree centre and radius to nine decimals, so lengths get a wider
    // tolerance than the angles, which are written as exact expressions.
    EXPECT_NEAR(arc.center[X], c.center.x, 1e-8);
    EXPECT_NEAR(arc.center[Y], c.center.y, 1e-8);
    EXPECT_NEAR(arc.center[Z], c.center.z, 1e-8);
    EXPECT_NEAR(arc.radius, c.radius, 1e-8);
    EXPECT_NEAR(angle_diff(arc.start_angle, c.start), 0, 1e-9);
    EXPECT_NEAR(angle_diff(arc.end_angle, c.end), 0, 1e-9);
    expect_pt(arc.extrusion, c.normal, "extrusion");
    EXPECT_EQ(th::alerts(), std::vector<std::string>{});
}

// The row names become test names, so each must be unique within its table and use letters, digits
// and underscores alone.
INSTANTIATE_TEST_SUITE_P(Cases, BulgeArc, ::testing::ValuesIn(arc_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeomTest, ZeroBulgeLeavesTheArcUntouched) {
    const ads_point p1 = {0, 0, 0}, p2 = {2, 0, 0}, n = {0, 0, 1};
    ent_arc arc{};
    // A marker value: if the refused call wrote a radius, the 7 would be gone.
    arc.radius = 7;
    EXPECT_EQ(sweep_bulge_arc(0.0, p1, p2, n, arc), 0);
    EXPECT_EQ(arc.radius, 7);
    ASSERT_EQ(th::alerts().size(), 1u);
    EXPECT_EQ(th::alerts()[0], "ERROR: Polyarc 3D bulge must be non-zero to convert to arc.");
}

struct MitreCase {
    const char* name;
    pt prev, cur, next;
    pt normal;  // the unit normal of the cutting plane, up to its sign
};

// The expected normal is the sum of the unit directions into and out of the vertex, scaled to
// length 1. For sixty_degrees, (1, 0) + (0.5, 0.866) = (1.5, 0.866), which divided by sqrt(3) is
// (0.866, 0.5).
const MitreCase mitre_cases[] = {
    {"straight_x", {0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {1, 0, 0}},
    {"straight_up", {0, 0, 0}, {0, 0, 5}, {0, 0, 10}, {0, 0, 1}},
    {"straight_slanted", {0, 0, 0}, {3, 4, 0}, {6, 8, 0}, {0.6, 0.8, 0}},
    {"right_angle_xy", {0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {r2, r2, 0}},
    {"right_angle_xz", {0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {r2, 0, r2}},
    // Turning 60 degrees: the normal halves the turn, at 30 degrees.
    {"sixty_degrees", {0, 0, 0}, {1, 0, 0}, {1.5, 0.8660254037844386, 0}, {0.8660254037844386, 0.5, 0}},
};

class Mitre : public GeomTest, public ::testing::WithParamInterface<MitreCase> {};

TEST_P(Mitre, PlaneThroughTheVertexHalvingTheBend) {
    const MitreCase& c = GetParam();
    const ads_point prev = {c.prev.x, c.prev.y, c.prev.z}, cur = {c.cur.x, c.cur.y, c.cur.z},
                    next = {c.next.x, c.next.y, c.next.z};
    ads_point o0, o1, o2;
    ASSERT_EQ(mitre_plane(prev, cur, next, o0, o1, o2), 1);
    expect_pt(o0, c.cur, "o0");
    ads_point u, v;
    for (int k = 0; k < 3; ++k) {
        u[k] = o1[k] - o0[k];
        v[k] = o2[k] - o0[k];
    }
    // The cross product of the two edges from o0 gives the plane's normal whichever points of the
    // plane the helper picked for o1 and o2.
    ads_point n = {u[Y] * v[Z] - u[Z] * v[Y], u[Z] * v[X] - u[X] * v[Z], u[X] * v[Y] - u[Y] * v[X]};
    const double len = std::sqrt(n[X] * n[X] + n[Y] * n[Y] + n[Z] * n[Z]);
    // Three points in a line span no plane and would make the division below meaningless, so the
    // test stops here.
    ASSERT_GT(len, 1e-9);
    const double dot = (n[X] * c.normal.x + n[Y] * c.normal.y + n[Z] * c.normal.z) / len;
    // The plane's normal may point either way along the path, hence the absolute value: 1 means
    // parallel to the expected one.
    EXPECT_NEAR(std::fabs(dot), 1.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, Mitre, ::testing::ValuesIn(mitre_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeomTest, MitreFailuresAlert) {
    const struct {
        pt prev, cur, next;
        const char* alert;
    } cases[] = {
        // Turning straight back has no bend plane.
        {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}, "Could not compute 3D included angle."},
        // Straight through along the auxiliary offset.
        {{0, 0, 0}, {0, 1.2, 1.3}, {0, 2.4, 2.6}, "Could not polar from plane."},
    };
    for (const auto& c : cases) {
        // Each row must start with no alerts, as exactly two are expected from it, and the
        // calculator is set up again after every reset.
        th::reset();
        calc_init();
        const ads_point prev = {c.prev.x, c.prev.y, c.prev.z}, cur = {c.cur.x, c.cur.y, c.cur.z},
                        next = {c.next.x, c.next.y, c.next.z};
        ads_point o0, o1, o2;
        EXPECT_EQ(mitre_plane(prev, cur, next, o0, o1, o2), 0) << c.alert;
        ASSERT_EQ(th::alerts().size(), 2u) << c.alert;
        EXPECT_EQ(th::alerts()[0], colinear);  // the calculator's own first
        EXPECT_EQ(th::alerts()[1], c.alert);
    }
}

// The point lies one unit from cur, opposite the sum of the unit directions to its neighbours. In
// the first row these are (-1, 0) and (0, 1), so the point goes along (1, -1) / sqrt(2). The third
// row has arms 5 long and the same unit distance. Note the argument order: cur comes first here,
// but second in mitre_plane.
TEST_F(GeomTest, BisectorPointOnTheOutsideOfTheBend) {
    const struct {
        pt cur, prev, next, want;
    } cases[] = {
        {{1, 0, 0}, {0, 0, 0}, {1, 1, 0}, {1 + r2, -r2, 0}},
        {{0, 0, 1}, {0, 0, 0}, {1, 0, 1}, {-r2, 0, 1 + r2}},
        {{5, 5, 5}, {5, 0, 5}, {0, 5, 5}, {5 + r2, 5 + r2, 5}},
    };
    for (const auto& c : cases) {
        const ads_point cur = {c.cur.x, c.cur.y, c.cur.z}, prev = {c.prev.x, c.prev.y, c.prev.z},
                        next = {c.next.x, c.next.y, c.next.z};
        ads_point out;
        ASSERT_EQ(bend_bisector_point(cur, prev, next, out), 1);
        expect_pt(out, c.want, "bisector");
    }
}

TEST_F(GeomTest, NormalsOffsetsAndIntersections) {
    const ads_point o = {0, 0, 0}, x = {1, 0, 0}, y = {0, 1, 0}, x2 = {2, 0, 0};
    ads_point out;
    ASSERT_EQ(plane_normal(o, x, y, out), 1);
    expect_pt(out, {0, 0, 1}, "normal");
    ASSERT_EQ(plane_normal(o, y, x, out), 1);
    expect_pt(out, {0, 0, -1}, "reversed");
    // The offset is measured from the second point, not the first: (1, 0, 0) moved 2 along the
    // normal (0, 0, 1).
    ASSERT_EQ(plane_offset_point(o, x, y, 2.0, out), 1);
    expect_pt(out, {1, 0, 2}, "offset");
    // The line is not limited to the stretch between its points: from a, each step of b - a = (1,
    // 1, -2) lowers z by 2, so z = 0 is reached after two steps, beyond b.
    const ads_point a = {1, 1, 4}, b = {2, 2, 2};
    ASSERT_EQ(sweep_line_plane_intersect(a, b, o, x, y, out), 1);
    expect_pt(out, {3, 3, 0}, "intersection");
    EXPECT_TRUE(th::alerts().empty());

    EXPECT_EQ(plane_normal(o, x, x2, out), 0);
    EXPECT_EQ(plane_offset_point(o, x, x2, 1.0, out), 0);
    const ads_point above = {0, 0, 1}, along = {1, 1, 1};
    EXPECT_EQ(sweep_line_plane_intersect(above, along, o, x, y, out), 0);
    // One message per failed call, in call order; these helpers add no alert of their own to the
    // calculator's, whereas mitre_plane does.
    const std::vector<std::string> want = {colinear, colinear, "CALCULATOR ERROR:\nThe line is parallel to the plane."};
    EXPECT_EQ(th::alerts(), want);
}

TEST_F(GeomTest, PointFromOneEcsToAnother) {
    const ads_point p = {1, 2, 3}, up = {0, 0, 1}, down = {0, 0, -1}, back = {0, -1, 0};
    ads_point out;
    // The ECS of (0,0,-1) has its X along world -X and its Y along world Y, so x and z change sign
    // and y stays.
    ASSERT_EQ(pt_ecs_to_ecs(p, up, down, out), 1);
    expect_pt(out, {-1, 2, -3}, "down");
    // The ECS of (0,-1,0) has X along world X and Y along world Z.
    ASSERT_EQ(pt_ecs_to_ecs(p, up, back, out), 1);
    expect_pt(out, {1, 3, -2}, "back");
}

}  // namespace
