// The stair dialogs on scripted actions: the rule total rise = tread rise x risers as the add
// dialog applies it, the values picked on the command line, the items dialog adding a landing,
// the styles dialog's unit change and the stringers dialog's support count.
#include "stair_fixture.h"

#include "core/rundefs.h"
#include "drawing/style_guard.h"
#include "stairs/stair_command.h"
#include "stairs/stair_dialogs.h"
#include "stairs/stair_storage.h"

#include <gmock/gmock.h>

using namespace stair_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Runs the stair dialogs from scripts and checks the tiles, alerts, record and drawing they leave.
// In a script a bracketed name stands for the dialog expected next, key=value fills a tile, !key
// presses one and ^C cancels. The script must be queued before the dialog is started, because the
// call returns when the dialog has ended. Tiles are then read from the dialog that ended last, so
// after a nested dialog they belong to the outer one. Setup loads the dialog file and the styles
// into the record, which the dialogs share.
class StairDialogs : public StairTest {
protected:
    void SetUp() override {
        StairTest::SetUp();
        stdfs::create_directories(install / "Autolayr");
        stdfs::copy_file(stdfs::path(PLANX_SOURCE_DIR) / "support" / "autolayr" / "standard.lst",
                         install / "Autolayr" / "standard.lst");
        dfl_registry_init(dfl_registry);
        ASSERT_EQ(dcl_load("stairs.dcl", &rec.dcl_id), 1);
        ASSERT_EQ(style_load(rec), 1);
        clear_output();
    }
    void TearDown() override {
        ads_unload_dialog(rec.dcl_id);
        dfl_registry.reset();
        StairTest::TearDown();
    }
    // The record as Add leaves it for the items dialog: one flight of 17 risers over 120.
    void items_of_one_flight() {
        stair_init(STAIR_MODE_ADD);
        // 120 / 17 is used unrounded, so that tread rise times risers comes back to a total rise
        // of 120. The old items are dropped before the first flight is made from these values.
        main_values(120.0 / 17, 10, 17);
        rec.items.reset();
        stair_first_flight();
    }
    // The ended dialog's tiles stay readable, which is how the tests see what it last showed.
    static std::string tile(const char* key) { return host::dcl::dcl_tile_value(last(), *last().tile(key)); }
    static bool enabled(const char* key) { return host::dcl::dcl_tile_enabled(last(), *last().tile(key)); }
    // The stair inserts of the drawing; the first one's name when asked.
    static int stairs_in_drawing(int64_t* first = nullptr) {
        int32_t n = 0;
        rb_owner filter(ads_buildlist(RTDXF0, "INSERT", 0));
        ads_name ss;
        // The search takes in every insert of the drawing. When nothing is selected there is no
        // set to free, so the early return is complete.
        if (ads_ssget("_X", nullptr, nullptr, filter.get(), ss) != RTNORM) return 0;
        ads_sslength(ss, &n);
        int stairs = 0;
        for (int32_t i = 0; i < n; ++i) {
            ads_name e;
            ads_ssname(ss, i, e);
            resbuf* x = nullptr;
            xdata_get(e, xtag_default_app, &x);
            // Owns the extended data for this pass, so that the continue below releases it too.
            rb_owner data(x);
            std::string kind;
            // Other inserts can carry the program's data as well; the kind tag tells a stair from
            // them.
            if (!xtag_get_string(x, STYLE_TAG_KIND, kind, 0) || kind != "STAIR") continue;
            // The count is still zero at the first match, so later stairs do not overwrite the
            // name.
            if (first && !stairs) ads_name_set(e, first);
            ++stairs;
        }
        ads_ssfree(ss);
        return stairs;
    }
    static int first_stair(ads_name e) { return stairs_in_drawing(e) > 0; }
};

TEST_F(StairDialogs, TheRiserRuleOfTheAddDialog) {
    // The expected values follow from a total rise of 120 and a tread run of 10. A tread rise of
    // 7.4 gives 16.2 risers, rounded to 16, and so 120 / 16 = 7.5. The range 14 to 30 comes from
    // 120 / 9 = 13.3, rounded up, and 120 / 4. A tread rise of 12 is cut to 9, which needs 14
    // risers and ends as 120 / 14 = 8.5714. A refused riser count stays in its tile while the
    // other values keep their state.
    const struct {
        const char* what;
        std::vector<std::string> lines;
        const char *risers, *tread_rise, *total_run;
        std::vector<std::string> alerts;
    } cases[] = {
        {"the dialog opens on the running defaults", {}, "17", "7.0588", "170.0000", {}},
        {"a tread rise that divides the total rise", {"edit3=7.5"}, "16", "7.5000", "160.0000", {}},
        {"a tread rise rounded to whole risers", {"edit3=7.4"}, "16", "7.5000", "160.0000", {}},
        {"a total rise too small for a riser",
         {"edit2=3"},
         "0",
         "4.0000",
         "0.0000",
         {"The total rise is too small to contain a riser."}},
        {"a riser count outside the range is refused first",
         {"edit1=12"},
         "12",
         "7.0588",
         "170.0000",
         {"The value for \"total risers\" must be an integer\nin the range of 14 to 30."}},
        {"a tread rise above the range becomes its maximum",
         {"edit3=12"},
         "14",
         "8.5714",
         "140.0000",
         {"The value for \"tread rise\" must be in the range\n4.0000 to 9.0000."}},
        {"a total rise needing more risers than a stair holds",
         {"edit2=1e9"},
         "17",
         "7.0588",
         "170.0000",
         {"The total rise (1000000000.0000) needs more than 32767 risers\nof the largest tread rise (9.0000)."}},
        {"risers typed give the tread rise", {"edit1=20"}, "20", "6.0000", "200.0000", {}},
        {"a longer tread run lengthens the stair", {"edit4=11"}, "17", "7.0588", "187.0000", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines = {"[stair_add]"};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        lines.push_back("^C");
        actions(lines);
        // Each case from the shipped defaults, not from what the case before kept.
        dfl_registry.reset();
        // A cancelled dialog still keeps its values, so without a new registry "edit4=11" and the
        // like would carry over into the next case.
        dfl_registry_init(dfl_registry);
        clear_output();
        stair_add();
        EXPECT_EQ(tile("edit1"), c.risers) << c.what;
        EXPECT_EQ(tile("edit3"), c.tread_rise) << c.what;
        EXPECT_EQ(tile("text1"), c.total_run) << c.what;
        EXPECT_EQ(alerts(), c.alerts) << c.what;
    }
    EXPECT_EQ(stairs_in_drawing(), 0) << "every run was cancelled";
}

TEST_F(StairDialogs, ATreadRisePickedOnTheCommandLineIsAskedAgainUntilInItsRange) {
    // The button suspends the dialog for a prompt on the command line. 12 is refused and asked
    // again, 8 is taken, and the dialog then opens a second time, which is why its name appears
    // twice.
    actions({"[stair_add]", "!button3", "12", "8", "[stair_add]", "^C"});
    stair_add();
    EXPECT_THAT(out(), HasSubstr("Pausing the dialogue box to obtain a distance ..."));
    EXPECT_THAT(alerts(), ElementsAre("The tread rise (12.0000) is not within the\nproper range (currently 4.0000 to "
                                      "9.0000)."));
    EXPECT_EQ(tile("edit3"), "8.0000");
    // 120 / 8 = 15 risers.
    EXPECT_EQ(tile("edit1"), "15");
}

TEST_F(StairDialogs, CancelledAddStillKeepsTheValuesShown) {
    actions({"[stair_add]", "edit2=100", "edit4=11", "^C"});
    stair_add();
    std::string path;
    ASSERT_EQ(dfl_read_path(5004, path), 1);
    // The metric halves, 3050 and 250, are unchanged, since the values were typed in imperial
    // units.
    EXPECT_THAT(read_file(stdfs::path(planx::fs::resolve(path).value_or(""))),
                HasSubstr("TOTAL_RISE          : [100][3050]\nTREAD_RUN           : [11][250]\n"));
}

TEST_F(StairDialogs, AddWithALandingFromTheItemsDialog) {
    // The landing is added at riser 9 in the nested items dialog, and accepting there leads back
    // to the add dialog, which has to be accepted as well before a stair is drawn. The 10 and 20
    // typed first are the insertion point checked below.
    actions({"[stair_add]", "edit5=10", "edit6=20", "!button6", "[stair_items]", "edit5=9", "!button11", "!accept",
             "[stair_add]", "!accept"});
    stair_add();
    EXPECT_THAT(alerts(), IsEmpty());
    ASSERT_EQ(stairs_in_drawing(), 1);
    ads_name e;
    ASSERT_EQ(first_stair(e), 1);
    ent_insert r;
    std::string style;
    // The stair is read back from the drawing before its items and point are compared.
    ASSERT_EQ(stair_read_insert(e, r, style), 1);
    EXPECT_THAT(labels(), ElementsAre("S1", "L1", "S2"));
    EXPECT_TRUE(near(stair_pt{r.point[0], r.point[1], r.point[2]}, {10, 20, 0}));
    EXPECT_STREQ(r.h.layer, "STAIRS") << "the style's own component by automatic layering";
}

TEST_F(StairDialogs, TheItemsDialogFollowsTheSelection) {
    actions({"[stair_add]", "!button6", "[stair_items]", "edit5=9", "!button11", "list1=0", "^C", "[stair_add]", "^C"});
    stair_add();
    // The dialog that ended last is the add dialog; the items dialog's own state is in the record.
    EXPECT_THAT(labels(), ElementsAre("S1")) << "the cancelled items dialog left the items as they were";
    actions({"[stair_items]", "edit5=9", "!button11", "list1=1", "!accept"});
    // Starts the second half from a fresh single flight, so the landing seen below is the one this
    // script adds.
    items_of_one_flight();
    // Run on its own and not from the add dialog, so that the items dialog is the last to end and
    // its tiles can be read.
    EXPECT_EQ(stair_items_dialog(STAIR_MODE_ADD, 1), 1);
    EXPECT_EQ(tile("dbox"), "Specify Stair Items");
    EXPECT_FALSE(enabled("button11")) << "a row is selected";
    EXPECT_TRUE(enabled("button12")) << "the selected row is a landing";
    EXPECT_TRUE(enabled("edit6"));
    EXPECT_FALSE(enabled("edit9"));
    EXPECT_EQ(tile("edit5"), "9");
    EXPECT_THAT(labels(), ElementsAre("S1", "L1", "S2"));
}

TEST_F(StairDialogs, ItemsDialogRefusals) {
    items_of_one_flight();
    // The script goes through two states. With the first flight selected, the riser count and the
    // item rise are refused but a turn of 180 degrees passes without an alert. With the selection
    // cleared, the tiles describe a landing to be added: the same turn is refused, and so is an
    // elevation of 200, above the total rise of 120. The four alerts are compared in this order.
    actions(
        {"[stair_items]", "list1=0", "edit9=12", "!button10", "edit3=180", "list1=", "edit3=180", "edit6=200", "^C"});
    EXPECT_EQ(stair_items_dialog(STAIR_MODE_ADD, 1), 0);
    EXPECT_THAT(alerts(), ElementsAre(HasSubstr("the number of risers can be changed only"),
                                      HasSubstr("the item rise can be changed only"),
                                      "A landing cannot turn the stair by 180 degrees.\nUse two landings that turn 90 "
                                      "degrees each.",
                                      HasSubstr("The landing elevation cannot be greater than the\ntotal rise")))
        << "the first flight may turn any way; the landing to add may not turn back";
    EXPECT_FALSE(enabled("button12")) << "nothing to delete without a landing selected";
}

TEST_F(StairDialogs, StyleUnitChangeScalesTheLengthsButNotTheAngle) {
    rec.riser_angle() = 0.25;
    style_entry* standard = rec.styles.find("standard");
    standard->xdata.reset();
    // The angle was set in the record alone, so the style's data is written anew from the record;
    // otherwise the dialog would work from a style without it.
    stair_style_to_xdata("standard", slot_of(standard->xdata), nullptr);
    actions({"[stair_styles]", "pop1=0", "!accept"});
    stair_styles_dialog();
    // The converted style is read back into the record first, because the checks below look at the
    // record's fields. A thickness of 1.5 inches must come out as 38.1 mm.
    stair_style_from_xdata(rec.styles.find("standard")->xdata.get());
    EXPECT_EQ(stair_style_unit_abbrev(), "mm");
    EXPECT_DOUBLE_EQ(rec.tread_thickness(), 1.5 * 25.4);
    EXPECT_DOUBLE_EQ(rec.nosing_width(), 0.5 * 25.4);
    EXPECT_DOUBLE_EQ(rec.nosing_thickness(), 1.5 * 25.4);
    EXPECT_DOUBLE_EQ(rec.riser_thickness(), 0.5 * 25.4);
    EXPECT_DOUBLE_EQ(rec.riser_angle(), 0.25);
    EXPECT_DOUBLE_EQ(rec.finish_width(), 2 * 25.4);
    EXPECT_DOUBLE_EQ(rec.support_depth(), 12 * 25.4);
    EXPECT_THAT(out(), HasSubstr("No existing Stairs were affected by the style changes."));
}

TEST_F(StairDialogs, SupportStringerCounts) {
    // A refused count stays visible in the tile, while the dialog's own copy remains at 2. The
    // blank after 12 is dropped, and zero is a valid count.
    const struct {
        const char* typed;
        const char* shown;
        int count;
        bool refused;
    } cases[] = {{"12 ", "12", 12, false}, {"-1", "-1", 2, true}, {"1000", "1000", 2, true}, {"0", "0", 0, false}};
    for (const auto& c : cases) {
        // Puts the count back for each row, so that the 2 expected after a refusal does not depend
        // on the row before.
        stair_style_reset();
        clear_output();
        actions({"[stair_stringers]", std::string("edit6=") + c.typed, "^C"});
        EXPECT_EQ(stair_stringers_dialog(), 0);
        EXPECT_EQ(tile("edit6"), c.shown) << c.typed;
        EXPECT_EQ(rec.dlg_support_count, c.count) << c.typed;
        EXPECT_EQ(alerts().size(), c.refused ? 1u : 0u) << c.typed;
        if (!c.refused) {
            // With no support stringers the tile is disabled, since there is nothing for it to
            // apply to.
            EXPECT_EQ(enabled("edit4"), c.count != 0) << c.typed;
        }
    }
}

TEST_F(StairDialogs, StringersDialogShowsItsSlideAndCommitsOnlyOnOK) {
    actions({"[stair_stringers]", "pop2=1", "edit1=3", "!accept"});
    ASSERT_EQ(stair_stringers_dialog(), 1);
    // Accepting ends the dialog but leaves the record alone; a caller that leaves out
    // stair_stringers_commit loses the edits.
    EXPECT_EQ(rec.finish_stringer_sides, STAIR_SIDES_NONE) << "the copies wait for the commit";
    stair_stringers_commit();
    EXPECT_EQ(rec.finish_stringer_sides, STAIR_SIDES_BOTH);
    EXPECT_DOUBLE_EQ(rec.finish_width(), 3);
    EXPECT_EQ(rec.kind.flag2, 1);
    const auto& image = last().tile("image1")->image;
    bool slide = false;
    // One slide among the image's drawing operations is enough, wherever it stands in the list.
    for (const auto& op : image) slide = slide || op.kind == host::dcl::ImageOp::Slide;
    EXPECT_TRUE(slide);
}

}  // namespace
