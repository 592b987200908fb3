// Stairs in the drawing: the insert written with its extended data and read back, the decoder on
// cut and malformed data, a rewrite keeping other applications' data, the results of the writer,
// the update of several stairs and the pick that refuses other inserts.
#include "core/owned.h"
#include "stair_fixture.h"

#include "core/rbuf.h"
#include "drawing/style_guard.h"
#include "stairs/stair_command.h"
#include "stairs/stair_items_edit.h"
#include "stairs/stair_layout.h"
#include "stairs/stair_storage.h"
#include "support/drawing_builder.h"

#include <gmock/gmock.h>

#include <numbers>

using namespace stair_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

constexpr double pi = std::numbers::pi;

// Every test starts with S1, L1 and S2 in the record: a flight of 17 risers of 7, split by a
// landing at riser 9, whose elevation is 9 * 7 = 63. The tests write this stair to the drawing,
// alter the record or the stored data, and look at what reading or rewriting makes of it.
class StairStorage : public StairTest {
protected:
    style_entry* style = nullptr;
    void SetUp() override {
        StairTest::SetUp();
        style = standard_with_one_flight();
        rec.riser_number = 9;
        rec.elevation() = 63;
        stair_landing_add("button11", 0);
        rec.stair_mode = STAIR_MODE_ADD;
    }
    // A new stair at a location; its insert's name.
    void write_new(ads_name out, stair_pt at = {10, 20, 0}, double direction = 0) {
        // The writer takes the insertion point and direction from the record and the layer and
        // colour from the header. A null name asks for a new insert, which is then the last entity
        // of the drawing, and that is how its name is found.
        rec.main_eb[STAIR_EB_X].value = at.x;
        rec.main_eb[STAIR_EB_Y].value = at.y;
        rec.main_eb[STAIR_EB_Z].value = at.z;
        rec.direction() = direction;
        ent_header h;
        ent_init_header(h, "INSERT");
        ent_set_text(h.layer, "A-STAIR");
        h.color = 3;
        ASSERT_EQ(stair_write_insert(nullptr, &h), STAIR_WRITE_DONE) << out;
        ASSERT_EQ(ads_entlast(out), RTNORM);
    }
    // The caller owns the list returned; the tests put it straight into an rb_owner.
    static resbuf* xdata_of(const ads_name e, const char* app = xtag_default_app) {
        resbuf* x = nullptr;
        xdata_get(e, app, &x);
        return x;
    }
    // label, kind, side, risers, first riser and the size of each item.
    std::vector<std::string> item_texts() const {
        // Leaves out the x and y of the start corners, so comparing two of these lists checks
        // sizes, risers, elevations and turns but not the plan positions.
        std::vector<std::string> out;
        for (const nlist* n = rec.items.get(); n; n = n->NEXT) {
            char buf[128];
            std::snprintf(buf, sizeof buf, "%s %s %s %d %d %.4g %.4g %.4g z%.4g t%.4g", n->STR1, n->STR4, n->STR5,
                          n->INT1, n->INT2, stair_item_width(n), stair_item_length(n), stair_item_rise(n), n->POINT[2],
                          n->REAL);
            out.push_back(buf);
        }
        return out;
    }
};

TEST_F(StairStorage, WrittenInsertReadsBack) {
    // A turn other than zero shows that the turn is stored and read as well. The layout is run
    // before the texts are taken, so both sides of the comparison describe the finished stair.
    item(1)->REAL = pi / 2;
    stair_layout();
    std::vector<std::string> before = item_texts();
    ads_name e;
    write_new(e, {10, 20, 5}, pi / 6);
    ent_insert r;
    ent_init_insert(r);
    int found = 0;
    ASSERT_EQ(ent_read_insert(e, r, COORD_WCS, nullptr, &found), 1);
    EXPECT_TRUE(near(stair_pt{r.point[0], r.point[1], r.point[2]}, {10, 20, 5}));
    EXPECT_NEAR(r.rotation, pi / 6, 1e-12);
    EXPECT_STREQ(r.h.layer, "A-STAIR");
    EXPECT_EQ(r.h.color, 3);
    rb_owner data(xdata_of(e));
    std::string kind, name;
    EXPECT_TRUE(xtag_get_string(data.get(), STYLE_TAG_KIND, kind, 0) && kind == "STAIR");
    EXPECT_TRUE(xtag_get_string(data.get(), STYLE_TAG_NAME, name, 0) && name == "standard");
    // Back into a fresh record: the same values and items.
    rec.items.reset();
    // Wrong values on purpose: together with the emptied list they make sure that what is found
    // below came from the extended data and was not left over in the record.
    main_values(1, 1, 1);
    std::string style_name;
    ASSERT_EQ(stair_read_xdata(data.get(), &style_name, 1), 1);
    EXPECT_EQ(style_name, "standard");
    EXPECT_DOUBLE_EQ(rec.total_rise(), 7.0 * 17);
    EXPECT_DOUBLE_EQ(rec.tread_rise(), 7.0);
    EXPECT_EQ(rec.total_risers, 17);
    EXPECT_DOUBLE_EQ(rec.tread_run(), 11.0);
    EXPECT_EQ(item_texts(), before);
}

TEST_F(StairStorage, ItemsGroupOfTenValuesPerItem) {
    ads_name e;
    write_new(e);
    rb_owner data(xdata_of(e));
    resbuf* t = xtag_find(data.get(), STAIR_TAG_ITEMS, nullptr);
    ASSERT_TRUE(t);
    std::vector<int> types;
    // The first step from the tag leads to the opening brace, the second to the first value.
    // Braces have type 1002, so the loop ends at the closing one.
    for (resbuf* rb = t->rbnext->rbnext; rb && rb->restype != 1002; rb = rb->rbnext) types.push_back(rb->restype);
    // Three strings, a real, a point, two integers and three reals. Three items therefore give 30
    // values, and the decoder depends on this order and number.
    const std::vector<int> one = {1000, 1000, 1000, 1040, 1010, 1070, 1070, 1040, 1040, 1040};
    ASSERT_EQ(types.size(), 3 * one.size());
    for (std::size_t i = 0; i < types.size(); ++i) EXPECT_EQ(types[i], one[i % one.size()]) << i;
}

TEST_F(StairStorage, ACutItemsGroupReadsTheWholeItemsBeforeTheCut) {
    ads_name e;
    write_new(e);
    rb_owner data(xdata_of(e));
    // Cut after the second item and four values of the third.
    resbuf* last_kept = xtag_find(data.get(), STAIR_TAG_ITEMS, nullptr)->rbnext;
    // Starts on the opening brace, so 24 steps end on the fourth value of the third item: 2 * 10 +
    // 4.
    for (int i = 0; i < 24; ++i) last_kept = last_kept->rbnext;
    // Owns the values that are taken out, so they are released at the end of the test.
    const rb_ptr cut{last_kept->rbnext};
    resbuf* before_close = cut.get();
    while (before_close->rbnext->restype != 1002) before_close = before_close->rbnext;
    // Joins the kept part to the closing brace, so the group is short but still properly closed.
    // The next line ends the removed chain before that brace; without it, cut would also release
    // the rest of data.
    last_kept->rbnext = before_close->rbnext;
    before_close->rbnext = nullptr;
    ASSERT_EQ(stair_read_xdata(data.get(), nullptr, 1), 1);
    EXPECT_THAT(labels(), ElementsAre("S1", "L1"));
    EXPECT_EQ(rec.sel_label, "L1") << "the fields hold the last item read";
}

TEST_F(StairStorage, DataThatHoldsNoStair) {
    // Missing main values are refused silently, as on an insert that is no stair. Main values of
    // the wrong type and missing items are refused with a warning that names the tag.
    const struct {
        const char* what;
        std::vector<int> drop;  // tags taken away
        int replace_main;       // 17506 with a text in place of its first real
        int result;
        const char* warning;
    } cases[] = {
        {"no main values", {STAIR_TAG_MAIN}, 0, 0, ""},
        {"main values of the wrong type",
         {},
         1,
         0,
         "\nWARNING: Xdata for tag 17506 missing or not in expected format."},
        {"no items", {STAIR_TAG_ITEMS}, 0, 0, "\nWARNING: Xdata for tag 17508 missing or not in expected format."},
    };
    ads_name e;
    write_new(e);
    for (const auto& c : cases) {
        // A fresh copy for each case, as the edits below change the list. It moves to an rb_ptr
        // because xtag_delete works on the slot that holds the head of the list.
        rb_owner data(xdata_of(e));
        rb_ptr list{data.release()};
        for (int tag : c.drop) xtag_delete(slot_of(list), tag);
        if (c.replace_main) {
            resbuf* first = xtag_find(list.get(), STAIR_TAG_MAIN, nullptr)->rbnext->rbnext;
            first->restype = 1000;
            // The list releases its strings, so the text has to be a heap copy and not a literal.
            // The type is changed along with it, since it tells which member of the value is in
            // use.
            first->resval.rstring = strdup("x");
        }
        clear_output();
        EXPECT_EQ(stair_read_xdata(list.get(), nullptr, 1), c.result) << c.what;
        EXPECT_EQ(out(), c.warning) << c.what;
    }
}

TEST_F(StairStorage, RewriteKeepsOtherApplicationsData) {
    // An application name has to be registered before extended data can be stored under it.
    ASSERT_EQ(ads_regapp("OTHER_APP"), RTNORM);
    ads_name e;
    write_new(e);
    // Another application's data on the stair.
    const rb_ptr list{ads_entget(e)};
    resbuf* tail = list.get();
    while (tail->rbnext) tail = tail->rbnext;
    // ads_entget returns no extended data, so the -3 group added at the end holds just this
    // application's entry, and the stair's own data is not part of the change.
    tail->rbnext = ads_buildlist(-3, 1001, "OTHER_APP", 1000, "kept", 0);
    ASSERT_EQ(ads_entmod(list.get()), RTNORM);
    rec.stair_mode = STAIR_MODE_MODIFY;
    ads_name old;
    // A copy, because the rewrite replaces the insert and stores the new name in e; the old name
    // is needed to show that the old insert is gone.
    ads_name_set(e, old);
    // Differs from the 119 written first, so reading back 120 proves that the new insert carries
    // the new values.
    rec.total_rise() = 120;
    ASSERT_EQ(stair_write_insert(e, nullptr), STAIR_WRITE_DONE);
    EXPECT_FALSE(e[0] == old[0] && e[1] == old[1]) << "the new insert's name is handed back";
    EXPECT_FALSE(ent_exists(old));
    rb_owner other(xdata_of(e, "OTHER_APP"));
    ASSERT_TRUE(other);
    std::string kept;
    for (resbuf* rb = other.get(); rb; rb = rb->rbnext)
        if (rb->restype == 1000) kept = rb->resval.rstring;
    EXPECT_EQ(kept, "kept");
    ent_insert r;
    std::string style_name;
    ASSERT_EQ(stair_read_insert(e, r, style_name), 1);
    EXPECT_DOUBLE_EQ(rec.total_rise(), 120);
}

TEST_F(StairStorage, WriterResults) {
    ads_name e;
    write_new(e);
    rec.stair_mode = STAIR_MODE_MODIFY;
    // A block that cannot be built: reported, and the stair stays as it was.
    item(1)->REAL = pi;
    clear_output();
    ASSERT_EQ(stair_write_insert(e, nullptr), STAIR_WRITE_NO_BLOCK);
    EXPECT_THAT(out(), HasSubstr("ERROR: Could not create new Stair block."));
    EXPECT_TRUE(ent_exists(e));
    // Made drawable again, so that the next failure can come only from the style.
    item(1)->REAL = 0;
    // A style that is not loaded: nothing is written.
    stair_current_style = "gone";
    // A result of its own, distinct from the failed block. In both cases the existing insert has
    // to survive.
    EXPECT_EQ(stair_write_insert(e, nullptr), STAIR_WRITE_FAILED);
    EXPECT_TRUE(ent_exists(e));
}

TEST_F(StairStorage, UpdateStopsAtAStairItCannotRead) {
    ads_name first, second;
    write_new(first, {0, 0, 0});
    planx::test::add_block(
        "PLAIN", {{{0, std::string("LINE")}, {10, planx::db::Point3{0, 0, 0}}, {11, planx::db::Point3{1, 0, 0}}}});
    // An insert of an ordinary block without stair data, which the update meets after the real
    // stair.
    planx::test::add_insert("PLAIN", {50, 0, 0});
    ASSERT_EQ(ads_entlast(second), RTNORM);
    ads_name ss;
    // A null set creates a new one; the next call adds to that same set, which has to be released
    // at the end.
    ASSERT_EQ(ads_ssadd(first, nullptr, ss), RTNORM);
    ads_ssadd(second, ss, ss);
    rec.stair_mode = STAIR_MODE_MODIFY;
    long count = 0;
    // The return value tells whether the whole set went through, the count how many stairs were
    // rewritten before it stopped, so 0 and 1 together mean a partial update.
    EXPECT_EQ(stair_update_set(ss, &count), 0);
    EXPECT_EQ(count, 1) << "the first was rewritten";
    EXPECT_THAT(alerts(), ElementsAre("Could not extract the style and values from the selected stair."));
    ads_ssfree(ss);
}

TEST_F(StairStorage, UpdateCountsOnlyStairsRebuilt) {
    ads_name e;
    write_new(e);
    // The stored landing turns the stair by half a circle, which cannot be drawn.
    resbuf apps{};
    // Extended data is returned only for applications named in the request, here a list of one
    // entry.
    apps.restype = RTSTR;
    apps.resval.rstring = const_cast<char*>(xtag_default_app);
    rb_owner list(ads_entgetx(e, &apps));
    resbuf* turn = xtag_find(ent_assoc(list.get(), -3)->rbnext, STAIR_TAG_ITEMS, nullptr)->rbnext;
    // From the opening brace, 14 steps pass the 10 values of S1 and reach the fourth value of L1,
    // its turn. The type check below guards against a changed layout of the group.
    for (int i = 0; i < 14; ++i) turn = turn->rbnext;
    ASSERT_EQ(turn->restype, 1040);
    turn->resval.rreal = pi;
    ASSERT_EQ(ads_entmod(list.get()), RTNORM);
    ads_name ss;
    ASSERT_EQ(ads_ssadd(e, nullptr, ss), RTNORM);
    rec.stair_mode = STAIR_MODE_MODIFY;
    long count = 0;
    // Unlike the insert without stair data, this one reads well but cannot be built. It is not
    // counted and stays in the drawing.
    EXPECT_EQ(stair_update_set(ss, &count), 0) << "so that Update reports the stairs not modified";
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(ent_exists(e));
    ads_ssfree(ss);
}

}  // namespace
