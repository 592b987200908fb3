// Pieces and paths moved sideways, and the fillet built from offsets: offset both curves by the
// radius, cross the offsets, and find the tangent points.
#include "host/geom/geom_curve_loop.h"
#include "host/geom/geom_curve_offset.h"

#include "test_geom_curve_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace planx::geom;
using namespace planx::geom::curve_testing;

namespace {

TEST(GeomCurveOffset, PiecesMoveToTheirLeft) {
    struct Case {
        const char* what;
        Curve c;
        double dist;
        bool made;
        Vec2 start;  // of the offset
    } cases[] = {
        {"line to its left", curve_line({0, 0}, {2, 0}), 1, true, {0, 1}},
        {"line to its right", curve_line({0, 0}, {2, 0}), -1, true, {0, -1}},
        {"line of no length", curve_line({1, 1}, {1, 1}), 1, false, {}},
        {"counter-clockwise arc towards its centre", curve_arc({0, 0}, 2, 0, kPi), 1, true, {1, 0}},
        {"counter-clockwise arc away from its centre", curve_arc({0, 0}, 2, 0, kPi), -1, true, {3, 0}},
        {"clockwise arc away from its centre", curve_arc({0, 0}, 2, 0, -kPi), 1, true, {3, 0}},
        {"arc offset to its centre disappears", curve_arc({0, 0}, 2, 0, kPi), 2, false, {}},
        {"arc offset through its centre disappears", curve_arc({0, 0}, 2, 0, kPi), 3, false, {}},
        {"circle grows", curve_circle({1, 1}, 1), -0.5, true, {2.5, 1}},
        {"ellipse is refused", curve_ellipse({0, 0}, {2, 0}, 0.5, 0, 0), 0.1, false, {}},
    };
    for (const auto& c : cases) {
        auto off = curve_offset(c.c, c.dist);
        ASSERT_EQ(off.has_value(), c.made) << c.what;
        if (!off) continue;
        EXPECT_TRUE(near(curve_start(*off), c.start)) << c.what;
        // Every point of the offset is the distance away from the piece.
        for (double t : {0.0, 0.3, 1.0})
            EXPECT_NEAR(distance_to(c.c, curve_point(*off, t)), std::fabs(c.dist), 1e-12) << c.what << " " << t;
    }
}

TEST(GeomCurveOffset, LoopAreas) {
    const std::vector<Vec2> square = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    // A 4-by-2 rectangle with corners rounded to 0.5, in lines and quarter arcs.
    const double q = std::tan(kPi / 8);
    CurvePath rounded = curve_path_from_bulges(
        {{0.5, 0}, {3.5, 0}, {4, 0.5}, {4, 1.5}, {3.5, 2}, {0.5, 2}, {0, 1.5}, {0, 0.5}}, {0, q, 0, q, 0, q, 0, q}, true);
    struct Case {
        const char* what;
        CurvePath loop;
        double dist;
        bool made;
        double area;
    } cases[] = {
        {"square outwards, sharp corners", polygon(square), -1, true, 16},
        {"square inwards", polygon(square), 0.5, true, 1},
        {"square inwards to nothing", polygon(square), 1, false, 0},
        {"square inwards past nothing", polygon(square), 1.5, false, 0},
        {"clockwise square: its left is outside", curve_path_reverse(polygon(square)), 1, true, -16},
        {"L outwards: the inner corner trimmed", polygon({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}), -0.25, true,
         2.5 * 2.5 - 1},
        {"rounded rectangle outwards: corners grow", rounded, -0.5, true, 5 * 3 - (4 - kPi)},
        {"rounded rectangle inwards: corners shrink away", rounded, 0.5, true, 3 * 1},
        {"square with a half circle out of its bottom, outwards", curve_path_from_bulges(square, {1}, true), -0.5, true,
         3 * 2.5 + kPi * 1.5 * 1.5 / 2},
        {"circle as a path", CurvePath{{curve_circle({0, 0}, 2)}, true}, 1, true, kPi},
        {"ellipse in a path is refused", CurvePath{{curve_ellipse({0, 0}, {2, 0}, 0.5, 0, 0)}, true}, 0.1, false, 0},
    };
    for (const auto& c : cases) {
        auto off = curve_path_offset(c.loop, c.dist);
        ASSERT_EQ(off.has_value(), c.made) << c.what;
        if (!off) continue;
        EXPECT_NEAR(curve_loop_area(*off), c.area, 1e-9) << c.what;
        // The offset is closed up: each piece starts where the one before it ends.
        for (std::size_t i = 0; i < off->pieces.size(); ++i) {
            const Curve& prev = off->pieces[(i + off->pieces.size() - 1) % off->pieces.size()];
            EXPECT_TRUE(near(curve_start(off->pieces[i]), curve_end(prev), 1e-9)) << c.what << " " << i;
        }
    }
}

TEST(GeomCurveOffset, OpenPathsJoinAroundWhatIsLeft) {
    // A hairpin: its half-circle bend of radius 0.5 vanishes offset inwards by 0.5.
    CurvePath hairpin = curve_path_from_bulges({{0, 0}, {2, 0}, {2, 1}, {0, 1}}, {0, 1, 0}, false);
    auto in = curve_path_offset(hairpin, 0.5);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->pieces.size(), 2u);
    EXPECT_NEAR(curve_path_length(*in), 4, 1e-12);
    // Pieces that extending cannot make meet are joined by an arc round their vertex, on the
    // outside of the turn, whichever side the offset is on.
    struct Case {
        const char* what;
        std::vector<Vec2> pts;
        double dist;
        double length;
        Vec2 tip;  // the middle of the joining arc
    } cases[] = {
        {"spike back on itself, offset left", {{0, 0}, {2, 0}, {0, 0}}, 1, 4 + kPi, {3, 0}},
        {"spike back on itself, offset right", {{0, 0}, {2, 0}, {0, 0}}, -1, 4 + kPi, {3, 0}},
        {"spike down and back, offset left", {{0, 0}, {0, -2}, {0, 0}}, 0.5, 4 + kPi / 2, {0, -2.5}},
    };
    for (const auto& c : cases) {
        auto out = curve_path_offset(curve_path_from_bulges(c.pts, {}, false), c.dist);
        ASSERT_TRUE(out) << c.what;
        ASSERT_EQ(out->pieces.size(), 3u) << c.what;
        EXPECT_EQ(out->pieces[1].kind, CurveKind::Arc) << c.what;
        EXPECT_NEAR(curve_path_length(*out), c.length, 1e-12) << c.what;
        EXPECT_TRUE(near(curve_point(out->pieces[1], 0.5), c.tip)) << c.what;
    }
}

// A fillet of radius r between two curves: its centre is where the curves offset by r towards
// each other cross, and it touches each curve at the point nearest that centre.
TEST(GeomCurveOffset, FilletFromOffsets) {
    struct Case {
        const char* what;
        Curve a, b;
        double da, db, r;
        Vec2 centre, touch_a, touch_b;
    } cases[] = {
        {"two lines in a corner", curve_line({0, 0}, {4, 0}), curve_line({0, 0}, {0, 3}), 1, -1, 1, {1, 1}, {1, 0}, {0, 1}},
        {"two lines short of their corner", curve_line({2, 0}, {4, 0}), curve_line({0, 1.5}, {0, 3}), 0.5, -0.5, 0.5,
         {0.5, 0.5}, {0.5, 0}, {0, 0.5}},
        // The circle's centre is (0, 1.5) with radius 1; the fillet's centre is at distance 2 from it
        // and 1 above the line: x = sqrt(2^2 - 0.5^2).
        {"line and circle", curve_line({0, 0}, {5, 0}), curve_circle({0, 1.5}, 1), 1, -1, 1, {std::sqrt(3.75), 1},
         {std::sqrt(3.75), 0}, {std::sqrt(3.75) / 2, 1.25}},
    };
    for (const auto& c : cases) {
        auto oa = curve_offset(c.a, c.da), ob = curve_offset(c.b, c.db);
        ASSERT_TRUE(oa && ob) << c.what;
        CurveMeeting m = curve_intersect(*oa, *ob, true);
        ASSERT_FALSE(m.points.empty()) << c.what;
        Vec2 centre = m.points.back().p;
        EXPECT_TRUE(near(centre, c.centre)) << c.what;
        Vec2 ta = curve_point(c.a, curve_closest(c.a, centre, true));
        Vec2 tb = curve_point(c.b, curve_closest(c.b, centre, true));
        EXPECT_TRUE(near(ta, c.touch_a)) << c.what;
        EXPECT_TRUE(near(tb, c.touch_b)) << c.what;
        EXPECT_NEAR(std::hypot(ta.x - centre.x, ta.y - centre.y), c.r, 1e-12) << c.what;
        EXPECT_NEAR(std::hypot(tb.x - centre.x, tb.y - centre.y), c.r, 1e-12) << c.what;
    }
}

}  // namespace
