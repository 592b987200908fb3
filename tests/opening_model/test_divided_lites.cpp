// Divided lites: the lite counts and the bars' lengths by shape against the widths and heights of
// the outlines at the bars, worked out by hand (chords of circles and ellipses, edges of polygons;
// arcs along their length); the muntin template, the order of the bars, the arched tops' fans and
// tracery, and sizes that give no bars.
#include "opening_model/divided_lites.h"
#include "opening_model/openings_fixture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using namespace openings_test;
constexpr double pi = std::numbers::pi;

class DividedLites : public OpeningsTest {
protected:
    int blocks_ = 0;
    block_contents lites(const nlist* muntins, double A, double B, double lh, double lw, ads_point P, int shape,
                         double S, int expect = 1) {
        const std::string name = "L" + std::to_string(++blocks_);
        const int ok =
            in_block(name, [&] { return divided_lites_by_shape(muntins, A, B, lh, lw, 0.75, 1.25, P, shape, S); });
        EXPECT_EQ(ok, expect);
        return ok ? read_block(name) : block_contents{};
    }
    block_contents lites(double A, double B, double lh, double lw, int shape, double S = 0) {
        ads_point P = {0, 0, 0};
        return lites(rec.part_muntins, A, B, lh, lw, P, shape, S);
    }
};

TEST(LiteCounts, RoundHalfUpAndCounts) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double x;
        int n;
    } rounding[] = {{2.5, 3}, {2.49, 2}, {0.5, 1}, {0.49, 0}, {0, 0}, {3, 3}, {inf, 0}, {-inf, 0}, {nan, 0}, {1e300, 0}};
    for (const auto& r : rounding) EXPECT_EQ(round_half_up(r.x), r.n) << r.x;
    const struct {
        double extent, size;
        int n;
    } counts[] = {{25, 10, 3}, {24.9, 10, 2}, {5, 10, 1}, {4.9, 10, 0}, {10, 0, 1}, {10, -3, 1},
                  {10, nan, 1}, {10, 1e-320, 0}, {-25, 10, 0}};
    for (const auto& c : counts) EXPECT_EQ(lite_count(c.extent, c.size), c.n) << c.extent << " / " << c.size;
}

TEST_F(DividedLites, BarsAndTheirLengthsByShape) {
    const double gothic = 36 * std::sqrt(3.0) / 2;
    const struct {
        const char* name;
        int shape;
        double A, B, lh, lw, S;
        std::size_t bars;
        double length;  // of all bars together
    } rows[] = {
        {"rectangular, 3 x 3", 1, 60, 36, 24, 12, 0, 4, 192},
        {"rectangular, a quotient of 2.49 and one lite wide", 1, 24.9, 36, 10, 36, 0, 1, 36},
        {"rectangular, half a lite high: one row", 1, 5, 36, 10, 12, 0, 2, 10},
        {"rectangular, lite sizes 0", 1, 60, 36, 0, 0, 0, 0, 0},
        {"rectangular, negative lite sizes", 1, 60, 36, -5, -5, 0, 0, 0},
        // Chords of the circle of radius 20 at 10 from its centre: 2 sqrt(300).
        {"round, a circle", 6, 40, 40, 10, 10, 0, 6, 218.564065},
        // The middle bars full width; the caps circles about y = 20 and y = 60.
        {"round, twice as high as wide", 6, 80, 40, 10, 10, 0, 10, 498.564065},
        {"ellipse", 7, 40, 80, 10, 10, 0, 10, 458.220790},
        // Diagonal edges at |x| + |y| = 20 sqrt 2 about the centre.
        {"octagon", 11, 40, 40, 10, 10, 0, 6, 226.274170},
        {"hexagon, corners at the sides", 15, 40, 60, 10, 10, 0, 8, 346.188022},
        {"hexagon, corners at top and bottom", 16, 60, 40, 10, 10, 0, 8, 346.188022},
        // Rows of 50/6: one bar above the spring line at 40.
        {"half-ellipse", 12, 50, 40, 8, 10, 10, 8, 346.761040},
        {"radius", 5, 50, 40, 8, 10, 10, 8, 343.093557},
        {"trapezoid", 8, 50, 40, 8, 10, 10, 8, 328.333333},
        {"trapezoid, mirrored", 14, 50, 40, 8, 10, 10, 8, 328.333333},
        {"pentagon", 9, 50, 40, 8, 10, 10, 8, 333.333333},
        // 36 x 42 below the spring line in 3 x 3 lites, closed along it; one half circle of
        // radius 6 and radial bars at 60 and 120 degrees from 6 to 18.
        {"half-round, three columns", 3, 60, 36, 14, 12, 0, 8, 234.849556},
        // One half circle of radius 9, radial bars at 45, 90 and 135 degrees from 9 to 18.
        {"half-round, four columns", 3, 60, 36, 14, 9, 0, 10, 289.274334},
        {"half-round, two columns: one radial bar from the centre", 3, 60, 36, 14, 18, 0, 5, 168},
        {"half-round, one column", 3, 60, 36, 14, 36, 0, 3, 108},
        {"half-round, lite width 0: one column", 3, 60, 36, 14, 0, 0, 3, 108},
        // R = B = 36 about the right jamb: radial bars at 150 and 120 degrees from 12 to 36,
        // quarter arcs of radius 24 and 12.
        {"quarter-round, spring as wide", 4, 60, 36, 12, 12, 36, 8, 224.548668},
        {"quarter-round mirrored, spring as wide", 13, 60, 36, 12, 12, 36, 8, 224.548668},
        // R = 22.5 inside the area: radial bars of 24 (to 1.5 beyond the centre) and the one
        // arc of radius 10.5 from straight above the centre; an arc of radius -1.5 is none.
        {"quarter-round, spring half as wide", 4, 60, 36, 14, 12, 18, 8, 256.493361},
        // Equilateral arch, R = 36: at each column point an arc of 48.19 and one of 33.56 degrees.
        {"gothic", 2, 60, 36, 15, 12, gothic, 8, 232.372474},
        {"gothic, one column", 2, 60, 36, 15, 36, gothic, 2, 72},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const block_contents b = lites(r.A, r.B, r.lh, r.lw, r.shape, r.S);
        ASSERT_EQ(b.bands.size(), r.bars);
        double length = 0;
        for (const band& bar : b.bands) {
            ASSERT_EQ(bar.v.size(), 2u);
            length += bar_length(bar);
        }
        EXPECT_NEAR(length, r.length, 1e-5);
    }
}

TEST_F(DividedLites, EveryBarIsAMuntinCentredOnTheGlass) {
    ads_point P = {1.5, -58.5, 0.75};
    const block_contents b = lites(rec.part_muntins, 60, 36, 24, 12, P, 1, 0);
    ASSERT_EQ(b.bands.size(), 4u);
    for (const band& bar : b.bands) {
        EXPECT_STREQ(bar.pl.h.layer, "W-MUNTIN");
        EXPECT_EQ(bar.pl.h.color, 3);
        EXPECT_EQ(bar.pl.flags, 0);
        EXPECT_DOUBLE_EQ(bar.pl.thickness, 1.25);
        EXPECT_DOUBLE_EQ(bar.pl.start_width, 1.25);
        EXPECT_DOUBLE_EQ(bar.pl.end_width, 1.25);
        EXPECT_DOUBLE_EQ(bar.pl.extrusion[1], -1.0);
        EXPECT_DOUBLE_EQ(bar.pl.point[0], bar.v[0].point[0]) << "the polyline's point is its first vertex";
        EXPECT_DOUBLE_EQ(bar.pl.point[1], bar.v[0].point[1]);
        EXPECT_DOUBLE_EQ(bar.pl.point[2], 0.75 - 0.625);
        for (const ent_vertex& v : bar.v) {
            EXPECT_STREQ(v.h.layer, "W-MUNTIN");
            EXPECT_DOUBLE_EQ(v.start_width, 0.75);
            EXPECT_DOUBLE_EQ(v.end_width, 0.75);
            EXPECT_DOUBLE_EQ(v.point[2], 0.75 - 0.625);
        }
    }
    // Horizontal bars from the bottom, then vertical bars from the left.
    const struct {
        double x0, y0, x1, y1;
    } order[] = {{1.5, -38.5, 37.5, -38.5}, {1.5, -18.5, 37.5, -18.5}, {13.5, -58.5, 13.5, 1.5}, {25.5, -58.5, 25.5, 1.5}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(b.bands[i].v[0].point[0], order[i].x0, 1e-9) << i;
        EXPECT_NEAR(b.bands[i].v[0].point[1], order[i].y0, 1e-9) << i;
        EXPECT_NEAR(b.bands[i].v[1].point[0], order[i].x1, 1e-9) << i;
        EXPECT_NEAR(b.bands[i].v[1].point[1], order[i].y1, 1e-9) << i;
    }
    // Without a Muntins component the bars keep the record defaults.
    const block_contents bare = lites(nullptr, 60, 36, 24, 12, P, 1, 0);
    ASSERT_FALSE(bare.bands.empty());
    EXPECT_STREQ(bare.bands[0].pl.h.layer, "0");
    EXPECT_EQ(bare.bands[0].pl.h.color, 256);
}

TEST_F(DividedLites, ArchedTopsDrawTheirFansInOrder) {
    // Half-round, three columns: after the 3 + 2 grid bars the half circle of radius 6 about
    // (18, 42), then the radial bars at 60 and 120 degrees from the outside in.
    block_contents b = lites(60, 36, 14, 12, 3);
    ASSERT_EQ(b.bands.size(), 8u);
    const band& circle = b.bands[5];
    EXPECT_NEAR(circle.v[0].point[0], 24, 1e-9);
    EXPECT_NEAR(circle.v[1].point[0], 12, 1e-9);
    EXPECT_NEAR(circle.v[0].point[1], 42, 1e-9);
    EXPECT_DOUBLE_EQ(circle.v[0].bulge, 1.0);
    for (int i : {6, 7}) {
        const double angle = (i - 5) * pi / 3;
        EXPECT_NEAR(b.bands[i].v[0].point[0], 18 + 18 * std::cos(angle), 1e-9) << i;
        EXPECT_NEAR(b.bands[i].v[0].point[1], 42 + 18 * std::sin(angle), 1e-9) << i;
        EXPECT_NEAR(b.bands[i].v[1].point[0], 18 + 6 * std::cos(angle), 1e-9) << i;
    }
    // Quarter-round rising to the right, R = 36 about (36, 24): the radial bar next to the spring
    // line (150 degrees) first, then the arcs from the largest radius in, each from straight
    // above the centre down to the spring line.
    b = lites(60, 36, 12, 12, 4, 36);
    ASSERT_EQ(b.bands.size(), 8u);
    EXPECT_NEAR(b.bands[4].v[0].point[0], 36 + 36 * std::cos(5 * pi / 6), 1e-9);
    EXPECT_NEAR(b.bands[4].v[0].point[1], 24 + 36 * std::sin(5 * pi / 6), 1e-9);
    EXPECT_NEAR(b.bands[5].v[0].point[0], 36 + 36 * std::cos(2 * pi / 3), 1e-9);
    for (int i : {6, 7}) {
        const double r = i == 6 ? 24 : 12;
        EXPECT_NEAR(b.bands[i].v[0].point[0], 36, 1e-9) << i;
        EXPECT_NEAR(b.bands[i].v[0].point[1], 24 + r, 1e-9) << i;
        EXPECT_NEAR(b.bands[i].v[1].point[0], 36 - r, 1e-9) << i;
        EXPECT_NEAR(b.bands[i].v[0].bulge, std::tan(pi / 8), 1e-9) << i;
    }
    // The mirror rises to the left: its arcs run from the spring line up to above the centre.
    b = lites(60, 36, 12, 12, 13, 36);
    ASSERT_EQ(b.bands.size(), 8u);
    EXPECT_NEAR(b.bands[6].v[0].point[0], 24, 1e-9);
    EXPECT_NEAR(b.bands[6].v[1].point[0], 0, 1e-9);
    EXPECT_NEAR(b.bands[6].v[1].point[1], 48, 1e-9);
    // Gothic: the right-going arc of each column point first, ending at the point.
    b = lites(60, 36, 15, 12, 2, 36 * std::sqrt(3.0) / 2);
    ASSERT_EQ(b.bands.size(), 8u);
    const double spring = 60 - 36 * std::sqrt(3.0) / 2;
    EXPECT_NEAR(b.bands[4].v[0].point[0], 24, 1e-9);
    EXPECT_NEAR(b.bands[4].v[0].point[1], spring + std::sqrt(36.0 * 36 - 24 * 24), 1e-9);
    EXPECT_NEAR(b.bands[4].v[1].point[0], 12, 1e-9);
    EXPECT_NEAR(b.bands[5].v[0].point[0], 12, 1e-9);
    EXPECT_NEAR(b.bands[5].v[1].point[0], 6, 1e-9);
}

TEST_F(DividedLites, ASpringLineBarOnlyWithARow) {
    // Half-round 36 wide: below the spring line Hr = A - 18.
    const struct {
        double A;
        std::size_t bars;
    } rows[] = {{18 + 4.9, 0}, {18 + 5, 1}};
    for (const auto& r : rows) EXPECT_EQ(lites(r.A, 36, 10, 36, 3).bands.size(), r.bars) << r.A;
}

TEST_F(DividedLites, AnArcWithoutAnIncludedAngleGivesNoBar) {
    // Quarter-round 36 wide rising a hair above 18, in 8 columns of 4.5: R = 22.5 about a centre
    // inside the area, and the fifth arc's radius about 2e-11, its ends closer than the
    // calculator tells apart. The alert, and no bar for it: 3 + 7 grid bars, 4 radial bars and
    // the 4 arcs of radius 18, 13.5, 9 and 4.5.
    const block_contents b = lites(60, 36, 14, 4.5, 4, 18 + 4e-11);
    EXPECT_THAT(alerts(), ::testing::ElementsAre("Could not compute the included angle."));
    ASSERT_EQ(b.bands.size(), 18u);
    for (const band& bar : b.bands) {
        for (const ent_vertex& v : bar.v) {
            EXPECT_TRUE(std::isfinite(v.point[0]) && std::isfinite(v.point[1]) && std::isfinite(v.bulge));
            EXPECT_LE(std::fabs(v.bulge), 1.0);
        }
    }
}

TEST_F(DividedLites, ShapesWithoutLites) {
    for (int shape : {10, 17, 0}) {
        host::transcript().clear();
        ads_point P = {0, 0, 0};
        lites(rec.part_muntins, 60, 40, 10, 10, P, shape, 10, 0);
        EXPECT_THAT(alerts(), ::testing::ElementsAre("Invalid window shape selected.\nCannot create the divided lites."))
            << shape;
    }
}

}  // namespace
