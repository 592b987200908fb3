// Regenerating the doors of a changed style: each generated block that doors use is rebuilt with
// the style's new values and its doors moved onto it; unused blocks are dropped from the list.
#include "app/pick.h"
#include "core/owned.h"
#include "doors_windows/doors/door_block.h"
#include "doors_windows/doors/door_style.h"
#include "doors_windows/doors/door_style_ops.h"
#include "doors_windows/test_door_fixture.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"
#include "drawing/style_blocks.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "drawing/style_ops.h"
#include "drawing/xtag.h"
#include "opening_model/opening_data.h"

#include <gmock/gmock.h>

namespace {

using namespace doors_test;

// Builds real blocks and door inserts in the test drawing, then checks how the style's block list
// follows them. A block enters the list through door_make_block(), but what happens to it later
// depends on whether a door insert refers to it. The helpers cover both directions: door_of()
// places an insert carrying opening data, and block_of() reads back which block an insert now
// uses. Tests load the style before building anything, since the style entry owns the list under
// test.
class DoorRegen : public DoorTest {
protected:
    // A door insert of the block with the sizes it was built for.
    static void door_of(const std::string& block, ads_name out) {
        // These values describe the door as first built; the frame width of 1.5 is what a
        // regeneration has to replace.
        opening_insert o;
        o.kind = opening_kind_door;
        o.style = "standard";
        o.width = 36;
        o.height = 80;
        o.spring = 30;
        o.frame_width = 1.5;
        o.display_mode = 5;
        insert_rec r;
        ent_set_text(r.r.block, block.c_str());
        resbuf* x = nullptr;
        opening_insert_encode(o, &x);
        r.set_xdata(x);
        ASSERT_EQ(entmake_insert(r.r, ENT_MAKE, COORD_WCS), 1);
        // The last entity in the drawing is the insert just made, so nothing may be created
        // between the two calls.
        ASSERT_EQ(ads_entlast(out), RTNORM);
    }
    static std::string block_of(const ads_name e) {
        insert_rec r;
        int found = 0;
        EXPECT_EQ(ent_read_insert(e, r.r, COORD_WCS, nullptr, &found), 1);
        return r.r.block;
    }
};

TEST_F(DoorRegen, DoorsOfAChangedStyleMoveToNewBlocks) {
    planx::settings().draw_3d = 1;
    ASSERT_EQ(style_load(rec), 1);
    style_entry* style = rec.styles.find("standard");
    ASSERT_NE(style, nullptr);
    // Sizes set here apply to the next door_make_block(), so the two calls yield two blocks, 36
    // and 30 wide. Only the first gets a door.
    sizes(36, 80, 50);
    std::string used, unused;
    ASSERT_EQ(door_make_block(used, style), 1);
    sizes(30, 80, 50);
    ASSERT_EQ(door_make_block(unused, style), 1);
    ads_name door;
    door_of(used, door);

    // The style changed: a wider frame.
    door_style_reset(rec);
    // The edit goes through the style box into freshly encoded xdata, and the changed flag marks
    // the style for regeneration.
    rec.style_boxes[DOOR_SB_FRAME_WIDTH].value = 3;
    style->xdata.reset();
    door_style_to_xdata(rec, "standard", slot_of(style->xdata), nullptr);
    style->changed = true;
    // With the boxes reset again, the frame of 3 expected below has to come from the style's
    // xdata, not from the edited box.
    door_style_reset(rec);

    // Starting at -1 shows that the call itself stores the count.
    long count = -1;
    ads_name walls = {0, 0};
    ASSERT_EQ(ss_new(walls), 1);
    ASSERT_EQ(door_style_regen(&count, walls), 1) << output();
    ss_free(walls);
    EXPECT_EQ(count, 1);
    ASSERT_FALSE(style->blocks.empty());
    EXPECT_EQ(style->blocks.size(), 1u) << "the unused block's entry is dropped";
    const std::string now = style->blocks.front().name;
    // The rebuilt block gets a new name, so the old definitions are not simply redefined in place.
    EXPECT_NE(now, used);
    EXPECT_NE(now, unused);
    EXPECT_EQ(block_of(door), now);
    EXPECT_DOUBLE_EQ(style->blocks.front().frame, 3);
    EXPECT_DOUBLE_EQ(style->blocks.front().width, 36);
    const block_contents b = read_block(now);
    ASSERT_FALSE(b.bands.empty());
    // The new frame must show in the drawn geometry, where it is the width of the first band, and
    // not just in the list entry.
    EXPECT_DOUBLE_EQ(b.bands[0].pl.start_width, 3);
    rb_ptr x;
    // The door's own data must follow as well: it was encoded with 1.5 and now has to read 3.
    // Starting frame at 0 keeps a failed read from passing.
    ASSERT_EQ(xdata_get(door, xtag_default_app, slot_of(x)), 1);
    double frame = 0;
    EXPECT_EQ(xtag_get_real(x.get(), 18812, &frame, 0), 1);
    EXPECT_DOUBLE_EQ(frame, 3);
}

TEST_F(DoorRegen, UnchangedStylesAreLeftAlone) {
    ASSERT_EQ(style_load(rec), 1);
    style_entry* style = rec.styles.find("standard");
    sizes(36, 80, 50);
    std::string used;
    ASSERT_EQ(door_make_block(used, style), 1);
    ads_name door;
    door_of(used, door);
    // Cleared explicitly, so the outcome rests on this flag and not on what loading or building
    // left in it.
    style->changed = false;
    long count = -1;
    ads_name walls = {0, 0};
    ss_new(walls);
    EXPECT_EQ(door_style_regen(&count, walls), 1);
    ss_free(walls);
    EXPECT_EQ(count, 0);
    // The door keeps its block and the list keeps its entry, so an unchanged style costs no new
    // block.
    EXPECT_EQ(block_of(door), used);
    ASSERT_FALSE(style->blocks.empty());
    EXPECT_EQ(style->blocks.front().name, used);
}

}  // namespace

namespace {

using namespace doors_test;

TEST_F(DoorRegen, BuiltBlocksAreIndexedFromTheirDoors) {
    ASSERT_EQ(style_load(rec), 1);
    style_entry* style = rec.styles.find("standard");
    sizes(36, 80, 50);
    std::string used;
    ASSERT_EQ(door_make_block(used, style), 1);
    ads_name door;
    door_of(used, door);
    // Emptying the list leaves the block and its door in the drawing, so the entry found
    // afterwards must have been recovered from there.
    style->blocks.clear();
    style_index_blocks(rec);
    ASSERT_FALSE(style->blocks.empty());
    EXPECT_EQ(style->blocks.front().name, used);
    EXPECT_EQ(style->blocks.front().width, 36);
    // Mode 5 is the display mode that door_of() encoded on the insert.
    EXPECT_EQ(style->blocks.front().mode, 5);
}

}  // namespace
