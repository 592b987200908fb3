// Putting inserts on a new generated block after a style change: openings with their sizes,
// display mode, walls and casings; casings with stale ones removed; stairs.
#include "core/settings.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"
#include "drawing/style_guard.h"
#include "drawing/style_swap.h"
#include "style_fixture.h"
#include "support/hooks_double.h"

#include <gmock/gmock.h>

using planx::settings;

namespace {

using namespace style_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Runs the opening, casing and stair swaps on inserts of block OLD and checks their block, stored
// tags, height and side effects. The fixture keeps three selection sets: a test fills chosen with
// the inserts to swap, and the swaps report affected entities through walls and casings. Most
// tests draw a wall line, tag an opening with its handle, perhaps tie a casing to that opening,
// then choose and swap. Cuts in parallel lines go to doubles that record each call as text and
// answer with parl_result, so a test can compare the cuts made or force one to fail.
class Swap : public StyleTest {
protected:
    // Zeroed because gtest runs TearDown even after a fatal failure in SetUp, and ads_ssfree must
    // then get defined names.
    ads_name walls{0, 0}, casings{0, 0}, chosen{0, 0};

    void SetUp() override {
        StyleTest::SetUp();
        // The settings outlive a test, so both drawing switches are put back to plain 2D. That
        // agrees with the display mode 0 that opening() stores, and a swap then leaves Z alone.
        settings().draw_3d = 0;
        settings().simple_2d = 0;
        // Both blocks hold the same line, so only the block name tells a swapped insert from one
        // left alone.
        for (const char* b : {"OLD", "NEW"}) block(b, {{{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{1, 0, 0}}}});
        ASSERT_EQ(ads_ssadd(nullptr, nullptr, walls), RTNORM);
        ASSERT_EQ(ads_ssadd(nullptr, nullptr, casings), RTNORM);
        ASSERT_EQ(ads_ssadd(nullptr, nullptr, chosen), RTNORM);
    }
    void TearDown() override {
        // In the braced list the arrays decay to pointers, so each set itself is freed and not a
        // copy of its name.
        for (auto* ss : {walls, casings, chosen}) ads_ssfree(ss);
        StyleTest::TearDown();
    }
    // Tags refer to other entities by handle text, so every link between wall, opening and casing
    // goes through here.
    std::string handle(ObjId id) {
        ads_name e;
        name_of(id, e);
        std::string h;
        ent_handle(e, h);
        return h;
    }
    // Changes an insert's _NRV_PLANX data through the program's own writers.
    void tags(ObjId id, const std::function<void(resbuf**)>& change) {
        ads_name e;
        name_of(id, e);
        insert_rec read;
        ent_insert& r = read.r;
        int found = 0;
        // Reading and writing both use COORD_STORED, so the insertion point goes back as it was
        // read. A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(ent_read_insert(e, r, COORD_STORED, "", &found), 1);
        // The callback gets the address of the chain's head, so a setter can also change where the
        // chain starts.
        change(&r.xdata);
        ASSERT_EQ(entmake_insert(r, ENT_MODIFY, COORD_STORED), 1);
    }
    // An opening of OLD in a wall: shape 1, frame 2, width 30, no spring, drawn in 2D, header 7.
    ObjId opening(const char* kind, ObjId wall, Point3 at = {0, 0, 10}) {
        ObjId id = insert("OLD", at);
        tags(id, [&](resbuf** x) {
            xtag_set_string(x, STYLE_TAG_KIND, kind, nullptr);
            xtag_set_handle(x, OBJ_TAG_WALL, handle(wall).c_str(), nullptr);
            xtag_set_int(x, OPENING_TAG_SHAPE, 1, nullptr);
            xtag_set_real(x, OPENING_TAG_FRAME, 2.0, nullptr);
            xtag_set_real(x, OPENING_TAG_WIDTH, 30.0, nullptr);
            xtag_set_int(x, OBJ_TAG_DISPLAY, 0, nullptr);
            xtag_set_real(x, OPENING_TAG_HEADER, 7.0, nullptr);
        });
        return id;
    }
    // Sets the link from casing to opening only. Until link() writes the opposite tag the opening
    // does not know the casing, and a casing swap treats it as stale.
    ObjId casing(ObjId of, double extra = 2.0) {
        ObjId id = insert("OLD", {0, 0, 10});
        tags(id, [&](resbuf** x) {
            xtag_set_string(x, STYLE_TAG_KIND, "CASING", nullptr);
            xtag_set_handle(x, OPENING_TAG_MARKER, handle(of).c_str(), nullptr);
            xtag_set_real(x, OPENING_TAG_CASING_WIDTH, extra, nullptr);
            xtag_set_int(x, OBJ_TAG_DISPLAY, 0, nullptr);
        });
        return id;
    }
    void link(ObjId opening_id, ObjId casing_id) {
        tags(opening_id, [&](resbuf** x) { xtag_set_handle(x, OPENING_TAG_CASING, handle(casing_id).c_str(), nullptr); });
    }
    void choose(ObjId id) {
        ads_name e;
        name_of(id, e);
        // Passing chosen as both source and result adds the entity to the existing set in place.
        ads_ssadd(e, chosen, chosen);
    }
    // Compares object ids instead of entity names. The downcast holds because the callers pass
    // this from a Swap test.
    static bool member(const ads_name set, ObjId id, StyleTest* t) {
        int32_t n = 0;
        ads_sslength(set, &n);
        for (int32_t i = 0; i < n; ++i) {
            ads_name e;
            ads_ssname(set, i, e);
            if (static_cast<Swap*>(t)->id_of(e) == id) return true;
        }
        return false;
    }
    static int32_t size(const ads_name set) {
        int32_t n = 0;
        ads_sslength(set, &n);
        return n;
    }
    // The caller owns the returned chain, which is why the tests wrap it in rb_owner. It stays
    // null if nothing is read.
    resbuf* data(ObjId id) {
        ads_name e;
        name_of(id, e);
        resbuf* x = nullptr;
        xdata_get(e, xtag_default_app, &x);
        return x;
    }
    double z_of(ObjId id) { return insert_of(id).point[2]; }
    // The defaults repeat the sizes that opening() stores, so a test passes just the values it
    // wants changed. Mind the order: width and spring come before frame.
    int swap_opening(long* count, int shape = 1, double width = 30.0, double spring = 0, double frame = 2.0) {
        return style_swap_opening_blocks(chosen, "OLD", "NEW", count, shape, width, spring, frame, walls, casings);
    }
};

// A door in parallel lines whose frame changes: sizes stored, wall listed, cut renewed without
// sills, the record's Z kept, the casing listed.
TEST_F(Swap, OpeningTakesTheNewBlockAndSizes) {
    ObjId wall = line({0, 0, 0}, {100, 0, 0});
    ObjId door = opening("DOOR", wall);
    // This tag puts the door in parallel lines; without it a frame change asks for no cut.
    tags(door, [](resbuf** x) { xtag_set_int(x, OPENING_TAG_PARL, 1, nullptr); });
    ObjId cas = casing(door);
    link(door, cas);
    // Only the door is chosen, so the casing can reach the casings set only through the door's
    // link.
    choose(door);
    settings().spy = 1;
    long count = 0;
    ASSERT_EQ(swap_opening(&count, 2, 32.0, 1.5, 3.0), 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(block_of(door), "NEW");
    EXPECT_THAT(out(), HasSubstr("\nSPY: Replacing all instances of block \"OLD\" with \"NEW\""));
    rb_owner x(data(door));
    int shape = 0;
    double frame = 0, width = 0, spring = 0;
    xtag_get_int(x.get(), OPENING_TAG_SHAPE, &shape, 0);
    xtag_get_real(x.get(), OPENING_TAG_SPRING, &spring, 0);
    xtag_get_real(x.get(), OPENING_TAG_FRAME, &frame, 0);
    xtag_get_real(x.get(), OPENING_TAG_WIDTH, &width, 0);
    EXPECT_EQ(shape, 2);
    EXPECT_EQ(spring, 1.5);
    EXPECT_EQ(frame, 3.0);
    EXPECT_EQ(width, 32.0);
    // The door gives sills=0; the same cut for a window gives sills=1.
    EXPECT_THAT(calls(), ElementsAre("parl_opening_update sills=0"));
    // The door was stored as 2D and drawing is still 2D, so the header height of 7 is not applied.
    EXPECT_EQ(z_of(door), 10.0);
    EXPECT_TRUE(member(walls, wall, this));
    EXPECT_TRUE(member(casings, cas, this));
}

// Only the width changes: no wall to update and no cut, windows or not.
TEST_F(Swap, WidthAloneTouchesNoWall) {
    ObjId wall = line({0, 0, 0}, {100, 0, 0});
    ObjId win = opening("WINDOW", wall);
    tags(win, [](resbuf** x) { xtag_set_int(x, OPENING_TAG_PARL, 1, nullptr); });
    choose(win);
    // Starting from 5 shows that the swap adds to the caller's count instead of setting it: 5 + 1
    // = 6.
    long count = 5;
    ASSERT_EQ(swap_opening(&count, 1, 40.0), 1);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(size(walls), 0);
    EXPECT_EQ(size(casings), 0);
    EXPECT_THAT(calls(), IsEmpty());
}

TEST_F(Swap, WindowCutKeepsSills) {
    ObjId win = opening("WINDOW", line({0, 0, 0}, {100, 0, 0}));
    tags(win, [](resbuf** x) { xtag_set_int(x, OPENING_TAG_PARL, 1, nullptr); });
    choose(win);
    long count = 0;
    // A new shape alone leaves the cut as it is.
    ASSERT_EQ(swap_opening(&count, 3), 1);
    EXPECT_THAT(calls(), IsEmpty());
    // The insert is already on NEW here, yet it is processed again: the swap goes by the
    // selection, not by the block the insert has now. The frame going from 2 to 2.5 is what asks
    // for the cut.
    ASSERT_EQ(swap_opening(&count, 3, 30.0, 0, 2.5), 1);
    EXPECT_THAT(calls(), ElementsAre("parl_opening_update sills=1"));
}

// One case: the stored mode, the two settings, and the Z and mode expected afterwards. Odd modes
// are the 3D ones. With Z 10 and header 7, mode 4 under draw_3d 1 and simple_2d 1 turns 3D, so Z
// becomes 10 + 7 = 17 and the mode 3.
struct display_row {
    int mode;
    int draw3d;
    int simple2d;
    double z;
    int new_mode;
};

TEST_F(Swap, DisplayModeFollowsTheSettings) {
    const display_row rows[] = {
        {1, 0, 0, 3.0, 4},   // was 3D, now 2D: down by the header height
        {0, 1, 0, 17.0, 5},  // was 2D, now 3D: up
        {4, 1, 1, 17.0, 3},
        {4, 0, 1, 10.0, 4},  // same 3D bit: left as it was
        {5, 1, 0, 10.0, 5},
    };
    ObjId wall = line({0, 0, 0}, {100, 0, 0});
    for (const display_row& row : rows) {
        ObjId door = opening("DOOR", wall);
        tags(door, [&](resbuf** x) { xtag_set_int(x, OBJ_TAG_DISPLAY, row.mode, nullptr); });
        // A fresh set for each row keeps the doors of earlier rows from being swapped again under
        // the new settings.
        ads_ssfree(chosen);
        ads_ssadd(nullptr, nullptr, chosen);
        choose(door);
        settings().draw_3d = row.draw3d;
        settings().simple_2d = row.simple2d;
        long count = 0;
        ASSERT_EQ(swap_opening(&count), 1);
        EXPECT_EQ(z_of(door), row.z) << row.mode << " " << row.draw3d;
        rb_owner x(data(door));
        int mode = -1;
        xtag_get_int(x.get(), OBJ_TAG_DISPLAY, &mode, 0);
        EXPECT_EQ(mode, row.new_mode);
    }
}

// The swap stops at the first insert it cannot do; the ones before stay done.
TEST_F(Swap, StopsAtTheFirstFailure) {
    ObjId wall = line({0, 0, 0}, {100, 0, 0});
    ObjId first = opening("DOOR", wall);
    ObjId in_lines = opening("DOOR", wall);
    ObjId last = opening("DOOR", wall);
    // Only the middle door needs a cut, so the failing tool stops the swap there although all
    // three frames change from 2 to 4.
    tags(in_lines, [](resbuf** x) { xtag_set_int(x, OPENING_TAG_PARL, 1, nullptr); });
    for (ObjId id : {first, in_lines, last}) choose(id);
    parl_result = 0;
    long count = 0;
    EXPECT_EQ(swap_opening(&count, 1, 30.0, 0, 4.0), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(block_of(first), "NEW");
    // A failed cut leaves the insert unmodified, still on its old block.
    EXPECT_EQ(block_of(in_lines), "OLD");
    EXPECT_EQ(block_of(last), "OLD");

    // An insert that is gone.
    ads_name e;
    name_of(first, e);
    ads_entdel(e);
    count = 0;
    // The cut would succeed again, so the failure below comes from the erased insert, which is
    // first in the selection.
    parl_result = 1;
    EXPECT_EQ(swap_opening(&count), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(Swap, CasingsLinkedAndStale) {
    ObjId wall = line({0, 0, 0}, {100, 0, 0});
    ObjId door = opening("DOOR", wall);
    tags(door, [](resbuf** x) { xtag_set_int(x, OPENING_TAG_PARL, 1, nullptr); });
    ObjId good = casing(door);
    link(door, good);
    // One whose opening names another casing, one whose opening was erased.
    ObjId disowned = casing(door);
    ObjId gone_opening = opening("WINDOW", wall);
    ObjId orphan = casing(gone_opening);
    // The link is written before the erase below because tags() has to read and modify a live
    // insert.
    link(gone_opening, orphan);
    ads_name e;
    name_of(gone_opening, e);
    ads_entdel(e);
    // A stale casing comes first, so the test also shows that removing one does not end the swap.
    for (ObjId id : {disowned, good, orphan}) choose(id);

    long count = 0;
    ASSERT_EQ(style_swap_casing_blocks(chosen, "OLD", "NEW", &count, 3.0, walls), 1);
    // Removed casings are not counted, only the one moved to NEW.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(block_of(good), "NEW");
    // The recut gets the old and new casing widths, 2 from casing() and 3 from the call.
    EXPECT_THAT(calls(), ElementsAre("parl_opening_casing_recut 2->3 sills=0"));
    // The wall is found in two steps: the casing's marker names the door, and the door's tag names
    // the wall.
    EXPECT_TRUE(member(walls, wall, this));
    for (ObjId stale : {disowned, orphan}) {
        ads_name s;
        name_of(stale, s);
        EXPECT_FALSE(ent_exists(s));
    }
    const std::string text = out();
    size_t first = text.find("\nStale casing found, removing ...");
    ASSERT_NE(first, std::string::npos);
    // Searching again just past the first match proves a second message, one for each casing
    // removed.
    EXPECT_NE(text.find("\nStale casing found, removing ...", first + 1), std::string::npos);
    rb_owner x(data(good));
    double extra = 0;
    xtag_get_real(x.get(), OPENING_TAG_CASING_WIDTH, &extra, 0);
    EXPECT_EQ(extra, 3.0);
}

TEST_F(Swap, CasingWidthUnchangedNeedsNoCut) {
    ObjId door = opening("WINDOW", line({0, 0, 0}, {100, 0, 0}));
    tags(door, [](resbuf** x) { xtag_set_int(x, OPENING_TAG_PARL, 1, nullptr); });
    ObjId cas = casing(door);
    link(door, cas);
    choose(cas);
    long count = 0;
    // Width 2.0 is what casing() stored, so the block changes without a recut.
    ASSERT_EQ(style_swap_casing_blocks(chosen, "OLD", "NEW", &count, 2.0, walls), 1);
    EXPECT_EQ(count, 1);
    EXPECT_THAT(calls(), IsEmpty());
    parl_result = 0;
    // Swapping back with width 5 needs a recut, and its failure must leave the casing on NEW.
    ASSERT_EQ(style_swap_casing_blocks(chosen, "NEW", "OLD", &count, 5.0, walls), 0);
    EXPECT_EQ(block_of(cas), "NEW");
}

// Without the parallel-line tool neither cut can be renewed: the tool is named and the swap
// stops at the insert that needed it.
TEST_F(Swap, CutsRefusedWithoutTheParallelLineTool) {
    // Both hooks are emptied because openings and casings renew their cuts through different ones.
    planx::test::hooks_double no_parl([](tool_hooks& t) {
        t.parl_update = nullptr;
        t.parl_casing_recut = nullptr;
    });
    const std::string missing = "\nThe Parallel Lines tool is not available in this build.";
    ObjId door = opening("DOOR", line({0, 0, 0}, {100, 0, 0}));
    tags(door, [](resbuf** x) { xtag_set_int(x, OPENING_TAG_PARL, 1, nullptr); });
    ObjId cas = casing(door);
    link(door, cas);
    choose(door);
    long done = 0;
    EXPECT_EQ(swap_opening(&done, 1, 30.0, 0, 4.0), 0);
    EXPECT_EQ(block_of(door), "OLD");
    EXPECT_EQ(out(), missing);

    // A set of its own, since chosen still holds the door and this call is meant for the casing
    // alone.
    ads_name casing_only{0, 0};
    ASSERT_EQ(ads_ssadd(nullptr, nullptr, casing_only), RTNORM);
    ads_name e;
    name_of(cas, e);
    ads_ssadd(e, casing_only, casing_only);
    // Output accumulates between calls, and the comparison below is with the whole text.
    clear_out();
    EXPECT_EQ(style_swap_casing_blocks(casing_only, "OLD", "NEW", &done, 5.0, walls), 0);
    ads_ssfree(casing_only);
    EXPECT_EQ(block_of(cas), "OLD");
    EXPECT_EQ(out(), missing);
    // The same counter went through both refused swaps, so neither counted its insert.
    EXPECT_EQ(done, 0);
}

// The stair swap takes no sizes and no wall or casing set, so the block names and the count are
// all there is to check.
TEST_F(Swap, Stairs) {
    ObjId a = insert("OLD", {0, 0, 0});
    ObjId b = insert("OLD", {5, 0, 0});
    choose(a);
    choose(b);
    long count = 0;
    ASSERT_EQ(style_swap_stair_blocks(chosen, "OLD", "NEW", &count), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(block_of(a), "NEW");
    EXPECT_EQ(block_of(b), "NEW");
}

}  // namespace
