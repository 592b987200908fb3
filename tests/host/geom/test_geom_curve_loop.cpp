// Closed loops as boundaries: their area and way round, and points inside, outside and on them,
// islands included.
#include "host/geom/geom_curve_loop.h"

#include "test_geom_curve_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace planx::geom;
using namespace planx::geom::curve_testing;

namespace {

// The corners run counter-clockwise, so the area comes out positive. A bulge list is matched to
// sides by index, so {1} bends only the bottom side from (0, 0) to (2, 0) and leaves the rest
// straight.
const std::vector<Vec2> kSquare = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
// The same corners taken the other way, so only the sign of the area and the orientation may
// differ from kSquare.
const std::vector<Vec2> kSquareCw = {{0, 0}, {0, 2}, {2, 2}, {2, 0}};

TEST(GeomCurveLoop, AreasAndWaysRound) {
    struct Case {
        const char* what;
        CurvePath loop;
        // Signed: positive for counter-clockwise loops. A bulge of 1 is a half circle on the right
        // of its direction of travel, so on the bottom side it adds pi * 1^2 / 2 to the square's
        // 4, and a bulge of -1 takes as much away.
        double area;
        // 1 for counter-clockwise, -1 for clockwise and 0 where the loop encloses nothing, as when
        // a line goes out and comes back over itself.
        int orientation;
    } cases[] = {
        {"square", polygon(kSquare), 4, 1},
        {"square clockwise", polygon(kSquareCw), -4, -1},
        {"square with a half circle out of its bottom", curve_path_from_bulges(kSquare, {1}, true), 4 + kPi / 2, 1},
        {"square with a half circle into its bottom", curve_path_from_bulges(kSquare, {-1}, true), 4 - kPi / 2, 1},
        {"circle", CurvePath{{curve_circle({5, 5}, 1)}, true}, kPi, 1},
        {"circle clockwise", CurvePath{{curve_reverse(curve_circle({5, 5}, 1))}, true}, -kPi, -1},
        {"circle of two bulges", curve_path_from_bulges({{0, 0}, {2, 0}}, {1, 1}, true), kPi, 1},
        {"ellipse 2 by 1", CurvePath{{curve_ellipse({3, -1}, {0, 2}, 0.5, 0, 0)}, true}, 2 * kPi, 1},
        {"half ellipse and its diameter",
         CurvePath{{curve_ellipse({0, 0}, {2, 0}, 0.5, 0, kPi), curve_line({-2, 0}, {2, 0})}, true}, kPi, 1},
        {"open path closed by a straight line", curve_path_from_bulges({{0, 0}, {4, 0}, {0, 3}}, {}, false), 6, 1},
        {"far from the origin", polygon({{1e6, 1e6}, {1e6 + 2, 1e6}, {1e6 + 2, 1e6 + 2}, {1e6, 1e6 + 2}}), 4, 1},
        {"there and back", polygon({{0, 0}, {3, 0}}), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(curve_loop_area(c.loop), c.area, 1e-9) << c.what;
        EXPECT_EQ(curve_loop_orientation(c.loop), c.orientation) << c.what;
        // Turned round, a loop encloses as much the other way.
        EXPECT_NEAR(curve_loop_area(curve_path_reverse(c.loop)), -c.area, 1e-9) << c.what;
    }
}

TEST(GeomCurveLoop, PointsInALoopWithArcs) {
    // The square with its bottom bulging down to y = -1 (centre (1, 0), radius 1).
    CurvePath loop = curve_path_from_bulges(kSquare, {1}, true);
    struct Case {
        const char* what;
        Vec2 p;
        LoopSide side;
    } cases[] = {
        {"middle", {1, 1}, LoopSide::Inside},
        {"in the bulge", {1, -0.5}, LoopSide::Inside},
        {"below the bulge", {1, -1.5}, LoopSide::Outside},
        {"beside the bulge", {0.1, -0.5}, LoopSide::Outside},
        {"on the bulge", {1, -1}, LoopSide::On},
        {"on a corner", {2, 2}, LoopSide::On},
        {"on an edge", {0, 1}, LoopSide::On},
        {"level with both bulge ends", {-1, 0}, LoopSide::Outside},
        {"level with the top edge", {-1, 2}, LoopSide::Outside},
        {"level with the bottom of the bulge", {-1, -1}, LoopSide::Outside},
        {"right of everything", {3, 1}, LoopSide::Outside},
    };
    // The rows named "level with" put the point where a level line through it meets the loop
    // awkwardly: at two joints, along a whole edge, or just touching the arc. A method that counts
    // crossings must not miscount there. The row beside the bulge is within the arc's bounding box
    // but about 1.03 from its centre, so outside the radius of 1.
    for (const auto& c : cases) EXPECT_EQ(curve_point_in_loop(loop, c.p), c.side) << c.what;
}

TEST(GeomCurveLoop, IslandsByTheEvenOddRule) {
    // All four loops run counter-clockwise, so the answer has to come from how many loops surround
    // a point and not from their direction.
    std::vector<CurvePath> loops = {
        polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}),                       // the outline
        CurvePath{{curve_circle({5, 5}, 3)}, true},                          // an island
        CurvePath{{curve_ellipse({5, 5}, {1, 0}, 0.5, 0, 0)}, true},         // an island in the island
        polygon({{7, 0.5}, {9, 0.5}, {9, 1.5}}),                             // another island
    };
    struct Case {
        const char* what;
        Vec2 p;
        LoopSide side;
    } cases[] = {
        {"between outline and island", {1, 5}, LoopSide::Inside},
        {"in the island", {5, 7}, LoopSide::Outside},
        {"in the island's island", {5, 5}, LoopSide::Inside},
        {"on the island", {5, 8}, LoopSide::On},
        {"on the inner ellipse", {6, 5}, LoopSide::On},
        {"in the triangle", {8.5, 1}, LoopSide::Outside},
        {"outside everything", {11, 5}, LoopSide::Outside},
    };
    // The centre (5, 5) is in the outline, the circle and the ellipse, three loops, so it is
    // inside. (5, 7) is in two, so it is outside. A point on any loop is On whatever the count.
    for (const auto& c : cases) EXPECT_EQ(curve_point_in_loops(loops, c.p), c.side) << c.what;
    // A five-pointed star drawn in one line goes round its tips once and its middle twice.
    std::vector<Vec2> star;
    // Each step is two fifths of a turn, so the line skips a tip every time and closes after two
    // full turns. The first tip is at (0, 1).
    for (int k = 0; k < 5; ++k) star.push_back({std::cos(kPi / 2 + k * 4 * kPi / 5), std::sin(kPi / 2 + k * 4 * kPi / 5)});
    EXPECT_EQ(curve_point_in_loop(polygon(star), {0, 0.8}), LoopSide::Inside);
    // The middle is surrounded twice, an even number, so it counts as outside. A rule that accepts
    // any non-zero winding would say Inside here.
    EXPECT_EQ(curve_point_in_loop(polygon(star), {0, 0}), LoopSide::Outside);
}

}  // namespace
