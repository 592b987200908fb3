// The door dialogs on scripted actions: the image slides by style, shape, type, leaf and display
// settings (each found in the shipped libraries), what door_add and door_mod show for the record,
// the edit-box checks, the size adjustments on OK, various styles in Modify, door_styles' type
// and shape pop-ups, door_hardware's Cancel, and the command-line half of the pick buttons.
#include "core/dlg.h"
#include "core/settings.h"
#include "doors_windows/doors/door_adjust.h"
#include "doors_windows/doors/door_dialogs.h"
#include "doors_windows/doors/door_style.h"
#include "doors_windows/dw_state.h"
#include "doors_windows/test_door_fixture.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "host/files/sld_library.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

namespace {

using namespace doors_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace sld = planx::host::sld;

// Reads a slide library of the source tree whole and returns the names in its directory. Binary
// mode matters where text mode translates line ends, as that would change the bytes slb_directory
// parses. A directory that cannot be read is reported with its reason, and the names found are
// still returned.
std::set<std::string> library_names(const char* file) {
    std::ifstream in(stdfs::path(PLANX_SOURCE_DIR) / "support" / "slds" / file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::vector<sld::LibEntry> dir;
    std::string why;
    EXPECT_TRUE(sld::slb_directory(bytes.str(), dir, why)) << why;
    std::set<std::string> names;
    for (const sld::LibEntry& e : dir) names.insert(e.name);
    return names;
}

// The libraries hold their names in upper case while door_slides gives lower case, so names are
// raised before a lookup. The unsigned char keeps toupper defined for characters above 127.
std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

TEST(DoorSlides, NamesByLook) {
    // door_slides takes the look as two flags: 3D is (1, 0), simple is (0, 1), and detailed is
    // neither.
    enum { in_3d = 1, simple = 2, detailed = 3 };
    // The list runs from opening to leaf to hardware, so a single flush door in 3D gives recsng,
    // recsnga, recsng_h. Some leaf slides keep the rectangular name whatever the shape, as recpkte
    // for a quarter-round pocket door. The simple plan drops the hardware slide. Mixed styles give
    // dvaries alone, and a shape, type or leaf without slides, as in the last three rows, gives an
    // empty list.
    const struct {
        const char* style;
        int shape, type, leaf, hardware, look;
        std::vector<std::string> slides;
    } rows[] = {
        {"*VARIES*", 2, 74, 45, 1, in_3d, {"dvaries"}},
        {"*VARIES*", 1, 60, 40, 1, detailed, {"dvaries"}},
        {"standard", 1, 60, 40, 1, in_3d, {"recsng", "recsnga", "recsng_h"}},
        {"standard", 2, 61, 53, 0, in_3d, {"gthdbl", "gthdblj"}},
        {"standard", 12, 63, 44, 1, in_3d, {"hleopn", "recopnb", "recopn_h"}},
        {"standard", 1, 71, 41, 0, in_3d, {"recov1", "recov6c"}},
        {"standard", 9, 79, 48, 1, in_3d, {"penov1", "recov1n", "recov1_h"}},
        {"standard", 4, 67, 51, 0, in_3d, {"qtrpkt", "recpkte"}},
        {"standard", 1, 60, 40, 1, simple, {"2dssng"}},
        {"standard", 8, 60, 52, 0, simple, {"2dssng"}},
        {"standard", 1, 69, 40, 1, detailed, {"2ddsld", "2ddsld_h"}},
        {"standard", 1, 69, 40, 0, detailed, {"2ddsld"}},
        {"standard", 6, 60, 40, 1, in_3d, {}},
        {"standard", 1, 59, 40, 1, in_3d, {}},
        {"standard", 1, 60, 39, 1, detailed, {}},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(door_slides(r.style, r.shape, r.type, r.leaf, r.hardware, r.look == in_3d, r.look == simple),
                  r.slides)
            << r.style << " " << r.shape << " " << r.type << " " << r.leaf << " " << r.look;
    }
}

TEST(DoorSlides, EveryDoorFindsItsSlidesInTheShippedLibraries) {
    const std::set<std::string> doors = library_names("doordcl.slb");
    int checked = 0;
    for (int type = DOOR_SINGLE; type <= DOOR_OVERHEAD_1; ++type) {
        // Shapes come from the list for that type, so the test covers the pairs this list allows.
        // The owning pointer must outlive the walk over its nodes.
        const nlist_ptr shapes = door_shape_list(type, 0);
        for (const nlist* s = shapes.get(); s; s = s->NEXT)
            for (int leaf = LEAF_FLUSH; leaf <= LEAF_SIX_PANEL; ++leaf)
                for (int hardware : {0, 1})
                    for (auto [d3, simple] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{0, 0}})
                        for (const std::string& slide : door_slides("standard", s->INT1, type, leaf, hardware, d3, simple)) {
                            EXPECT_TRUE(doors.count(upper(slide))) << slide;
                            ++checked;
                        }
    }
    // With no shapes or no slides the loops would pass without checking anything; this floor makes
    // that case fail.
    EXPECT_GT(checked, 1000);
    EXPECT_TRUE(doors.count("DVARIES"));
    const std::set<std::string> hardware = library_names("hrdwdcl.slb");
    // Runs one code past HARDWARE_HANDLE_5, and that code too has to give a slide the library
    // holds. Code 7 below shows the fallback to the round knob's slide.
    for (int code = HARDWARE_ROUND_KNOB; code <= HARDWARE_HANDLE_5 + 1; ++code)
        EXPECT_TRUE(hardware.count(upper(door_hardware_slide(code)))) << code;
    EXPECT_STREQ(door_hardware_slide(HARDWARE_PUSH_BAR), "08zdnb06");
    EXPECT_STREQ(door_hardware_slide(HARDWARE_PUSH_PULL_PLATE), "08zdnb05");
    EXPECT_STREQ(door_hardware_slide(7), "08zdnb01");
}

TEST(DoorSizeAdjust, SizesKeptToTypeAndShape) {
    // The result is 0 when a size open to the user was out of range and got replaced, and 1 when
    // there is nothing to tell. A single door's leaf going from 12 to 18 counts as 1, because that
    // box is off for its type. An uneven door's leaf may equal the width, 36, while 40 falls back
    // to half of it.
    const struct {
        int type, shape;
        // Replacements in numbers: a Gothic opening 36 wide needs a spring of 36 / 1.5 = 24, so 20
        // becomes 72 and 30 stays. A radius top 40 wide allows 20, so 30 becomes 10, or 4 when the
        // door is just 8 high. A pentagon 20 high turns 30 into 10.
        double width, height, leaf, spring;
        double to_height, to_leaf, to_spring;
        int result;
    } rows[] = {
        // Leaf width: only uneven doors keep their own, and only up to the width.
        {DOOR_UNEVEN, 1, 36, 80, 40, 30, 80, 18, 30, 0},
        {DOOR_UNEVEN, 1, 36, 80, 36, 30, 80, 36, 30, 1},
        {DOOR_UNEVEN_OPPOSING, 1, 36, 80, 12, 30, 80, 12, 30, 1},
        {DOOR_SINGLE, 1, 36, 80, 12, 30, 80, 18, 30, 1},
        // Gothic single: the height an equilateral arch needs (36 sqrt(.75) = 31.18 > 20 gives
        // 72) and its spring, silently.
        {DOOR_SINGLE, 2, 36, 20, 18, 30, 72, 18, 31.176914536239792, 0},
        {DOOR_SINGLE, 2, 36, 80, 18, 30, 80, 18, 31.176914536239792, 1},
        // Gothic opening: a spring of its own, at least w / 1.5.
        {DOOR_OPENING, 2, 36, 80, 18, 20, 80, 18, 72, 0},
        {DOOR_OPENING, 2, 36, 80, 18, 30, 80, 18, 30, 1},
        // Quarter round: height at least the width; spring the width.
        {DOOR_SINGLE, 4, 40, 30, 20, 5, 50, 20, 40, 0},
        // Half round: height at least half the width.
        {DOOR_SINGLE, 3, 40, 10, 20, 5, 24, 20, 5, 0},
        // Radius: spring at most half the width.
        {DOOR_OPENING, 5, 40, 80, 20, 30, 80, 20, 10, 0},
        {DOOR_OPENING, 5, 40, 8, 20, 30, 8, 20, 4, 0},
        // Pentagon, trapezoid, half ellipse: spring at most the height.
        {DOOR_SINGLE, 9, 36, 20, 18, 30, 20, 18, 10, 0},
        {DOOR_SINGLE, 8, 36, 80, 18, 30, 80, 18, 30, 1},
    };
    for (const auto& r : rows) {
        // A fresh record for each row, filled by door_tool_init before the row's values are
        // written over it, so no adjusted size carries into the next row.
        door_tool_rec rec;
        ASSERT_EQ(door_tool_init(rec, DOOR_MODE_ADD), 1);
        rec.door_type = r.type;
        rec.top_type = r.shape;
        rec.size_eb[DOOR_EB_WIDTH].value = r.width;
        rec.size_eb[DOOR_EB_HEIGHT].value = r.height;
        rec.size_eb[DOOR_EB_LEAF_WIDTH].value = r.leaf;
        rec.size_eb[DOOR_EB_SPRING].value = r.spring;
        EXPECT_EQ(door_size_adjust(rec, 0), r.result) << r.type << " " << r.shape;
        EXPECT_NEAR(rec.size_eb[DOOR_EB_HEIGHT].value, r.to_height, 1e-9) << r.type << " " << r.shape;
        EXPECT_NEAR(rec.size_eb[DOOR_EB_LEAF_WIDTH].value, r.to_leaf, 1e-9) << r.type << " " << r.shape;
        EXPECT_NEAR(rec.size_eb[DOOR_EB_SPRING].value, r.to_spring, 1e-9) << r.type << " " << r.shape;
    }
}

// Runs the dialogs against a script. A test prepares rec, queues input with actions(), calls run()
// and then reads the closed dialog through last(). An entry in square brackets names the dialog
// expected to be showing, a leading ! presses a button, key=value sets a tile and ^C cancels.
class DoorDialogs : public DoorTest {
protected:
    void SetUp() override {
        DoorTest::SetUp();
        // The dialog definitions have to be in the install folder before dcl_load below, and the
        // slide libraries before a dialog draws its image.
        stdfs::copy_file(shipped("dclswin/doors.dcl"), install / "DclsWin" / "doors.dcl");
        stdfs::create_directories(install / "Slds");
        for (const char* lib : {"doordcl.slb", "hrdwdcl.slb"})
            stdfs::copy_file(shipped(std::string("slds/") + lib), install / "Slds" / lib);
        // Fixes the 3D look, which decides the slide names the tests expect.
        planx::settings().draw_3d = 1;
        planx::settings().simple_2d = 0;
        ASSERT_EQ(style_load(rec), 1);
        ASSERT_EQ(dcl_load("doors.dcl", &rec.dcl_id), 1);
    }
    void TearDown() override {
        // Unloaded while the record still holds the id. door_current_style is global and the
        // Modify test leaves *VARIES* in it, so it is put back for the next test.
        ads_unload_dialog(rec.dcl_id);
        door_current_style = "standard";
        DoorTest::TearDown();
    }
    // One run of the dialog of the record's mode; its status.
    int run(const char* name = nullptr) {
        dlg_form form;
        form.dcl_id = rec.dcl_id;
        form.name = name ? name : rec.mode == DOOR_MODE_ADD ? "door_add" : "door_mod";
        const bool styles = form.name == std::string("door_styles");
        form.setup = [styles](ads_hdlg dlg) {
            door_dialog_callbacks(dlg, styles ? 0 : 1);
            if (styles)
                door_styles_fill(dlg, 1, 1);
            else
                door_size_fill(dlg);
        };
        return dlg_run(form);
    }
    // Reads the dialog as it was left on closing. The lookup is dereferenced at once, so key must
    // be a tile that dialog has.
    static std::string tile(const char* key) { return host::dcl::dcl_tile_value(last(), *last().tile(key)); }
    static bool enabled(const char* key) { return last().tile(key)->enabled; }
    static std::vector<std::string> slides(const char* key = "image1") {
        std::vector<std::string> out;
        // Image operations other than slides are skipped, and the slides stay in drawing order.
        for (const auto& op : last().tile(key)->image)
            if (op.kind == host::dcl::ImageOp::Slide) out.push_back(op.slide);
        return out;
    }
};

TEST_F(DoorDialogs, AddShowsTheRecord) {
    ASSERT_EQ(door_tool_init(rec, DOOR_MODE_ADD), 1);
    actions({"[door_add]", "^C"});
    EXPECT_EQ(run(), DLGCANCEL);
    EXPECT_EQ(tile("edit2"), "80.0000");
    EXPECT_EQ(tile("edit3"), "30.0000");
    EXPECT_EQ(tile("edit4"), "80.0000");
    EXPECT_EQ(tile("edit7"), "50");
    EXPECT_EQ(tile("slider1"), "50");
    EXPECT_EQ(tile("rrow1"), "rb1");
    EXPECT_EQ(tile("rrow2"), "rb3");
    EXPECT_FALSE(enabled("edit5")) << "no offset along wall";
    EXPECT_FALSE(enabled("edit8")) << "a rectangular top has no spring";
    EXPECT_FALSE(enabled("edit9")) << "a single door has no leaf width of its own";
    EXPECT_EQ(tile("list1"), "0");
    // Opening, leaf and hardware, in the order door_slides lists them for a rectangular single
    // door.
    const std::vector<std::string> drawn = slides();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_THAT(drawn[0], HasSubstr("DOORDCL(recsng)"));
    EXPECT_THAT(drawn[1], HasSubstr("DOORDCL(recsnga)"));
    EXPECT_THAT(drawn[2], HasSubstr("DOORDCL(recsng_h)"));
}

TEST_F(DoorDialogs, LeafAndSpringTilesFollowTheType) {
    // The boxes follow door_size_adjust: a Gothic single door or a quarter-round one has its
    // spring computed, so the box is off, while a Gothic opening keeps a spring of its own. The
    // leaf width is open on the uneven rows, and its pick button goes with it.
    const struct {
        int type, shape;
        bool leaf, spring;
    } rows[] = {{DOOR_UNEVEN, 1, true, false},    {DOOR_SINGLE, 1, false, false}, {DOOR_SINGLE, 2, false, false},
                {DOOR_OPENING, 2, false, true},   {DOOR_SINGLE, 5, false, true},  {DOOR_UNEVEN_DHUNG, 8, true, true},
                {DOOR_SINGLE, 3, false, false},   {DOOR_SINGLE, 4, false, false}};
    for (const auto& r : rows) {
        ASSERT_EQ(door_tool_init(rec, DOOR_MODE_ADD), 1);
        rec.door_type = r.type;
        rec.top_type = r.shape;
        actions({"[door_add]", "^C"});
        run();
        EXPECT_EQ(enabled("edit9"), r.leaf) << r.type << " " << r.shape;
        EXPECT_EQ(enabled("button9"), r.leaf) << r.type << " " << r.shape;
        EXPECT_EQ(enabled("edit8"), r.spring) << r.type << " " << r.shape;
    }
}

TEST_F(DoorDialogs, EditBoxesRefuseWhatTheirChecksRefuse) {
    // The limits differ by box: height, width, leaf width and spring must be above zero; the
    // offset along the wall may be zero but not negative; the header and the offset in the wall
    // may be negative; percent open runs from 0 to 100 inclusive.
    const struct {
        const char* line;
        bool refused;
    } rows[] = {{"edit2=0", true},    {"edit2=-3", true},  {"edit2=84", false}, {"edit3=0", true},
                {"edit9=0", true},    {"edit8=0", true},   {"edit4=-20", false}, {"edit6=-2", false},
                {"edit5=-1", true},   {"edit5=0", false},  {"edit3=abc", true}, {"edit7=150", true},
                {"edit7=-1", true},   {"edit7=2.5", false}, {"edit7=100", false}, {"edit7=0", false}};
    for (const auto& r : rows) {
        ASSERT_EQ(door_tool_init(rec, DOOR_MODE_ADD), 1);
        // Trapezoid, uneven and the offset toggle turn on the spring, leaf width and offset boxes,
        // which would otherwise be off.
        rec.top_type = 8;
        rec.door_type = DOOR_UNEVEN;
        rec.offset_tog = 1;
        // A refused value keeps the dialog from closing on OK, so ^C ends it with DLGCANCEL; an
        // accepted one closes it at !accept and ^C is not reached. The status thus tells which
        // happened.
        actions({"[door_add]", r.line, "!accept", "^C"});
        clear_output();
        EXPECT_EQ(run(), r.refused ? DLGCANCEL : DLGOK) << r.line;
        EXPECT_EQ(alerts().empty(), !r.refused) << r.line;
    }
}

TEST_F(DoorDialogs, OkAdjustsTheSizesAndStoresTheHeader) {
    ASSERT_EQ(door_tool_init(rec, DOOR_MODE_ADD), 1);
    rec.top_type = 2;
    rec.header_height = 80;
    // rrow1=rb2 switches the header box to elevation and has to come before edit4=100, so that the
    // number lands in the elevation. On OK the Gothic rule finds 20 below 36 sqrt(.75) = 31.18 and
    // makes the height 72.
    actions({"[door_add]", "edit3=36", "edit2=20", "rrow1=rb2", "edit4=100", "slider1=30", "!accept"});
    ASSERT_EQ(run(), DLGOK);
    // One alert and no more: the spring and the leaf width are changed too, but without a message.
    EXPECT_THAT(alerts(), ElementsAre("Height has been adjusted to 72.0000."));
    EXPECT_EQ(rec.size_eb[DOOR_EB_HEIGHT].value, 72);
    EXPECT_NEAR(rec.size_eb[DOOR_EB_SPRING].value, 31.1769, 1e-4);
    EXPECT_EQ(rec.size_eb[DOOR_EB_LEAF_WIDTH].value, 18);
    EXPECT_EQ(rec.hdr_tog, 0);
    EXPECT_EQ(rec.header_elevation, 100);
    EXPECT_EQ(rec.header_height, 80) << "the height slot keeps its value";
    EXPECT_EQ(rec.size_eb[DOOR_EB_PERCENT_OPEN].value, 30);
    EXPECT_EQ(tile("edit7"), "30");
}

TEST_F(DoorDialogs, OffsetToggleAndJustification) {
    ASSERT_EQ(door_tool_init(rec, DOOR_MODE_ADD), 1);
    // The toggle comes first, since it turns edit5 on.
    actions({"[door_add]", "toggle1=1", "rrow2=rb4", "edit5=12", "!accept"});
    ASSERT_EQ(run(), DLGOK);
    EXPECT_EQ(rec.offset_tog, 1);
    EXPECT_TRUE(enabled("edit5"));
    EXPECT_EQ(rec.justification, 1);
    EXPECT_EQ(rec.size_eb[DOOR_EB_OFFSET_ALONG].value, 12);
    // The stored justification has more values than the two radio buttons: choosing rb4 gives 1,
    // and 9 has to show as rb4 too.
    rec.justification = 9;  // a placed End door
    actions({"[door_add]", "^C"});
    run();
    EXPECT_EQ(tile("rrow2"), "rb4");
}

TEST_F(DoorDialogs, ModifyWithVariousStyles) {
    ASSERT_EQ(door_tool_init(rec, DOOR_MODE_CHANGE), 1);
    // Stands for a selection of doors with different styles. Flagged boxes show *VARIES*, while
    // the height, which is not flagged, shows its number. A slider cannot show text, so with a
    // varying percent open it stands at 50.
    rec.style_varies() = 1;
    rec.selection_style = "*VARIES*";
    rec.justification_varies = 1;
    rec.size_eb[DOOR_EB_WIDTH].varies = 1;
    rec.size_eb[DOOR_EB_PERCENT_OPEN].varies = 1;
    actions({"[door_mod]", "toggle1=1", "toggle2=1", "!accept"});
    ASSERT_EQ(run(), DLGOK);
    EXPECT_EQ(door_current_style, "*VARIES*");
    // *VARIES* is added at the end of the style list, and the list tile has to agree with the
    // position kept in rec.kind.
    EXPECT_EQ(last().tile("list1")->list.back(), "*VARIES*");
    EXPECT_EQ(tile("list1"), rec.kind.list_pos);
    EXPECT_EQ(tile("error"), "Various styles in selection set.");
    EXPECT_EQ(tile("text3"), "*VARIES*");
    EXPECT_EQ(tile("edit3"), "*VARIES*");
    EXPECT_EQ(tile("edit2"), "1.0000");
    EXPECT_EQ(tile("edit7"), "*VARIES*");
    EXPECT_EQ(tile("slider1"), "50");
    EXPECT_FALSE(enabled("edit8"));
    ASSERT_EQ(slides().size(), 1u);
    EXPECT_THAT(slides()[0], HasSubstr("(dvaries)"));
    EXPECT_EQ(rec.mirror_hinge, 1);
    EXPECT_EQ(rec.mirror_swing, 1);
    EXPECT_EQ(rec.changed(), 1);
}

TEST_F(DoorDialogs, ModifyWithOneStyleNamesIt) {
    ASSERT_EQ(door_tool_init(rec, DOOR_MODE_CHANGE), 1);
    rec.selection_style = "standard";
    // Modify names the justification in text3 instead of offering buttons for it, and 5 reads as
    // End.
    rec.justification = 5;
    actions({"[door_mod]", "^C"});
    run();
    EXPECT_EQ(tile("error"), "Style from selection set: \"standard\"");
    EXPECT_EQ(tile("text3"), "End");
}

TEST_F(DoorDialogs, StylesTypeChangeNarrowsTheShapes) {
    ASSERT_EQ(door_tool_init(rec, DOOR_MODE_STYLES), 1);
    rec.top_type = 2;
    // Door types in list order: Bifold's position in the type list.
    int bifold = 0;
    // A pop-up's value is a zero-based position and not a door type code, so the position is
    // counted in the record's type list.
    for (const nlist* n = rec.door_type_list.get(); n && n->INT1 != DOOR_BIFOLD; n = n->NEXT) ++bifold;
    actions({"[door_styles]", "pop3=" + std::to_string(bifold), "^C"});
    run("door_styles");
    EXPECT_EQ(rec.door_type, DOOR_BIFOLD);
    // Gothic is not among the bifold's shapes, so the record falls back to Rectangular, the one
    // shape left.
    EXPECT_EQ(rec.top_type, 1);
    EXPECT_THAT(last().tile("pop2")->list, ElementsAre("Rectangular"));
    EXPECT_EQ(tile("pop2"), "0");
    EXPECT_EQ(rec.changed(), 1);
}

TEST_F(DoorDialogs, StylesRefuseAShapeTheTypeCannotHave) {
    ASSERT_EQ(door_tool_init(rec, DOOR_MODE_STYLES), 1);
    rec.door_type = DOOR_SINGLE;
    rec.top_type = 1;
    // Single offers 2, 3, 12, 9, 4, 1, 8: position 1 is Half-round.
    actions({"[door_styles]", "pop2=1", "^C"});
    run("door_styles");
    EXPECT_EQ(rec.top_type, 3);
    EXPECT_TRUE(alerts().empty());
    rec.door_type = DOOR_DOUBLE;
    rec.top_type = 1;
    // Double offers 2, 3, 9, 1; a Pentagon is allowed, but a shape code outside is not: the
    // pop-up only offers what the type allows, so every position passes.
    actions({"[door_styles]", "pop2=2", "^C"});
    run("door_styles");
    EXPECT_EQ(rec.top_type, 9);
    // The image has followed the new pair: Pentagon on a Double door gives pendbl.
    EXPECT_THAT(slides(), ::testing::Contains(HasSubstr("(pendbl)")));
}

TEST_F(DoorDialogs, HardwareCancelPutsTheValuesBack) {
    ASSERT_EQ(door_tool_init(rec, DOOR_MODE_STYLES), 1);
    const int push = rec.push_code;
    // door_hardware opens from door_styles, so after it closes the script names door_styles again.
    // The push code and the pull side are both changed before ^C, and both must read as before.
    actions({"[door_styles]", "!button11", "[door_hardware]", "pop1=3", "toggle2=0", "^C", "[door_styles]", "^C"});
    run("door_styles");
    EXPECT_EQ(rec.push_code, push);
    EXPECT_EQ(rec.pull_hardware, 1);
    // The same input ended with OK, which shows that the first run had something to undo. The ^C
    // on door_styles afterwards does not take the hardware values back.
    actions({"[door_styles]", "!button11", "[door_hardware]", "pop1=3", "toggle2=0", "!accept", "[door_styles]",
             "^C"});
    run("door_styles");
    EXPECT_EQ(rec.push_code, nlist_nth(rec.hardware_list.get(), 3)->INT1);
    EXPECT_EQ(rec.pull_hardware, 0);
}

TEST_F(DoorDialogs, PickButtonsTakeADistanceOnTheCommandLine) {
    ASSERT_EQ(door_tool_init(rec, DOOR_MODE_ADD), 1);
    // The button closes the dialog with its own status, and 48 stays in the script for
    // door_pick_value, which asks on the command line after run() has returned. The status tells
    // it which size to ask for.
    actions({"[door_add]", "!button2", "48"});
    const int status = run();
    EXPECT_EQ(status, 106);
    door_pick_value(status);
    EXPECT_THAT(output(), HasSubstr("Pausing the dialogue box to obtain a distance ..."));
    EXPECT_THAT(output(), HasSubstr("Door height"));
    EXPECT_EQ(rec.size_eb[DOOR_EB_HEIGHT].value, 48);
    const struct {
        const char* button;
        int status;
        const char* prompt;
        int box;
    } rows[] = {{"button3", 107, "Door width", DOOR_EB_WIDTH},
                {"button4", 108, "Header height", DOOR_EB_HEADER},
                {"button6", 111, "Offset in wall", DOOR_EB_OFFSET_IN_WALL},
                {"button8", 113, "Door spring", DOOR_EB_SPRING},
                {"button9", 114, "Leaf door width", DOOR_EB_LEAF_WIDTH}};
    for (const auto& r : rows) {
        // Radius and uneven turn on the spring and leaf width buttons, which the last two rows
        // press.
        rec.top_type = 5;
        rec.door_type = DOOR_UNEVEN;
        actions({"[door_add]", std::string("!") + r.button, "7"});
        clear_output();
        const int s = run();
        EXPECT_EQ(s, r.status) << r.button;
        door_pick_value(s);
        EXPECT_THAT(output(), HasSubstr(r.prompt)) << r.button;
        EXPECT_EQ(rec.size_eb[r.box].value, 7) << r.button;
    }
    // Status 108 serves both header values; with hdr_tog at 0 it asks for the elevation and not
    // the height.
    rec.hdr_tog = 0;
    actions({"100"});
    door_pick_value(108);
    EXPECT_THAT(output(), HasSubstr("Header elevation"));
    // A style size is a distance in the drawing's unit, stored in the style's.
    door_style_set_unit(rec, "mm");
    // Cleared so that the 1 below comes from this pick. The answer 2 is in inches, the drawing's
    // unit, and is stored as 2 * 25.4 = 50.8 in the style's.
    rec.changed() = 0;
    actions({"2"});
    door_pick_value(102);
    EXPECT_THAT(output(), HasSubstr("Frame width"));
    EXPECT_NEAR(rec.style_boxes[DOOR_SB_FRAME_WIDTH].value, 50.8, 1e-9);
    EXPECT_EQ(rec.changed(), 1);
}

}  // namespace
