// The window dialogs win_add and win_mod on scripted actions: what they show for the record, the
// edit-box checks, the header mode with its two stored values, the offset toggle, justification,
// the description line, various styles in Modify, and the command-line half of a pick button.
#include "core/dlg.h"
#include "doors_windows/dw_state.h"
#include "doors_windows/test_window_fixture.h"
#include "doors_windows/windows/window_dialogs.h"
#include "doors_windows/windows/window_style.h"
#include "doors_windows/windows/window_tool.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"

#include <gmock/gmock.h>

namespace {

using namespace windows_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Each test puts the record in a mode, scripts the answers with actions(), calls run(), and then
// reads the closed dialog through last() and the stored values through `rec`.
class WindowDialogs : public WindowTest {
protected:
    // The base class comes first because it makes the install tree that the copies go into and the
    // record that the style is loaded into.
    void SetUp() override {
        WindowTest::SetUp();
        stdfs::copy_file(shipped("dclswin/windows.dcl"), install / "DclsWin" / "windows.dcl");
        stdfs::copy_file(shipped("slds/windcl.slb"), install / "Slds" / "windcl.slb");
        planx::settings().draw_3d = 1;
        // A fatal failure here keeps the test body from running on a record without a style.
        ASSERT_EQ(style_load(rec), 1);
    }
    // One run of the dialog of the record's mode; its status.
    int run() {
        // The dialog's name follows the record's mode, so window_init_mode has to be called before
        // this, and the bracketed name that opens a script must match it.
        dlg_form form;
        form.file = "windows.dcl";
        form.name = rec.dialog_mode == WINDOW_MODE_ADD ? "win_add" : "win_mod";
        form.setup = [](ads_hdlg dlg) {
            window_dialog_actions(dlg, 1);
            window_size_fill(dlg);
        };
        return dlg_run(form);
    }
    // Reads the dialog after it has closed. The key must name one of its tiles, since the pointer
    // that is found is used without a check.
    static std::string tile(const char* key) { return host::dcl::dcl_tile_value(last(), *last().tile(key)); }
    static bool enabled(const char* key) { return last().tile(key)->enabled; }
    // Gives the first slide drawn in the image tile, or an empty string when none was drawn, which
    // then fails a HasSubstr check for a slide name.
    static std::string slide() {
        for (const auto& op : last().tile("image1")->image)
            if (op.kind == host::dcl::ImageOp::Slide) return op.slide;
        return "";
    }
};

TEST_F(WindowDialogs, AddShowsTheRecord) {
    ASSERT_EQ(window_init_mode(rec, WINDOW_MODE_ADD), 1);
    actions({"[win_add]", "^C"});
    EXPECT_EQ(run(), DLGCANCEL);
    EXPECT_EQ(tile("edit2"), "60.0000");
    EXPECT_EQ(tile("edit4"), "80.0000");
    EXPECT_EQ(tile("edit8"), "30.0000");
    EXPECT_EQ(tile("rrow1"), "rb1");
    EXPECT_EQ(tile("rrow2"), "rb3");
    EXPECT_EQ(tile("toggle1"), "0");
    // The box for the offset along the wall follows toggle1, which is off here. The spring box is
    // disabled too, yet still shows its stored 30.
    EXPECT_FALSE(enabled("edit5"));
    EXPECT_FALSE(enabled("edit8")) << "a rectangular top has no spring";
    EXPECT_EQ(tile("text2"), "");
    EXPECT_THAT(slide(), HasSubstr("WINDCL(recsngw)"));
    EXPECT_EQ(tile("list1"), "0");
}

TEST_F(WindowDialogs, EditBoxesRefuseWhatTheirChecksRefuse) {
    const struct {
        const char* line;
        bool refused;
    } rows[] = {{"edit2=0", true},   {"edit2=-3", true},  {"edit2=48", false}, {"edit3=0", true},
                {"edit8=0", true},   {"edit4=-20", false}, {"edit6=-2", false}, {"edit5=-1", true},
                {"edit5=0", false},  {"edit3=abc", true}};
    for (const auto& r : rows) {
        // Starts every row from the defaults, so a value accepted in one row does not reach the
        // next.
        ASSERT_EQ(window_init_mode(rec, WINDOW_MODE_ADD), 1);
        // The rows type into the spring and offset boxes, which are disabled for a rectangular top
        // and with the offset toggle off.
        rec.top_type = 2;
        rec.offset_tog = 1;
        // A spring the Gothic top allows at this width, so that Accept adjusts nothing.
        rec.size_eb[WINDOW_EB_SPRING].value = 40;
        // A refused value keeps the accept button from closing the dialog, so the ^C ends it with
        // DLGCANCEL. An accepted value closes it with DLGOK before the ^C is reached.
        actions({"[win_add]", r.line, "!accept", "^C"});
        clear_output();
        const int status = run();
        EXPECT_EQ(status, r.refused ? DLGCANCEL : DLGOK) << r.line;
        EXPECT_EQ(alerts().empty(), !r.refused) << r.line;
    }
}

// Accept keeps the sizes to what the top allows: a Gothic window 60 wide needs 90 high and a
// spring of 60 / 1.9.
TEST_F(WindowDialogs, AcceptAdjustsWhatTheTopNeeds) {
    ASSERT_EQ(window_init_mode(rec, WINDOW_MODE_ADD), 1);
    rec.top_type = 2;
    // Both typed values are too small for this width: 20 is under 90, and 30 is under 60 / 1.9 =
    // 31.5789.
    actions({"[win_add]", "edit2=20", "edit3=60", "edit8=30", "!accept"});
    ASSERT_EQ(run(), DLGOK);
    EXPECT_EQ(rec.height, 90);
    EXPECT_NEAR(rec.spring, 60 / 1.9, 1e-9);
    // The adjusted height has to reach the edit-box value as well as the record's own size, or the
    // next dialog would show the 20 that was typed.
    EXPECT_EQ(rec.size_eb[WINDOW_EB_HEIGHT].value, 90);
    EXPECT_THAT(alerts(), ::testing::Contains(std::string("Height has been adjusted to 90.0000.")));
    EXPECT_THAT(alerts(), ::testing::Contains(std::string("Spring distance has been adjusted to 31.5789.")));
}

TEST_F(WindowDialogs, TheHeaderModeShowsEachStoredValue) {
    ASSERT_EQ(window_init_mode(rec, WINDOW_MODE_ADD), 1);
    // The box and the slot of the current mode are set together, and the other slot gets a
    // different number, so that a mix-up of the two would show.
    rec.header_height = rec.size_eb[WINDOW_EB_HEADER].value = 84;
    rec.header_elevation = 100;
    // Switching to rb2 and back must bring the height slot into the box again. The 90 typed after
    // that belongs to the height, and the elevation keeps its 100.
    actions({"[win_add]", "rrow1=rb2", "rrow1=rb1", "edit4=90", "!accept"});
    ASSERT_EQ(run(), DLGOK);
    EXPECT_EQ(rec.header_height, 90);
    EXPECT_EQ(rec.header_elevation, 100) << "only the slot of the current mode";
    EXPECT_EQ(rec.hdr_tog, 1);
    // No new window_init_mode here: the second run goes on from what the first one stored, so the
    // box shows 100 under rb2 while the height slot stays at 90.
    actions({"[win_add]", "rrow1=rb2", "!accept"});
    ASSERT_EQ(run(), DLGOK);
    EXPECT_EQ(tile("edit4"), "100.0000");
    EXPECT_EQ(rec.hdr_tog, 0);
    EXPECT_EQ(rec.header_height, 90);
}

TEST_F(WindowDialogs, OffsetToggleAndJustification) {
    ASSERT_EQ(window_init_mode(rec, WINDOW_MODE_ADD), 1);
    // The toggle has to come before the value, because edit5 is disabled until the offset is on.
    actions({"[win_add]", "toggle1=1", "rrow2=rb4", "edit5=12", "!accept"});
    ASSERT_EQ(run(), DLGOK);
    EXPECT_EQ(rec.offset_tog, 1);
    EXPECT_TRUE(enabled("edit5"));
    EXPECT_TRUE(enabled("button5"));
    EXPECT_EQ(rec.justification, 1);
    EXPECT_EQ(rec.size_eb[WINDOW_EB_OFFSET].value, 12);
    // The value 9 selects the same radio button as 1 does.
    rec.justification = 9;  // a placed End window
    actions({"[win_add]", "^C"});
    run();
    EXPECT_EQ(tile("rrow2"), "rb4");
}

TEST_F(WindowDialogs, LongDescriptionsAreCut) {
    const std::string seventy_five(75, 'x');
    const struct {
        std::string description, style, line;
    } rows[] = {{"", "standard", ""},
                {"Oak", "standard", "Description: Oak"},
                {std::string(70, 'y'), "standard", "Description: " + std::string(70, 'y')},
                {seventy_five, "standard", "Description: " + std::string(68, 'x') + ">"},
                {"Oak", "*VARIES*", ""}};
    for (const auto& r : rows) {
        rec.description = r.description;
        // Seventy characters pass uncut, while 75 are cut to 68 and a ">" to mark the cut. When
        // the styles vary the line stays empty, even though the record holds a description.
        EXPECT_EQ(window_description_line(rec, r.style), r.line) << r.description.size();
    }
    ASSERT_EQ(window_init_mode(rec, WINDOW_MODE_ADD), 1);
    rec.description = seventy_five;
    actions({"[win_add]", "^C"});
    run();
    EXPECT_EQ(tile("text2"), "Description: " + std::string(68, 'x') + ">");
}

TEST_F(WindowDialogs, ModifyWithVariousStyles) {
    ASSERT_EQ(window_init_mode(rec, WINDOW_MODE_MODIFY), 1);
    rec.style_varies() = 1;
    rec.sel_style = "*VARIES*";
    // A Gothic top would normally enable the spring box, so the check of edit8 below shows that
    // various styles disable it whatever the top is.
    rec.top_type = 2;
    rec.justification_varies = 1;
    actions({"[win_mod]", "toggle2=1", "!accept"});
    ASSERT_EQ(run(), DLGOK);
    // Accepting with various styles makes the marker itself the current style, and it is also the
    // last entry of the style list.
    EXPECT_EQ(window_current_style, "*VARIES*");
    EXPECT_EQ(last().tile("list1")->list.back(), "*VARIES*");
    EXPECT_EQ(tile("list1"), rec.kind.list_pos);
    EXPECT_EQ(tile("error"), "Various styles in selection set.");
    EXPECT_EQ(tile("text1"), "*VARIES*");
    EXPECT_FALSE(enabled("edit8"));
    EXPECT_THAT(slide(), HasSubstr("(wvaries)"));
    EXPECT_EQ(rec.mirror_swing, 1);
    EXPECT_EQ(rec.style_changed(), 1);
    // This global is not part of the record and would otherwise keep the marker after the test.
    window_current_style = "standard";
}

TEST_F(WindowDialogs, APickButtonTakesADistanceOnTheCommandLine) {
    ASSERT_EQ(window_init_mode(rec, WINDOW_MODE_ADD), 1);
    // The button ends the dialog with a pick status, 105 for the height. The 48 is not meant for
    // the dialog; it waits for the command-line question that window_pick_value asks.
    actions({"[win_add]", "!button2", "48"});
    const int status = run();
    EXPECT_EQ(status, 105);
    window_pick_value(status);
    EXPECT_THAT(output(), HasSubstr("Pausing the dialogue box to obtain a distance ..."));
    EXPECT_THAT(output(), HasSubstr("Window height"));
    EXPECT_EQ(rec.size_eb[WINDOW_EB_HEIGHT].value, 48) << output();
    // A header pick asks for the stored kind of header.
    rec.hdr_tog = 0;
    actions({"100"});
    window_pick_value(107);
    EXPECT_THAT(output(), HasSubstr("Header elevation"));
    EXPECT_EQ(rec.size_eb[WINDOW_EB_HEADER].value, 100);
    // A style size is a distance in the drawing's unit, stored in the style's.
    window_style_set_unit(rec, "mm");
    // Cleared so that the check below can only pass if the pick itself marks the style as changed.
    rec.style_changed() = 0;
    actions({"2"});
    window_pick_value(100);
    EXPECT_THAT(output(), HasSubstr("Sash width"));
    EXPECT_NEAR(rec.sash_width, 50.8, 1e-9);
    EXPECT_EQ(rec.style_changed(), 1);
    // The style and match picks read a window from the drawing: not yet.
    const double height = rec.size_eb[WINDOW_EB_HEIGHT].value;
    window_pick_value(WINDOW_PICK_MATCH);
    EXPECT_EQ(rec.size_eb[WINDOW_EB_HEIGHT].value, height);
}

}  // namespace
