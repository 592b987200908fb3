// Regions round a point among loose curve pieces: rooms of lines that overshoot their corners,
// of polylines, arcs, circles and ellipses; islands, and islands inside islands; crossings,
// overlaps, touching circles, bridges and gaps. The areas expected are worked out by hand and
// measured on the loops' polyline form by the schoolbook formula (support/ring_area.h).
#include "host/geom/geom_curve_region.h"
#include "host/geom/geom_curve_loop.h"

#include "support/ring_area.h"
#include "test_geom_curve_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace planx::geom;
using namespace planx::geom::curve_testing;

namespace {

// The tolerance handed to every region search here. The row with a gap in a wall leaves 0.01 open,
// far more than this, so that wall must not be taken as closed.
constexpr double kTol = 1e-6;

// Each pair becomes a separate piece. Nothing records which lines meet, so the region search has
// to find that out from the geometry.
std::vector<Curve> lines(const std::vector<std::pair<Vec2, Vec2>>& ends) {
    std::vector<Curve> out;
    for (auto [a, b] : ends) out.push_back(curve_line(a, b));
    return out;
}

// Only the pieces are kept, not the fact that they form a closed path, so they mix with loose
// lines like any others.
std::vector<Curve> ring(const std::vector<Vec2>& pts) { return polygon(pts).pieces; }

// The left operand is taken by value, so adding a column to kRoom works on a copy and the shared
// room stays as it is for the other rows.
std::vector<Curve> operator+(std::vector<Curve> a, const std::vector<Curve>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The room 10 by 6 of four lines, each running one past the corners.
const std::vector<Curve> kRoom = lines({{{-1, 0}, {11, 0}}, {{10, -1}, {10, 7}}, {{11, 6}, {-1, 6}}, {{0, 7}, {0, -1}}});

// A loop as a polyline: its vertex count and area.
struct Measured {
    // This is the number of pieces in the loop as it was returned, not the number of vertices
    // after elliptical pieces are replaced by arcs. On a closed loop without such pieces the two
    // agree.
    std::size_t vertices = 0;
    double area = 0;
};
// The area is worked out through the polyline form and a separate formula, not with
// curve_loop_area, so an error there can't hide an error in the region.
Measured measure(const CurvePath& loop) {
    std::vector<Vec2> pts;
    std::vector<double> bulges;
    // This has to be an EXPECT, because the fatal ASSERT macros can be used only in functions that
    // return void. After a failure the function still goes on and returns a measurement.
    EXPECT_TRUE(curve_path_to_bulges(curve_path_arcs(loop, 1e-9), pts, bulges));
    std::vector<planx::test::RingVertex> ring;
    for (std::size_t i = 0; i < pts.size(); ++i) ring.push_back({pts[i].x, pts[i].y, bulges[i]});
    return {loop.pieces.size(), planx::test::ring_area(ring)};
}

struct Loop {
    std::size_t pieces;  // after neighbours that carry on one another are merged
    double area;         // signed: outer loops run counter-clockwise, islands clockwise
};

// Each row names loose pieces, a point and the outline expected round it. Line ends that overshoot
// and bridges that lead to a column leave no trace in the loops: the column tied to the wall still
// has 4 pieces and area -1. Only islands directly next to the region count, so the room within a
// room gives one island of area -4 and says nothing of the one inside it.
TEST(GeomCurveRegion, RoomsRoundAPoint) {
    struct Case {
        const char* what;
        std::vector<Curve> pieces;
        Vec2 p;
        RegionStatus status;
        Loop outer;
        // Left empty both for a region without islands and for the rows where no region is
        // expected.
        std::vector<Loop> islands;
    } cases[] = {
        {"lines overshooting the corners", kRoom, {5, 3}, RegionStatus::Found, {4, 60}, {}},
        {"an L of one closed polyline", ring({{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}}), {2, 8},
         RegionStatus::Found, {6, 75}, {}},
        {"a square column", kRoom + ring({{4, 2}, {5, 2}, {5, 3}, {4, 3}}), {8, 3}, RegionStatus::Found, {4, 60},
         {{4, -1}}},
        {"in the column", kRoom + ring({{4, 2}, {5, 2}, {5, 3}, {4, 3}}), {4.5, 2.5}, RegionStatus::Found, {4, 1}, {}},
        {"a round column", kRoom + std::vector<Curve>{curve_circle({7, 3}, 1)}, {2, 3}, RegionStatus::Found, {4, 60},
         {{2, -kPi}}},
        {"a column tied to the wall by a line", kRoom + ring({{4, 2}, {5, 2}, {5, 3}, {4, 3}}) + lines({{{0, 2.5}, {4, 2.5}}}),
         {8, 3}, RegionStatus::Found, {4, 60}, {{4, -1}}},
        {"a room in the room, with a room in it",
         kRoom + ring({{2, 2}, {4, 2}, {4, 4}, {2, 4}}) + ring({{2.5, 2.5}, {3.5, 2.5}, {3.5, 3.5}, {2.5, 3.5}}), {8, 3},
         RegionStatus::Found, {4, 60}, {{4, -4}}},
        {"between the inner rooms",
         kRoom + ring({{2, 2}, {4, 2}, {4, 4}, {2, 4}}) + ring({{2.5, 2.5}, {3.5, 2.5}, {3.5, 3.5}, {2.5, 3.5}}),
         {2.2, 3}, RegionStatus::Found, {4, 4}, {{4, -1}}},
        {"an arc-sided bay",
         lines({{{0, 0}, {10, 0}}, {{10, 6}, {0, 6}}, {{0, 6}, {0, 0}}}) +
             std::vector<Curve>{curve_arc({10, 3}, 3, -kPi / 2, kPi)},
         {11, 3}, RegionStatus::Found, {4, 60 + 4.5 * kPi}, {}},
        {"the middle of a hash", lines({{{0, 2}, {10, 2}}, {{0, 4}, {10, 4}}, {{3, 0}, {3, 6}}, {{6, 0}, {6, 6}}}),
         {4.5, 3}, RegionStatus::Found, {4, 6}, {}},
        {"a corner of a hash", lines({{{0, 2}, {10, 2}}, {{0, 4}, {10, 4}}, {{3, 0}, {3, 6}}, {{6, 0}, {6, 6}}}),
         {1, 1}, RegionStatus::Outside, {}, {}},
        {"one wing of a bow tie", ring({{0, 0}, {4, 4}, {4, 0}, {0, 4}}), {1, 2}, RegionStatus::Found, {3, 4}, {}},
        {"a wall drawn twice over part of it",
         lines({{{0, 0}, {6, 0}}, {{4, 0}, {10, 0}}, {{10, 0}, {10, 6}}, {{10, 6}, {0, 6}}, {{0, 6}, {0, 0}}}), {5, 3},
         RegionStatus::Found, {4, 60}, {}},
        {"one of two circles touching", {curve_circle({0, 0}, 2), curve_circle({4, 0}, 2)}, {0, 0.5},
         RegionStatus::Found, {2, 4 * kPi}, {}},
        {"the other of them", {curve_circle({0, 0}, 2), curve_circle({4, 0}, 2)}, {5, -1}, RegionStatus::Found,
         {2, 4 * kPi}, {}},
        {"beside the touching point", {curve_circle({0, 0}, 2), curve_circle({4, 0}, 2)}, {2, 0.3},
         RegionStatus::Outside, {}, {}},
        {"a circle inside touching its circle", {curve_circle({0, 0}, 4), curve_circle({2, 0}, 2)}, {-2, 0},
         RegionStatus::Found, {4, 12 * kPi}, {}},
        {"an ellipse", {curve_ellipse({0, 0}, {5, 0}, 0.6, 0, 0)}, {1, 1}, RegionStatus::Found, {2, 15 * kPi}, {}},
        {"a gap in a wall", lines({{{0, 0}, {4.99, 0}}, {{5, 0}, {10, 0}}, {{10, 0}, {10, 6}}, {{10, 6}, {0, 6}}, {{0, 6}, {0, 0}}}),
         {5, 3}, RegionStatus::Outside, {}, {}},
        {"on a wall", kRoom, {5, 0}, RegionStatus::OnEdge, {}, {}},
        {"on a corner", kRoom, {10, 6}, RegionStatus::OnEdge, {}, {}},
        {"outside everything", kRoom, {20, 20}, RegionStatus::Outside, {}, {}},
        {"nothing at all", {}, {0, 0}, RegionStatus::Outside, {}, {}},
    };
    for (const auto& c : cases) {
        CurveRegion r = curve_region_at(c.pieces, c.p, kTol);
        // A wrong status ends the whole test, since the loops below would have nothing meaningful
        // to be compared with.
        ASSERT_EQ(r.status, c.status) << c.what;
        if (c.status != RegionStatus::Found) continue;
        Measured outer = measure(r.outer);
        // The count shows whether neighbours were merged. The wall drawn as 0 to 6 and 4 to 10
        // must come out as one side, giving 4 pieces in all, and a whole circle comes out as two
        // halves.
        EXPECT_EQ(outer.vertices, c.outer.pieces) << c.what;
        // For the circle touching another from inside, the two are joined at (4, 0), so the small
        // one is part of the outline and not an island. The area is 16 pi - 4 pi = 12 pi, from two
        // arcs of each circle.
        EXPECT_NEAR(outer.area, c.outer.area, 1e-6) << c.what;
        EXPECT_EQ(curve_point_in_loop(r.outer, c.p), LoopSide::Inside) << c.what;
        ASSERT_EQ(r.islands.size(), c.islands.size()) << c.what;
        // Islands are compared by position. That works because no row expects more than one, and a
        // row with several would also depend on the order in which they are returned.
        for (std::size_t i = 0; i < c.islands.size(); ++i) {
            Measured island = measure(r.islands[i]);
            EXPECT_EQ(island.vertices, c.islands[i].pieces) << c.what << ", island " << i;
            EXPECT_NEAR(island.area, c.islands[i].area, 1e-6) << c.what << ", island " << i;
        }
        // The point lies in the region by the even-odd rule, and so does nothing on its outline.
        std::vector<CurvePath> loops{r.outer};
        loops.insert(loops.end(), r.islands.begin(), r.islands.end());
        EXPECT_EQ(curve_point_in_loops(loops, c.p), LoopSide::Inside) << c.what;
    }
}

// However the pieces come (in another order, turned round), the region is the same.
TEST(GeomCurveRegion, TheOrderAndWayOfThePiecesDoNotMatter) {
    // The arc joins the room's two right-hand corners from outside, so it adds a second area next
    // to the room. The search from (8, 4) must keep to the wall at x = 10 and not follow the arc.
    std::vector<Curve> pieces = kRoom + ring({{4, 2}, {5, 2}, {5, 3}, {4, 3}}) +
                                std::vector<Curve>{curve_arc({10, 3}, 3, -kPi / 2, kPi), curve_circle({2, 3}, 0.5)};
    CurveRegion first = curve_region_at(pieces, {8, 4}, kTol);
    ASSERT_EQ(first.status, RegionStatus::Found);
    std::vector<Curve> turned;
    // Walking backwards changes the order, and curve_reverse changes the direction of each piece,
    // so both are tested in one go.
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) turned.push_back(curve_reverse(*it));
    CurveRegion second = curve_region_at(turned, {8, 4}, kTol);
    ASSERT_EQ(second.status, RegionStatus::Found);
    EXPECT_NEAR(measure(first.outer).area, measure(second.outer).area, 1e-9);
    EXPECT_NEAR(measure(first.outer).area, 60, 1e-9);  // the arc lies outside the room
    ASSERT_EQ(first.islands.size(), 2u);
    ASSERT_EQ(second.islands.size(), 2u);
    // The islands may come in another order the second time, so their areas are added up instead
    // of compared one by one. The square column gives -1 and the circle of radius 0.5 gives -pi /
    // 4.
    double sum1 = 0, sum2 = 0;
    for (const auto& l : first.islands) sum1 += measure(l).area;
    for (const auto& l : second.islands) sum2 += measure(l).area;
    EXPECT_NEAR(sum1, -1 - kPi / 4, 1e-9);
    EXPECT_NEAR(sum2, sum1, 1e-9);
}

// Elliptical pieces and whole circles as arcs a polyline can take, and neighbours merged.
TEST(GeomCurveRegion, PathsAsArcsAndMerged) {
    CurvePath ellipse{{curve_ellipse({1, 2}, {0, 3}, 0.5, 0, 0)}, true};
    CurvePath arcs = curve_path_arcs(ellipse, 1e-7);
    std::vector<Vec2> pts;
    std::vector<double> bulges;
    ASSERT_TRUE(curve_path_to_bulges(arcs, pts, bulges));
    // Every arc's middle stays on the ellipse.
    for (const auto& a : arcs.pieces) EXPECT_LT(distance_to(ellipse.pieces[0], curve_point(a, 0.5)), 1e-7);
    // The half axes are 3 and 3 * 0.5 = 1.5. The area is measured on arcs that only approximate
    // the ellipse, so the margin is wider than for exact pieces.
    EXPECT_NEAR(measure(ellipse).area, kPi * 3 * 1.5, 1e-6);

    CurvePath circle{{curve_circle({0, 0}, 2)}, true};
    // One arc of a full turn has no finite bulge, so a circle must become at least two arcs before
    // a polyline can hold it.
    EXPECT_EQ(curve_path_arcs(circle).pieces.size(), 2u);

    struct Case {
        const char* what;
        CurvePath path;
        // Merging needs the same line or circle and the same direction. The four quarter arcs have
        // bulge tan(pi / 8) and make a full circle, yet they stop at two pieces, not one. The last
        // row shares a centre but has radii 1 and 1.5, so nothing merges.
        std::size_t pieces;
    } cases[] = {
        {"a square with its sides cut in three", polygon({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 3}, {0, 3}, {0, 1}}), 4},
        {"a line that turns back on itself stays two", CurvePath{lines({{{0, 0}, {2, 0}}, {{2, 0}, {1, 0}}}), false}, 2},
        {"quarter arcs of one circle", curve_path_from_bulges({{1, 0}, {0, 1}, {-1, 0}, {0, -1}}, {0.41421356237309503, 0.41421356237309503, 0.41421356237309503, 0.41421356237309503}, true), 2},
        {"arcs of one circle turning opposite ways", CurvePath{{curve_arc({0, 0}, 1, 0, 1), curve_arc({0, 0}, 1, 1, -0.5)}, false}, 2},
        {"arcs of two circles", CurvePath{{curve_arc({0, 0}, 1, 0, 1), curve_arc({0, 0}, 1.5, 1, 1)}, false}, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(curve_path_merge(c.path).pieces.size(), c.pieces) << c.what;
}

// Pieces under maps of the plane: they go where their points go.
TEST(GeomCurveRegion, PiecesUnderMaps) {
    struct Case {
        const char* what;
        Curve c;
        CurveMap m;
        // A circle stays one under moves, turns and mirrorings, while uneven scaling or shear
        // makes it an ellipse. The other way about, the ellipse with half axes 2 and 1 has its
        // short one doubled and must come back as an arc.
        CurveKind kind;
    } cases[] = {
        {"a line moved", curve_line({0, 0}, {1, 1}), {1, 0, 0, 1, {3, 4}}, CurveKind::Line},
        {"an arc turned", curve_arc({1, 1}, 2, 0.3, 1.2), {0, -1, 1, 0, {0, 0}}, CurveKind::Arc},
        {"an arc mirrored", curve_arc({1, 1}, 2, 0.3, 1.2), {-1, 0, 0, 1, {5, 0}}, CurveKind::Arc},
        {"an arc scaled unevenly", curve_arc({1, 1}, 2, 0.3, 1.2), {2, 0, 0, 1, {0, 0}}, CurveKind::Ellipse},
        {"an arc scaled unevenly and mirrored", curve_arc({1, 1}, 2, -0.3, -2), {1, 0, 0, -3, {0, 1}}, CurveKind::Ellipse},
        {"an arc sheared", curve_arc({0, 0}, 1, 0, 5), {1, 0.5, 0, 1, {0, 0}}, CurveKind::Ellipse},
        {"an ellipse made round", curve_ellipse({0, 0}, {2, 0}, 0.5, 0.2, 2.5), {1, 0, 0, 2, {1, 1}}, CurveKind::Arc},
        {"an ellipse turned", curve_ellipse({0, 0}, {2, 1}, 0.4, 0.2, 2.5), {0.6, -0.8, 0.8, 0.6, {1, 1}}, CurveKind::Ellipse},
    };
    for (const auto& c : cases) {
        auto got = curve_mapped(c.c, c.m);
        ASSERT_TRUE(got) << c.what;
        EXPECT_EQ(got->kind, c.kind) << c.what;
        // Applies the map to a single point directly, as a reference that doesn't depend on how
        // curve_mapped rebuilds the piece.
        auto map = [&](Vec2 p) { return Vec2{c.m.xx * p.x + c.m.xy * p.y + c.m.d.x, c.m.yx * p.x + c.m.yy * p.y + c.m.d.y}; };
        // Both sides use the same t, so the mapped piece must also keep its start, its direction
        // and its pace along the curve. A piece with the right shape that ran backwards after a
        // mirroring would fail.
        for (double t : {0.0, 0.25, 0.5, 0.8, 1.0})
            EXPECT_TRUE(near(curve_point(*got, t), map(curve_point(c.c, t)), 1e-9)) << c.what << " at " << t;
    }
    // This map flattens the plane onto a line, so the arc has no width left and can be neither an
    // arc nor an ellipse. The result has to be empty.
    EXPECT_FALSE(curve_mapped(curve_arc({0, 0}, 1, 0, 1), {1, 0, 0, 0, {0, 0}})) << "seen edge-on";
}

}  // namespace
