// The dialogs cust_add and cust_mod on scripted actions: what they show for the record, the
// opening-only toggle, the spring tiles by shape, the header mode with its two remembered values,
// the checks of OK, and the command-line half of the pick buttons.
#include "core/dlg.h"
#include "openings/custom_opening_defaults.h"
#include "openings/custom_opening_dialogs.h"
#include "openings/test_custom_opening_fixture.h"
#include "support/drawing_builder.h"

#include <gmock/gmock.h>

#include <array>

namespace {

using namespace custom_opening_test;
using ::testing::HasSubstr;

// Tests put rec into a mode, script a dialog with actions(), run it and then read rec, the alerts
// and the tiles of the last dialog, which can still be read after it has closed.
class CustomOpeningDialogs : public CustomOpeningTest {
protected:
    void add_mode() {
        custom_opening_init_mode(rec, CUSTOM_MODE_ADD);
        custom_opening_shape_list(rec);
        rec.header_height = rec.header_elevation = rec.header_dist();
    }
    void modify_mode() {
        custom_opening_init_mode(rec, CUSTOM_MODE_MODIFY);
        custom_opening_shape_list(rec);
    }
    static std::string tile(const char* key) { return host::dcl::dcl_tile_value(last(), *last().tile(key)); }
    static bool enabled(const char* key) { return last().tile(key)->enabled; }
};

TEST_F(CustomOpeningDialogs, AddShowsTheRecord) {
    add_mode();
    rec.block = "C:\\BLOCKS\\ARCH.DWG";
    actions({"[cust_add]", "^C"});
    EXPECT_EQ(custom_opening_dialog_run(), DLGCANCEL);
    EXPECT_EQ(tile("edit2"), "80.0000");
    EXPECT_EQ(tile("edit4"), "1.7500");
    EXPECT_EQ(tile("text1"), "C:\\BLOCKS\\ARCH.DWG");
    EXPECT_EQ(tile("rrow1"), "rb1");
    EXPECT_EQ(tile("rrow2"), "rb3");
    EXPECT_EQ(tile("rrow3"), "rb5");
    EXPECT_EQ(tile("pop1"), "9") << "Rectangular's place in the list";
    EXPECT_FALSE(enabled("edit9")) << "a rectangular top has no spring";
    EXPECT_FALSE(enabled("edit6")) << "no along-wall offset until the toggle is on";
}

TEST_F(CustomOpeningDialogs, OpeningOnlyHoldsTheScaledBlock) {
    add_mode();
    rec.block = "ARCH";
    actions({"[cust_add]", "toggle1=1", "!accept"});
    ASSERT_EQ(custom_opening_dialog_run(), DLGOK);
    EXPECT_EQ(rec.opening_only, 1);
    EXPECT_EQ(rec.scale, 1);
    EXPECT_EQ(tile("rrow1"), "rb2");
    for (const char* key : {"rb1", "button1", "text1"}) EXPECT_FALSE(enabled(key)) << key;
    // The record is not initialised again, so this dialog opens with the toggle on and the script
    // turns it off.
    actions({"[cust_add]", "toggle1=0", "!accept"});
    ASSERT_EQ(custom_opening_dialog_run(), DLGOK);
    EXPECT_EQ(rec.opening_only, 0);
    EXPECT_EQ(tile("rrow1"), "rb2") << "turning it off leaves the scaled block";
    for (const char* key : {"rb1", "button1", "text1"}) EXPECT_TRUE(enabled(key)) << key;
}

TEST_F(CustomOpeningDialogs, TheSpringFollowsTheShape) {
    // Positions in the list by name: 0 Ellipse, 1 Gothic, 2 Half-ellipse, 3 Half-round, 4 Hexagon,
    // 5 Octagon, 6 Pentagon, 7 Quarter-round, 8 Radius, 9 Rectangular, 10 Round, 11 Trapezoid.
    const struct {
        const char* pick;
        // The code stored in the record, which is not the list position: pop1=11, Trapezoid,
        // stores 8, and pop1=0, Ellipse, stores 7. The two numberings must not be mixed.
        int shape;
        bool spring;
    } rows[] = {{"pop1=11", 8, true},  {"pop1=10", 6, false}, {"pop1=1", 2, true},  {"pop1=0", 7, false},
                {"pop1=2", 12, true},  {"pop1=8", 5, true},   {"pop1=6", 9, true},  {"pop1=4", 10, false}};
    for (const auto& r : rows) {
        add_mode();
        // OK refuses an empty block name, so without this line no row would reach the DLGOK
        // asserted below.
        rec.block = "ARCH";
        actions({"[cust_add]", r.pick, "!accept"});
        ASSERT_EQ(custom_opening_dialog_run(), DLGOK) << r.pick;
        EXPECT_EQ(rec.shape, r.shape) << r.pick;
        EXPECT_EQ(enabled("edit9"), r.spring) << r.pick;
        EXPECT_EQ(enabled("button9"), r.spring) << r.pick;
    }
    modify_mode();
    rec.block = "ARCH";
    rec.shape_varies = 1;
    rec.shape = 18;
    // modify_mode() built the list before shape_varies was set, so it is built again here. The
    // twelve shapes take positions 0 to 11, and mixed shapes, code 18, stand at 12.
    custom_opening_shape_list(rec);
    actions({"[cust_mod]", "^C"});
    custom_opening_dialog_run();
    EXPECT_EQ(tile("pop1"), "12");
    EXPECT_FALSE(enabled("edit9")) << "mixed shapes have no spring of their own";
}

TEST_F(CustomOpeningDialogs, TheHeaderModeShowsEachRememberedValue) {
    add_mode();
    rec.block = "ARCH";
    // Height and elevation get different values, so the tile tells which one was loaded: going to
    // rb4 and back to rb3 has to bring back 84, not 100.
    rec.header_height = rec.header_dist() = 84;
    rec.header_elevation = 100;
    actions({"[cust_add]", "rrow2=rb4", "rrow2=rb3", "!accept"});
    ASSERT_EQ(custom_opening_dialog_run(), DLGOK);
    EXPECT_EQ(tile("edit5"), "84.0000");
    // The second dialog goes on with the same record. Switching to rb4 makes edit5 stand for the
    // elevation, so 120 replaces 100 while the height keeps its 84.
    actions({"[cust_add]", "rrow2=rb4", "edit5=120", "!accept"});
    ASSERT_EQ(custom_opening_dialog_run(), DLGOK);
    EXPECT_EQ(rec.header_elevation, 120);
    EXPECT_EQ(rec.header_height, 84) << "only the value of the current mode";
    EXPECT_EQ(rec.hdr_tog, 0);
}

TEST_F(CustomOpeningDialogs, AddChecksOfOk) {
    // A zero height, a negative width, text for the thickness and a negative offset along the wall
    // are refused. A header of -20 and an offset in the wall of -3 pass, since those two may be
    // negative.
    const struct {
        const char* block;
        const char* line;
        bool refused;
    } rows[] = {{"", "edit2=50", true},     {"ARCH", "edit2=0", true},  {"ARCH", "edit3=-2", true},
                {"ARCH", "edit5=-20", false}, {"ARCH", "edit7=-3", false}, {"ARCH", "edit6=-1", true},
                {"ARCH", "edit4=abc", true},  {"ARCH", "edit9=12", false}};
    for (const auto& r : rows) {
        add_mode();
        rec.block = r.block;
        rec.offset_tog = 1;
        // A refused OK leaves the dialog open, and the final ^C then ends it with DLGCANCEL; an
        // accepted one returns before reaching it.
        actions({"[cust_add]", r.line, "!accept", "^C"});
        clear_output();
        const std::size_t before = alerts().size();
        EXPECT_EQ(custom_opening_dialog_run(), r.refused ? DLGCANCEL : DLGOK) << r.line;
        EXPECT_EQ(alerts().size() == before, !r.refused) << r.line;
        if (!*r.block) {
            ASSERT_FALSE(alerts().empty());
            EXPECT_THAT(alerts().back(), HasSubstr("either a block name must be specified"));
        }
    }
}

TEST_F(CustomOpeningDialogs, ModifyChecksOfOk) {
    // An opening only that is turned into a real opening needs one block, so the first row is
    // refused while its block varies. One specific block in turn needs one scale and, with the
    // absolute scale 0, one width: the fourth row passes because the scale is 1, the fifth because
    // the block varies too. In the last row the opening-only setting stays on, so the varying
    // block is accepted.
    const struct {
        int opening_only, held_only, block_varies, scale, scale_varies, width_varies;
        const char* alert;
    } rows[] = {
        {0, 1, 1, 1, 0, 0, "The selection set contained an opening only"},
        {0, 0, 0, 1, 1, 0, "The scale cannot vary for a specific block."},
        {0, 0, 0, 0, 0, 1, "The height, width, and thickness cannot vary for an absolute block."},
        {0, 0, 0, 1, 0, 1, nullptr},
        {0, 0, 1, 0, 1, 1, nullptr},
        {1, 1, 1, 1, 0, 1, nullptr},
    };
    for (const auto& r : rows) {
        modify_mode();
        rec.block = "ARCH";
        rec.opening_only = r.opening_only;
        rec.held_opening_only = r.held_only;
        rec.block_varies = r.block_varies;
        rec.scale = r.scale;
        rec.scale_varies = r.scale_varies;
        rec.size_eb[CUSTOM_EB_WIDTH].varies = r.width_varies;
        actions({"[cust_mod]", "!accept", "^C"});
        const std::size_t before = alerts().size();
        const int status = custom_opening_dialog_run();
        EXPECT_EQ(status, r.alert ? DLGCANCEL : DLGOK) << (r.alert ? r.alert : "accepted");
        if (r.alert) {
            ASSERT_EQ(alerts().size(), before + 1) << r.alert;
            EXPECT_THAT(alerts().back(), HasSubstr(r.alert));
        }
    }
}

TEST_F(CustomOpeningDialogs, ModifyShowsWhatVaries) {
    modify_mode();
    rec.block = "ARCH";
    rec.block_varies = 1;
    rec.opening_only_varies = 1;
    rec.scale_varies = 1;
    rec.justification_varies = 1;
    rec.size_eb[CUSTOM_EB_WIDTH].varies = 1;
    actions({"[cust_mod]", "toggle2=1", "toggle3=1", "^C"});
    custom_opening_dialog_run();
    for (const char* key : {"text1", "text4", "text2", "text3", "edit3"}) EXPECT_EQ(tile(key), "*VARIES*") << key;
    // The script ends with ^C, yet both flags are set: these toggles write into the record when
    // they are clicked, not at OK.
    EXPECT_EQ(rec.mirror_hinge, 1);
    EXPECT_EQ(rec.mirror_swing, 1);
    // The init also has to clear the varies flags set above, or text1 and text3 would still show
    // *VARIES*.
    modify_mode();
    rec.block = "08ZOPN01";
    rec.justification = 9;
    actions({"[cust_mod]", "^C"});
    custom_opening_dialog_run();
    EXPECT_EQ(tile("text1"), "") << "the opening-only block is not shown";
    EXPECT_EQ(tile("text3"), "End");
}

TEST_F(CustomOpeningDialogs, TheOpeningOnlyBlockCannotBeChosenByHand) {
    using P = std::array<double, 3>;
    const planx::db::GroupList line = {{0, std::string("LINE")}, {8, std::string("0")}, {10, P{0, 0, 0}},
                                       {11, P{1, 0, 0}}};
    // Both blocks exist in the drawing, so a refusal is about the name and not about a missing
    // block. The name is typed in lower case below: the match ignores case, and the alert quotes
    // it as typed.
    planx::test::add_block("08ZOPN01", {line});
    planx::test::add_block("ARCH", {line});
    add_mode();
    rec.block = "OLD";
    actions({"[cust_add]", "!button1", "[get_block]", "edit1=08zopn01", "!accept", "^C"});
    custom_opening_dialog_run();
    EXPECT_EQ(rec.block, "OLD");
    ASSERT_FALSE(alerts().empty());
    EXPECT_THAT(alerts().back(), HasSubstr("The block \"08zopn01\" is a special block for custom openings"));
    modify_mode();
    rec.block_varies = 1;
    // The block is stored when get_block accepts it, and the varies flag is cleared with it; the
    // ^C that ends cust_mod does not take it back.
    actions({"[cust_mod]", "!button1", "[get_block]", "edit1=ARCH", "!accept", "^C"});
    custom_opening_dialog_run();
    EXPECT_EQ(rec.block, "ARCH");
    EXPECT_EQ(rec.block_varies, 0);
    EXPECT_EQ(tile("text1"), "ARCH");
}

TEST_F(CustomOpeningDialogs, PickButtonsAskOnTheCommandLine) {
    const struct {
        const char* button;
        // The status is the button number plus 98: button2 ends the dialog with 100 and button9
        // with 107. box is the edit box that receives the value, and for button5 hdr_tog decides
        // whether the height or the elevation is asked for.
        int status, box, hdr_tog;
        const char* answer;
        const char* prompt;
        double value;
    } rows[] = {
        {"!button2", 100, CUSTOM_EB_HEIGHT, 1, "48", "Opening height", 48},
        {"!button3", 101, CUSTOM_EB_WIDTH, 1, "", "Opening width", 30},
        {"!button4", 102, CUSTOM_EB_THICKNESS, 1, "2", "Opening thickness", 2},
        {"!button5", 103, CUSTOM_EB_HEADER, 1, "90", "Header height", 90},
        {"!button5", 103, CUSTOM_EB_HEADER, 0, "-10", "Header elevation", -10},
        {"!button6", 104, CUSTOM_EB_OFFSET, 1, "12", "Offset along wall", 12},
        {"!button7", 105, CUSTOM_EB_OFFSET_IW, 1, "3", "Offset in wall", 3},
        {"!button9", 107, CUSTOM_EB_SPRING, 1, "6", "Opening spring distance", 6},
    };
    for (const auto& r : rows) {
        add_mode();
        rec.block = "ARCH";
        rec.shape = 8;
        rec.offset_tog = 1;
        rec.hdr_tog = r.hdr_tog;
        // The answer waits behind the button in the same script and is taken by the command-line
        // prompt. An empty answer is Enter, which keeps the current width of 30.
        actions({"[cust_add]", r.button, r.answer});
        clear_output();
        const int status = custom_opening_dialog_run();
        EXPECT_EQ(status, r.status) << r.button;
        custom_opening_pick_value(status);
        EXPECT_THAT(output(), HasSubstr("Pausing the dialogue box to obtain a distance ...")) << r.button;
        EXPECT_THAT(output(), HasSubstr(r.prompt)) << r.button;
        EXPECT_EQ(rec.size_eb[r.box].value, r.value) << r.button << output();
    }
}

}  // namespace
