// The window style dialogs on scripted actions: win_styles with its unit, type and shape popups,
// the style list, New, the commit into the style list, the pick buttons, and win_divlite with its
// checks and the values it puts back on Cancel.
#include "core/dlg.h"
#include "doors_windows/dw_state.h"
#include "doors_windows/test_window_fixture.h"
#include "doors_windows/windows/window_style.h"
#include "doors_windows/windows/window_style_dialog.h"
#include "doors_windows/windows/window_tool.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"

#include <gmock/gmock.h>

namespace {

using namespace windows_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Each test starts with the dialog definitions and the slide library copied into the test's
// install tree and the style list loaded into rec with a single style, "standard". A test queues
// its input with actions(), runs a dialog to its end, then reads tiles, lists and slides from
// last(), the dialog that ran most recently. What was committed is checked separately through
// decode() and marked(), because a tile can show a value that never reached the list.
class WindowStyleDialog : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        for (const char* f : {"windows.dcl", "styles.dcl"})
            stdfs::copy_file(shipped(std::string("dclswin/") + f), install / "DclsWin" / f);
        stdfs::copy_file(shipped("slds/windcl.slb"), install / "Slds" / "windcl.slb");
        planx::settings().draw_3d = 1;
        // A fatal failure here makes googletest skip the test body, so no test runs against an
        // empty style list.
        ASSERT_EQ(style_load(rec), 1);
    }
    // A second loaded style with its own values.
    void add_style(const char* name, int window_type, int top_type, double sash_width) {
        // The style is built in a record of its own so that rec, which the dialog under test works
        // on, keeps its current values.
        window_work other;
        window_init_mode(other, WINDOW_MODE_TABLES);
        window_style_reset(other);
        other.window_type = window_type;
        other.top_type = top_type;
        other.sash_width = sash_width;
        resbuf* xdata = nullptr;
        window_style_to_xdata(other, name, &xdata, nullptr);
        // rb_ptr takes over the chain that window_style_to_xdata produced, so the raw pointer
        // isn't freed here.
        rec.styles.insert(style_entry(name, rb_ptr(xdata)));
    }
    // The style as stored in the list, decoded into a record of its own.
    void decode(const char* name, window_work& out) const {
        // The record is set up before the lookup. If the name isn't in the list, the ASSERT below
        // leaves only this helper, and the calling test goes on with a record that holds no
        // decoded style.
        window_init_mode(out, WINDOW_MODE_TABLES);
        const style_entry* node = rec.styles.find(name);
        ASSERT_NE(node, nullptr) << name;
        window_style_from_xdata(out, node->xdata.get());
    }
    // The -1 for an unknown name keeps a missing style from passing as unmarked (0) or marked (1).
    int marked(const char* name) const { return rec.styles.find(name) ? rec.styles.find(name)->changed : -1; }
    // The key must exist in the dialog that ran last, since the tile pointer is dereferenced
    // unchecked. After a nested dialog that means the one that came up last, so the same key can
    // name a different tile.
    static std::string tile(const char* key) { return host::dcl::dcl_tile_value(last(), *last().tile(key)); }
    static const std::vector<std::string>& items(const char* key) { return last().tile(key)->list; }
    static bool enabled(const char* key) { return last().tile(key)->enabled; }
    // The slide drawn last.
    static std::string slide() {
        // Every slide operation overwrites the one before, so the result is the final slide, or an
        // empty string if none was drawn.
        std::string shown;
        for (const auto& op : last().tile("image1")->image)
            if (op.kind == host::dcl::ImageOp::Slide) shown = op.slide;
        return shown;
    }
    // The unit popup is chosen by position, and that position is the unit's INDEX. The
    // abbreviation must be a known one, as the lookup result is used directly.
    static std::string unit_position(const char* abbreviation) {
        return std::to_string(find_baseunit(abbreviation, 0)->INDEX);
    }
    // win_divlite as "button13" of a running win_styles opens it.
    int divlite() {
        // The callback receives only the packet, not the record, so the record has to be in style
        // mode beforehand, as it would be with win_styles open. Setting the mode keeps the lite
        // values a test has already put into rec.
        window_init_mode(rec, WINDOW_MODE_STYLES);
        ads_callback_packet pkt{};
        pkt.reason = CBR_SELECT;
        window_divlite_dialog(&pkt);
        return last().status;
    }
};

TEST_F(WindowStyleDialog, ShowsTheCurrentStyle) {
    // The stored style has no description, so this text can disappear only if the dialog loads the
    // stored style over the record.
    rec.description = "Oak frames";
    actions({"[win_styles]", "^C"});
    EXPECT_EQ(window_styles_dialog(rec), 0);
    EXPECT_EQ(tile("list1"), "0");
    EXPECT_EQ(tile("pop1"), rec.style_unit);
    EXPECT_EQ(items("pop3").size(), 8u);
    EXPECT_EQ(tile("pop3"), "0") << "Single-hung";
    EXPECT_EQ(items("pop2").size(), 8u) << "a hung window offers eight shapes";
    // pop2 holds a list position, not a shape code. Rectangular has code 1 but stands at position
    // 6 among the hung shapes, so the test goes through the list to the name.
    EXPECT_EQ(items("pop2")[std::stoi(tile("pop2"))], "Rectangular");
    EXPECT_EQ(tile("edit2"), "1.5000");
    EXPECT_EQ(tile("edit5"), "5.5000");
    EXPECT_EQ(tile("toggle1"), "0");
    EXPECT_FALSE(enabled("button13")) << "no lites to edit while they are off";
    EXPECT_THAT(slide(), HasSubstr("(recsngw)"));
    EXPECT_EQ(tile("edit10"), "") << "the stored style has no description; the record's is replaced";
}

// Choosing another unit converts the style instead of relabelling it: 1.5 in becomes 1.5 * 25.4 =
// 38.1 mm, and 5.5 in becomes 139.7 mm. The stored lengths are compared with a tolerance because
// the conversion is done in floating point.
TEST_F(WindowStyleDialog, UnitChangeKeepsTheLengths) {
    actions({"[win_styles]", "pop1=" + unit_position("mm"), "!accept"});
    ASSERT_EQ(window_styles_dialog(rec), 1);
    EXPECT_EQ(tile("edit2"), "38.1000");
    EXPECT_EQ(tile("edit5"), "139.7000");
    window_work w;
    decode("standard", w);
    EXPECT_EQ(window_style_unit(w), "mm");
    EXPECT_NEAR(w.sash_width, 38.1, 1e-9);
    EXPECT_NEAR(w.frame_depth, 139.7, 1e-9);
    // The lite sizes have no boxes in win_styles, so this shows that the conversion reaches values
    // the dialog doesn't display: 15 in becomes 381 mm.
    EXPECT_NEAR(w.lite_width, 381, 1e-9) << "the lites are lengths of the style too";
    EXPECT_NEAR(w.muntin_depth, 25.4, 1e-9);
    EXPECT_EQ(marked("standard"), 1);
}

// A new type replaces the shape list, and the current shape survives only if the new list offers
// it; otherwise it falls back to Rectangular, code 1. Positions in pop3 follow the type codes from
// 20, so "3" is Casement (23) and "7" is Opening (27).
TEST_F(WindowStyleDialog, TypeChangesRebuildTheShapes) {
    const struct {
        int from_type, from_shape;
        const char* chosen_type;  // position in pop3
        std::size_t shapes;
        int shape_after;
        const char* slide;
    } rows[] = {
        {WINDOW_PICTURE, 6, "3", 5, 1, "(reccsewd)"},   // Round picture to Casement: Rectangular
        {WINDOW_PICTURE, 6, "7", 12, 6, "(rndpicw)"},   // to Opening: all shapes, Round stays
        {WINDOW_CASEMENT, 2, "0", 8, 2, "(gthsngwd)"},  // Gothic casement to Single-hung
        {WINDOW_SINGLE_HUNG, 1, "7", 12, 1, "(recpicw)"},  // Opening draws no lites
    };
    for (const auto& r : rows) {
        // The list is emptied and the change flag cleared so that each row starts from its own
        // "standard" and no mark carries over from the row before.
        rec.styles.clear();
        add_style("standard", r.from_type, r.from_shape, 1.5);
        rec.style_changed() = 0;
        actions({"[win_styles]", "toggle1=1", std::string("pop3=") + r.chosen_type, "!accept"});
        ASSERT_EQ(window_styles_dialog(rec), 1) << r.chosen_type;
        EXPECT_EQ(items("pop2").size(), r.shapes) << r.chosen_type;
        EXPECT_EQ(rec.top_type, r.shape_after) << r.chosen_type;
        EXPECT_THAT(slide(), HasSubstr(r.slide)) << r.chosen_type;
        window_work w;
        decode("standard", w);
        EXPECT_EQ(w.top_type, r.shape_after) << r.chosen_type;
        // The lites switch is stored for Opening as well, although its slide has no trailing "d":
        // the type affects what is drawn, not the setting.
        EXPECT_EQ(w.divided_lites, 1) << r.chosen_type;
        EXPECT_EQ(marked("standard"), 1) << r.chosen_type;
    }
}

// Position 0 is Gothic, code 2, since the shapes are listed by name. Turning the lites on enables
// button13 and switches the slide to the variant ending in "d".
TEST_F(WindowStyleDialog, ShapeChoiceAndLitesSwitch) {
    actions({"[win_styles]", "pop2=0", "toggle1=1", "!accept"});
    ASSERT_EQ(window_styles_dialog(rec), 1);
    EXPECT_EQ(rec.top_type, 2) << "the first hung shape is Gothic";
    EXPECT_TRUE(enabled("button13"));
    EXPECT_THAT(slide(), HasSubstr("(gthsngwd)"));
}

// These boxes accept zero but refuse negative numbers and text that isn't a number.
TEST_F(WindowStyleDialog, EditBoxChecks) {
    const struct {
        const char* line;
        bool refused;
    } rows[] = {{"edit2=-1", true}, {"edit3=0", false}, {"edit4=2.25", false}, {"edit5=abc", true}};
    for (const auto& r : rows) {
        clear_output();
        // The closing "^C" matters only for refused rows: OK doesn't close the dialog there, so
        // the script has to cancel it. For accepted rows the dialog has already ended with 1.
        actions({"[win_styles]", r.line, "!accept", "^C"});
        EXPECT_EQ(window_styles_dialog(rec), r.refused ? 0 : 1) << r.line;
        // A refused text is told when it is typed and again when OK commits.
        EXPECT_EQ(alerts().size(), r.refused ? 2u : 0u) << r.line;
    }
    // The rows share one stored style, so 0 and 2.25, committed in separate runs, are both there
    // at the end.
    window_work w;
    decode("standard", w);
    EXPECT_EQ(w.sash_depth, 0);
    EXPECT_EQ(w.frame_width, 2.25);
    EXPECT_EQ(w.sash_width, 1.5) << "a refused text leaves the value";
}

// The description is the exception among the style's values: OK writes it to the list but leaves
// the changed mark at 0.
TEST_F(WindowStyleDialog, DescriptionAloneIsStoredButNotMarked) {
    actions({"[win_styles]", "edit10=Painted pine", "!accept"});
    ASSERT_EQ(window_styles_dialog(rec), 1);
    window_work w;
    decode("standard", w);
    EXPECT_EQ(w.description, "Painted pine");
    EXPECT_EQ(marked("standard"), 0);
}

// Selecting another entry first commits the style being left, then loads the chosen one. The 3
// typed for "standard" ends up in its stored data, while the box shows 2.0000 from "bay". OK then
// commits "bay" too, but with nothing edited it stays unmarked.
TEST_F(WindowStyleDialog, ChoosingAStyleCommitsTheOneLeft) {
    add_style("bay", WINDOW_PICTURE, 7, 2.0);
    // "bay" sorts before "standard".
    actions({"[win_styles]", "list1=1", "edit2=3", "list1=0", "!accept"});
    ASSERT_EQ(window_styles_dialog(rec), 1);
    EXPECT_EQ(window_current_style, "bay");
    EXPECT_EQ(rec.kind.list_pos, "0");
    EXPECT_EQ(tile("edit2"), "2.0000");
    EXPECT_EQ(tile("pop3"), "5") << "Picture";
    EXPECT_EQ(items("pop2")[std::stoi(tile("pop2"))], "Ellipse");
    window_work w;
    decode("standard", w);
    EXPECT_EQ(w.sash_width, 3);
    EXPECT_EQ(marked("standard"), 1);
    EXPECT_EQ(marked("bay"), 0);
}

// With one style in the list, position 0 is already current. Selecting it again must not count as
// leaving it, or the typed 3 would be stored despite the Cancel.
TEST_F(WindowStyleDialog, ChoosingTheSameStyleDoesNothing) {
    actions({"[win_styles]", "edit2=3", "list1=0", "^C"});
    EXPECT_EQ(window_styles_dialog(rec), 0);
    window_work w;
    decode("standard", w);
    EXPECT_EQ(w.sash_width, 1.5) << "no commit";
    EXPECT_EQ(marked("standard"), 0);
}

// The commit fails on -4, so the switch is abandoned. The list tile and list_pos must both return
// to 1; otherwise the highlighted name and the style being edited would differ.
TEST_F(WindowStyleDialog, ChoosingAwayFromAnInvalidBoxStays) {
    add_style("bay", WINDOW_PICTURE, 7, 2.0);
    actions({"[win_styles]", "list1=1", "edit2=-4", "list1=0", "^C"});
    EXPECT_EQ(window_styles_dialog(rec), 0);
    EXPECT_EQ(window_current_style, "standard");
    EXPECT_EQ(tile("list1"), "1");
    EXPECT_EQ(rec.kind.list_pos, "1");
}

TEST_F(WindowStyleDialog, NewStyle) {
    // The first "!accept" closes style_new and the second closes win_styles. Between them, pop2=0
    // already edits the new style, whose name is stored in lower case and sorts ahead of
    // "standard".
    actions({"[win_styles]", "edit3=2", "!button12", "[style_new]", "edit1=Arched", "!accept", "pop2=0", "!accept"});
    ASSERT_EQ(window_styles_dialog(rec), 1);
    EXPECT_EQ(window_current_style, "arched");
    EXPECT_THAT(items("list1"), ElementsAre("arched", "standard"));
    EXPECT_EQ(tile("list1"), "0");
    EXPECT_EQ(rec.kind.list_pos, "0");
    window_work w;
    decode("arched", w);
    EXPECT_EQ(w.sash_depth, 2) << "the new style starts from the values in the dialog";
    EXPECT_EQ(w.top_type, 2) << "committed at OK";
    EXPECT_EQ(marked("arched"), 1);
    decode("standard", w);
    EXPECT_EQ(w.sash_depth, 2) << "the style left was committed first";
}

// New commits the current style before it asks for a name, so an invalid box stops it with a
// second alert and the list keeps its single entry.
TEST_F(WindowStyleDialog, NewWithAnInvalidBoxAsksNoName) {
    actions({"[win_styles]", "edit2=-1", "!button12", "^C"});
    EXPECT_EQ(window_styles_dialog(rec), 0);
    EXPECT_EQ(alerts().size(), 2u) << "typed, then the commit of New";
    EXPECT_EQ(last().name, "win_styles") << "style_new never opened";
    EXPECT_EQ(static_cast<int>(rec.styles.size()), 1);
}

// A pick button closes the dialog, takes the value at the command line and opens the dialog again,
// hence the second "[win_styles]". The tile is read from that reopened run.
TEST_F(WindowStyleDialog, PickButtonsTakeTheValueAndReopen) {
    actions({"[win_styles]", "!button4", "2.5", "[win_styles]", "!accept"});
    ASSERT_EQ(window_styles_dialog(rec), 1);
    EXPECT_THAT(output(), HasSubstr("Frame width"));
    EXPECT_EQ(tile("edit4"), "2.5000");
    window_work w;
    decode("standard", w);
    EXPECT_EQ(w.frame_width, 2.5);
}

// The function turns codes into popup positions and repairs the record when a code isn't in its
// list. A code of -1 means "not asked": its position stays empty and the record keeps its value.
// The unknown type 99 becomes Single-hung at position 0. Shape 5 is accepted for a casement
// because the lookup uses the list built here for Single-hung.
TEST_F(WindowStyleDialog, TypeAndShapePositions) {
    window_shape_list(rec, WINDOW_MODE_STYLES);  // Single-hung shapes
    const struct {
        int type, shape;
        const char *type_at, *shape_at;
        int type_after, shape_after;
    } rows[] = {
        {WINDOW_CASEMENT, 5, "3", "5", WINDOW_CASEMENT, 5},
        {99, -1, "0", "", WINDOW_SINGLE_HUNG, 5},
        {-1, 6, "", "6", WINDOW_SINGLE_HUNG, 1},  // Round is no hung shape: Rectangular
    };
    for (const auto& r : rows) {
        // Where a row passes -1, the record gets a known value instead, so that an unwanted change
        // to it would show.
        rec.window_type = r.type == -1 ? WINDOW_SINGLE_HUNG : r.type;
        rec.top_type = r.shape == -1 ? 5 : r.shape;
        std::string type_at, shape_at;
        window_type_shape_index(r.type, &type_at, r.shape, &shape_at);
        EXPECT_EQ(type_at, r.type_at) << r.type;
        EXPECT_EQ(shape_at, r.shape_at) << r.type;
        EXPECT_EQ(rec.window_type, r.type_after) << r.type;
        EXPECT_EQ(rec.top_type, r.shape_after) << r.type;
    }
}

TEST_F(WindowStyleDialog, DivlitesShowsTheLites) {
    rec.muntin_width = 0.75;
    actions({"[win_divlite]", "^C"});
    divlite();
    EXPECT_EQ(tile("edit1"), "0.7500");
    EXPECT_EQ(tile("edit3"), "30.0000");
    EXPECT_EQ(tile("toggle2"), "1");
    EXPECT_THAT(slide(), HasSubstr("(divlites)"));
}

// Cancel restores what the dialog found on opening, both the lite width of 15 and toggle2. Zero is
// refused for the lite height in edit3 but accepted in edit1 and edit2. In the third row OK is
// refused, so "^C" ends the dialog.
TEST_F(WindowStyleDialog, DivlitesChecksAndCancel) {
    const struct {
        std::vector<std::string> lines;
        int status;
        double lite_width;
        int toggle2;
        std::size_t alerts;
    } rows[] = {
        {{"edit4=20", "toggle2=0", "!accept"}, DLGOK, 20, 0, 0},
        {{"edit4=20", "toggle2=0", "^C"}, DLGCANCEL, 15, 1, 0},
        {{"edit3=0", "!accept", "^C"}, DLGCANCEL, 15, 1, 2},  // typed, then at OK
        {{"edit1=0", "edit2=0", "!accept"}, DLGOK, 15, 1, 0},
        {{"edit4=-2", "^C"}, DLGCANCEL, 15, 1, 1},
    };
    for (const auto& r : rows) {
        // Accepted rows leave their values in rec, so each row has to start from the defaults
        // again.
        window_style_reset(rec);
        clear_output();
        std::vector<std::string> lines = r.lines;
        lines.insert(lines.begin(), "[win_divlite]");
        actions(lines);
        EXPECT_EQ(divlite(), r.status) << r.lines[0];
        EXPECT_EQ(rec.lite_width, r.lite_width) << r.lines[0];
        EXPECT_EQ(rec.divlite_toggle2, r.toggle2) << r.lines[0];
        EXPECT_EQ(alerts().size(), r.alerts) << r.lines[0];
    }
}

// The lites dialog writes to the record, and only OK in win_styles carries that into the list. In
// the second run, Cancel puts 24 back over the typed 12 before win_styles commits, so the stored
// height doesn't change. The lites switch is already stored by then, so button13 works without
// setting toggle1 again.
TEST_F(WindowStyleDialog, DivlitesFromTheStylesDialog) {
    actions({"[win_styles]", "toggle1=1", "!button13", "[win_divlite]", "edit3=24", "!accept", "!accept"});
    ASSERT_EQ(window_styles_dialog(rec), 1);
    window_work w;
    decode("standard", w);
    EXPECT_EQ(w.lite_height, 24);
    EXPECT_EQ(w.divided_lites, 1);
    actions({"[win_styles]", "!button13", "[win_divlite]", "edit3=12", "^C", "!accept"});
    ASSERT_EQ(window_styles_dialog(rec), 1);
    decode("standard", w);
    EXPECT_EQ(w.lite_height, 24) << "a cancelled lites dialog leaves the style's lites";
}

}  // namespace

namespace {

using namespace windows_test;

// This fixture prepares the same files and style list as the one above, plus props.dcl, for tests
// in which win_styles opens further dialogs over itself.
class WindowStyleDialogNested : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        for (const char* f : {"windows.dcl", "styles.dcl", "props.dcl"})
            stdfs::copy_file(shipped(std::string("dclswin/") + f), install / "DclsWin" / f);
        stdfs::copy_file(shipped("slds/windcl.slb"), install / "Slds" / "windcl.slb");
        planx::settings().draw_3d = 1;
        ASSERT_EQ(style_load(rec), 1);
    }
};

// The component and import/export dialogs run over the record; Cancel in the component dialog
// leaves the components, and the style list comes back after the import/export dialog.
TEST_F(WindowStyleDialogNested, ComponentsAndImportExport) {
    // Accepting the components marks the style even though no value was edited. In the last row
    // the mark comes from edit3=2, which survives the import/export dialog, and not from that
    // dialog, which is cancelled.
    const struct {
        const char* what;
        std::vector<std::string> lines;
        int marked;
    } rows[] = {
        {"components cancelled", {"[win_styles]", "!button9", "[object_props]", "^C", "!accept"}, 0},
        {"components accepted", {"[win_styles]", "!button9", "[object_props]", "!accept", "!accept"}, 1},
        {"import/export closed", {"[win_styles]", "edit3=2", "!button10", "[style_imp_exp]", "^C", "!accept"}, 1},
    };
    for (const auto& r : rows) {
        // The rows share one loaded style, so the mark left by the row before has to be cleared.
        rec.styles.find("standard")->changed = 0;
        actions(r.lines);
        EXPECT_EQ(window_styles_dialog(rec), 1) << r.what;
        EXPECT_EQ(rec.styles.find("standard")->changed, r.marked) << r.what;
        // last() must be win_styles again at this point, with its list and selection intact after
        // the nested dialog has closed.
        EXPECT_EQ(host::dcl::dcl_tile_value(last(), *last().tile("list1")), "0") << r.what;
        EXPECT_EQ(window_current_style, "standard") << r.what;
    }
}

}  // namespace
