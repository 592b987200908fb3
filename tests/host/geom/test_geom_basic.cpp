/*
 * Checks the basic plane and space geometry calls, and the character class calls, against known
 * answers. Most geometry tests run a table through the ads_ functions. Two go to planx::geom
 * directly: one holds ads_angle to the same bits as geom_angle, the other feeds geom_inters with
 * crossings read from a data file. The tests build their own inputs and share nothing but a
 * constant, so they can run in any order.
 */
#include "host/geom/geom_basic.h"
#include "host/include/ads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <limits>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// Angles are expected within one turn and never negative: from (1, 1) to (0, 0) the direction is
// (-1, -1), which is 5/4 pi and not -3/4 pi. Two points with the same x and y have no direction in
// the plan and give 0.
TEST(GeomBasic, AngleInThePlanFromTheXAxis) {
    struct Case {
        ads_point a, b;
        double angle;
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0}, 0},
        {{0, 0, 0}, {0, 1, 5}, kPi / 2},  // height does not count
        {{1, 1, 0}, {0, 0, 0}, 5 * kPi / 4},
        {{0, 0, 0}, {1, -1, 0}, 7 * kPi / 4},
        {{2, 2, 2}, {2, 2, 9}, 0},  // same plan point
        {{3, 1, 0}, {-2, 1, 0}, kPi},
        {{0, 4, 0}, {0, -4, 0}, 3 * kPi / 2},
        {{-1, -1, 0}, {-1, 7, 0}, kPi / 2},
    };
    for (const auto& c : cases) EXPECT_NEAR(ads_angle(c.a, c.b), c.angle, 1e-12);
}

TEST(GeomBasic, AngleAlongAnAxisIsTheArcTangentsToTheBit) {
    // The angle of the host's call and that of the arc tangent in the geometry module, bit for
    // bit, signed zeros and not-a-number included.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The cases cover directions along both axes with either sign of zero, a difference of 2e300
    // that still fits in a double, a subnormal step of 1e-320, not-a-number, a slanted direction
    // and coincident points.
    struct Case {
        ads_point a, b;
    } cases[] = {
        {{0, 0, 0}, {5, 0, 0}},   {{5, 0, 0}, {0, 0, 0}},    {{0, 0, 0}, {0, 5, 0}},   {{0, 5, 0}, {0, 0, 0}},
        {{0, 0, 0}, {5, -0.0, 0}}, {{0, 0, 0}, {-5, -0.0, 0}}, {{-0.0, 0, 0}, {0, 3, 0}}, {{0, 0, 0}, {-0.0, -3, 0}},
        {{1e300, 7, 0}, {-1e300, 7, 0}}, {{2, 1e-300, 0}, {2, 0, 0}}, {{0, 0, 0}, {1e-320, 0, 0}},
        {{0, 0, 0}, {nan, 0, 0}}, {{0, 0, 0}, {0, nan, 0}}, {{0, 0, 0}, {3, 4, 0}}, {{1, 1, 1}, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        double fast = ads_angle(c.a, c.b);
        double general = planx::geom::geom_angle({c.a[0], c.a[1], c.a[2]}, {c.b[0], c.b[1], c.b[2]});
        // Compared as bit patterns because == would let 0.0 pass for -0.0 and would fail for two
        // equal not-a-number results.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(fast), std::bit_cast<std::uint64_t>(general))
            << c.a[0] << "," << c.a[1] << " to " << c.b[0] << "," << c.b[1] << ": " << fast << " and " << general;
    }
}

TEST(GeomBasic, DistanceInSpaceAndPolarInThePlan) {
    // The differences are 3, 4 and 12, so the distance is the root of 9 + 16 + 144 = 169, which is
    // 13.
    ads_point a = {1, 2, 3}, b = {4, 6, 15};
    EXPECT_DOUBLE_EQ(ads_distance(a, b), 13.0);
    ads_point r;
    ads_polar(a, kPi / 2, 2.0, r);
    EXPECT_NEAR(r[0], 1.0, 1e-12);
    EXPECT_NEAR(r[1], 4.0, 1e-12);
    // The height is carried over from the start point unchanged, hence the exact comparison.
    EXPECT_EQ(r[2], 3.0);
    // A negative distance goes the opposite way: -1 along pi moves x from 1 to 2. Passing the same
    // array twice also requires the call to cope with its input being overwritten.
    ads_polar(a, kPi, -1.0, a);  // result may be the argument
    EXPECT_NEAR(a[0], 2.0, 1e-12);
}

// The expected point is read only when status is RTNORM, so the cases without a crossing leave it
// empty.
struct IntersCase {
    const char* name;
    ads_point a1, a2, b1, b2;
    int teston;
    int status;
    ads_point at;
};

TEST(GeomBasic, IntersWithAndWithoutTheSegmentTest) {
    const IntersCase cases[] = {
        {"crossing", {0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, 1, RTNORM, {1, 1, 0}},
        {"beyond segments, unbounded", {0, 0, 0}, {1, 0, 0}, {3, -1, 0}, {3, 1, 0}, 0, RTNORM, {3, 0, 0}},
        {"beyond segments, bounded", {0, 0, 0}, {1, 0, 0}, {3, -1, 0}, {3, 1, 0}, 1, RTNONE, {}},
        {"touching at an end", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 5, 0}, 1, RTNORM, {1, 0, 0}},
        {"parallel", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, 0, RTNONE, {}},
        {"collinear", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 0, RTNONE, {}},
        {"degenerate line", {0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}, 0, RTNONE, {}},
        {"in a tilted plane", {0, 0, 0}, {2, 2, 2}, {0, 2, 2}, {2, 0, 0}, 1, RTNORM, {1, 1, 1}},
        {"skew: on the first line over the plan crossing", {0, 0, 0}, {2, 2, 0}, {0, 2, 5}, {2, 0, 5}, 1, RTNORM, {1, 1, 0}},
        {"vertical plane, plan views overlap", {0, 0, 0}, {2, 0, 2}, {0, 0, 2}, {2, 0, 0}, 1, RTNORM, {1, 0, 1}},
        {"vertical lines apart", {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}, 0, RTNONE, {}},
    };
    for (const auto& c : cases) {
        // No expected crossing has a coordinate of -9, so a call that returns RTNORM without
        // filling the point is caught.
        ads_point r = {-9, -9, -9};
        ASSERT_EQ(ads_inters(c.a1, c.a2, c.b1, c.b2, c.teston, r), c.status) << c.name;
        if (c.status != RTNORM) continue;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(r[k], c.at[k], 1e-12) << c.name << " " << k;
    }
}

// Segments through a known point at every scale, turned from each other by angles on both sides
// of the parallel threshold (data/crossings.txt, with the script that wrote it): the crossing is
// found exactly when the plan views are not parallel and it lies on the segments asked for, at
// the known point within the rounding the angle allows.
TEST(GeomBasic, KnownCrossingsNearParallel) {
    using planx::geom::Vec3;
    std::ifstream in(std::string(PLANX_TEST_DATA) + "/crossings.txt");
    ASSERT_TRUE(in.is_open());
    int crossings = 0, parallels = 0;
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines and lines starting with # carry no case.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream row(line);
        // A row holds a name, four points of three coordinates, the segment flag, the crossing
        // flag, the expected point and its tolerance, in this order. The reads below must follow
        // it exactly.
        std::string name;
        Vec3 a1{}, a2{}, b1{}, b2{}, at{};
        int on = 0, crosses = 0;
        double tol = 0.0;
        row >> name;
        for (Vec3* v : {&a1, &a2, &b1, &b2})
            for (double& c : *v) row >> c;
        row >> on >> crosses;
        for (double& c : at) row >> c;
        row >> tol;
        // One check after all the reads is enough, because once an extraction fails the stream
        // stays failed. A short or garbled row stops the test here instead of being run with
        // leftover zeros.
        ASSERT_TRUE(row) << line;
        Vec3 out{};
        ASSERT_EQ(planx::geom::geom_inters(a1, a2, b1, b2, on != 0, out), crosses != 0) << name;
        // Without a crossing there is no point to compare, so the row is just counted.
        if (!crosses) {
            ++parallels;
            continue;
        }
        ++crossings;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(out[k], at[k], tol) << name << " " << k;
    }
    // These floors keep the test from passing on an empty or cut-off file, where the loop would
    // have checked little or nothing.
    EXPECT_GT(crossings, 100);
    EXPECT_GT(parallels, 100);
}

TEST(GeomBasic, CharacterClassesAreAscii) {
    // Starts at -1 so that a negative code is tried along with the 256 byte values.
    for (int c = -1; c < 256; ++c) {
        // Outside 0 to 127 the expected answer is false for all the classes. Since && stops early,
        // the standard function is then not called at all.
        bool in = c >= 0 && c < 128;
        EXPECT_EQ(ads_isalpha(c) != 0, in && std::isalpha(c)) << c;
        EXPECT_EQ(ads_isdigit(c) != 0, in && std::isdigit(c)) << c;
        EXPECT_EQ(ads_isxdigit(c) != 0, in && std::isxdigit(c)) << c;
        EXPECT_EQ(ads_isspace(c) != 0, in && std::isspace(c)) << c;
        EXPECT_EQ(ads_ispunct(c) != 0, in && std::ispunct(c)) << c;
        EXPECT_EQ(ads_isalnum(c) != 0, in && std::isalnum(c)) << c;
        EXPECT_EQ(ads_isprint(c) != 0, in && std::isprint(c)) << c;
        EXPECT_EQ(ads_isgraph(c) != 0, in && std::isgraph(c)) << c;
        EXPECT_EQ(ads_iscntrl(c) != 0, in && std::iscntrl(c)) << c;
        EXPECT_EQ(ads_isupper(c) != 0, in && std::isupper(c)) << c;
        EXPECT_EQ(ads_islower(c) != 0, in && std::islower(c)) << c;
        // Codes from 128 up are left out because their case depends on the code page; -1 stays in
        // and must come back unchanged.
        if (c < 128) {
            EXPECT_EQ(ads_toupper(c), in ? std::toupper(c) : c) << c;
            EXPECT_EQ(ads_tolower(c), in ? std::tolower(c) : c) << c;
        }
    }
    // Case changes follow the letters of the drawing's code page (ANSI_1252 here).
    EXPECT_EQ(ads_toupper(0xE9), 0xC9);
    EXPECT_EQ(ads_tolower(0xC9), 0xE9);
    // This pair is 0x60 apart, not 0x20 like the one above, so a fixed offset would not do.
    EXPECT_EQ(ads_toupper(0xFF), 0x9F);
    EXPECT_EQ(ads_toupper(0xDF), 0xDF);
    // 0xF7 is the division sign. Taking 0x20 from it would give 0xD7, the multiplication sign, so
    // it must be left alone, as must the sharp s before it.
    EXPECT_EQ(ads_toupper(0xF7), 0xF7);
}

}  // namespace
