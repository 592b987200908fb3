// Casing inserts on doors, windows and custom openings: linked both ways, one casing per
// opening, blocks shared by equal openings, the insert's place and scale, removal, stale
// casings, the face turned by Modify, and blocks gone from the drawing.
#include "app/pick.h"
#include "core/owned.h"
#include "core/rbuf.h"
#include "core/settings.h"
#include "drawing/ent_read.h"
#include "drawing/owned_rec.h"
#include "drawing/style_guard.h"
#include "drawing/style_kind.h"
#include "drawing/xtag.h"
#include "opening_model/parl_cut.h"
#include "openings/casings/casing_block.h"
#include "openings/casings/casing_insert.h"
#include "openings/casings/casing_style.h"
#include "openings/op_state.h"
#include "openings/test_casing_fixture.h"
#include "support/drawing_builder.h"

#include <algorithm>
#include <cmath>

#include <gmock/gmock.h>

namespace {

using namespace casing_test;

// Cases openings drawn into a test drawing and judges the result mainly by what is then stored in
// that drawing. add_opening draws the openings, case_them gathers them into a selection set for
// the write, and the checks follow the handles in the extended data from opening to casing and
// back. The record rec and the set walls last for a whole test, so a style changed in rec affects
// the next write and walls gathers entries over successive calls. SetUp picks the 2D look and
// loads the styles first, since the write takes its style from them.
class CasingInsert : public CasingTest {
protected:
    // Collects the walls that a write, a rebuild or a removal wants updated. No test empties it,
    // so its length covers the calls made so far.
    ss_owner walls;
    void SetUp() override {
        CasingTest::SetUp();
        use(in_2d);
        load_styles();
        ss_new(walls.ss);
    }
    // Cases the openings; the result of the write.
    int case_them(std::initializer_list<const int64_t*> openings) {
        // The set is released on return. ads_ssadd gets it as both source and result, which adds
        // to it in place instead of making a new set.
        ss_owner set;
        ss_new(set.ss);
        for (const int64_t* e : openings) ads_ssadd(const_cast<int64_t*>(e), set.ss, set.ss);
        return casing_insert_write(rec, set.ss, walls.ss);
    }
    // The insert read into rec, which releases its extended data.
    static ent_insert& read(const std::string& handle, insert_rec& rec) {
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that has a result. The reference handed back points into the
        // caller's record, which must outlive it.
        ads_name e;
        EXPECT_EQ(ads_handent(handle.c_str(), e), RTNORM) << handle;
        int found = 0;
        EXPECT_EQ(ent_read_insert(e, rec.r, COORD_STORED, xtag_default_app, &found), 1);
        return rec.r;
    }
    static int32_t length(const ads_name ss) {
        int32_t n = 0;
        ss_length(ss, &n);
        return n;
    }
    // The one casing of the drawing and the opening it is linked with both ways.
    void expect_linked(const ads_name opening) {
        // A failing ASSERT leaves only this helper, and the calling test goes on. Both directions
        // are compared, as a replaced casing could leave one of the two handles pointing at the
        // old insert.
        const std::vector<std::string> casings = inserts_of_kind("CASING");
        ASSERT_EQ(casings.size(), 1u);
        EXPECT_EQ(link_of(opening, 18818), casings[0]);
        ads_name c;
        ASSERT_EQ(ads_handent(casings[0].c_str(), c), RTNORM);
        EXPECT_EQ(link_of(c, 18807), handle_of(opening));
    }
};

TEST_F(CasingInsert, EachOpeningKindGetsOneLinkedCasing) {
    // For a custom opening the bottom piece depends on where its foot lies, header less height: 80
    // - 80 = 0 gives none, 90 - 40 = 50 gives one.
    const struct {
        opening_case spec;
        int bottom;
        double xscale;
    } rows[] = {
        {{.kind = "DOOR"}, 0, 1},
        {{.kind = "WINDOW", .height = 48, .header = 84}, 1, 1},
        // A custom opening reaching the floor has no bottom piece; a scaled one a casing at scale 1.
        {{.kind = "CUSTOM_OPENING", .height = 80, .header = 80, .xscale = 2}, 0, 1},
        {{.kind = "CUSTOM_OPENING", .height = 40, .header = 90}, 1, 1},
    };
    for (const auto& r : rows) {
        ads_name o;
        add_opening(r.spec, 0, o);
        ASSERT_EQ(case_them({o}), 1) << r.spec.kind;
        expect_linked(o);
        ads_name c;
        const std::string handle = link_of(o, 18818);
        ASSERT_EQ(ads_handent(handle.c_str(), c), RTNORM);
        insert_rec read_ci;
        const ent_insert& ci = read(handle, read_ci);
        // Starts at -1, which no row expects, so a read that leaves it untouched shows up as a
        // failure.
        int bottom = -1;
        xtag_get_int(ci.xdata, 18820, &bottom, 0);
        EXPECT_EQ(bottom, r.bottom) << r.spec.kind;
        EXPECT_DOUBLE_EQ(ci.xscale, r.xscale) << r.spec.kind;
        // The width stored here is how far the casing reaches past the frame: the standard width 4
        // less the offset 0.75 gives 3.25.
        double extra = 0;
        xtag_get_real(ci.xdata, 18817, &extra, 0);
        EXPECT_DOUBLE_EQ(extra, 3.25) << r.spec.kind;
        // Both go before the next round, which again draws at x = 0 and expects a single casing in
        // the drawing.
        ads_entdel(c);
        ads_entdel(o);
    }
    EXPECT_EQ(length(walls.ss), 4) << "each opening's wall is to be updated";
}

TEST_F(CasingInsert, RecasingLeavesOneCasing) {
    ads_name door;
    add_opening({}, 0, door);
    ASSERT_EQ(case_them({door}), 1);
    const std::string first = link_of(door, 18818);
    ASSERT_EQ(case_them({door}), 1);
    expect_linked(door);
    // The changed handle shows that recasing makes a new insert and drops the old one instead of
    // editing it, so an entity name kept from before the call no longer leads to the door's
    // casing.
    EXPECT_NE(link_of(door, 18818), first);
}

TEST_F(CasingInsert, EqualOpeningsShareABlockAndAGoneBlockIsRebuilt) {
    // The widths are 36, 36 and 30 with the rest equal, so three casings need two blocks.
    ads_name a, b, c;
    add_opening({}, 0, a);
    add_opening({}, 100, b);
    add_opening({.width = 30}, 200, c);
    ASSERT_EQ(case_them({a, b, c}), 1);
    insert_rec read_a, read_b, read_c;
    const ent_insert &ca = read(link_of(a, 18818), read_a), &cb = read(link_of(b, 18818), read_b),
                     &cc = read(link_of(c, 18818), read_c);
    EXPECT_STREQ(ca.block, cb.block);
    EXPECT_STRNE(ca.block, cc.block);
    EXPECT_EQ(rec.styles.find("standard")->blocks.size(), 2u);

    // A listed block that is no longer in the drawing leaves the list.
    style_entry* style = rec.styles.find("standard");
    // Gives the front entry a name the drawing does not have. The lookup below asks with c's width
    // of 30 and expects a miss, so the test relies on c's entry standing first in the list.
    style->blocks.front().name = "*U999";
    std::string name;
    EXPECT_EQ(casing_block_find("standard", 80, 30, 1, 30, 1.5, 1.0, 0, 0, name), 0);
    EXPECT_EQ(style->blocks.size(), 1u);
}

TEST_F(CasingInsert, BlockKeyTellsTheFacesApart) {
    ads_name door;
    add_opening({}, 0, door);
    ASSERT_EQ(case_them({door}), 1);
    std::string name;
    const double fd = 1.0;  // no door styles: frame depth 1
    // The values the door was cased with. The queries after it change one thing at a time, so each
    // miss is due to that one value.
    EXPECT_EQ(casing_block_find("standard", 80, 36, 1, 30, 1.5, fd, 0, 0, name), 1);
    EXPECT_EQ(casing_block_find("standard", 80, 36, 1, 30, 1.5, fd, 0, 1, name), 0);
    EXPECT_EQ(casing_block_find("standard", 80, 36, 1, 30, 1.5, fd, 1, 0, name), 0);
    // The arguments are the same as in the query that hit; the miss comes from the setting alone,
    // which therefore belongs to the key along with the arguments.
    planx::settings().simple_2d = 1;
    EXPECT_EQ(casing_block_find("standard", 80, 36, 1, 30, 1.5, fd, 0, 0, name), 0);
}

TEST_F(CasingInsert, InsertionPointFollowsTheDisplayMode) {
    // An opening drawn in 3D stands at its header height (80), one drawn in 2D at 0.
    const struct {
        look now;
        int display;
        double z;
    } rows[] = {{in_2d, 5, 0.0}, {in_2d, 4, 0.0}, {simple_2d, 2, 0.0}, {in_3d, 4, 80.0}, {in_3d, 5, 80.0}};
    // Display values 4 and 5 occur under both looks with different heights, so it is the current
    // look that decides the z and not the number alone.
    for (const auto& r : rows) {
        // The look has to be set before the opening is drawn and cased, and stays in force until
        // casing_display_mode is asked at the end of the round.
        use(r.now);
        ads_name o;
        add_opening({.display = r.display}, 0, o);
        ASSERT_EQ(case_them({o}), 1);
        insert_rec read_c;
        const ent_insert& c = read(link_of(o, 18818), read_c);
        EXPECT_DOUBLE_EQ(c.point[2], r.z) << r.display;
        int mode = 0;
        xtag_get_int(c.xdata, 12022, &mode, 0);
        EXPECT_EQ(mode, casing_display_mode());
    }
}

TEST_F(CasingInsert, RemoveDeletesTheCasingAndTheLink) {
    ads_name door;
    add_opening({}, 0, door);
    ASSERT_EQ(case_them({door}), 1);
    ads_name c;
    ASSERT_EQ(ads_handent(link_of(door, 18818).c_str(), c), RTNORM);
    ss_owner set;
    ss_new(set.ss);
    ads_ssadd(c, set.ss, set.ss);
    // A fresh set, since walls already holds the wall from the casing step; the length of 1
    // checked below then comes from the removal alone.
    ss_owner more;
    ss_new(more.ss);
    ASSERT_EQ(casing_remove_set(set.ss, more.ss), 1);
    EXPECT_TRUE(inserts_of_kind("CASING").empty());
    EXPECT_EQ(link_of(door, 18818), "");
    EXPECT_EQ(length(more.ss), 1);
}

TEST_F(CasingInsert, ModifyTurnsTheFaceAndDropsStaleCasings) {
    ads_name door, other;
    add_opening({}, 0, door);
    add_opening({}, 100, other);
    ASSERT_EQ(case_them({door, other}), 1);
    ads_name c;
    ASSERT_EQ(ads_handent(link_of(door, 18818).c_str(), c), RTNORM);
    ss_owner set;
    ss_new(set.ss);
    ads_ssadd(c, set.ss, set.ss);
    long count = 0;
    // A flip of 1 turns the face relative to its present side and 0 leaves it. From a yscale of 1
    // the rounds give -1, -1 and 1, so each row depends on the one before.
    const struct {
        int flip;
        double yscale;
    } rows[] = {{1, -1}, {0, -1}, {1, 1}};
    for (const auto& r : rows) {
        rec.flip = r.flip;
        ASSERT_EQ(casing_modify_set(rec, set.ss, &count, walls.ss, 0), 1);
        EXPECT_EQ(count, 1);
        // The casing is found again under the same handle, so Modify keeps the entity and the set
        // stays usable for the next round.
        insert_rec read_ci;
        const ent_insert& ci = read(handle_of(c), read_ci);
        EXPECT_DOUBLE_EQ(ci.yscale, r.yscale) << r.flip;
    }
    // rec is used again below, and a flip left at 1 would carry over into those calls.
    rec.flip = 0;
    // The other door now names another casing: the first one of it is stale.
    ads_name stale;
    // The name is taken before the other door is cased again; afterwards its link leads to the new
    // casing.
    ASSERT_EQ(ads_handent(link_of(other, 18818).c_str(), stale), RTNORM);
    ASSERT_EQ(case_them({other}), 1);
    ss_owner again;
    ss_new(again.ss);
    ads_ssadd(stale, again.ss, again.ss);
    ASSERT_EQ(casing_modify_set(rec, again.ss, &count, walls.ss, 1), 1);
    // A stale casing is not an error: the call still returns 1, and the count tells that nothing
    // was rebuilt. What remains is the door's casing and the other door's new one.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(inserts_of_kind("CASING").size(), 2u);
}

// The x of every LINE across the lines (a jamb of a cut), in order.
std::vector<double> jambs() {
    std::vector<double> out;
    ads_name e;
    // ads_entnext starts at the first entity when given a null name, then steps on from e and
    // overwrites it with the next.
    for (int more = ads_entnext(nullptr, e) == RTNORM; more; more = ads_entnext(e, e) == RTNORM) {
        // The list is owned for one round only; the groups looked up below point into it and must
        // not be kept.
        const rb_ptr list{ads_entget(e)};
        const resbuf* type = list ? ent_assoc(list.get(), 0) : nullptr;
        const resbuf* a = list ? ent_assoc(list.get(), 10) : nullptr;
        const resbuf* b = list ? ent_assoc(list.get(), 11) : nullptr;
        // Equal x at both ends picks out the jambs and passes over the wall lines, which run along
        // x. The values are rounded to six decimals so that the tests can compare whole vectors
        // exactly.
        if (type && std::string(type->resval.rstring) == "LINE" && a && b &&
            std::fabs(a->resval.rpoint[0] - b->resval.rpoint[0]) < 1e-9)
            out.push_back(std::round(a->resval.rpoint[0] * 1e6) / 1e6);
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(CasingInsert, CutInParallelLinesFollowsTheCasing) {
    planx::test::add_line({-100, 3, 0}, {100, 3, 0});
    planx::test::add_line({-100, -3, 0}, {100, -3, 0});
    // The door stands between two loose lines instead of in a wall, so the casing has to cut the
    // lines itself and the walls set stays empty.
    ads_name door;
    add_opening({.display = 4, .in_wall = false}, 0, door);
    {
        insert_rec o;
        int found = 0;
        ASSERT_EQ(ent_read_insert(door, o.r, COORD_STORED, xtag_default_app, &found), 1);
        ads_point box[4];
        parl_opening_box(o.r, 0.0, false, false, box);
        ASSERT_EQ(parl_opening_break(box[0], box[1], box[2], box[3], 0), 1);
    }
    using v = std::vector<double>;
    // The door runs from 0 to 36 and its frame adds 1.5 on each side.
    EXPECT_EQ(jambs(), (v{-1.5, 37.5}));
    // The standard casing cuts 4 - 0.75 wider on each side.
    ASSERT_EQ(case_them({door}), 1);
    EXPECT_EQ(jambs(), (v{-4.75, 40.75}));
    EXPECT_EQ(length(walls.ss), 0);

    // A wider style: the rebuild that only updates still re-cuts, as the stored width changes.
    style_entry* style = rec.styles.find("standard");
    // The style is loaded into rec, changed there and written back over its own data. The old list
    // is dropped before the new one is built in its place, and the block list is passed along so
    // that it goes into the new data.
    casing_style_from_xdata(rec, style->xdata.get());
    rec.size(CASING_EB_WIDTH) = 6;
    style->xdata.reset();
    casing_style_to_xdata(rec, "standard", slot_of(style->xdata), &style->blocks);
    ads_name c;
    ASSERT_EQ(ads_handent(link_of(door, 18818).c_str(), c), RTNORM);
    ss_owner set;
    ss_new(set.ss);
    ads_ssadd(c, set.ss, set.ss);
    long count = 0;
    ASSERT_EQ(casing_modify_set(rec, set.ss, &count, walls.ss, 1), 1);
    // The reach is now 6 - 0.75 = 5.25 past the frame, which puts the jambs at -1.5 - 5.25 = -6.75
    // and 37.5 + 5.25 = 42.75.
    EXPECT_EQ(jambs(), (v{-6.75, 42.75}));
    insert_rec read_ci;
    const ent_insert& ci = read(handle_of(c), read_ci);
    double extra = 0;
    xtag_get_real(ci.xdata, 18817, &extra, 0);
    EXPECT_DOUBLE_EQ(extra, 5.25);

    // Removing the casing narrows the cut back to the door and its frame.
    ASSERT_EQ(casing_remove_set(set.ss, walls.ss), 1);
    EXPECT_EQ(jambs(), (v{-1.5, 37.5}));
}

TEST_F(CasingInsert, AFailedCasingKeepsTheOldOne) {
    ads_name door;
    add_opening({}, 0, door);
    ASSERT_EQ(case_them({door}), 1);
    const std::string first = link_of(door, 18818);
    // The style's insert component on a layer the host refuses: the new casing cannot be made.
    style_entry* style = rec.styles.find("standard");
    casing_style_from_xdata(rec, style->xdata.get());
    nlist* main = nlist_find_real(rec.props.get(), CASING_PART_MAIN);
    main->INT1 = 1;
    // Angle brackets are not allowed in a layer name, so an insert on this layer is refused.
    nlist_set_str(&main->STR3, "bad<layer>");
    style->xdata.reset();
    casing_style_to_xdata(rec, "standard", slot_of(style->xdata), &style->blocks);
    clear_output();
    EXPECT_EQ(case_them({door}), 0);
    EXPECT_THAT(output(), ::testing::HasSubstr("Real block insertion failed."));
    // The old casing and its link may be given up only once the new insert exists; in the other
    // order a refusal would leave the door without a casing.
    expect_linked(door);
    EXPECT_EQ(link_of(door, 18818), first);
}

// The casings' own component gives their inserts' layer, whether the casing needs a new block or
// finds one (the openings stand on layer 0).
TEST_F(CasingInsert, CasingsTakeTheirOwnComponentsLayer) {
    style_entry* style = rec.styles.find("standard");
    casing_style_from_xdata(rec, style->xdata.get());
    nlist* main = nlist_find_real(rec.props.get(), CASING_PART_MAIN);
    main->INT1 = 1;
    nlist_set_str(&main->STR3, "A-CASE");
    style->xdata.reset();
    casing_style_to_xdata(rec, "standard", slot_of(style->xdata), &style->blocks);
    ads_name a, b;
    add_opening({}, 0, a);
    add_opening({}, 100, b);
    // Two separate writes: the first has to make the block, the second finds it because the doors
    // are equal.
    ASSERT_EQ(case_them({a}), 1);
    ASSERT_EQ(case_them({b}), 1);
    // The names decay to pointers in this list, so o == a compares addresses and tells the message
    // which door failed.
    for (const int64_t* o : {a, b}) {
        insert_rec read_c;
        const ent_insert& c = read(link_of(o, 18818), read_c);
        EXPECT_STREQ(c.h.layer, "A-CASE") << (o == a ? "new block" : "block found");
    }
}

TEST_F(CasingInsert, OtherEntitiesAreFilteredOut) {
    ads_name door, stair;
    add_opening({}, 0, door);
    add_opening({.kind = "STAIR"}, 100, stair);
    clear_output();
    // The stair comes first in the set, so the door is cased only if the write goes on after
    // passing over an entity.
    ASSERT_EQ(case_them({stair, door}), 1);
    EXPECT_THAT(output(), ::testing::HasSubstr("Non door, window or custom opening enitity filtered out."));
    EXPECT_EQ(inserts_of_kind("CASING").size(), 1u);
}

TEST_F(CasingInsert, ReadingACasingBack) {
    ads_name window;
    add_opening({.kind = "WINDOW", .width = 30, .height = 48, .header = 84, .frame = 2, .spring = 12, .shape = 5},
                0, window);
    ASSERT_EQ(case_them({window}), 1);
    insert_rec read_c;
    ent_insert& c = read(link_of(window, 18818), read_c);
    // The window's foot is at 84 - 48 = 36. No window style is loaded, so the frame depth falls
    // back to 1.
    casing_values v;
    ASSERT_EQ(casing_read_xdata(c.xdata, v), 1);
    EXPECT_EQ(v.style, "standard");
    EXPECT_EQ(v.display_mode, 4);
    EXPECT_DOUBLE_EQ(v.height, 48);
    EXPECT_DOUBLE_EQ(v.width, 30);
    EXPECT_DOUBLE_EQ(v.spring, 12);
    EXPECT_DOUBLE_EQ(v.header, 84);
    EXPECT_EQ(v.shape, 5);
    EXPECT_DOUBLE_EQ(v.frame_width, 2);
    EXPECT_DOUBLE_EQ(v.frame_depth, 1);
    EXPECT_EQ(v.bottom, 1);
    // Without 18820 a window's casing has a bottom piece, a door's none; a dead link reads nothing.
    xtag_delete(&c.xdata, 18820);
    ASSERT_EQ(casing_read_xdata(c.xdata, v), 1);
    EXPECT_EQ(v.bottom, 1);
    // The reading needs the opening behind the link, and a handle of 0 names no entity. These
    // edits touch the list in memory, not the drawing.
    xtag_set_handle(&c.xdata, 18807, "0", xtag_default_app);
    EXPECT_EQ(casing_read_xdata(c.xdata, v), 0);
}

}  // namespace
