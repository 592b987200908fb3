// Plan geometry of wall lines: a picked point projected onto an unbounded wall line with the
// line's elevation there, where two lines meet, and the elevation of a sloped line.
#include "core/settings.h"
#include "drawing/vec.h"
#include "wall_engine/wall_geom.h"
#include "walls/walls_fixture.h"

#include <gmock/gmock.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using namespace walls_test;

class WallGeom : public WallsTest {};

void set(ads_point out, P p) {
    for (int i = 0; i < 3; ++i) out[i] = p[i];
}

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

struct nea_row {
    const char* name;
    P start, end, picked, expected;
};

TEST_F(WallGeom, PickedPointsProjectOntoTheWallLine) {
    const nea_row rows[] = {
        {"on the line", {0, 0, 0}, {100, 0, 0}, {40, 0, 0}, {40, 0, 0}},
        {"beside the line", {0, 0, 0}, {100, 0, 0}, {40, 25, 7}, {40, 0, 0}},
        {"beyond the end", {0, 0, 0}, {100, 0, 0}, {130, -5, 0}, {130, 0, 0}},
        {"behind the start", {0, 0, 0}, {100, 0, 0}, {-20, 3, 0}, {-20, 0, 0}},
        {"diagonal", {0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {5, 5, 0}},
        // 30 along a rise of 20 over 100 in plan, not over the 3D length.
        {"sloped", {0, 0, 0}, {100, 0, 20}, {30, 4, 0}, {30, 0, 6}},
        {"sloped, behind the start", {0, 0, 10}, {100, 0, 20}, {-50, 0, 0}, {-50, 0, 5}},
        {"sloped, beyond the end", {0, 0, 10}, {100, 0, 20}, {150, 0, 0}, {150, 0, 25}},
    };
    for (const nea_row& r : rows) {
        SCOPED_TRACE(r.name);
        ads_point s, e, p, got;
        set(s, r.start);
        set(e, r.end);
        set(p, r.picked);
        ASSERT_EQ(find_nea_point(s, e, p, got), 1);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], r.expected[i], 1e-9) << i;
    }
    EXPECT_TRUE(alerts().empty());
}

TEST_F(WallGeom, ALineWithoutDirectionHasNoNearestPoint) {
    ads_point s = {5, 5, 0}, e = {5, 5, 10}, p = {1, 1, 0}, got;
    EXPECT_EQ(find_nea_point(s, e, p, got), 0);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0], "ERROR: They don't intersect in find_nea_point().");
}

struct meet_row {
    const char* name;
    P a1, a2, b1, b2;
    int segments_only;
    int meets;
    P at;
};

TEST_F(WallGeom, WhereLinesMeet) {
    const meet_row rows[] = {
        {"crossing segments", {0, 0, 0}, {10, 0, 0}, {5, -5, 0}, {5, 5, 0}, 1, 1, {5, 0, 0}},
        {"apart as segments", {0, 0, 0}, {10, 0, 0}, {20, -5, 0}, {20, 5, 0}, 1, 0, {}},
        {"meeting when unbounded", {0, 0, 0}, {10, 0, 0}, {20, -5, 0}, {20, 5, 0}, 0, 1, {20, 0, 0}},
        {"touching at an end", {0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 8, 0}, 1, 1, {10, 0, 0}},
        {"parallel, overlapping", {0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {15, 0, 0}, 1, 1, {10, 0, 0}},
        {"parallel, reversed", {0, 0, 0}, {10, 0, 0}, {15, 0, 0}, {5, 0, 0}, 1, 1, {10, 0, 0}},
        {"parallel, first inside", {6, 0, 0}, {8, 0, 0}, {0, 0, 0}, {10, 0, 0}, 1, 1, {6, 0, 0}},
        {"parallel, apart", {0, 0, 0}, {10, 0, 0}, {0, 3, 0}, {10, 3, 0}, 0, 0, {}},
        {"collinear, apart", {0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, 0, 0, {}},
        // Directions within the angle tolerance (1e-8) are parallel, however far off they would
        // meet; a little more apart (3e-8, 1e-6 radians) they cross. Slopes of 2^-30, 2^-25 and
        // 2^-20 about the middle of a run of 1024.
        {"within the angle tolerance", {0, 0, 0}, {1024, 0, 0}, {0, 1, 0}, {1024, 1 + 0x1p-20, 0}, 0, 0, {}},
        {"within it, reversed", {0, 0, 0}, {1024, 0, 0}, {1024, 1 + 0x1p-20, 0}, {0, 1, 0}, 0, 0, {}},
        {"three tolerances apart", {0, 0, 0}, {1024, 0, 0}, {0, -0x1p-16, 0}, {1024, 0x1p-16, 0}, 1, 1, {512, 0, 0}},
        {"three apart, reversed", {0, 0, 0}, {1024, 0, 0}, {1024, 0x1p-16, 0}, {0, -0x1p-16, 0}, 1, 1, {512, 0, 0}},
        {"a microradian apart", {0, 0, 0}, {1024, 0, 0}, {0, -0x1p-11, 0}, {1024, 0x1p-11, 0}, 1, 1, {512, 0, 0}},
    };
    for (const meet_row& r : rows) {
        SCOPED_TRACE(r.name);
        ads_point a1, a2, b1, b2, got;
        set(a1, r.a1);
        set(a2, r.a2);
        set(b1, r.b1);
        set(b2, r.b2);
        ASSERT_EQ(lines_intersect(a1, a2, b1, b2, r.segments_only, got), r.meets);
        if (!r.meets) continue;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], r.at[i], 1e-9) << i;
    }
}

// The quick answers for lines clearly far from parallel are the answers of the angle
// comparison, to the bit, on both sides of where the quick test gives up (four tolerances apart):
// whether the directions are parallel, which way the second turns, and where the lines meet (as
// lines and as segments, crossing at one point or one shifted aside). The expectations are those
// of the angles themselves; -1 leaves one to the cross-check (a turn of a half circle, a quick
// test a little over four tolerances apart).
TEST_F(WallGeom, QuickAnswersForCrossingLinesAreThoseOfTheAngles) {
    constexpr double pi = 3.14159265358979323846;
    const struct {
        const char* name;
        double tols, radians;  // the turn of the second direction from the first
        int parallel, turn, clearly;
    } rows[] = {
        {"the same direction", 0, 0, 1, 0, 0},
        {"half a tolerance left", 0.5, 0, 1, 0, 0},
        {"half a tolerance right", -0.5, 0, 1, 0, 0},
        {"two tolerances left", 2, 0, 0, 1, 0},
        {"two tolerances right", -2, 0, 0, -1, 0},
        {"four tolerances left", 4, 0, 0, 1, 0},
        {"four tolerances right", -4, 0, 0, -1, 0},
        {"five tolerances left", 5, 0, 0, 1, -1},
        {"ten tolerances right", -10, 0, 0, -1, 1},
        {"a right angle left", 0, pi / 2, 0, 1, 1},
        {"a right angle right", 0, -pi / 2, 0, -1, 1},
        {"obtuse", 0, 2.0, 0, 1, 1},
        {"opposite", 0, pi, 1, -1, 0},
        {"opposite, half a tolerance off", 0.5, pi, 1, -1, 0},
        {"opposite, two tolerances off", 2, pi, 0, -1, 0},
        {"opposite, ten tolerances off", -10, pi, 0, 1, 1},
    };
    const double bases[] = {0.0, pi / 2, 0.3, 2.5, 4.0, 2 * pi - 1e-9};
    const double tol = planx::settings().fuzzreal_tol;
    for (double round_tol : {tol, 1e-4}) {
        planx::settings().fuzzreal_tol = round_tol;
        for (const auto& r : rows)
            for (double base : bases) {
                SCOPED_TRACE(testing::Message() << r.name << ", from " << base << ", tolerance " << round_tol);
                const double other = base + r.radians + r.tols * round_tol;
                const ads_point centre = {3.25, -7.5, 0};
                ads_point a1, a2, b1, b2;
                for (int k = 0; k < 3; ++k) a1[k] = a2[k] = b1[k] = b2[k] = centre[k];
                a1[0] -= 60 * std::cos(base), a1[1] -= 60 * std::sin(base);
                a2[0] += 40 * std::cos(base), a2[1] += 40 * std::sin(base);
                b1[0] -= 25 * std::cos(other), b1[1] -= 25 * std::sin(other);
                b2[0] += 1024 * std::cos(other), b2[1] += 1024 * std::sin(other);
                if (r.clearly >= 0) {
                    EXPECT_EQ(plan_clearly_crossing(a1, a2, b1, b2), r.clearly == 1);
                }
                const bool parallel = plan_parallel_compared(a1, a2, b1, b2);
                EXPECT_EQ(parallel, r.parallel == 1);
                EXPECT_EQ(plan_parallel(a1, a2, b1, b2), parallel);
                const int turn = plan_turn_compared(a1, a2, b1, b2);
                if (r.radians != pi || r.tols != 0) {
                    EXPECT_EQ(turn, r.turn);
                }
                EXPECT_EQ(plan_turn(a1, a2, b1, b2), turn);
                for (double aside : {0.0, 2.0}) {
                    ads_point c1 = {b1[0], b1[1] + aside, 0}, c2 = {b2[0], b2[1] + aside, 0};
                    for (int segments = 0; segments < 2; ++segments) {
                        ads_point quick = {-1, -1, -1}, compared = {-1, -1, -1};
                        const int meets = lines_intersect_compared(a1, a2, c1, c2, segments, compared);
                        ASSERT_EQ(lines_intersect(a1, a2, c1, c2, segments, quick), meets) << aside << segments;
                        if (!meets) continue;
                        for (int k = 0; k < 3; ++k) EXPECT_EQ(bits(quick[k]), bits(compared[k])) << k;
                    }
                }
            }
    }
    planx::settings().fuzzreal_tol = tol;
}

TEST_F(WallGeom, ElevationAlongASlope) {
    const struct {
        P start, end, point;
        double z;
    } rows[] = {
        {{0, 0, 0}, {100, 0, 20}, {50, 0, 0}, 10},
        {{0, 0, 0}, {30, 40, 50}, {15, 20, 0}, 25},  // half the plan length of 50
        {{0, 0, 7}, {100, 0, 7}, {40, 0, 0}, 7},
        {{5, 5, 3}, {5, 5, 9}, {9, 9, 0}, 3},  // no plan extent: the start's
    };
    for (const auto& r : rows) {
        ads_point s, e, p;
        set(s, r.start);
        set(e, r.end);
        set(p, r.point);
        double z = -1;
        EXPECT_EQ(elevation_on_line(s, e, p, &z), 1);
        EXPECT_NEAR(z, r.z, 1e-12);
    }
}

// The remembered answers are the ones asked for, to the bit: the host's angle of two points, and
// the cosine, the sine and ads_polar of an angle (for one point and for two), each asked cold and
// again after others (more than are remembered) took their places; signed zeros keep their own
// answers.
TEST_F(WallGeom, RememberedAnglesAreTheOnesAskedFor) {
    const struct {
        const char* name;
        P a, b;
    } rows[] = {
        {"east", {0, 0, 0}, {10, 0, 0}},
        {"west", {10, 0, 0}, {0, 0, 0}},
        {"north", {0, 0, 0}, {0, 10, 0}},
        {"south", {0, 10, 0}, {0, 0, 0}},
        {"diagonal", {1, 2, 0}, {4, 6, 0}},
        {"west on a negative zero", {10, -0.0, 0}, {0, -0.0, 0}},
        {"west on a positive zero", {10, 0.0, 0}, {0, 0.0, 0}},
        {"east, a negative zero rise", {0, 0.0, 0}, {10, -0.0, 0}},
        {"north from a negative zero", {-0.0, 0, 0}, {0.0, 5, 0}},
        {"no plan extent", {3, 3, 0}, {3, 3, 9}},
        {"heights differ", {0, 0, 5}, {7, 7, -5}},
        {"far off", {5000.25, 5100.5, 0}, {5120.75, 5100.5, 0}},
        {"a little above east", {0, 0, 0}, {10, 0.5, 0}},
        {"a little below east", {0, 0, 0}, {10, -0.5, 0}},
    };
    std::vector<double> angles = {0.0, -0.0, 3.14159265358979323846 / 2, -3.14159265358979323846, 1e-300, 7.5};
    for (int i = 0; i < 300; ++i) angles.push_back(0.0137 * i - 2.0);
    const double tol = planx::settings().fuzzreal_tol;
    // The third round normalizes with a coarse tolerance, which snaps the angles near east to 0.
    for (int round = 0; round < 3; ++round) {
        if (round == 2) planx::settings().fuzzreal_tol = 0.1;
        for (const auto& r : rows) {
            SCOPED_TRACE(r.name);
            ads_point a, b;
            set(a, r.a);
            set(b, r.b);
            EXPECT_EQ(bits(remembered_angle(a, b)), bits(ads_angle(a, b))) << round;
            EXPECT_EQ(bits(remembered_direction(a, b)), bits(angle_normalize(ads_angle(a, b)))) << round;
        }
        for (double angle : angles) {
            SCOPED_TRACE(angle);
            double c = 2, s = 2;
            plan_cos_sin(angle, &c, &s);
            EXPECT_EQ(bits(c), bits(std::cos(angle))) << round;
            EXPECT_EQ(bits(s), bits(std::sin(angle))) << round;
            const ads_point from = {-0.0, 12.5, 3}, to = {100, -0.0, 4};
            ads_point pa, pb, ha, hb;
            polar_pair(from, to, angle, 2.5, pa, pb);
            ads_polar(from, angle, 2.5, ha);
            ads_polar(to, angle, 2.5, hb);
            ads_point one, host_one;
            plan_polar(to, angle, -7.25, one);
            ads_polar(to, angle, -7.25, host_one);
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(bits(pa[k]), bits(ha[k])) << round << " " << k;
                EXPECT_EQ(bits(pb[k]), bits(hb[k])) << round << " " << k;
                EXPECT_EQ(bits(one[k]), bits(host_one[k])) << round << " " << k;
            }
        }
    }
    planx::settings().fuzzreal_tol = tol;
}

}  // namespace
