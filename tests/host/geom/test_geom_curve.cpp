// Curve pieces on their own: lengths, points, tangents, extents, nearest points, splitting and
// polyline bulges.
#include "test_geom_curve_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace planx::geom;
using namespace planx::geom::curve_testing;

namespace {

// Sine and cosine of 45 degrees, the coordinates of the middle of a quarter turn on the unit
// circle.
const double kR2 = std::sqrt(0.5);

// An ellipse with semi-axes 2 and 1 along x and y, and the same turned a quarter.
Curve flat_ellipse() { return curve_ellipse({0, 0}, {2, 0}, 0.5, 0, 0); }

// Arcs take a start angle and a signed sweep, and a negative sweep runs clockwise but still has a
// positive length. Ellipses take a start and an end angle instead, and equal angles mean the whole
// ellipse. The quarter's expected length, 2.422112055136919, is exactly a fourth of the full one.
TEST(GeomCurve, Lengths) {
    struct Case {
        const char* what;
        Curve c;
        double length, tol;
    } cases[] = {
        {"line", curve_line({0, 0}, {3, 4}), 5, 1e-12},
        {"quarter arc", curve_arc({5, 5}, 2, 1, kPi / 2), kPi, 1e-12},
        {"clockwise half arc", curve_arc({0, 0}, 1, kPi, -kPi), kPi, 1e-12},
        {"circle", curve_circle({1, 2}, 1.5), 3 * kPi, 1e-12},
        {"ellipse with equal axes", curve_ellipse({0, 0}, {0, 1}, 1, 0, 0), 2 * kPi, 1e-10},
        // Complete elliptic integrals of the second kind, computed apart.
        {"ellipse 2 by 1", flat_ellipse(), 9.688448220547676, 1e-9},
        {"quarter of it", curve_ellipse({0, 0}, {2, 0}, 0.5, 0, kPi / 2), 2.422112055136919, 1e-9},
        {"very flat ellipse", curve_ellipse({0, 0}, {1, 0}, 0.01, 0, 0), 4.001098329722652, 1e-8},
        {"elliptical arc turned", curve_ellipse({0, 0}, {0, 3}, 0.4, 0.3, 2.0), 4.320647563607837, 1e-9},
    };
    // The tolerance comes with the case: lines and circular arcs have closed formulas, while an
    // ellipse's length in general has none and is allowed a larger error.
    for (const auto& c : cases) EXPECT_NEAR(curve_length(c.c), c.length, c.tol) << c.what;
}

// The parameter t runs from 0 at the start to 1 at the end in the direction of travel, and the
// tangent has unit length. Halfway along the first arc the angle is 45 degrees, so x is 1 + 2 cos
// 45 = 1 + sqrt(2). Reversing a curve swaps its ends and also flips the tangent: the reversed
// quarter starts at (0, 1) heading towards +x.
TEST(GeomCurve, PointsAndTangentsAlongTheWayOfTravel) {
    struct Case {
        const char* what;
        Curve c;
        double t;
        Vec2 point, tangent;
    } cases[] = {
        {"line halfway", curve_line({1, 1}, {3, 1}), 0.5, {2, 1}, {1, 0}},
        {"arc halfway", curve_arc({1, 1}, 2, 0, kPi / 2), 0.5, {1 + std::sqrt(2.0), 1 + std::sqrt(2.0)}, {-kR2, kR2}},
        {"clockwise arc at its end", curve_arc({1, 1}, 2, kPi / 2, -kPi / 2), 1, {3, 1}, {0, -1}},
        {"circle a quarter on", curve_circle({0, 0}, 1), 0.25, {0, 1}, {-1, 0}},
        {"ellipse at its minor axis", flat_ellipse(), 0.25, {0, 1}, {-1, 0}},
        {"ellipse turned, at its start", curve_ellipse({1, 1}, {0, 2}, 0.5, 0, 0), 0, {1, 3}, {-1, 0}},
        {"reversed ellipse arc", curve_reverse(curve_ellipse({0, 0}, {2, 0}, 0.5, 0, kPi / 2)), 0, {0, 1}, {1, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(near(curve_point(c.c, c.t), c.point)) << c.what;
        EXPECT_TRUE(near(curve_tangent(c.c, c.t), c.tangent)) << c.what;
    }
    // A line of no length has no direction. The tangent must then be exactly zero, not the
    // not-a-number that dividing by the length would give.
    Vec2 none = curve_tangent(curve_line({2, 2}, {2, 2}), 0.5);
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);
}

TEST(GeomCurve, ExtentsReachWhereTheCurveTurns) {
    // The half width is the root of (a cos 45)^2 + (b sin 45)^2, here 4/2 + 1/2 = 2.5. By symmetry
    // the half height is the same.
    const double h = std::sqrt(2.5);  // half the width of a 2-by-1 ellipse turned 45 degrees
    // End points alone do not give the box. The arc from 45 to 135 degrees has both ends at y =
    // sqrt(0.5), yet its box reaches y = 1 because the sweep passes 90 degrees. The upper half
    // ellipse, in turn, must not reach below 0, since its lowest full-ellipse point lies outside
    // the sweep.
    struct Case {
        const char* what;
        Curve c;
        Rect box;
    } cases[] = {
        {"line", curve_line({3, 1}, {1, 4}), {1, 1, 3, 4}},
        {"arc over the top", curve_arc_ccw({0, 0}, 1, kPi / 4, 3 * kPi / 4), {-kR2, kR2, kR2, 1}},
        {"clockwise arc down", curve_arc({0, 0}, 1, 0, -kPi / 2), {0, -1, 1, 0}},
        {"circle", curve_circle({2, 3}, 1), {1, 2, 3, 4}},
        {"ellipse turned a quarter", curve_ellipse({0, 0}, {0, 2}, 0.5, 0, 0), {-1, -2, 1, 2}},
        {"ellipse turned 45 degrees", curve_ellipse({0, 0}, {std::sqrt(2.0), std::sqrt(2.0)}, 0.5, 0, 0), {-h, -h, h, h}},
        {"upper half of an ellipse", curve_ellipse({0, 0}, {2, 0}, 0.5, 0, kPi), {-2, 0, 2, 1}},
    };
    for (const auto& c : cases) {
        Rect r = curve_extents(c.c);
        EXPECT_NEAR(r.x0, c.box.x0, 1e-12) << c.what;
        EXPECT_NEAR(r.y0, c.box.y0, 1e-12) << c.what;
        EXPECT_NEAR(r.x1, c.box.x1, 1e-12) << c.what;
        EXPECT_NEAR(r.y1, c.box.y1, 1e-12) << c.what;
    }
}

TEST(GeomCurve, ClosestPoints) {
    // Used in several cases below. From its centre all its points are equally near, and the
    // expected answer is then the start, (2, 0).
    Curve upper = curve_arc({0, 0}, 2, 0, kPi);  // from (2, 0) over the top to (-2, 0)
    Curve line = curve_line({0, 0}, {4, 0});
    // With extend false the nearest point stays on the piece, so a point beyond an end gives that
    // end. With extend true the arc counts as its full circle and the line as endless: (0, -3)
    // then reaches (0, -2), which the upper half does not contain.
    struct Case {
        const char* what;
        Curve c;
        Vec2 p;
        bool extend;
        Vec2 nearest;
    } cases[] = {
        {"arc, from its centre's side", upper, {0, 1}, false, {0, 2}},
        {"arc, from outside", upper, {0, 5}, false, {0, 2}},
        {"arc, beside it inside", upper, {1, 1}, false, {std::sqrt(2.0), std::sqrt(2.0)}},
        {"arc, below its first end", upper, {3, -1}, false, {2, 0}},
        {"arc, below its last end", upper, {-3, -0.5}, false, {-2, 0}},
        {"arc, from its centre", upper, {0, 0}, false, {2, 0}},
        {"arc extended round", upper, {0, -3}, true, {0, -2}},
        {"line, over it", line, {1, 3}, false, {1, 0}},
        {"line, before it", line, {-2, 1}, false, {0, 0}},
        {"line extended", line, {-2, 1}, true, {-2, 0}},
        {"ellipse, over its minor axis", flat_ellipse(), {0, 3}, false, {0, 1}},
        {"ellipse, past its major axis", flat_ellipse(), {5, 0}, false, {2, 0}},
        {"elliptical arc, past its end", curve_ellipse({0, 0}, {2, 0}, 0.5, 0, kPi / 2), {-1, -3}, false, {0, 1}},
    };
    for (const auto& c : cases) {
        double t = curve_closest(c.c, c.p, c.extend);
        // The returned parameter is turned back into a point before comparing, so the check does
        // not depend on how the parameter is expressed.
        EXPECT_TRUE(near(curve_point(c.c, t), c.nearest, 1e-9)) << c.what;
    }
    // An extended line may give a parameter outside 0 to 1: x = -2 on a line of length 4 starting
    // at 0 is -2/4 = -0.5.
    EXPECT_NEAR(curve_closest(line, {-2, 1}, true), -0.5, 1e-15);
    // Inside a 2-by-1 ellipse on its major axis, short of a - b^2/a, the nearest points are off
    // the axis, where cos(angle) = a x / (a^2 - b^2): (2/3, +-sqrt(8)/3) from (0.5, 0).
    Vec2 q = curve_point(flat_ellipse(), curve_closest(flat_ellipse(), {0.5, 0}));
    EXPECT_NEAR(q.x, 2.0 / 3, 1e-9);
    // The two nearest points mirror each other across the axis and either is a right answer, hence
    // the absolute value. The cosine is 2 * 0.5 / (4 - 1) = 1/3, so x is 2/3 and y is sqrt(1 -
    // 1/9).
    EXPECT_NEAR(std::fabs(q.y), std::sqrt(8.0) / 3, 1e-9);
}

TEST(GeomCurve, ParameterOfAPointOnThePiece) {
    Curve arc = curve_arc({0, 0}, 1, 0, -kPi / 2);  // clockwise from (1, 0) to (0, -1)
    // The point lies at -45 degrees, half of the way through the sweep of -90, so the parameter is
    // 0.5.
    auto t = curve_param(arc, {kR2, -kR2});
    ASSERT_TRUE(t);
    EXPECT_NEAR(*t, 0.5, 1e-12);
    // On the full circle but outside the sweep, so there is no parameter.
    EXPECT_FALSE(curve_param(arc, {kR2, kR2}));
    // In the direction of the arc's end but 0.001 too far from the centre, which is more than the
    // tolerance.
    EXPECT_FALSE(curve_param(arc, {0, -1.001}));
    auto e = curve_param(flat_ellipse(), curve_point(flat_ellipse(), 0.7));
    ASSERT_TRUE(e);
    EXPECT_NEAR(*e, 0.7, 1e-9);
}

// Cuts are parameters and may come in any order. An open piece with n separate inner cuts gives n
// + 1 parts, and a closed one with n gives n, because the last part runs on through the start: a
// circle cut at 0.25 and 0.75 gives two halves. On a closed curve 0 and 1 are the same place and
// count as a real cut, while on an open one they are its ends and change nothing.
TEST(GeomCurve, SplitPiecesChainAndAddUpToTheWhole) {
    struct Case {
        const char* what;
        Curve c;
        std::vector<double> cuts;
        std::vector<double> lengths;
    } cases[] = {
        {"line in three", curve_line({0, 0}, {4, 0}), {0.75, 0.25}, {1, 2, 1}},
        {"cuts at the ends are no cuts", curve_line({0, 0}, {4, 0}), {0, 1e-13, 1}, {4}},
        {"cuts this close count once", curve_line({0, 0}, {4, 0}), {0.5, 0.5 + 1e-12}, {2, 2}},
        {"arc in two", curve_arc({0, 0}, 2, 0, kPi), {0.5}, {kPi, kPi}},
        {"clockwise arc in two", curve_arc({0, 0}, 1, 0, -kPi), {0.25}, {kPi / 4, 3 * kPi / 4}},
        {"circle opened in two", curve_circle({0, 0}, 1), {0.75, 0.25}, {kPi, kPi}},
        {"circle opened at one point", curve_circle({0, 0}, 1), {0.3}, {2 * kPi}},
        {"circle cut at its start and across it", curve_circle({0, 0}, 1), {1.0, 0.5}, {kPi, kPi}},
        {"ellipse in four", flat_ellipse(), {0, 0.25, 0.5, 0.75},
         {2.422112055136919, 2.422112055136919, 2.422112055136919, 2.422112055136919}},
    };
    for (const auto& c : cases) {
        std::vector<Curve> parts = curve_split(c.c, c.cuts);
        // Must stop the case on a mismatch, since the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(parts.size(), c.lengths.size()) << c.what;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_NEAR(curve_length(parts[i]), c.lengths[i], 1e-9) << c.what << " " << i;
            // Lengths alone would not notice a part lying elsewhere, so the middle of the part
            // must also lie on the whole curve.
            EXPECT_LT(distance_to(c.c, curve_point(parts[i], 0.5)), 1e-9) << c.what << " " << i;
            if (i > 0) {
                // Parts come in the direction of travel, with one starting where the one before it
                // ended.
                EXPECT_TRUE(near(curve_start(parts[i]), curve_end(parts[i - 1]))) << c.what << " " << i;
            }
        }
        if (!curve_closed(c.c)) {
            EXPECT_TRUE(near(curve_start(parts.front()), curve_start(c.c))) << c.what;
            EXPECT_TRUE(near(curve_end(parts.back()), curve_end(c.c))) << c.what;
        } else {
            // A closed curve may be opened away from its own start, so its parts are only required
            // to close up among themselves.
            EXPECT_TRUE(near(curve_end(parts.back()), curve_start(parts.front()))) << c.what;
        }
    }
}

TEST(GeomCurve, BulgesAreArcs) {
    // A bulge is the tangent of a quarter of the swept angle, positive when counter-clockwise. A
    // quarter turn gives tan(22.5 degrees), and three quarters give tan(67.5 degrees), which is
    // its reciprocal.
    const double q = std::tan(kPi / 8);  // a quarter turn
    struct Case {
        const char* what;
        Vec2 a, b;
        double bulge;
        Vec2 centre, middle;
    } cases[] = {
        {"half turn counter-clockwise passes on the right", {0, 0}, {2, 0}, 1, {1, 0}, {1, -1}},
        {"half turn clockwise passes on the left", {0, 0}, {2, 0}, -1, {1, 0}, {1, 1}},
        {"quarter turn counter-clockwise", {1, 0}, {0, 1}, q, {0, 0}, {kR2, kR2}},
        {"quarter turn clockwise", {1, 0}, {0, 1}, -q, {1, 1}, {1 - kR2, 1 - kR2}},
        {"three quarters", {1, 0}, {0, 1}, 1 / q, {1, 1}, {1 + kR2, 1 + kR2}},
    };
    for (const auto& c : cases) {
        Curve arc = curve_from_bulge(c.a, c.b, c.bulge);
        ASSERT_EQ(arc.kind, CurveKind::Arc) << c.what;
        EXPECT_TRUE(near(arc.centre, c.centre)) << c.what;
        EXPECT_TRUE(near(curve_start(arc), c.a)) << c.what;
        EXPECT_TRUE(near(curve_end(arc), c.b)) << c.what;
        // The ends and the centre are the same for the short way round and the long way; the
        // middle point tells which one was taken.
        EXPECT_TRUE(near(curve_point(arc, 0.5), c.middle)) << c.what;
    }
    EXPECT_EQ(curve_from_bulge({0, 0}, {1, 1}, 0).kind, CurveKind::Line);
    EXPECT_EQ(curve_from_bulge({1, 1}, {1, 1}, 0.5).kind, CurveKind::Line);  // no chord, no arc
    // A closed curve has no chord between distinct ends, and an elliptical piece is not circular,
    // so neither can be given as a bulge. A line can, with bulge 0.
    EXPECT_FALSE(curve_bulge(curve_circle({0, 0}, 1)));
    EXPECT_FALSE(curve_bulge(flat_ellipse()));
    EXPECT_EQ(curve_bulge(curve_line({0, 0}, {1, 0})), 0.0);
}

TEST(GeomCurve, BulgeArcBulgeRoundTrip) {
    for (double bulge : {0.01, -0.3, 0.5, 1.0, -1.0, 2.5, -10.0, 1000.0}) {
        Curve arc = curve_from_bulge({1.5, -2}, {4, 3}, bulge);
        auto back = curve_bulge(arc);
        ASSERT_TRUE(back) << bulge;
        // The tolerance grows with the bulge. At 1000 the arc is almost a full turn, where a tiny
        // change in the angle moves the tangent a lot, so a fixed 1e-12 would be too strict.
        EXPECT_NEAR(*back, bulge, 1e-12 * std::max(1.0, std::fabs(bulge))) << bulge;
    }
}

TEST(GeomCurve, CounterClockwiseRangesAsEntitiesKeepThem) {
    struct Case {
        const char* what;
        Curve c;
        double start, end;
    } cases[] = {
        {"arc as made", curve_arc_ccw({0, 0}, 1, 5.5, 1), 5.5, 1},
        {"clockwise arc", curve_arc({0, 0}, 1, 1, -0.5), 0.5, 1},
        {"reversed arc", curve_reverse(curve_arc_ccw({0, 0}, 1, 0.25, 2)), 0.25, 2},
        {"equal angles: the circle", curve_arc_ccw({0, 0}, 1, 2, 2), 2, 2},
        {"ellipse", curve_ellipse({0, 0}, {2, 0}, 0.5, 1, 4), 1, 4},
    };
    for (const auto& c : cases) {
        double s, e;
        curve_ccw_range(c.c, s, e);
        EXPECT_NEAR(s, c.start, 1e-12) << c.what;
        EXPECT_NEAR(e, c.end, 1e-12) << c.what;
    }
    // Equal angles mean a full turn, not an empty arc, so the first is closed; a difference of 0.1
    // leaves the second open.
    EXPECT_TRUE(curve_closed(curve_arc_ccw({0, 0}, 1, 2, 2)));
    EXPECT_FALSE(curve_closed(curve_arc_ccw({0, 0}, 1, 2, 2.1)));
}

}  // namespace
