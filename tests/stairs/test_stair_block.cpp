// The stair block: inserts of each item's component blocks at their places along the flights, in
// 3D and 2D, with finish stringers, turning landings and stringers off; every insert on layer "0"
// with colour and linetype BYBLOCK, the block recorded in its style's list.
#include "stair_fixture.h"

#include "stairs/stair_block.h"
#include "stairs/stair_layout.h"

#include <gmock/gmock.h>

#include <map>
#include <numbers>

using namespace stair_test;
using ::testing::ElementsAre;

namespace {

// Builds the block of a known stair and reads it back, so that the place, rotation and kind of its
// inserts can be checked. The fixture leaves one flight of 17 risers, each 7 high with a run of
// 11. A test changes the record or the items first and then calls build(), which prepares the
// component properties, builds the block and sorts its inserts by component. Y falls towards the
// right of the flight, so offsets across the width are negative.
constexpr double pi = std::numbers::pi;

class StairBlock : public StairTest {
protected:
    style_entry* style = nullptr;
    void SetUp() override {
        StairTest::SetUp();
        style = standard_with_one_flight();
    }
    // The stair block's inserts by the slot of the component they insert (unit, last unit,
    // support, finish, landing).
    std::map<std::string, std::vector<block_entity>> build() {
        // Within a slot the inserts keep their order in the block, which lets a test take unit i
        // as step i. A slot without inserts has no key, so count() shows absence; reading it with
        // [] first would create an empty entry and make count() return 1.
        std::map<std::string, std::vector<block_entity>> out;
        stair_props_prepare();
        std::string name;
        // ASSERT cannot be used in a function that returns a value, so a failed build is recorded
        // here and the empty name then ends the function with an empty map.
        EXPECT_EQ(stair_block_build(name, style), 1);
        if (name.empty()) return out;
        for (const auto& e : block_entities(name)) {
            EXPECT_EQ(e.type, "INSERT");
            EXPECT_EQ(e.layer, "0");
            EXPECT_EQ(e.color, 0);
            EXPECT_EQ(e.ltype, "BYBLOCK");
            out[slot_of(e.block)].push_back(e);
        }
        return out;
    }
    std::string slot_of(const std::string& block) {
        const char* slots[] = {"unit", "last", "support", "finish", "landing"};
        // The names are paired with slots by position, and a name may be null. The first match
        // wins, and a block that no item names goes under "?", where the size checks on the real
        // slots do not see it.
        for (const nlist* n = rec.items.get(); n; n = n->NEXT) {
            const char* names[] = {n->NESTED->STR1, n->NESTED->STR2, n->NESTED->STR3, n->NESTED->STR4, n->NESTED->STR5};
            for (int i = 0; i < 5; ++i)
                if (names[i] && block == names[i]) return slots[i];
        }
        return "?";
    }
};

TEST_F(StairBlock, AStraightFlightOfSeventeenRisers) {
    auto parts = build();
    // The top riser belongs to the last unit, so 17 risers give 16 plain units. Unit 3 stands at
    // (33, 0, 21) and the last one at (176, 0, 112).
    ASSERT_EQ(parts["unit"].size(), 16u);
    ASSERT_EQ(parts["last"].size(), 1u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_TRUE(near(parts["unit"][i].pts[0], {i * 11.0, 0, i * 7.0})) << i << " " << text(parts["unit"][i].pts[0]);
        EXPECT_DOUBLE_EQ(parts["unit"][i].rotation, 0.0);
    }
    EXPECT_TRUE(near(parts["last"][0].pts[0], {16 * 11.0, 0, 16 * 7.0}));
    // Two support stringers a riser thickness ahead: at the flight's left edge and the clear
    // width less a stringer's width to its right.
    ASSERT_EQ(parts["support"].size(), 2u);
    EXPECT_TRUE(near(parts["support"][0].pts[0], {0.5, 0, 0}));
    EXPECT_TRUE(near(parts["support"][1].pts[0], {0.5, -46, 0})) << text(parts["support"][1].pts[0]);
    EXPECT_EQ(parts.count("finish"), 0u);
    ASSERT_FALSE(style->blocks.empty());
    EXPECT_EQ(style->blocks.front().style, "standard") << "the block is in the style's list";
}

TEST_F(StairBlock, InTwoDimensionsAlongTheFloor) {
    planx::settings().draw_3d = 0;
    // Riser 9 arrives on the landing, at 9 x 7 = 63. That leaves 8 risers below and 8 above, each
    // flight with 7 units and a last one, hence the 14 units.
    rec.riser_number = 9;
    rec.elevation() = 63;
    nlist* landing = stair_landing_new();
    stair_landing_insert(landing);
    stair_items_label();
    auto parts = build();
    EXPECT_EQ(parts["unit"].size(), 14u);
    for (const auto* part : {&parts["unit"], &parts["last"], &parts["landing"]})
        for (const auto& e : *part) EXPECT_DOUBLE_EQ(e.pts[0].z, 0.0);
    EXPECT_EQ(parts.count("support"), 0u) << "not inserted in 2D";
    EXPECT_TRUE(item(0)->NESTED->STR3 && *item(0)->NESTED->STR3) << "though still built";
}

TEST_F(StairBlock, FinishStringerOnTheLeft) {
    rec.finish_stringer_sides = STAIR_SIDES_LEFT;
    auto parts = build();
    EXPECT_TRUE(near(parts["unit"][0].pts[0], {0, -2, 0})) << "units move right by the finish stringer";
    ASSERT_EQ(parts["finish"].size(), 1u);
    EXPECT_TRUE(near(parts["finish"][0].pts[0], {0, 0, 0})) << "at the flight's start corner";
    ASSERT_EQ(parts["support"].size(), 2u);
    EXPECT_TRUE(near(parts["support"][0].pts[0], {0.5, -2, 0}));
    EXPECT_TRUE(near(parts["support"][1].pts[0], {0.5, -2 - 44, 0})) << "the clear width is 46";
}

TEST_F(StairBlock, FinishStringersOnBothSidesAndOneSupport) {
    rec.finish_stringer_sides = STAIR_SIDES_BOTH;
    rec.support_stringer_count = 1;
    auto parts = build();
    ASSERT_EQ(parts["finish"].size(), 2u);
    EXPECT_TRUE(near(parts["finish"][1].pts[0], {0, -2 - 44, 0})) << text(parts["finish"][1].pts[0]);
    ASSERT_EQ(parts["support"].size(), 1u);
    // A stringer 2 wide leaves (44 - 2) / 2 = 21 on either side; the finish stringer's 2 comes on
    // top, so y is -23.
    EXPECT_TRUE(near(parts["support"][0].pts[0], {0.5, -2 - 21, 0})) << "centred in the clear width 44";
}

TEST_F(StairBlock, StringersOff) {
    rec.stringers = 0;
    // Both sides are asked for so that the missing finish stringers can only come from the switch
    // above.
    rec.finish_stringer_sides = STAIR_SIDES_BOTH;
    auto parts = build();
    EXPECT_EQ(parts.count("support") + parts.count("finish"), 0u);
    EXPECT_FALSE(item(0)->NESTED->STR3);
    EXPECT_FALSE(item(0)->NESTED->STR4);
}

TEST_F(StairBlock, ATurningLandingTurnsTheFlightAboveIt) {
    rec.riser_number = 9;
    rec.elevation() = 63;
    rec.item_length() = 48;
    stair_landing_insert(stair_landing_new());
    stair_items_label();
    // Item 2 is the flight after the landing. Its turn is written straight into the node, so the
    // layout is run again before the build.
    item(2)->REAL = pi / 2;
    stair_layout();
    auto parts = build();
    const auto& units = parts["unit"];
    ASSERT_EQ(units.size(), 7u + 7u);
    EXPECT_DOUBLE_EQ(units[0].rotation, 0.0);
    EXPECT_NEAR(units[7].rotation, pi / 2, 1e-12) << "the second flight's units";
    // The landing square is x 88..136; the second flight leaves its left edge heading +Y.
    EXPECT_TRUE(near(units[7].pts[0], {88, 0, 63})) << text(units[7].pts[0]);
    // One step along the turned flight adds the run to y instead of x: 0 + 11, and 63 + 7 in
    // height.
    EXPECT_TRUE(near(units[8].pts[0], {88, 11, 70})) << text(units[8].pts[0]);
    ASSERT_EQ(parts["landing"].size(), 1u);
    EXPECT_TRUE(near(parts["landing"][0].pts[0], {88, 0, 63}));
}

TEST_F(StairBlock, AReverseTurnIsRefused) {
    rec.riser_number = 9;
    rec.elevation() = 63;
    nlist* landing = stair_landing_new();
    stair_landing_insert(landing);
    landing->REAL = pi;
    std::string name;
    // Called directly, because build() expects success. The outputs to check are the alert and a
    // style list that gained no block.
    EXPECT_EQ(stair_block_build(name, style), 0);
    EXPECT_THAT(alerts(), ElementsAre(::testing::HasSubstr("180 degrees")));
    EXPECT_TRUE(style->blocks.empty());
}

}  // namespace
