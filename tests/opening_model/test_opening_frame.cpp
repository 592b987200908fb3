// Frames along opening outlines: the centreline vertices and bulges of every shape's band against
// outlines worked out by hand (the band is the outline moved half its width inward), the band's
// header, the three plan members in 2D, and the shapes that have no band.
#include "drawing/entmake.h"
#include "drawing/tbl.h"
#include "opening_model/opening_frame.h"
#include "opening_model/opening_shape.h"
#include "opening_model/openings_fixture.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

using namespace openings_test;

struct vtx {
    double x, y, bulge = 0.0;
};

class OpeningFrame : public OpeningsTest {
protected:
    // One band in a block of its own; the block's contents.
    block_contents frame(double oh, double ow, double fw, double fd, ads_point corner, int shape, double os, int open,
                         int expect = 1) {
        const std::string name = "F" + std::to_string(++blocks_);
        const int ok =
            in_block(name, [&] { return opening_frame_by_shape(rec.part_frames, oh, ow, fw, fd, corner, shape, os, open); });
        EXPECT_EQ(ok, expect);
        return ok ? read_block(name) : block_contents{};
    }
    int blocks_ = 0;
};

TEST_F(OpeningFrame, BandVerticesByShape) {
    const struct {
        const char* name;
        int shape;
        double oh, ow, fw, os;
        ads_point corner;
        int open;
        int flags;
        std::vector<vtx> v;
        double tol = 1e-6;
    } rows[] = {
        {"rectangular", 1, 62, 38, 1, 0, {-1, -61, 0}, 0, 1, {{36.5, -60.5}, {36.5, 0.5}, {-0.5, 0.5}, {-0.5, -60.5}}},
        {"rectangular, open", 1, 62, 38, 1, 0, {-1, -61, 0}, 1, 0, {{36.5, -61}, {36.5, 0.5}, {-0.5, 0.5}, {-0.5, -61}}},
        // The worked member: R = 37, the pointed head closed by Tr -> A -> Tl.
        {"gothic",
         2,
         62.1495,
         38,
         1,
         32.3265,
         {-1, -61, 0},
         0,
         1,
         {{36.5, -60.5},
          {36.5, -31.1769, 0.267949},
          {18.25, 0.4330},
          {18, 0.5760},
          {17.75, 0.4330, 0.267949},
          {-0.5, -31.1769},
          {-0.5, -60.5}},
         2e-3},
        // The spring line ow/2 below the top whatever os says.
        {"half-round", 3, 70, 40, 2, 99, {0, 0, 0}, 0, 1, {{39, 1}, {39, 50, 1}, {1, 50}, {1, 1}}},
        // A quarter circle of radius 38 about (38, 26) from (0, 26) to the top, then flat to the
        // corner: the centreline 37 about it, squared off at the jamb.
        {"quarter-round", 4, 64, 40, 2, 38, {0, 0, 0}, 0, 1,
         {{39, 1}, {39, 63}, {38, 63, 0.41421356}, {1, 26}, {1, 1}}},
        {"round, a circle", 6, 20, 20, 2, 0, {0, 0, 0}, 0, 1, {{1, 10, 1}, {19, 10}, {19, 10, 1}, {1, 10}}},
        {"round, wider than high", 6, 20, 30, 2, 0, {0, 0, 0}, 0, 1, {{10, 1}, {20, 1, 1}, {20, 19}, {10, 19, 1}}},
        // Top from (0, 40) to (40, 50), moved 1 square to itself: 1.030776 lower.
        {"trapezoid", 8, 50, 40, 2, 10, {0, 0, 0}, 0, 1, {{39, 1}, {39, 48.719224}, {1, 39.219224}, {1, 1}}},
        {"trapezoid, mirrored", 14, 50, 40, 2, 10, {0, 0, 0}, 0, 1, {{39, 1}, {39, 39.219224}, {1, 48.719224}, {1, 1}}},
        // Roof edges of slope 1/2, moved 1 square to themselves: 1.118034 lower.
        {"pentagon", 9, 50, 40, 2, 10, {0, 0, 0}, 0, 1,
         {{39, 1}, {39, 39.381966}, {20, 48.881966}, {1, 39.381966}, {1, 1}}},
        // Regular octagon of inradius 9 about (20, 10) on the right, its left half moved by 10.
        {"octagon, wider than high",
         11,
         20,
         30,
         2,
         0,
         {0, 0, 0},
         0,
         1,
         {{29, 13.727922},
          {23.727922, 19},
          {6.272078, 19},
          {1, 13.727922},
          {1, 6.272078},
          {6.272078, 1},
          {23.727922, 1},
          {29, 6.272078}}},
        // Corners at (0, 20) and (60, 20), end edges at 60 degrees: the centreline corner 1/sin 60
        // inside, the edges meeting y = 39 and y = 1 at 19/tan 60 from it.
        {"hexagon, corners at the sides",
         15,
         40,
         60,
         2,
         0,
         {0, 0, 0},
         0,
         1,
         {{58.845299, 20}, {47.875644, 39}, {12.124356, 39}, {1.154701, 20}, {12.124356, 1}, {47.875644, 1}}},
        {"hexagon, corners at top and bottom",
         16,
         60,
         40,
         2,
         0,
         {0, 0, 0},
         0,
         1,
         {{39, 47.875644}, {20, 58.845299}, {1, 47.875644}, {1, 12.124356}, {20, 1.154701}, {39, 12.124356}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ads_point corner = {r.corner[0], r.corner[1], r.corner[2]};
        const block_contents b = frame(r.oh, r.ow, r.fw, 5.5, corner, r.shape, r.os, r.open);
        ASSERT_EQ(b.bands.size(), 1u);
        const band& f = b.bands[0];
        EXPECT_EQ(f.pl.flags, r.flags);
        ASSERT_EQ(f.v.size(), r.v.size());
        for (std::size_t i = 0; i < r.v.size(); ++i) {
            EXPECT_NEAR(f.v[i].point[0], r.v[i].x, r.tol) << "vertex " << i;
            EXPECT_NEAR(f.v[i].point[1], r.v[i].y, r.tol) << "vertex " << i;
            EXPECT_NEAR(f.v[i].bulge, r.v[i].bulge, r.tol) << "vertex " << i;
        }
    }
}

TEST_F(OpeningFrame, BandHeaderCarriesWidthDepthAndComponent) {
    ads_point corner = {-1.5, -61.5, 2.0};
    const block_contents b = frame(63, 39, 1.5, 5.5, corner, 1, 13.5, 0);
    ASSERT_EQ(b.bands.size(), 1u);
    const band& f = b.bands[0];
    EXPECT_STREQ(f.pl.h.layer, "W-FRAME");
    EXPECT_EQ(f.pl.h.color, 1);
    EXPECT_DOUBLE_EQ(f.pl.thickness, 5.5);
    EXPECT_DOUBLE_EQ(f.pl.start_width, 1.5);
    EXPECT_DOUBLE_EQ(f.pl.end_width, 1.5);
    EXPECT_DOUBLE_EQ(f.pl.extrusion[0], 0.0);
    EXPECT_DOUBLE_EQ(f.pl.extrusion[1], -1.0);
    EXPECT_DOUBLE_EQ(f.pl.extrusion[2], 0.0);
    // The band spans the depths 2 - 2.75 to 2 + 2.75.
    EXPECT_DOUBLE_EQ(f.pl.point[2], 2.0 - 2.75);
    for (const ent_vertex& v : f.v) {
        EXPECT_STREQ(v.h.layer, "W-FRAME");
        EXPECT_DOUBLE_EQ(v.start_width, 1.5);
        EXPECT_DOUBLE_EQ(v.end_width, 1.5);
        EXPECT_DOUBLE_EQ(v.point[2], 2.0 - 2.75);
    }
    // Without a component the band keeps the record defaults.
    const std::string name = "BARE";
    ASSERT_EQ(in_block(name, [&] { return opening_frame_by_shape(nullptr, 63, 39, 1.5, 5.5, corner, 1, 13.5, 0); }), 1);
    const block_contents bare = read_block(name);
    ASSERT_EQ(bare.bands.size(), 1u);
    EXPECT_STREQ(bare.bands[0].pl.h.layer, "0");
    EXPECT_EQ(bare.bands[0].pl.h.color, 256);
}

TEST_F(OpeningFrame, CurvedBandsFollowTheirOutlines) {
    // Half-ellipse 40 x 50 rising 10: the 21 arc points on the ellipse of semi-axes 19 and 9 about
    // (20, 40) between the jamb feet.
    ads_point corner = {0, 0, 0};
    block_contents b = frame(50, 40, 2, 5.5, corner, 12, 10, 0);
    ASSERT_EQ(b.bands.size(), 1u);
    const auto& he = b.bands[0].v;
    ASSERT_EQ(he.size(), 23u);
    EXPECT_NEAR(he.front().point[1], 1, 1e-9);
    EXPECT_NEAR(he[11].point[0], 20, 1e-9);
    EXPECT_NEAR(he[11].point[1], 49, 1e-9);
    for (std::size_t i = 1; i + 1 < he.size(); ++i)
        EXPECT_NEAR(std::pow((he[i].point[0] - 20) / 19, 2) + std::pow((he[i].point[1] - 40) / 9, 2), 1.0, 1e-9);
    // Ellipse 40 x 20: 40 points on the centreline ellipse of semi-axes 19 and 9.
    b = frame(20, 40, 2, 5.5, corner, 7, 0, 0);
    ASSERT_EQ(b.bands.size(), 1u);
    ASSERT_EQ(b.bands[0].v.size(), 40u);
    for (const ent_vertex& v : b.bands[0].v)
        EXPECT_NEAR(std::pow((v.point[0] - 20) / 19, 2) + std::pow((v.point[1] - 10) / 9, 2), 1.0, 1e-9);
    // Radius 40 x 50 rising 10: the outer arc of radius 25 about (20, 25); the centreline arc's
    // points at 24 from it, the jamb tops on the jamb centrelines, the head symmetric.
    b = frame(50, 40, 2, 5.5, corner, 5, 10, 0);
    ASSERT_EQ(b.bands.size(), 1u);
    const auto& r = b.bands[0].v;
    ASSERT_EQ(r.size(), 6u);
    EXPECT_NEAR(r[1].point[0], 39, 1e-9);
    EXPECT_NEAR(r[1].point[1], 25 + std::sqrt(24.0 * 24 - 19 * 19), 1e-9);
    for (int i : {1, 2, 3, 4}) EXPECT_NEAR(std::hypot(r[i].point[0] - 20, r[i].point[1] - 25), 24, 1e-9) << i;
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(r[i].point[0], 40 - r[5 - i].point[0], 1e-9) << i;
        EXPECT_NEAR(r[i].point[1], r[5 - i].point[1], 1e-9) << i;
    }
    const double head = std::atan2(r[3].point[1] - 25, r[3].point[0] - 20) - std::atan2(r[2].point[1] - 25, r[2].point[0] - 20);
    EXPECT_NEAR(r[2].bulge, std::tan(head / 4), 1e-9);
}

TEST_F(OpeningFrame, QuarterRoundAndItsMirrorAreMirrorImagesOnlyForASpringAsWideAsTheBand) {
    ads_point corner = {0, 0, 0};
    auto mirrored_equal = [&](double ow, double os) {
        const block_contents q = frame(60, ow, 1.5, 1.5, corner, 4, os, 0);
        const block_contents m = frame(60, ow, 1.5, 1.5, corner, 13, os, 0);
        std::vector<std::pair<double, double>> a, b;
        for (const ent_vertex& v : q.bands.at(0).v) a.emplace_back(std::round((ow - v.point[0]) * 1e6), std::round(v.point[1] * 1e6));
        for (const ent_vertex& v : m.bands.at(0).v) b.emplace_back(std::round(v.point[0] * 1e6), std::round(v.point[1] * 1e6));
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        return a == b;
    };
    EXPECT_TRUE(mirrored_equal(36, 36)) << "a sash: spring = width, both radii (w^2 + s^2) / 2w";
    EXPECT_FALSE(mirrored_equal(39, 37.5)) << "a frame wider than its spring: shape 4 takes R = ow - fw";
}

TEST_F(OpeningFrame, PlanMembersIn2D) {
    planx::settings().draw_3d = 0;
    define_library_blocks();
    for (int shape : {1, 3, 10, 0}) {
        SCOPED_TRACE(shape);
        ads_point corner = {-1.5, 0, 2};
        const block_contents b = frame(63, 39, 1.5, 5.5, corner, shape, 13.5, 0);
        EXPECT_TRUE(b.bands.empty());
        const auto m = b.inserts_of(frame_member_block);
        ASSERT_EQ(m.size(), 3u);
        const struct {
            double x, xscale;
        } want[] = {{-1.5, 1.5}, {36.0, 1.5}, {-1.5, 39.0}};
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(m[i].point[0], want[i].x) << i;
            EXPECT_DOUBLE_EQ(m[i].point[1], -2.0) << i;
            EXPECT_DOUBLE_EQ(m[i].xscale, want[i].xscale) << i;
            EXPECT_DOUBLE_EQ(m[i].yscale, 5.5) << i;
            EXPECT_STREQ(m[i].h.layer, "W-FRAME") << i;
        }
    }
}

TEST_F(OpeningFrame, PlanMembersNeedTheirBlockDefinedBeforeTheDefinitionOpens) {
    // The block's file is there but the drawing lacks it: nothing is defined or inserted inside
    // the open definition.
    planx::settings().draw_3d = 0;
    ads_point corner = {-1.5, 0, 2};
    frame(63, 39, 1.5, 5.5, corner, 1, 13.5, 0, 0);
    EXPECT_FALSE(tbl_exists("BLOCK", frame_member_block));
    EXPECT_THAT(output(), ::testing::Not(::testing::HasSubstr("ERROR"))) << "no insert of a missing block tried";
}

TEST_F(OpeningFrame, ShapesWithoutABandAreRefusedBeforeAnythingIsMade) {
    for (int shape : {10, 0, 17, 18}) {
        SCOPED_TRACE(shape);
        host::transcript().clear();
        ads_point corner = {0, 0, 0};
        const std::string name = "NONE" + std::to_string(shape);
        tbl_block b;
        tbl_init_block(b);
        ent_set_text(b.name, name.c_str());
        ASSERT_EQ(entmake_block(b, ENT_MAKE, COORD_WCS), 1);
        EXPECT_EQ(opening_frame_by_shape(rec.part_frames, 60, 40, 2, 5.5, corner, shape, 10, 0), 0);
        EXPECT_THAT(alerts(), ::testing::ElementsAre("Invalid window shape selected (" + std::to_string(shape) +
                                                     ").\nCannot create the frame."));
        // The definition still takes entities: no polyline was left half made.
        ASSERT_EQ(entmake_endblk(nullptr, 0), 1);
        EXPECT_TRUE(read_block(name).bands.empty());
    }
}

TEST_F(OpeningFrame, ASizeWithoutAFiniteOutlineIsRefused) {
    ads_point corner = {0, 0, 0};
    // A Radius top without a rise has no arc.
    frame(50, 40, 2, 5.5, corner, 5, 0, 0, 0);
    EXPECT_THAT(alerts(), ::testing::Contains("Invalid opening size.\nCannot create the frame."));
}

}  // namespace
