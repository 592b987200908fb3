// Openings as linked pairs: the primitive blocks made exactly, older block names renamed, and the
// links of marker, insert, casing and baseline kept whole by rebinding, copying, flipping and
// deleting.
#include "drawing/ent_read.h"
#include "core/owned.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"
#include "drawing/tbl.h"
#include "drawing/xtag.h"
#include "host/db/db_group.h"
#include "opening_model/opening_ops.h"
#include "walls/walls_fixture.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

using namespace walls_test;
using ::testing::ElementsAre;

// Checks what the opening operations leave in the drawing by reading entities and their extended
// data back through the host. Most tests start from door_in_wall(), which builds a baseline, a
// door insert, an optional casing and a marker whose handles refer to each other. They then run
// one operation and follow the links again to see that each part names its live partners. Links
// are stored as handle strings, so a test turns a handle into an ads_name before it can reach the
// entity, and counts entities where nothing may be left over or lost.
constexpr double pi = 3.14159265358979323846;

// An ads_name is an array and cannot be returned by value, so named() hands it back inside this
// struct.
struct ads_name_holder {
    ads_name e{0, 0};
};

// Keeps every part in two forms: the ads_name that host calls take, and the handle string that is
// written into the other parts' links and compared with them.
class OpeningOps : public WallsTest {
protected:
    ads_name base{}, mark{}, door{}, trim{};
    std::string base_h, mark_h, door_h, trim_h;

    // A door with its marker and casing in a wall along X from the origin, the door 2 to the left.
    void door_in_wall(bool with_casing = true) {
        // The order follows the links: the baseline's handle goes into the door, and the door's
        // handle into the casing and the marker, so each must exist before the part that names it.
        // The door's own links to casing and marker can only be filled in afterwards, through
        // set_link().
        base_h = baseline({0, 0, 0}, {100, 0, 0}, "standard", "A-WALL_BLINE", base);
        opening_insert o;
        o.kind = "DOOR";
        o.width = 36;
        o.offset_in_wall = 2;
        o.baseline = base_h;
        door_h = opening({50, 2, 0}, o, door);
        if (with_casing) {
            trim_h = casing({50, 2, 0}, base_h, door_h, trim);
            set_link(door, xtag_default_app, OPEN_TAG_CASING, trim_h);
        }
        opening_marker m;
        m.kind = "S_DOOR";
        m.baseline = base_h;
        m.insert = door_h;
        mark_h = marker({50, 0, 0}, 0, 36, m, mark);
        set_link(door, xtag_default_app, OPEN_TAG_MARKER, mark_h);
    }
    // Changes one link of an existing entity by reading its whole list, editing the application's
    // data in place and writing the list back. x points into the list that whole owns, so it must
    // not be released on its own, and whole has to live until entmod_list() is done. A failed
    // ASSERT leaves only this helper; the calling test goes on.
    static void set_link(const ads_name e, const char* app, int tag, const std::string& handle) {
        rb_ptr whole;
        resbuf* x = nullptr;  // inside whole
        ASSERT_EQ(xdata_entget(e, app, slot_of(whole), &x), 1);
        xtag_set_handle(&x, tag, handle.c_str(), app);
        ASSERT_EQ(entmod_list(whole.get(), 0, nullptr), 1);
    }
    static ads_name_holder named(const std::string& handle);
    // Counts by walking the drawing from its first entity, which the loop's first ++n accounts
    // for. With three entities n becomes 1, two successful ads_entnext() calls make it 3, and the
    // third call fails and ends the walk. An empty drawing gives 0.
    static int entity_count() {
        int n = 0;
        ads_name e, next;
        if (ads_entnext(nullptr, e) != RTNORM) return 0;
        for (++n; ads_entnext(e, next) == RTNORM; ++n) ads_name_set(next, e);
        return n;
    }
};

ads_name_holder OpeningOps::named(const std::string& handle) {
    ads_name_holder h;
    EXPECT_EQ(ads_handent(handle.c_str(), h.e), RTNORM) << handle;
    return h;
}

// The members of a block definition, as type and points.
std::vector<std::string> members_of(const char* block, ads_point base) {
    tbl_block b;
    tbl_init_block(b);
    EXPECT_EQ(tbl_read_block(block, b, 1, nullptr), 1);
    // The block's base point goes back through the parameter, so each call overwrites the one from
    // the call before.
    ads_point_set(b.base, base);
    std::vector<std::string> out;
    ads_name e;
    ads_name_set(b.first, e);
    // Follows the entities from the block's first one until ENDBLK, an entity that cannot be read,
    // or the end of the chain.
    for (;;) {
        ent_any any;
        if (!ent_read_any(e, any, COORD_WCS, nullptr) || any.type == ET_ENDBLK) break;
        char text[200];
        switch (any.type) {
        case ET_CIRCLE:
            // %g keeps six significant digits, which is why the expected texts read 1e-07 for the
            // radius and 1.5708 for an end angle of half pi.
            std::snprintf(text, sizeof text, "CIRCLE %g,%g,%g r=%g", any.store.circle.center[0],
                          any.store.circle.center[1], any.store.circle.center[2], any.store.circle.radius);
            break;
        case ET_LINE:
            std::snprintf(text, sizeof text, "LINE %g,%g,%g %g,%g,%g", any.store.line.start[0], any.store.line.start[1],
                          any.store.line.start[2], any.store.line.end[0], any.store.line.end[1], any.store.line.end[2]);
            break;
        case ET_ARC:
            std::snprintf(text, sizeof text, "ARC %g,%g,%g r=%g %g..%g", any.store.arc.center[0],
                          any.store.arc.center[1], any.store.arc.center[2], any.store.arc.radius,
                          any.store.arc.start_angle, any.store.arc.end_angle);
            break;
        default: std::snprintf(text, sizeof text, "type %d", any.type);
        }
        out.push_back(text);
        ent_any_free(any);
        ads_name next;
        if (ads_entnext(e, next) != RTNORM) break;
        ads_name_set(next, e);
    }
    return out;
}

// Compares both block definitions member by member, then makes them a second time to see that the
// call still gives 1 but adds nothing.
TEST_F(OpeningOps, PrimitiveBlocksAreMadeExactlyOnce) {
    ASSERT_EQ(opening_make_primitive_blocks(), 1);
    ads_point base;
    EXPECT_THAT(members_of("_NRV_PX_OPEN", base),
                ElementsAre("CIRCLE 0,0,0 r=1e-07", "CIRCLE 0.5,0,0 r=1e-07", "CIRCLE 1,0,0 r=1e-07"));
    // The members span 0 to 1 along X with the base in the middle, so an insert scaled by 36
    // reaches 18 to each side of its point.
    EXPECT_DOUBLE_EQ(base[0], 0.5);
    EXPECT_DOUBLE_EQ(base[1], 0.0);
    std::vector<std::string> swing = members_of("_NRV_PX_SWING", base);
    ASSERT_EQ(swing.size(), 2u);
    EXPECT_EQ(swing[0], "LINE 0,0,0 0,1,0");
    EXPECT_EQ(swing[1], "ARC 0,0,0 r=1 0..1.5708");
    EXPECT_DOUBLE_EQ(base[0], 0.5);
    // Defined blocks are left as they are.
    const int before = entity_count();
    ASSERT_EQ(opening_make_primitive_blocks(), 1);
    EXPECT_EQ(entity_count(), before);
    EXPECT_EQ(members_of("_NRV_PX_OPEN", base).size(), 3u);
}

// Each row lists the blocks defined beforehand and those expected afterwards. An old name is
// changed only while its new name is free: in "old and new" both blocks stay. With no old blocks
// nothing is created.
TEST_F(OpeningOps, OlderBlockNamesAreRenamed) {
    const struct {
        const char* name;
        std::vector<const char*> present;
        std::vector<const char*> after;
    } rows[] = {
        {"old only", {"_NRV_PLANX_PRIM_OPENING"}, {"_NRV_PX_OPEN"}},
        {"both old", {"_NRV_PLANX_PRIM_OPENING", "_NRV_PLANX_DOOR_SWING"}, {"_NRV_PX_OPEN", "_NRV_PX_SWING"}},
        {"old and new", {"_NRV_PLANX_PRIM_OPENING", "_NRV_PX_OPEN"}, {"_NRV_PLANX_PRIM_OPENING", "_NRV_PX_OPEN"}},
        {"none", {}, {}},
    };
    const char* all[] = {"_NRV_PLANX_PRIM_OPENING", "_NRV_PLANX_DOOR_SWING", "_NRV_PX_OPEN", "_NRV_PX_SWING"};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Every row needs a fresh session, or blocks from the row before would still be defined
        // and change the outcome.
        planx::test::reset_session();
        planx::test::register_program();
        for (const char* b : r.present)
            planx::test::add_block(b, {{{0, std::string("CIRCLE")}, {8, std::string("0")}, {10, P{0, 0, 0}},
                                        {40, 1e-7}}});
        opening_rename_old_blocks();
        for (const char* b : all) {
            // Compares as std::string, since comparing the const char* values would compare
            // addresses instead of names.
            bool wanted = std::find_if(r.after.begin(), r.after.end(),
                                       [&](const char* a) { return std::string(a) == b; }) != r.after.end();
            EXPECT_EQ(tbl_exists("BLOCK", b) != 0, wanted) << b;
        }
    }
}

// Renames the block under an existing marker and checks that the marker entity, its handle and the
// links in both directions survive.
TEST_F(OpeningOps, RenamingKeepsTheLinks) {
    planx::test::add_block("_NRV_PLANX_PRIM_OPENING",
                           {{{0, std::string("CIRCLE")}, {8, std::string("0")}, {10, P{0, 0, 0}}, {40, 1e-7}}});
    base_h = baseline({0, 0, 0}, {100, 0, 0}, "standard", "A-WALL_BLINE", base);
    opening_insert o;
    o.kind = "WINDOW";
    o.baseline = base_h;
    door_h = opening({50, 0, 0}, o, door);
    opening_marker m;
    m.kind = "S_WINDOW";
    m.baseline = base_h;
    m.insert = door_h;
    resbuf* x = nullptr;
    opening_marker_encode(m, &x);
    // The marker is put together by hand because it has to refer to the old block name; its links
    // are encoded first and attached as extended data.
    insert_rec old;
    ent_set_text(old.r.h.layer, "A-WALL_BLINE");
    ent_set_text(old.r.block, "_NRV_PLANX_PRIM_OPENING");
    old.r.point[0] = 50;
    old.r.xscale = 60;
    old.set_xdata(x);
    ASSERT_EQ(entmake_insert(old.r, ENT_MAKE, COORD_WCS), 1);
    ASSERT_EQ(ads_entlast(mark), RTNORM);
    mark_h = handle_of(mark);
    set_link(door, xtag_default_app, OPEN_TAG_MARKER, mark_h);

    opening_rename_old_blocks();
    insert_rec now;
    int found = 0;
    ASSERT_EQ(ent_read_insert(mark, now.r, COORD_WCS, wall_baseline_app, &found), 1);
    EXPECT_STREQ(now.r.block, "_NRV_PX_OPEN");
    // The same handle shows that the marker was kept and not replaced by a new insert, which would
    // have left the door's link dead.
    EXPECT_EQ(handle_of(mark), mark_h);
    EXPECT_EQ(link_of(mark, wall_baseline_app, OPEN_TAG_INSERT), door_h);
    EXPECT_EQ(link_of(door, xtag_default_app, OPEN_TAG_MARKER), mark_h);
    ads_name found_base;
    ASSERT_EQ(wall_get_baseline(door, found_base), 1);
    EXPECT_TRUE(ads_name_equal(found_base, base));
}

// The call is given only the marker; the door is reached through the marker's insert link and the
// casing through the door's casing link, and all three must end up naming the new baseline.
TEST_F(OpeningOps, RebindingNamesTheNewBaselineEverywhere) {
    door_in_wall();
    const std::string other = baseline({0, 50, 0}, {100, 50, 0}, "standard");
    ASSERT_EQ(opening_rebind_baseline(mark, other.c_str()), 1);
    EXPECT_EQ(link_of(mark, wall_baseline_app, WALL_TAG_BASELINE), other);
    EXPECT_EQ(link_of(door, xtag_default_app, WALL_TAG_BASELINE), other);
    EXPECT_EQ(link_of(trim, xtag_default_app, WALL_TAG_BASELINE), other);
    EXPECT_EQ(link_of(mark, wall_baseline_app, OPEN_TAG_INSERT), door_h) << "the pair stays linked";
    EXPECT_EQ(link_of(door, xtag_default_app, OPEN_TAG_MARKER), mark_h);

    // Without its casing the door is still rebound; the dead link is written as "0".
    ads_entdel(trim);
    ASSERT_EQ(opening_rebind_baseline(mark, base_h.c_str()), 1);
    EXPECT_EQ(link_of(door, xtag_default_app, WALL_TAG_BASELINE), base_h);
    EXPECT_EQ(link_of(door, xtag_default_app, OPEN_TAG_CASING), "0");

    // A marker whose insert is gone is stale.
    ads_entdel(door);
    EXPECT_EQ(opening_rebind_baseline(mark, other.c_str()), 0);
    // The refused call must not leave the marker half changed, so it still names the baseline from
    // the last successful rebinding.
    EXPECT_EQ(link_of(mark, wall_baseline_app, WALL_TAG_BASELINE), base_h);
    EXPECT_EQ(opening_rebind_baseline(base, other.c_str()), 0) << "no marker data";
}

// Copies marker, door and casing to another baseline, then walks from the new marker to the new
// door to the new casing, checking that no link leads back to an original.
TEST_F(OpeningOps, CopiesAreLinkedToEachOtherAndTheNewBaseline) {
    door_in_wall();
    ads_name other;
    const std::string other_h = baseline({0, 50, 0}, {100, 50, 0}, "standard", "A-WALL_BLINE", other);
    ads_name collect;
    ASSERT_EQ(ads_ssadd(nullptr, nullptr, collect), RTNORM);
    // The two points give the direction and the last argument the distance: along Y by 50, the
    // marker goes from (50, 0) to (50, 50) and the door from (50, 2) to (50, 52).
    const ads_point from = {0, 0, 0}, to = {0, 1, 0};
    ASSERT_EQ(opening_copy_displaced(mark, collect, other_h.c_str(), from, to, 50.0), 1);

    int32_t n = 0;
    ads_sslength(collect, &n);
    // Three entities are made, but only the new marker is put into the set; the others are found
    // through its links.
    ASSERT_EQ(n, 1);
    ads_name new_mark;
    ads_ssname(collect, 0, new_mark);
    EXPECT_FALSE(ads_name_equal(new_mark, mark));
    const std::string new_door_h = link_of(new_mark, wall_baseline_app, OPEN_TAG_INSERT);
    ads_name_holder new_door = named(new_door_h);
    const std::string new_trim_h = link_of(new_door.e, xtag_default_app, OPEN_TAG_CASING);
    ads_name_holder new_trim = named(new_trim_h);
    EXPECT_NE(new_door_h, door_h);
    EXPECT_NE(new_trim_h, trim_h);

    EXPECT_EQ(link_of(new_mark, wall_baseline_app, WALL_TAG_BASELINE), other_h);
    EXPECT_EQ(link_of(new_door.e, xtag_default_app, WALL_TAG_BASELINE), other_h);
    EXPECT_EQ(link_of(new_door.e, xtag_default_app, OPEN_TAG_MARKER), handle_of(new_mark));
    EXPECT_EQ(link_of(new_trim.e, xtag_default_app, WALL_TAG_BASELINE), other_h);
    EXPECT_EQ(link_of(new_trim.e, xtag_default_app, OPEN_TAG_INSERT), new_door_h);
    EXPECT_EQ(point_of(new_mark), (P{50, 50, 0}));
    EXPECT_EQ(point_of(new_door.e), (P{50, 52, 0}));
    EXPECT_EQ(point_of(new_trim.e), (P{50, 52, 0}));
    // The door's records came along; the originals are as they were.
    rb_ptr ade(data_of(new_door.e, "ADE"));
    ASSERT_NE(ade.get(), nullptr);
    EXPECT_STREQ(ade->rbnext->rbnext->resval.rstring, "_NRV|door|cost=12");
    EXPECT_EQ(link_of(door, xtag_default_app, OPEN_TAG_MARKER), mark_h);
    EXPECT_EQ(link_of(trim, xtag_default_app, OPEN_TAG_INSERT), door_h);
    EXPECT_EQ(point_of(door), (P{50, 2, 0}));
    ads_ssfree(collect);
}

// With the casing link set to "0" the copy must still succeed, adding exactly two entities. The
// marker moves 10 along X, from 50 to 60.
TEST_F(OpeningOps, ACopyWithoutALiveCasingIsMarkerAndInsert) {
    door_in_wall(false);
    set_link(door, xtag_default_app, OPEN_TAG_CASING, "0");
    ads_name collect;
    ads_ssadd(nullptr, nullptr, collect);
    const int before = entity_count();
    const ads_point from = {0, 0, 0}, to = {1, 0, 0};
    ASSERT_EQ(opening_copy_displaced(mark, collect, base_h.c_str(), from, to, 10.0), 1);
    EXPECT_EQ(entity_count(), before + 2);
    ads_name new_mark;
    ads_ssname(collect, 0, new_mark);
    EXPECT_EQ(point_of(new_mark), (P{60, 0, 0}));
    ads_ssfree(collect);
}

TEST_F(OpeningOps, AStaleMarkerIsNotCopied) {
    door_in_wall();
    ads_entdel(door);
    ads_name collect;
    ads_ssadd(nullptr, nullptr, collect);
    const int before = entity_count();
    const ads_point from = {0, 0, 0}, to = {1, 0, 0};
    EXPECT_EQ(opening_copy_displaced(mark, collect, base_h.c_str(), from, to, 10.0), 0);
    EXPECT_EQ(entity_count(), before) << "the new marker is deleted again";
    // Starts at -1 so that the 0 checked below must have come from ads_sslength().
    int32_t n = -1;
    ads_sslength(collect, &n);
    EXPECT_EQ(n, 0);
    ads_ssfree(collect);
}

// The door starts at y = 2, left of a baseline running along +X. Once the baseline runs the other
// way its left is the -Y side, so the flip has to bring the door to y = -2, with x and the marker
// link unchanged.
TEST_F(OpeningOps, FlippingMovesTheDoorToTheOtherSide) {
    door_in_wall();
    EXPECT_NEAR(opening_baseline_angle(door), 0.0, 1e-12);
    // The baseline reversed: its left is now the other side.
    wall_baseline b;
    ASSERT_EQ(wall_baseline_read(base, b, COORD_WCS), 1);
    // Both ends have y = 0, so exchanging the x values alone reverses the line and turns its angle
    // from 0 to pi.
    std::swap(b.line.r.start[0], b.line.r.end[0]);
    ASSERT_EQ(wall_baseline_write(b, ENT_MODIFY, COORD_WCS), 1);
    EXPECT_NEAR(opening_baseline_angle(door), pi, 1e-12);
    opening_flip_in_wall_offset(mark);
    P at = point_of(door);
    EXPECT_NEAR(at[0], 50, 1e-9);
    EXPECT_NEAR(at[1], -2, 1e-9);
    EXPECT_EQ(link_of(door, xtag_default_app, OPEN_TAG_MARKER), mark_h);
}

// The line rises 30 * tan(pi / 6) over a run of 30, so its angle is pi / 6 wherever the opening
// itself stands.
TEST_F(OpeningOps, TheBaselineAngleOfAnOpening) {
    ads_name sloped;
    const std::string h = baseline({0, 0, 0}, {30, 30 * std::tan(pi / 6), 0}, "standard", "A-WALL_BLINE", sloped);
    opening_insert o;
    o.kind = "WINDOW";
    o.baseline = h;
    ads_name w;
    opening({1, 1, 0}, o, w);
    EXPECT_NEAR(opening_baseline_angle(w), pi / 6, 1e-12);
    // An opening that names no baseline has an angle of exactly 0.
    o.baseline.clear();
    ads_name loose;
    opening({1, 1, 0}, o, loose);
    EXPECT_EQ(opening_baseline_angle(loose), 0.0);
}

// Erasing through the marker also erases the door and the casing it leads to, but not the
// baseline, which the wall still needs.
TEST_F(OpeningOps, DeletingAnOpeningTakesItsParts) {
    door_in_wall();
    ads_name set;
    ads_ssadd(mark, nullptr, set);
    // Passing the same set as source and result adds the baseline to the existing set.
    ads_ssadd(base, set, set);
    EXPECT_EQ(marker_erase(mark, set), 1);
    EXPECT_FALSE(ent_exists(mark));
    EXPECT_FALSE(ent_exists(door));
    EXPECT_FALSE(ent_exists(trim));
    EXPECT_TRUE(ent_exists(base));
    // The erased marker must also leave the selection set, so that a caller working through the
    // set does not meet a deleted entity; the baseline stays a member.
    EXPECT_NE(ads_ssmemb(mark, set), RTNORM);
    EXPECT_EQ(ads_ssmemb(base, set), RTNORM);
    ads_ssfree(set);
}

}  // namespace
