// Baselines and the entities generated from them: every group of the baseline record written and
// read back, zero lengths refused, the list of generated handles kept and erased, and the lookup
// from any part of a wall to its baseline.
#include "drawing/entmake.h"
#include "core/owned.h"
#include "drawing/xtag.h"
#include "wall_engine/wall_generated.h"
#include "walls/walls_fixture.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>

namespace {

using namespace walls_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Writes baselines, generated-entity lists and openings through the storage functions, then checks
// them by reading back from the drawing. Most tests build an entity, keep its ads_name or handle,
// change its data through one function and read it again with wall_baseline_read, so the checks
// see what was stored and not what was held in memory. Handles tie the entities together: a
// baseline lists what was generated from it, and walls, openings and markers name their baseline
// under tag 13000. The lists distinguish a live handle, an erased entity's handle and "0", so
// several tests make spare LINEs just to have live handles to store.
class WallStorage : public WallsTest {};

TEST_F(WallStorage, EveryGroupRoundTrips) {
    // The UCS it is drawn in: turned 30 degrees about the world X axis, moved off the origin.
    host::sv_set_point("ucsorg", {5, -2, 1});
    // The two directions are unit vectors at right angles, with y = (0, cos 30, sin 30). A
    // component of 0.5 in z shows below that the direction itself was stored and not a plan
    // version of it.
    host::sv_set_point("ucsxdir", {1, 0, 0});
    host::sv_set_point("ucsydir", {0, 0.8660254037844386, 0.5});
    ads_name one, two;
    // Two LINEs that exist only to supply live handles for the links. Both must be made before the
    // baseline, because ads_entlast is used again after the write to find the baseline itself.
    planx::test::add_line({0, 1, 0}, {1, 1, 0});
    ads_entlast(one);
    planx::test::add_line({0, 2, 0}, {1, 2, 0});
    ads_entlast(two);
    wall_baseline b;
    ent_set_text(b.line.r.h.layer, "A-WALL_BLINE");
    b.line.r.end[0] = 120.0;
    b.line.r.end[1] = 10.0;
    // The text case differs on purpose from what is read back: the style comes back in lower case
    // as "exterior" and the layer in upper case as "A-WALL".
    b.style = "Exterior";
    b.start_height = 0.0;  // kept as the least height
    b.end_height = 84.5;
    b.layer = "a-wall";
    wall_ucs_current(b.ucs);
    b.handle = handle_of(one);
    // Two live handles, newer one first, then one that names no entity. Reading them back in this
    // same order shows that the list is not sorted, and that a dead entry keeps its place instead
    // of being dropped.
    b.generated = {handle_of(two), handle_of(one), "FFFF"};
    ASSERT_EQ(wall_baseline_write(b, ENT_MAKE, COORD_WCS), 1);
    ads_name e;
    ASSERT_EQ(ads_entlast(e), RTNORM);

    wall_baseline back;
    ASSERT_EQ(wall_baseline_read(e, back, COORD_WCS), 1);
    EXPECT_EQ(back.kind, "BASELINE");
    EXPECT_EQ(back.style, "exterior");
    EXPECT_DOUBLE_EQ(back.start_height, wall_min_height);
    EXPECT_DOUBLE_EQ(back.end_height, 84.5);
    EXPECT_EQ(back.layer, "A-WALL");
    EXPECT_EQ(back.has_ucs, 1);
    EXPECT_DOUBLE_EQ(back.ucs.origin[0], 5.0);
    EXPECT_DOUBLE_EQ(back.ucs.ydir[2], 0.5);
    EXPECT_EQ(back.handle, handle_of(one));
    EXPECT_THAT(back.generated, ElementsAre(handle_of(two), handle_of(one), "0")) << "a dead link is stored as \"0\"";
    EXPECT_DOUBLE_EQ(back.line.r.end[0], 120.0);
    // The items in the stored order.
    rb_ptr x(data_of(e, wall_baseline_app));
    std::vector<int> tags;
    // A group starts with a 1070 item holding its tag, and the value follows. A 1070 with another
    // 1070 after it is passed over, so a group whose value is itself a 1070 would be missing from
    // this list, tag and value alike.
    for (resbuf* rb = x.get(); rb; rb = rb->rbnext)
        if (rb->restype == 1070 && rb->rbnext && rb->rbnext->restype != 1070) tags.push_back(rb->resval.rint);
    // The order is the stored one and not a numeric one: 10001 comes second, and 13000 and 13001
    // come last.
    EXPECT_THAT(tags, ElementsAre(12000, 10001, 13003, 13004, 13007, 12015, 13000, 13001));
}

TEST_F(WallStorage, ModifyKeepsTagsItDoesNotKnowAndDropsAnEmptyList) {
    ads_name e;
    baseline({0, 0, 0}, {100, 0, 0}, "standard", "A-WALL_BLINE", e);
    wall_baseline b;
    ASSERT_EQ(wall_baseline_read(e, b, COORD_WCS), 1);
    // The foreign tag goes into the extended data that came with the record read. The write must
    // therefore start from that list; one that built the data afresh from the fields of
    // wall_baseline would lose 19999.
    xtag_set_int(&b.line.r.xdata, 19999, 7, wall_baseline_app);
    b.generated = {"AA"};
    ASSERT_EQ(wall_baseline_write(b, ENT_MODIFY, COORD_WCS), 1);
    // Read again before the second change, so that the second write starts from what the first one
    // stored, including the generated list it is about to remove.
    ASSERT_EQ(wall_baseline_read(e, b, COORD_WCS), 1);
    b.generated.clear();
    b.end_height = 50;
    ASSERT_EQ(wall_baseline_write(b, ENT_MODIFY, COORD_WCS), 1);

    rb_ptr x(data_of(e, wall_baseline_app));
    int kept = 0;
    EXPECT_EQ(xtag_get_int(x.get(), 19999, &kept, 0), 1);
    EXPECT_EQ(kept, 7);
    // Clearing the list removes its tag altogether, rather than leaving a group with nothing in
    // it. Tag 19999 has by now survived two writes, one that added the list and one that dropped
    // it.
    EXPECT_EQ(xtag_find(x.get(), WALL_TAG_GENERATED, nullptr), nullptr);
    ASSERT_EQ(wall_baseline_read(e, b, COORD_WCS), 1);
    EXPECT_DOUBLE_EQ(b.end_height, 50);
}

// The baseline data of a stored baseline changed in one way; the kept form a wall's first read
// takes must say what the whole read decodes.
struct kept_row {
    const char* name;
    // Takes the address of the list head, so a change may replace or delete the first item too.
    // The handle passed as live belongs to a LINE made for the row, for those rows that need a
    // link to something existing.
    std::function<void(resbuf** x, const std::string& live)> change;
};

TEST_F(WallStorage, TheKeptFormDecodesAsTheWholeRead) {
    const char* app = wall_baseline_app;
    // Opening and closing 1002 items with nothing between them: the list group is there but empty,
    // which is a different stored state from the tag being absent. Both states have a row.
    const auto braces = [] { return ads_buildlist(1002, "{", 1002, "}", 0); };
    const kept_row rows[] = {
        {"as written, heights apart", [&](resbuf** x, const std::string& live) {
             // The two heights differ so that a decoder that swapped them, or used one for both,
             // would fail the row.
             xtag_set_real(x, WALL_TAG_START_HT, 96.0, app);
             xtag_set_real(x, WALL_TAG_END_HT, 84.5, app);
             xtag_set_text_group(x, WALL_TAG_GENERATED, 1005, {live, "0"}, app);
         }},
        {"no list", [&](resbuf** x, const std::string&) { xtag_delete(x, WALL_TAG_GENERATED); }},
        {"an empty list", [&](resbuf** x, const std::string&) { xtag_put(x, WALL_TAG_GENERATED, braces(), app); }},
        {"a list of a dead link alone", [&](resbuf** x, const std::string&) {
             xtag_set_text_group(x, WALL_TAG_GENERATED, 1005, {"0"}, app);
         }},
        {"no heights", [&](resbuf** x, const std::string&) {
             xtag_delete(x, WALL_TAG_START_HT);
             xtag_delete(x, WALL_TAG_END_HT);
         }},
        {"no kind", [&](resbuf** x, const std::string&) { xtag_delete(x, WALL_TAG_KIND); }},
        {"another kind", [&](resbuf** x, const std::string&) { xtag_set_string(x, WALL_TAG_KIND, "WALL", app); }},
        {"a style in capitals", [&](resbuf** x, const std::string&) { xtag_set_string(x, WALL_TAG_STYLE, "EXTERIOR", app); }},
        {"no style", [&](resbuf** x, const std::string&) { xtag_delete(x, WALL_TAG_STYLE); }},
        {"no wall layer", [&](resbuf** x, const std::string&) { xtag_delete(x, WALL_TAG_LAYER); }},
        {"no handle of its own", [&](resbuf** x, const std::string&) { xtag_delete(x, WALL_TAG_BASELINE); }},
    };
    for (const kept_row& row : rows) {
        SCOPED_TRACE(row.name);
        ads_name live;
        // A new LINE and a new baseline for each row, so no row sees data changed by an earlier
        // one.
        planx::test::add_line({0, 1, 0}, {1, 1, 0});
        ads_entlast(live);
        ads_name e;
        baseline({0, 0, 0}, {100, 30, 5}, "standard", "A-WALL_BLINE", e);
        ASSERT_EQ(xdata_update(e, app, [&](resbuf** x) { row.change(x, handle_of(live)); }), 1);
        wall_baseline whole;
        ASSERT_EQ(wall_baseline_read(e, whole, COORD_WCS), 1);
        baseline_kept k;
        // Both forms come from a single read: the kept one is derived from the record inside
        // whole. A difference below is therefore a difference in decoding and not in what was
        // stored.
        baseline_kept_of(whole.line.r, k);
        EXPECT_EQ(k.line_handle, std::string(whole.line.r.h.handle));
        for (int i = 0; i < 3; ++i) {
            // Compared exactly and not within a tolerance, since both sides should carry the same
            // stored numbers through unchanged.
            EXPECT_EQ(k.start[i], whole.line.r.start[i]);
            EXPECT_EQ(k.end[i], whole.line.r.end[i]);
        }
        EXPECT_EQ(k.plan_length, wall_baseline_plan_length(whole.line.r));
        EXPECT_EQ(k.has_kind, whole.has_kind);
        EXPECT_EQ(k.kind, whole.kind);
        EXPECT_EQ(k.style, whole.style);
        EXPECT_EQ(k.has_layer, whole.has_layer);
        EXPECT_EQ(k.layer, whole.layer);
        EXPECT_EQ(k.handle, whole.handle);
        EXPECT_EQ(k.has_start_height, whole.has_start_height);
        EXPECT_EQ(k.has_end_height, whole.has_end_height);
        EXPECT_EQ(k.start_height, whole.start_height);
        EXPECT_EQ(k.end_height, whole.end_height);
        // The kept form has just a yes or no for the list where the whole read has the handles, so
        // the flag is compared with whether the list is empty.
        EXPECT_EQ(k.lists_any, !whole.generated.empty());
    }
}

struct length_row {
    const char* name;
    P start, end;
    bool made;
};

// The rows bracket the limit: a distance of 0.00005 is refused and 0.0002 is made. Height alone
// does not count as length: 30 straight up is refused, while the sloped row passes through its 10
// in y.
TEST_F(WallStorage, BaselinesWithoutLengthAreRefused) {
    const length_row rows[] = {
        {"start = end", {5, 5, 0}, {5, 5, 0}, false},
        {"below the point tolerance", {5, 5, 0}, {5.00005, 5, 0}, false},
        {"straight up its extrusion", {5, 5, 0}, {5, 5, 30}, false},
        {"just over the tolerance", {5, 5, 0}, {5.0002, 5, 0}, true},
        {"sloped", {0, 0, 0}, {0, 10, 4}, true},
    };
    for (const length_row& row : rows) {
        SCOPED_TRACE(row.name);
        clear_output();
        // Zeroed, so neither name holds a chance value if ads_entlast has no entity to give.
        ads_name before{0, 0}, after{0, 0};
        ads_entlast(before);
        wall_baseline b;
        for (int i = 0; i < 3; ++i) {
            b.line.r.start[i] = row.start[i];
            b.line.r.end[i] = row.end[i];
        }
        EXPECT_EQ(wall_baseline_write(b, ENT_MAKE, COORD_WCS), row.made ? 1 : 0);
        ads_entlast(after);
        // The result, the drawing and the message must agree. An unchanged last entity shows that
        // a refused baseline left nothing behind, which the return value alone would not prove.
        EXPECT_EQ(!ads_name_equal(before, after), row.made);
        EXPECT_EQ(out().find("zero length") != std::string::npos, !row.made) << out();
    }
}

TEST_F(WallStorage, GeneratedHandlesAreAddedInFront) {
    ads_name base;
    baseline({0, 0, 0}, {100, 0, 0}, "standard", "A-WALL_BLINE", base);
    ads_name first, second;
    planx::test::add_line({0, 1, 0}, {1, 1, 0});
    ads_entlast(first);
    planx::test::add_line({0, 2, 0}, {1, 2, 0});
    ads_entlast(second);
    EXPECT_EQ(baseline_add_wall_entity(base, handle_of(first).c_str()), 1);
    // The second call puts its handle before the one already there, so the list reads newest
    // first: second, then first.
    EXPECT_EQ(baseline_add_wall_entity(base, handle_of(second).c_str()), 1);
    wall_baseline b;
    ASSERT_EQ(wall_baseline_read(base, b, COORD_WCS), 1);
    EXPECT_THAT(b.generated, ElementsAre(handle_of(second), handle_of(first)));

    ads_name plain;
    planx::test::add_line({0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(ads_entlast(plain), RTNORM);
    // The call returns 0 on a LINE without baseline data instead of starting a list on it.
    EXPECT_EQ(baseline_add_wall_entity(plain, "3E"), 0) << "no baseline data";
}

TEST_F(WallStorage, ErasingAWallErasesWhatIsListedAndForgetsTheList) {
    // Three LINEs with different fates: gone is listed and live, already is listed but erased
    // beforehand, and kept is near the wall but not listed. The last shows that the erase goes by
    // the list and not by position.
    ads_name base, kept, gone, already;
    baseline({0, 0, 0}, {100, 0, 0}, "standard", "A-WALL_BLINE", base);
    planx::test::add_line({0, 1, 0}, {100, 1, 0});
    ads_entlast(gone);
    planx::test::add_line({0, -1, 0}, {100, -1, 0});
    ads_entlast(already);
    planx::test::add_line({0, 5, 0}, {100, 5, 0});
    ads_entlast(kept);
    ASSERT_EQ(baseline_add_wall_entity(base, handle_of(gone).c_str()), 1);
    ASSERT_EQ(baseline_add_wall_entity(base, handle_of(already).c_str()), 1);
    // An entity the user erased already is not brought back by the erase.
    ads_entdel(already);

    EXPECT_EQ(baseline_erase_wall(base), 1);
    EXPECT_FALSE(ent_exists(gone));
    // ads_entdel toggles: called on an erased entity it restores it. An erase that ran through the
    // list without looking at the state of the entities would bring this one back.
    EXPECT_FALSE(ent_exists(already));
    EXPECT_TRUE(ent_exists(kept));
    wall_baseline b;
    ASSERT_EQ(wall_baseline_read(base, b, COORD_WCS), 1);
    EXPECT_TRUE(b.generated.empty());
    EXPECT_EQ(b.kind, "BASELINE") << "the rest of the data stays";

    ads_name plain;
    planx::test::add_line({0, 0, 0}, {1, 0, 0});
    ads_entlast(plain);
    EXPECT_EQ(baseline_erase_wall(plain), 1) << "a LINE without baseline data is left alone";
}

TEST_F(WallStorage, WallEntityData) {
    struct row {
        const char* baseline;
        int role;
        std::string read;
        // The role -1 reads back as -1, and a baseline handle of "0" reads back as an empty
        // string. The last row gives the role as the number 3, so a change in what WALL_LINE_JAMB
        // reads back as fails here.
        int read_role;
    } rows[] = {{"2F", WALL_LINE_HEADER, "2F", WALL_LINE_HEADER}, {"2F", -1, "2F", -1}, {"0", WALL_LINE_JAMB, "", 3}};
    for (const row& r : rows) {
        rb_ptr x;
        wall_entity_xdata(slot_of(x), r.baseline, r.role);
        // Start values that no row expects, so a read that left either output untouched would be
        // noticed.
        std::string h = "?";
        int role = 99;
        EXPECT_EQ(wall_entity_read(x.get(), h, &role), 1);
        EXPECT_EQ(h, r.read);
        EXPECT_EQ(role, r.read_role);
    }
    // Data whose kind is "DOOR" is not a wall entity's, and the read answers 0.
    rb_ptr other;
    xtag_set_string(slot_of(other), WALL_TAG_KIND, "DOOR", xtag_default_app);
    std::string h;
    EXPECT_EQ(wall_entity_read(other.get(), h, nullptr), 0);
}

TEST_F(WallStorage, AnyPartOfAWallLeadsToItsBaseline) {
    ads_name base;
    const std::string handle = baseline({0, 0, 0}, {100, 0, 0}, "standard", "A-WALL_BLINE", base);
    opening_insert door;
    door.kind = "DOOR";
    door.width = 36;
    door.baseline = handle;
    ads_name insert, mark;
    // The insert's handle is needed for the marker, so the order is baseline, insert, marker. The
    // insert and the marker both name the baseline, yet just the insert leads to it.
    const std::string insert_handle = opening({50, 0, 0}, door, insert);
    opening_marker m;
    m.kind = "S_DOOR";
    m.baseline = handle;
    m.insert = insert_handle;
    marker({50, 0, 0}, 0, 36, m, mark);

    ads_name found;
    ASSERT_EQ(wall_get_baseline(base, found), 1);
    EXPECT_TRUE(ads_name_equal(found, base));
    ASSERT_EQ(wall_get_baseline(insert, found), 1);
    EXPECT_TRUE(ads_name_equal(found, base));
    EXPECT_EQ(wall_get_baseline(mark, found), 0) << "a marker leads nowhere";
    std::string layer;
    ASSERT_EQ(wall_baseline_layer(insert, layer), 1);
    // The layer asked for is the wall's own, kept in the baseline's data, and not A-WALL_BLINE, on
    // which the baseline itself lies.
    EXPECT_EQ(layer, "A-WALL");
}

// Which of an entity's applications leads to its baseline: the baseline data's kind "BASELINE"
// (the entity itself), else the program's own 13000 naming a live entity; both applications read
// in either order, a handle given as a handle or as a text.
TEST_F(WallStorage, TheLookupReadsEitherApplicationInEitherOrder) {
    ads_name live, other, gone;
    const std::string live_h = baseline({0, 0, 0}, {100, 0, 0}, "standard", "A-WALL_BLINE", live);
    // A second live baseline, so that rows expecting other fail if the lookup settles for the
    // first one or for the wrong application's link.
    const std::string other_h = baseline({0, 50, 0}, {100, 50, 0}, "standard", "A-WALL_BLINE", other);
    const std::string gone_h = baseline({0, 90, 0}, {100, 90, 0}, "standard", "A-WALL_BLINE", gone);
    ASSERT_EQ(ads_entdel(gone), RTNORM);
    // One application's section: its name and (tag, type, value) items.
    struct item {
        int tag, type;
        // Handles and texts are both passed on as strings, so type must be a string group such as
        // 1000 or 1005.
        std::string value;
    };
    struct section {
        const char* app;
        std::vector<item> items;
    };
    // The expected answer is named and not given as an entity, because the entity of a row does
    // not exist until the loop makes it; want is worked out after that.
    enum { NONE, ITSELF, LIVE, OTHER };
    struct row {
        const char* name;
        std::vector<section> data;
        int leads;
    };
    const char* own = xtag_default_app;
    const char* base = wall_baseline_app;
    const row rows[] = {
        {"no data", {}, NONE},
        {"a baseline", {{base, {{12000, 1000, "BASELINE"}}}}, ITSELF},
        {"a baseline with the program's data first", {{own, {{12000, 1000, "WALL"}, {13000, 1005, live_h}}}, {base, {{12000, 1000, "BASELINE"}}}}, ITSELF},
        {"a wall entity", {{own, {{12000, 1000, "WALL"}, {13000, 1005, live_h}}}}, LIVE},
        {"its handle as a text", {{own, {{13000, 1000, other_h}}}}, OTHER},
        {"a marker's link does not count", {{base, {{12000, 1000, "S_DOOR"}, {13000, 1005, live_h}}}}, NONE},
        {"the program's link after a marker's", {{base, {{12000, 1000, "S_DOOR"}, {13000, 1005, live_h}}}, {own, {{13000, 1005, other_h}}}}, OTHER},
        {"an erased baseline", {{own, {{12000, 1000, "WALL"}, {13000, 1005, gone_h}}}}, NONE},
        {"a link to nothing", {{own, {{12000, 1000, "WALL"}, {13000, 1005, "0"}}}}, NONE},
        {"a baseline kind in the program's data", {{own, {{12000, 1000, "BASELINE"}}}}, NONE},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const ads_point from = {0, 20, 0}, to = {10, 20, 0};
        rb_ptr list(ads_buildlist(RTDXF0, "LINE", 8, "A-WALL", 10, from, 11, to, 0));
        resbuf* tail = list.get();
        while (tail->rbnext) tail = tail->rbnext;
        // The -3 item opens the extended data and is left out when a row has no sections, so that
        // "no data" is a plain LINE.
        if (!r.data.empty()) tail = tail->rbnext = ads_newrb(-3);
        for (const section& sec : r.data) {
            // Links the new item and then steps onto it. This works because each call builds a
            // single item; with a longer list, tail would stop at its first item and the next link
            // would cut off the rest.
            tail = tail->rbnext = ads_buildlist(1001, sec.app, 0);
            for (const item& i : sec.items) {
                tail = tail->rbnext = ads_buildlist(1070, i.tag, 0);
                tail = tail->rbnext = ads_buildlist(i.type, i.value.c_str(), 0);
            }
        }
        ASSERT_EQ(ads_entmake(list.get()), RTNORM);
        ads_name e, found;
        ASSERT_EQ(ads_entlast(e), RTNORM);
        const int got = wall_get_baseline(e, found);
        EXPECT_EQ(got, r.leads != NONE);
        // found is not looked at when the lookup answers 0, as there is no entity to compare it
        // with.
        if (!got) continue;
        const ads_name& want = r.leads == ITSELF ? e : r.leads == LIVE ? live : other;
        EXPECT_TRUE(ads_name_equal(found, want));
    }
}

}  // namespace
