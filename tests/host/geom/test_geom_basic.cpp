#include "host/geom/geom_basic.h"
#include "host/include/ads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <limits>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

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
        EXPECT_EQ(std::bit_cast<std::uint64_t>(fast), std::bit_cast<std::uint64_t>(general))
            << c.a[0] << "," << c.a[1] << " to " << c.b[0] << "," << c.b[1] << ": " << fast << " and " << general;
    }
}

TEST(GeomBasic, DistanceInSpaceAndPolarInThePlan) {
    ads_point a = {1, 2, 3}, b = {4, 6, 15};
    EXPECT_DOUBLE_EQ(ads_distance(a, b), 13.0);
    ads_point r;
    ads_polar(a, kPi / 2, 2.0, r);
    EXPECT_NEAR(r[0], 1.0, 1e-12);
    EXPECT_NEAR(r[1], 4.0, 1e-12);
    EXPECT_EQ(r[2], 3.0);
    ads_polar(a, kPi, -1.0, a);  // result may be the argument
    EXPECT_NEAR(a[0], 2.0, 1e-12);
}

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
        ads_point r = {-9, -9, -9};
        ASSERT_EQ(ads_inters(c.a1, c.a2, c.b1, c.b2, c.teston, r), c.status) << c.name;
        if (c.status != RTNORM) continue;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(r[k], c.at[k], 1e-12) << c.name << " " << k;
    }
}

// The plain form of the crossing: both plan lengths always worked out.
bool inters_plain(const planx::geom::Vec3& a1, const planx::geom::Vec3& a2, const planx::geom::Vec3& b1,
                  const planx::geom::Vec3& b2, bool on_segments, planx::geom::Vec3& out) {
    using namespace planx::geom;
    Vec3 d1 = geom_sub(a2, a1), d2 = geom_sub(b2, b1), r = geom_sub(b1, a1);
    double l1 = geom_length(d1), l2 = geom_length(d2);
    if (!(l1 > 0.0) || !(l2 > 0.0)) return false;
    double t = 0.0, u = 0.0;
    double den = d1[0] * d2[1] - d1[1] * d2[0];
    double plan = std::hypot(d1[0], d1[1]) * std::hypot(d2[0], d2[1]);
    if (std::fabs(den) > 1e-12 * plan && plan > 0.0) {
        t = (r[0] * d2[1] - r[1] * d2[0]) / den;
        u = (r[0] * d1[1] - r[1] * d1[0]) / den;
    } else {
        double a = geom_dot(d1, d1), b = geom_dot(d1, d2), c = geom_dot(d2, d2);
        double e = geom_dot(d1, r), f = geom_dot(d2, r);
        double den3 = a * c - b * b;
        if (!(den3 > 1e-12 * a * c)) return false;
        t = (e * c - b * f) / den3;
        u = (b * e - a * f) / den3;
        Vec3 gap = geom_sub(geom_add(a1, geom_scale(d1, t)), geom_add(b1, geom_scale(d2, u)));
        if (geom_length(gap) > 1e-10 * std::max({l1, l2, geom_length(r), 1.0})) return false;
    }
    if (!std::isfinite(t) || !std::isfinite(u)) return false;
    if (on_segments && (t < -1e-10 || t > 1.0 + 1e-10 || u < -1e-10 || u > 1.0 + 1e-10)) return false;
    out = geom_add(a1, geom_scale(d1, t));
    return true;
}

// Segments near the parallel threshold, at every scale and in every direction, tiny and huge ones
// among them: the crossing found and its point are the plain form's to the bit.
TEST(GeomBasic, IntersAgreesWithThePlainFormNearParallel) {
    using planx::geom::Vec3;
    std::uint64_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(seed >> 11) / 9007199254740992.0;
    };
    int crossings = 0, parallels = 0;
    for (double scale : {1e-160, 1e-8, 1.0, 1e3, 1e12, 1e150})
        for (double tilt : {0.0, 1e-13, 5e-13, 1e-12, 1.5e-12, 1e-11, 1e-6, 0.3})
            for (int i = 0; i < 300; ++i) {
                const double angle = next() * 2 * kPi, len1 = scale * (0.5 + next()), len2 = scale * (0.5 + next());
                const double turn = tilt * (next() < 0.5 ? -1 : 1) * (0.9 + 0.2 * next());
                const Vec3 a1{scale * next(), scale * next(), 0}, b1{scale * next(), scale * next(), scale * next() * (i % 3 == 0)};
                const Vec3 a2{a1[0] + len1 * std::cos(angle), a1[1] + len1 * std::sin(angle), 0};
                const Vec3 b2{b1[0] + len2 * std::cos(angle + turn), b1[1] + len2 * std::sin(angle + turn), b1[2]};
                for (bool on : {false, true}) {
                    Vec3 fast{}, plain{};
                    const bool f = planx::geom::geom_inters(a1, a2, b1, b2, on, fast);
                    ASSERT_EQ(f, inters_plain(a1, a2, b1, b2, on, plain)) << scale << " " << tilt << " " << i;
                    if (f) {
                        ++crossings;
                        for (int k = 0; k < 3; ++k) EXPECT_EQ(std::bit_cast<std::uint64_t>(fast[k]), std::bit_cast<std::uint64_t>(plain[k]));
                    } else ++parallels;
                }
            }
    EXPECT_GT(crossings, 1000);
    EXPECT_GT(parallels, 1000);
}

TEST(GeomBasic, CharacterClassesAreAscii) {
    for (int c = -1; c < 256; ++c) {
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
        if (c < 128) {
            EXPECT_EQ(ads_toupper(c), in ? std::toupper(c) : c) << c;
            EXPECT_EQ(ads_tolower(c), in ? std::tolower(c) : c) << c;
        }
    }
    // Case changes follow the letters of the drawing's code page (ANSI_1252 here).
    EXPECT_EQ(ads_toupper(0xE9), 0xC9);
    EXPECT_EQ(ads_tolower(0xC9), 0xE9);
    EXPECT_EQ(ads_toupper(0xFF), 0x9F);
    EXPECT_EQ(ads_toupper(0xDF), 0xDF);
    EXPECT_EQ(ads_toupper(0xF7), 0xF7);
}

}  // namespace
