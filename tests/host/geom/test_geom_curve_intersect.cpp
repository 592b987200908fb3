// Where curve pieces meet: every kind against every kind, touching, shared parts and extension.
#include "host/geom/geom_curve_intersect.h"

#include "test_geom_curve_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace planx::geom;
using namespace planx::geom::curve_testing;

namespace {

Curve ellipse21() { return curve_ellipse({0, 0}, {2, 0}, 0.5, 0, 0); }  // x^2/4 + y^2 = 1

// Every point found lies on both pieces at the parameters given.
void expect_on_both(const Curve& a, const Curve& b, const CurveMeeting& m, bool extend, const std::string& what) {
    // The parameter t belongs to a and u to b. Evaluating both curves catches swapped parameters,
    // which comparing the points alone would miss.
    for (const auto& p : m.points) {
        EXPECT_TRUE(near(curve_point(a, p.t), p.p, 1e-8)) << what << " t=" << p.t;
        EXPECT_TRUE(near(curve_point(b, p.u), p.p, 1e-8)) << what << " u=" << p.u;
        // Extended pieces may meet beyond their ends, so the range from 0 to 1 is required just
        // when extension is off.
        if (!extend) {
            EXPECT_TRUE(p.t >= 0 && p.t <= 1) << what << " t=" << p.t;
            EXPECT_TRUE(p.u >= 0 && p.u <= 1) << what << " u=" << p.u;
        }
    }
}

TEST(GeomCurveIntersect, PointsOfEveryPairOfKinds) {
    // Half of the unit circle's chord at height 0.5, sqrt(1 - 0.25). It is also the height of the
    // 2-by-1 ellipse at x = 1, where 1/4 + y^2 = 1.
    const double s = std::sqrt(0.75);
    // Subtracting the first equation from the second leaves 3/4 x^2 = 1.25, so x^2 = 5/3 and y^2 =
    // 2.25 - 5/3 = 7/12.
    const double ex = std::sqrt(5.0 / 3), ey = std::sqrt(7.0 / 12);  // x^2/4 + y^2 = 1 and x^2 + y^2 = 2.25
    // By symmetry the crossings have |x| = |y|, so 5/4 x^2 = 1 and x^2 = 0.8.
    const double f = std::sqrt(0.8);                                 // x^2/4 + y^2 = 1 and x^2 + y^2/4 = 1
    struct Case {
        const char* what;
        Curve a, b;
        bool extend;
        std::vector<Vec2> points;  // in order along a
    } cases[] = {
        {"lines crossing", curve_line({0, 0}, {2, 2}), curve_line({0, 2}, {2, 0}), false, {{1, 1}}},
        {"lines in a T", curve_line({0, 0}, {2, 0}), curve_line({1, 0}, {1, 1}), false, {{1, 0}}},
        {"lines short of each other", curve_line({0, 0}, {1, 0}), curve_line({3, -1}, {3, 1}), false, {}},
        {"the same, extended", curve_line({0, 0}, {1, 0}), curve_line({3, -1}, {3, 1}), true, {{3, 0}}},
        {"parallel lines", curve_line({0, 0}, {1, 0}), curve_line({0, 1}, {1, 1}), true, {}},
        {"one line end to end", curve_line({0, 0}, {1, 0}), curve_line({1, 0}, {2, 0}), false, {{1, 0}}},
        {"line through a circle", curve_line({-2, 0}, {2, 0}), curve_circle({0, 0}, 1), false, {{-1, 0}, {1, 0}}},
        {"line touching a circle", curve_line({-2, 1}, {2, 1}), curve_circle({0, 0}, 1), false, {{0, 1}}},
        {"line within tolerance of touching", curve_line({-2, 1 + 1e-11}, {2, 1 + 1e-11}), curve_circle({0, 0}, 1),
         false, {{0, 1}}},
        {"line missing a circle", curve_line({-2, 1.001}, {2, 1.001}), curve_circle({0, 0}, 1), true, {}},
        {"line through an arc's ends", curve_line({-2, 0}, {2, 0}), curve_arc({0, 0}, 1, 0, kPi), false,
         {{-1, 0}, {1, 0}}},
        {"line through the missing part of an arc", curve_line({-2, -0.5}, {2, -0.5}), curve_arc({0, 0}, 1, 0, kPi),
         false, {}},
        {"the same, the arc extended", curve_line({-2, -0.5}, {2, -0.5}), curve_arc({0, 0}, 1, 0, kPi), true,
         {{-s, -0.5}, {s, -0.5}}},
        {"line ending inside a circle", curve_line({0, 0}, {5, 0}), curve_circle({0, 0}, 1), false, {{1, 0}}},
        {"circles crossing", curve_circle({0, 0}, 1), curve_circle({1, 0}, 1), false, {{0.5, s}, {0.5, -s}}},
        {"circles touching outside", curve_circle({0, 0}, 1), curve_circle({2, 0}, 1), false, {{1, 0}}},
        {"circles touching inside", curve_circle({0, 0}, 2), curve_circle({1, 0}, 1), false, {{2, 0}}},
        {"concentric circles", curve_circle({0, 0}, 2), curve_circle({0, 0}, 1), false, {}},
        {"arcs of one circle end to end", curve_arc({0, 0}, 1, 0, kPi / 2), curve_arc({0, 0}, 1, kPi / 2, kPi / 2),
         false, {{0, 1}}},
        {"arc missing a circle's crossing", curve_arc({0, 0}, 1, kPi / 2, kPi / 2), curve_circle({1, 0}, 1), false, {}},
        {"line through an ellipse", curve_line({-3, 0}, {3, 0}), ellipse21(), false, {{-2, 0}, {2, 0}}},
        {"line across an ellipse", curve_line({1, -2}, {1, 2}), ellipse21(), false, {{1, -s}, {1, s}}},
        {"line touching an ellipse", curve_line({-3, 1}, {3, 1}), ellipse21(), false, {{0, 1}}},
        {"line missing an ellipse by a little", curve_line({-3, 1 + 1e-7}, {3, 1 + 1e-7}), ellipse21(), false, {}},
        {"ellipse and circle", ellipse21(), curve_circle({0, 0}, 1.5), false,
         {{ex, ey}, {-ex, ey}, {-ex, -ey}, {ex, -ey}}},
        {"circle and ellipse", curve_arc({0, 0}, 1.5, 0, kPi), ellipse21(), false, {{ex, ey}, {-ex, ey}}},
        {"circle touching inside an ellipse", ellipse21(), curve_circle({0, 0}, 1), false, {{0, 1}, {0, -1}}},
        {"ellipse crossing its quarter turn", ellipse21(), curve_ellipse({0, 0}, {0, 2}, 0.5, 0, 0), false,
         {{f, f}, {-f, f}, {-f, -f}, {f, -f}}},
        {"elliptical arc and line, extended", curve_ellipse({0, 0}, {2, 0}, 0.5, 0, kPi / 2),
         curve_line({-5, -0.5}, {-4, -0.5}), true, {{std::sqrt(3.0), -0.5}, {-std::sqrt(3.0), -0.5}}},
        {"line of no length on a circle", curve_line({1, 0}, {1, 0}), curve_circle({0, 0}, 1), false, {{1, 0}}},
        {"line of no length off a circle", curve_line({1.1, 0}, {1.1, 0}), curve_circle({0, 0}, 1), false, {}},
    };
    for (const auto& c : cases) {
        CurveMeeting m = curve_intersect(c.a, c.b, c.extend);
        // Pieces sharing a stretch are reported in overlaps and are tested further down. Here even
        // two arcs of one circle meeting end to end must give a point and no overlap.
        EXPECT_TRUE(m.overlaps.empty()) << c.what;
        // The sizes must agree before the points are compared by index.
        ASSERT_EQ(m.points.size(), c.points.size()) << c.what;
        // Order counts: the points must come in the direction of travel along a. Two circles
        // starting at angle 0 therefore give the upper crossing first.
        for (std::size_t i = 0; i < c.points.size(); ++i) EXPECT_TRUE(near(m.points[i].p, c.points[i], 1e-8)) << c.what << " " << i;
        expect_on_both(c.a, c.b, m, c.extend, c.what);
        // The other way round: the same points, the parameters swapped.
        CurveMeeting r = curve_intersect(c.b, c.a, c.extend);
        ASSERT_EQ(r.points.size(), m.points.size()) << c.what << " reversed";
        for (const auto& p : r.points) {
            // Searched for and not compared by index, because the swapped call orders its points
            // along the other curve. A match needs the same place and also t and u exchanged.
            auto same = std::find_if(m.points.begin(), m.points.end(), [&](const CurveCrossing& q) {
                return near(q.p, p.p, 1e-8) && std::fabs(q.t - p.u) < 1e-8 && std::fabs(q.u - p.t) < 1e-8;
            });
            EXPECT_NE(same, m.points.end()) << c.what << " reversed";
        }
    }
}

// An overlap gives the shared stretch as t0 to t1 on a and u0 to u1 on b, with t rising. When b
// runs the other way, u falls: the line from x = 4 to 1 shares x = 1 to 3 with the line from 0 to
// 3, so t goes from 1/3 to 1 and u from 1 to 1/3. Different descriptions of one shape count as the
// same curve, such as an ellipse with equal axes and a circle.
TEST(GeomCurveIntersect, SharedParts) {
    struct Case {
        const char* what;
        Curve a, b;
        std::vector<CurveOverlap> parts;
    } cases[] = {
        {"lines overlapping", curve_line({0, 0}, {3, 0}), curve_line({2, 0}, {5, 0}), {{2.0 / 3, 1, 0, 1.0 / 3}}},
        {"lines overlapping, run opposite ways", curve_line({0, 0}, {3, 0}), curve_line({4, 0}, {1, 0}),
         {{1.0 / 3, 1, 1, 1.0 / 3}}},
        {"line inside a line", curve_line({0, 0}, {4, 0}), curve_line({1, 0}, {2, 0}), {{0.25, 0.5, 0, 1}}},
        {"arcs of one circle", curve_arc({0, 0}, 1, 0, kPi), curve_arc({0, 0}, 1, kPi / 2, kPi), {{0.5, 1, 0, 0.5}}},
        {"clockwise arc on a counter-clockwise one", curve_arc({0, 0}, 1, 0, kPi), curve_arc({0, 0}, 1, kPi, -kPi / 2),
         {{0.5, 1, 1, 0}}},
        // 0 to 300 degrees against 250 to 410: two parts, 0-50 and 250-300.
        {"arcs sharing two parts", curve_arc_ccw({0, 0}, 1, 0, 5 * kPi / 3),
         curve_arc_ccw({0, 0}, 1, 25 * kPi / 18, 5 * kPi / 18),
         {{0, 50.0 / 300, 110.0 / 160, 1}, {250.0 / 300, 1, 0, 50.0 / 160}}},
        {"ellipse and its quarter", curve_ellipse({0, 0}, {2, 0}, 0.5, 0, 0),
         curve_ellipse({0, 0}, {2, 0}, 0.5, 0, kPi / 2), {{0, 0.25, 0, 1}}},
        {"one ellipse written with its major axis reversed", curve_ellipse({0, 0}, {2, 0}, 0.5, 0, kPi / 2),
         curve_ellipse({0, 0}, {-2, 0}, 0.5, kPi, 3 * kPi / 2), {{0, 1, 0, 1}}},
        {"an ellipse with equal axes on a circle", curve_ellipse({0, 0}, {0, 1}, 1, 0, kPi),
         curve_arc({0, 0}, 1, kPi, kPi), {{0.5, 1, 0, 0.5}}},
    };
    for (const auto& c : cases) {
        CurveMeeting m = curve_intersect(c.a, c.b);
        // The ends of a shared stretch must not be reported again as separate points.
        EXPECT_TRUE(m.points.empty()) << c.what;
        ASSERT_EQ(m.overlaps.size(), c.parts.size()) << c.what;
        for (std::size_t i = 0; i < c.parts.size(); ++i) {
            const auto &got = m.overlaps[i], &want = c.parts[i];
            EXPECT_NEAR(got.t0, want.t0, 1e-9) << c.what << " " << i;
            EXPECT_NEAR(got.t1, want.t1, 1e-9) << c.what << " " << i;
            EXPECT_NEAR(got.u0, want.u0, 1e-9) << c.what << " " << i;
            EXPECT_NEAR(got.u1, want.u1, 1e-9) << c.what << " " << i;
            // The ends must also agree in place, so that t0 pairs with u0 and t1 with u1 even when
            // the pieces run in opposite directions.
            EXPECT_TRUE(near(curve_point(c.a, got.t0), curve_point(c.b, got.u0), 1e-9)) << c.what << " " << i;
            EXPECT_TRUE(near(curve_point(c.a, got.t1), curve_point(c.b, got.u1), 1e-9)) << c.what << " " << i;
        }
    }
}

// Random ellipses and circles against each other: the crossings found are those a dense walk
// along the first counts, where the second's inside and outside change.
TEST(GeomCurveIntersect, EllipsesAgreeWithADenseWalk) {
    // The fixed seed starts the generator from the same state on each run, so a failure can be
    // repeated.
    std::mt19937 rng(1601);
    std::uniform_real_distribution<double> pos(-0.5, 0.5), size(0.3, 2), turn(0, 2 * kPi), ratio(0.2, 1);
    // Tells whether a point is strictly within a closed curve, worked out from its fields and
    // without the intersection code under test.
    auto inside = [](const Curve& e, Vec2 p) {
        Vec2 v{p.x - e.centre.x, p.y - e.centre.y};
        // A circle is kept with kind Arc and has a radius instead of axes, so it is handled before
        // the ellipse's fields are read.
        if (e.kind == CurveKind::Arc) return std::hypot(v.x, v.y) < e.radius;
        double a = std::hypot(e.major.x, e.major.y), b = a * e.ratio;
        // Coordinates along the major axis and across it: dot products with the axis and its
        // quarter turn, divided by the axis length a. In this frame the ellipse is the plain
        // x^2/a^2 + y^2/b^2 = 1.
        double x = (v.x * e.major.x + v.y * e.major.y) / a, y = (-v.x * e.major.y + v.y * e.major.x) / a;
        return x * x / (a * a) + y * y / (b * b) < 1;
    };
    int compared = 0;
    for (int i = 0; i < 200; ++i) {
        auto make = [&](bool circle) {
            if (circle) return curve_circle({pos(rng), pos(rng)}, size(rng));
            // Drawn into variables first because both major axis components need the same length
            // and angle.
            double a = size(rng), angle = turn(rng);
            return curve_ellipse({pos(rng), pos(rng)}, {a * std::cos(angle), a * std::sin(angle)}, ratio(rng), 0, 0);
        };
        // The first curve is an ellipse throughout, and every third pair has a circle as the
        // second.
        Curve a = make(false), b = make(i % 3 == 0);
        // The walk looks only at the sampled points, so two crossings within one step cancel out
        // and go unseen. More steps make that rarer but cost time in all 200 rounds.
        const int steps = 8000;
        int changes = 0;
        // The walk begins and ends at the same point of the closed curve, with k = 0 and k =
        // steps, so a change on the last stretch is counted too.
        bool was = inside(b, curve_point(a, 0));
        for (int k = 1; k <= steps; ++k) {
            bool now = inside(b, curve_point(a, static_cast<double>(k) / steps));
            // The comparison adds 1 when the side changed and 0 otherwise.
            changes += now != was;
            was = now;
        }
        CurveMeeting m = curve_intersect(a, b);
        // A near touch is where a dense walk and the exact answer may rightly differ.
        bool touchy = std::any_of(m.points.begin(), m.points.end(), [&](const CurveCrossing& p) {
            Vec2 ta = curve_tangent(a, p.t), tb = curve_tangent(b, p.u);
            // For unit tangents the cross product is the sine of the angle between them. Below
            // 1e-3, about 0.06 degrees, the curves nearly run along each other.
            return std::fabs(ta.x * tb.y - ta.y * tb.x) < 1e-3;
        });
        // Done before near touches are skipped: their count may be arguable, but the points
        // reported must still lie on both curves.
        expect_on_both(a, b, m, false, "random " + std::to_string(i));
        if (touchy) continue;
        ++compared;
        EXPECT_EQ(static_cast<int>(m.points.size()), changes) << "random " << i;
    }
    // Makes sure that the skipping leaves a real test: at most 29 of the 200 pairs may drop out as
    // near touches.
    EXPECT_GT(compared, 170);
}

}  // namespace
