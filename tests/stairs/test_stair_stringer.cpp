// Stringer blocks: the side profiles of support and finish stringers (the corners of their faces
// at y 0), their end cuts and depths, raked risers, and the finish stringer's 2D outline, for the
// a flight of rise 7, run 11 and 3 risers.
#include "stair_fixture.h"

#include "drawing/props.h"
#include "stairs/stair_block.h"

#include <gmock/gmock.h>

using namespace stair_test;

namespace {

// Builds stringer blocks from one set of flight dimensions, reads their entities back by block
// name and compares the faces with expected corners. SetUp fills the shared context c before each
// test; a test changes fields of c and then calls support() or finish(), which read c at that
// moment, so a later change has no effect on a list already returned. That list goes through
// side() for the profile corners, or whole into across() for the faces that span the width.
class StairStringer : public StairTest {
protected:
    stair_item_context c;
    void SetUp() override {
        StairTest::SetUp();
        c.tread_rise = 7;
        c.tread_run = 11;
        c.tread_t = 1.5;
        c.riser_t = 0.75;
        c.risers = 3;
        c.support_d = 12;
        c.support_w = 2;
        c.finish_d = 12;
        c.finish_w = 2;
        c.finish_e = 3;
    }
    std::vector<block_entity> support() {
        stair_builder b;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
        // compile in a function that returns a vector. After a failure the block is still read.
        EXPECT_EQ(stair_support_stringer_block(b, c, nullptr), 1);
        return block_entities(b.name());
    }
    std::vector<block_entity> finish() {
        stair_builder b;
        EXPECT_EQ(stair_finish_stringer_block(b, c, nullptr), 1);
        return block_entities(b.name());
    }
    // The corners of the faces that lie in the stringer's side at y 0.
    static std::vector<stair_pt> side(const std::vector<block_entity>& all) {
        std::vector<stair_pt> out;
        for (const auto& e : all) {
            if (e.type != "3DFACE") continue;
            bool flat = true;
            // One corner off y 0 drops the whole face, so a face across the width adds nothing to
            // the profile.
            for (const auto& p : e.pts) flat = flat && near(p.y, 0, 1e-9);
            if (flat) out.insert(out.end(), e.pts.begin(), e.pts.end());
        }
        return out;
    }
    static bool has(const std::vector<stair_pt>& pts, stair_pt want) {
        for (const auto& p : pts)
            if (near(p, want)) return true;
        return false;
    }
    static double most(const std::vector<stair_pt>& pts, double stair_pt::*axis) {
        // Starts far below the flight's coordinates, so an empty list gives -1e30 and fails the
        // comparison.
        double m = -1e30;
        for (const auto& p : pts) m = std::max(m, p.*axis);
        return m;
    }
    // A face across the width between two side corners, in either order.
    static bool across(const std::vector<block_entity>& all, stair_pt a, stair_pt b, double width) {
        // The corners must run a, b, then b and a at y -width. The second turn swaps a and b to
        // accept the reverse direction; a face listed from a far corner is not matched.
        for (int turn = 0; turn < 2; ++turn, std::swap(a, b)) {
            stair_pt a2{a.x, -width, a.z}, b2{b.x, -width, b.z};
            for (const auto& e : all)
                if (e.type == "3DFACE" && near(e.pts[0], a) && near(e.pts[1], b) && near(e.pts[2], b2) &&
                    near(e.pts[3], a2))
                    return true;
        }
        return false;
    }
};

// The first band stops under the tread at 7 - 1.5 = 5.5, the top is 3 * 7 - 1.5 = 19.5 and the end
// is 3 * 11 - 0.75 = 32.25. Depth is measured square to the slope, so 12 becomes 12 * sqrt(170) /
// 11 = 14.2237 vertically, and the bottom at the end lies at 32.25 * 7 / 11 + 5.5 - 14.2237 =
// 11.7990.
TEST_F(StairStringer, SupportStringerProfiles) {
    const struct {
        const char* what;
        double depth, angle;
        std::vector<stair_pt> corners;
        double top, end;
    } cases[] = {
        {"deep enough to keep every band whole",
         12,
         0,
         {{0, 0, 0}, {0, 0, 5.5}, {13.7087, 0, 0}, {22.3516, 0, 5.5}, {32.25, 0, 11.7990}, {32.25, 0, 19.5}},
         19.5,
         32.25},
        {"shallow: the bands after the first are triangles dipping below their bottoms",
         6,
         0,
         {{0, 0, 0}, {0, 0, 5.5}, {11, 0, 5.5 - 0.1119}, {22, 0, 12.5 - 0.1119}, {22, 0, 19.5}},
         19.5,
         32.25},
        {"raked risers follow the riser's back face, with the tread strips between",
         12,
         0.2,
         {{1.1073, 0, 0}, {0.0147, 0, 5.5}, {12.1073, 0, 5.5}, {12.1073, 0, 7}},
         19.5,
         32.25},
    };
    for (const auto& k : cases) {
        // A depth of 6 is 7.1119 vertically, 0.1119 more than one rise, which is how far the
        // shallow bands dip.
        c.support_d = k.depth;
        c.riser_angle = k.angle;
        auto all = support();
        auto pts = side(all);
        for (const auto& want : k.corners) EXPECT_TRUE(has(pts, want)) << k.what << ": no corner " << text(want);
        EXPECT_NEAR(most(pts, &stair_pt::z), k.top, 1e-4) << k.what;
        EXPECT_NEAR(most(pts, &stair_pt::x), k.end, 1e-4) << k.what;
        // The same profile again on the far side, the stringer's width away.
        for (const auto& e : all)
            for (const auto& p : e.pts) EXPECT_TRUE(near(p.y, 0, 1e-9) || near(p.y, -2, 1e-9)) << k.what;
    }
}

TEST_F(StairStringer, SupportStringerFaces) {
    auto all = support();
    EXPECT_TRUE(across(all, {0, 0, 0}, {0, 0, 5.5}, 2)) << "the front face of band 0";
    EXPECT_TRUE(across(all, {0, 0, 5.5}, {11, 0, 5.5}, 2)) << "the face under the first tread";
    EXPECT_TRUE(across(all, {13.7087, 0, 0}, {22.3516, 0, 5.5}, 2)) << "the bottom face of band 0";
}

// Tread and riser thickness are not deducted here: the top starts at 7 + 3 = 10, levels off at 21
// + 3 = 24 and ends at x 33. The bottom there is 10 + 21 - 14.2237 = 16.7763.
TEST_F(StairStringer, FinishStringerBoard) {
    auto all = finish();
    auto pts = side(all);
    for (stair_pt want : {stair_pt{0, 0, 0}, stair_pt{0, 0, 10}, stair_pt{6.6373, 0, 0}, stair_pt{22, 0, 24},
                          stair_pt{33, 0, 24}, stair_pt{33, 0, 16.7763}})
        EXPECT_TRUE(has(pts, want)) << "no corner " << text(want);
    EXPECT_TRUE(across(all, {33, 0, 24}, {33, 0, 16.7763}, 2)) << "the end face at x 33";
    EXPECT_TRUE(across(all, {0, 0, 10}, {22, 0, 24}, 2)) << "the sloped top";
    EXPECT_TRUE(across(all, {22, 0, 24}, {33, 0, 24}, 2)) << "the level top";
}

TEST_F(StairStringer, FinishStringerWithoutExtensionFollowsTheTreadFronts) {
    c.finish_e = 0;
    auto pts = side(finish());
    EXPECT_TRUE(has(pts, {0, 0, 7}));
    EXPECT_TRUE(has(pts, {22, 0, 21}));
}

// The slope spans one run fewer than there are risers, so here it has no length, and a division by
// that length would show up as a coordinate that is not finite.
TEST_F(StairStringer, OneRiserGivesADegenerateBoard) {
    c.risers = 1;
    auto all = finish();
    EXPECT_GT(count(all, "3DFACE"), 0);
    for (const auto& e : all)
        for (const auto& p : e.pts) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
}

TEST_F(StairStringer, FinishStringerInTwoDimensions) {
    planx::settings().draw_3d = 0;
    auto all = finish();
    ASSERT_EQ(all.size(), 4u);
    const stair_pt want[4][2] = {
        {{0, 0, 0}, {33, 0, 0}}, {{33, 0, 0}, {33, -2, 0}}, {{33, -2, 0}, {0, -2, 0}}, {{0, -2, 0}, {0, 0, 0}}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(all[i].type, "LINE");
        EXPECT_TRUE(near(all[i].pts[0], want[i][0]) && near(all[i].pts[1], want[i][1])) << i;
    }
    // The support stringer is built in 2D too; it is only not inserted.
    EXPECT_GT(count(support(), "3DFACE"), 0);
}

}  // namespace
