// Landing blocks: a 36 wide, 48 long, 6 thick slab, straight or turning at its entry or exit,
// with landings or flights around it; the top faces by their corners and the slab's faces by
// their count.
#include "stair_fixture.h"

#include "stairs/stair_block.h"

#include <gmock/gmock.h>

#include <numbers>

using namespace stair_test;

namespace {

constexpr double pi = std::numbers::pi;

// Each test adjusts the context c, builds a block from it and examines the faces read back by the
// block's name. The default is a landing at 42 between a flight that comes up from 0 and one that
// starts at 42, all 36 wide.
class StairLanding : public StairTest {
protected:
    // Keeps its values from one case of a loop to the next, so a case has to set every field in
    // which the cases differ.
    stair_item_context c;
    void SetUp() override {
        StairTest::SetUp();
        c.width = 36;
        c.length = 48;
        c.thickness = 6;
        c.landing = 1;
        c.location = {0, 0, 42};
        c.prev_kind = STAIR_KIND_FLIGHT;
        c.next_kind = STAIR_KIND_FLIGHT;
        c.prev_elevation = 0;
        c.next_elevation = 42;
        c.prev_width = c.next_width = 36;
    }
    // Uses EXPECT_EQ because ASSERT_EQ cannot stand in a function that returns a value; a failed
    // build is reported and the test goes on with what the block holds.
    std::vector<block_entity> build() {
        stair_builder b;
        EXPECT_EQ(stair_landing_block(b, c, nullptr), 1);
        return block_entities(b.name());
    }
    // The top of the slab lies at z 0 of the block and the underside at minus the thickness, so a
    // face counts as a top when all its corners are at z 0. A wall has corners at both levels and
    // is left out.
    static std::vector<block_entity> tops(const std::vector<block_entity>& all) {
        std::vector<block_entity> out;
        for (const auto& e : all) {
            bool top = true;
            for (const auto& p : e.pts) top = top && near(p.z, 0, 1e-9);
            if (top) out.push_back(e);
        }
        return out;
    }
};

using corners = std::vector<stair_pt>;

// Compares x and y in order, so the corner a face starts from and its direction of travel matter,
// not just its shape.
bool same_corners(const block_entity& e, const corners& want) {
    for (std::size_t i = 0; i < 4; ++i)
        if (!near(stair_pt{e.pts[i].x, e.pts[i].y, 0}, want[i])) return false;
    return true;
}

std::string shown(const block_entity& e) {
    std::string s;
    for (const auto& p : e.pts) s += text(p) + " ";
    return s;
}

TEST_F(StairLanding, TopFacesOfTurningLandings) {
    // A turn cuts the slab into a rectangle and a wedge. The wedge takes width * tan(turn / 2) of
    // the length: a quarter turn takes 36 and leaves 12 of 48, an eighth turn takes 14.9117 and
    // leaves 33.0883. In a right turn 25.4558 is 36 * sin 45 degrees.
    const struct {
        const char* what;
        double turn, next_turn, length;
        std::vector<corners> tops;
        // One top gives 1 + 1 + 4 walls = 6. Two tops give 2 + 2 + 6 = 10, as the edge between the
        // two pieces gets no wall. The square landing still counts 10: its rectangle has shrunk to
        // zero length but is written all the same.
        int faces;  // the tops, their copies underneath and the walls under the outline
    } cases[] = {
        {"straight", 0, 0, 48, {{{0, 0, 0}, {0, -36, 0}, {48, -36, 0}, {48, 0, 0}}}, 6},
        {"a quarter turn left at the entry",
         pi / 2,
         0,
         48,
         {{{0, -36, 0}, {0, 0, 0}, {12, 0, 0}, {12, -36, 0}}, {{0, 0, 0}, {-36, 0, 0}, {-36, -36, 0}, {0, -36, 0}}},
         10},
        {"an eighth turn left at the entry",
         pi / 4,
         0,
         48,
         {{{0, -36, 0}, {0, 0, 0}, {33.0883, 0, 0}, {33.0883, -36, 0}},
          {{0, 0, 0}, {-25.4558, -25.4558, 0}, {-14.9117, -36, 0}, {0, -36, 0}}},
         10},
        {"an eighth turn right at the entry",
         -pi / 4,
         0,
         48,
         {{{25.4558, -25.4558, 0}, {25.4558, 10.5442, 0}, {58.5442, 10.5442, 0}, {58.5442, -25.4558, 0}},
          {{25.4558, -25.4558, 0}, {0, 0, 0}, {10.5442, 10.5442, 0}, {25.4558, 10.5442, 0}}},
         10},
        {"a quarter turn left at the exit",
         0,
         pi / 2,
         48,
         {{{0, -36, 0}, {0, 0, 0}, {12, 0, 0}, {12, -36, 0}}, {{12, 0, 0}, {48, 0, 0}, {48, -36, 0}, {12, -36, 0}}},
         10},
        {"a square landing is all wedge",
         pi / 2,
         0,
         36,
         {{{0, -36, 0}, {0, 0, 0}, {0, 0, 0}, {0, -36, 0}}, {{0, 0, 0}, {-36, 0, 0}, {-36, -36, 0}, {0, -36, 0}}},
         10},
    };
    for (const auto& k : cases) {
        c.turn = k.turn;
        c.next_turn = k.next_turn;
        c.length = k.length;
        auto all = build();
        auto top = tops(all);
        // Stops the test on a wrong count, since the loop below indexes k.tops by the faces found.
        ASSERT_EQ(top.size(), k.tops.size()) << k.what;
        for (std::size_t i = 0; i < top.size(); ++i)
            EXPECT_TRUE(same_corners(top[i], k.tops[i])) << k.what << " face " << i << ": " << shown(top[i]);
        EXPECT_EQ(all.size(), static_cast<std::size_t>(k.faces)) << k.what;
    }
}

TEST_F(StairLanding, LandingsAroundAStraightLanding) {
    const struct {
        const char* what;
        int prev_kind;
        double prev_elevation, prev_width;
        int side;
        int faces;
        int top_flags;
        // Equal values mean that no such face is expected. With a 24 wide neighbour on the 36 wide
        // entry, lining up left covers 0 to -24 and leaves -24 to -36 open; lining up right leaves
        // 0 to -12 open.
        double extra_from, extra_to;  // the face closing the uncovered part of the entry edge
    } cases[] = {
        {"flights before and after: a box", STAIR_KIND_FLIGHT, 0, 36, 0, 6, 0, 0, 0},
        {"a landing at another elevation before", STAIR_KIND_LANDING, 0, 36, 0, 6, STAIR_EDGE1, 0, 0},
        {"a landing at the same elevation before: no entry face", STAIR_KIND_LANDING, 42, 36, 0, 5, STAIR_EDGE1, 0, 0},
        {"a narrower landing before, lined up left", STAIR_KIND_LANDING, 42, 24, 0, 6, STAIR_EDGE1, -24, -36},
        {"a narrower landing before, lined up right", STAIR_KIND_LANDING, 42, 24, 1, 6, STAIR_EDGE1, 0, -12},
    };
    for (const auto& k : cases) {
        c.prev_kind = k.prev_kind;
        c.prev_elevation = k.prev_elevation;
        c.prev_width = k.prev_width;
        c.side = k.side;
        auto all = build();
        // Has to hold before the faces are taken by position: the top first, the underside second,
        // the closing piece last.
        ASSERT_EQ(all.size(), static_cast<std::size_t>(k.faces)) << k.what;
        EXPECT_EQ(all[0].flags, k.top_flags) << k.what;
        EXPECT_TRUE(near(all[1].pts[0], {0, 0, -6})) << k.what << ": the bottom at the thickness";
        if (k.extra_from != k.extra_to) {
            const block_entity& extra = all.back();
            // Corners 0 and 2 lie diagonally opposite, so these two fix the whole upright
            // rectangle: one end at the top, the other end at the underside.
            EXPECT_TRUE(near(extra.pts[0], {0, k.extra_from, 0}) && near(extra.pts[2], {0, k.extra_to, -6}))
                << k.what << ": " << shown(extra);
        }
    }
}

TEST_F(StairLanding, OnlyTopFacesWithoutThickness) {
    // Two separate ways to a flat landing: 3D drawing switched off with a thickness of 6, and 3D
    // on with a thickness of 0. The quarter turn gives two tops, and equal counts for all faces
    // and for tops show that no wall or underside was added.
    for (int in_3d : {0, 1}) {
        planx::settings().draw_3d = in_3d;
        c.thickness = in_3d ? 0 : 6;
        c.turn = pi / 2;
        auto all = build();
        EXPECT_EQ(all.size(), 2u) << in_3d;
        EXPECT_EQ(tops(all).size(), 2u) << in_3d;
    }
}

}  // namespace
