// Window styles: "standard" by the drawing's unit, the extended data and WIN files written and
// read back alike at 15 digits, values out of their edit boxes' range refused on reading, older
// styles without the lite switches, the shipped style file, the WINSTYLE mesh through a saved
// and reopened drawing, and the generated-block entry read from a window insert.
#include "support/style_block_row.h"
#include "core/owned.h"
#include "doors_windows/dw_test_helpers.h"
#include "doors_windows/test_window_fixture.h"
#include "doors_windows/windows/window_style.h"
#include "doors_windows/windows/window_style_ops.h"
#include "drawing/layer.h"
#include "drawing/props.h"
#include "drawing/style_blocks.h"
#include "drawing/style_mesh.h"
#include "drawing/style_ops.h"
#include "drawing/style_ref.h"
#include "drawing/xtag.h"
#include "host/dxf/dxf.h"
#include "opening_model/opening_data.h"
#include "support/dxf_out.h"

#include <gmock/gmock.h>

#include <sstream>

namespace {

using namespace windows_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Every style value of the record as one text at 15 digits, for comparing two records.
std::string style_text(const window_work& r) {
    // Bars separate the groups: unit, types, sash and frame sizes, lites, description. The three
    // lite switches are run together, so 010 means only the second is on. The expected texts in
    // the tables below follow this order.
    std::ostringstream out;
    out.precision(15);
    out << window_style_unit(r) << "|" << r.top_type << "," << r.window_type << "|" << r.sash_width << ","
        << r.sash_depth << "," << r.frame_width << "," << r.frame_depth << "|" << r.divided_lites << ","
        << r.muntin_width << "," << r.muntin_depth << "," << r.lite_width << "," << r.lite_height << ","
        << r.divlite_toggle1 << r.divlite_toggle2 << r.divlite_toggle3 << "|" << r.description << "|";
    props_write(out, r.props.get());
    return out.str();
}

// Cuts the text where the part properties begin, leaving the values that the tables compare.
std::string values_of(const window_work& r) {
    const std::string text = style_text(r);
    return text.substr(0, text.find("PROPS"));
}

// Works on the fixture's single record: a test fills it, writes it out, resets it and reads it
// back, comparing style_text before and after. The reset matters, since without it a reader that
// did nothing would pass.
class WindowStyle : public WindowTest {
protected:
    // A style unlike "standard" in every value, with lengths that need all 15 digits.
    void arched() {
        window_style_set_unit(rec, "mm");
        rec.top_type = 12;
        rec.window_type = WINDOW_CASEMENT;
        rec.sash_width = 47.1234567890123;
        rec.sash_depth = 51.9876543210987;
        rec.frame_width = 66.0000000000001;
        rec.frame_depth = 120.333333333333;
        rec.divided_lites = 1;
        rec.muntin_width = 21.5;
        // Zero is accepted for a muntin depth, unlike a lite width, where it is refused.
        rec.muntin_depth = 0;
        rec.lite_width = 300.142857142857;
        rec.lite_height = 412.5;
        // The second switch is left on, so the three read 010 and a reader that mixes up their
        // order is caught.
        rec.divlite_toggle1 = 0;
        rec.divlite_toggle3 = 0;
        rec.description = "Arched casement, oak frame";
        // Changes one part's properties as well, with a blank in the name to show that properties
        // are not cut at blanks.
        nlist* glass = nlist_find_real(rec.props.get(), WINDOW_PART_GLASS);
        nlist_set_str(&glass->STR3, "A-GLAZ NEW");
        glass->INT2 = 4;
    }
    void add_style(const char* name) { dw_test::add_style(rec, name); }
    std::vector<std::string> loaded() const { return dw_test::names(rec.styles); }
    std::string win_path(const char* name) const { return (window_styles_dir() / name).string(); }
};

// Feet use the inch values and centimetres the millimetre ones. The millimetre set has its own
// round numbers and is not a conversion: a sash is 50 wide, not 1.5 * 25.4 = 38.1.
TEST_F(WindowStyle, StandardByTheDrawingsUnit) {
    const struct {
        const char* unit;
        const char* values;
    } rows[] = {{"in", "in|1,20|1.5,1.5,1.5,5.5|0,1,1,15,30,111||"},
                {"ft", "in|1,20|1.5,1.5,1.5,5.5|0,1,1,15,30,111||"},
                {"mm", "mm|1,20|50,50,65,65|0,35,50,250,750,111||"},
                {"cm", "mm|1,20|50,50,65,65|0,35,50,250,750,111||"}};
    for (const auto& r : rows) {
        use_unit(r.unit);
        window_style_reset(rec);
        EXPECT_EQ(values_of(rec), r.values) << r.unit;
    }
    // Looked at once, after the last row, so these are the properties in a centimetre drawing.
    std::ostringstream props;
    props_write(props, rec.props.get());
    EXPECT_EQ(props.str(),
              "PROPS               : *ASSEMBLY*,0,Windows,0,7,CONTINUOUS,BYLAYER,6024\n"
              "PROPS               : Frames,2,NONE,0,0,CONTINUOUS,BYLAYER,6020\n"
              "PROPS               : Glass,2,NONE,0,0,CONTINUOUS,BYLAYER,6021\n"
              "PROPS               : Muntins,2,NONE,0,0,CONTINUOUS,BYLAYER,6022\n"
              "PROPS               : Sashes,2,NONE,0,0,CONTINUOUS,BYLAYER,6023\n");
    // The POINT values do not appear in the PROPS text, so they are compared on the nodes
    // themselves.
    const nlist* main = nlist_find_real(rec.props.get(), WINDOW_PART_MAIN);
    EXPECT_DOUBLE_EQ(main->POINT[1], 888.888);
    EXPECT_DOUBLE_EQ(main->POINT[2], 666.666);
    EXPECT_DOUBLE_EQ(nlist_find_real(rec.props.get(), WINDOW_PART_SASHES)->POINT[0], 999.999);
}

// The record makes a full round trip through extended data without a message. The name and the
// generated blocks are not part of style_text, so they are read from the chain separately.
TEST_F(WindowStyle, ExtendedDataReadBackAlike) {
    arched();
    const std::string before = style_text(rec);
    style_block_list blocks;
    blocks.push_back(block_row("*NRV7", "arched", 5, 0, 1.5));
    rb_ptr x;
    window_style_to_xdata(rec, "arched", slot_of(x), &blocks);
    std::string name;
    EXPECT_EQ(xtag_get_string(x.get(), STYLE_TAG_NAME, name, 0), 1);
    EXPECT_EQ(name, "arched");
    window_style_reset(rec);
    window_style_from_xdata(rec, x.get());
    EXPECT_EQ(style_text(rec), before);
    EXPECT_EQ(output(), "");
    EXPECT_EQ(dw_test::first_style_block(x.get(), STYLE_WINDOW), "*NRV7");
}

// Reading a group stops at its first bad value. Types 6,28 keep the 6 and leave the window type at
// 20, while types 13,21 keep neither, because the good 21 comes after the fault. Top types run
// from 1 to 12 and window types from 20 to 27; sizes may not be negative, and a lite width may not
// be zero.
TEST_F(WindowStyle, ExtendedDataOutOfRangeKeepsWhatWasRead) {
    // Each row replaces one group; the values of the group read before the fault stay, the rest
    // keep "standard" (in|1,20|1.5,1.5,1.5,5.5|0,1,1,15,30,111).
    const struct {
        int tag;
        resbuf* group;
        const char* values;
    } rows[] = {
        {WINDOW_STYLE_TAG_TYPES, ads_buildlist(1002, "{", 1070, 13, 1070, 21, 1002, "}", 0),
         "in|1,20|1.5,1.5,1.5,5.5|0,1,1,15,30,111||"},
        {WINDOW_STYLE_TAG_TYPES, ads_buildlist(1002, "{", 1070, 0, 1070, 21, 1002, "}", 0),
         "in|1,20|1.5,1.5,1.5,5.5|0,1,1,15,30,111||"},
        {WINDOW_STYLE_TAG_TYPES, ads_buildlist(1002, "{", 1070, 6, 1070, 28, 1002, "}", 0),
         "in|6,20|1.5,1.5,1.5,5.5|0,1,1,15,30,111||"},
        {WINDOW_STYLE_TAG_TYPES, ads_buildlist(1002, "{", 1070, 12, 1070, 19, 1002, "}", 0),
         "in|12,20|1.5,1.5,1.5,5.5|0,1,1,15,30,111||"},
        {WINDOW_STYLE_TAG_SASH, ads_buildlist(1002, "{", 1040, 2.0, 1040, -0.5, 1002, "}", 0),
         "in|1,20|2,1.5,1.5,5.5|0,1,1,15,30,111||"},
        {WINDOW_STYLE_TAG_FRAME, ads_buildlist(1002, "{", 1040, -1.0, 1040, 7.0, 1002, "}", 0),
         "in|1,20|1.5,1.5,1.5,5.5|0,1,1,15,30,111||"},
        {WINDOW_STYLE_TAG_LITES,
         ads_buildlist(1002, "{", 1070, 1, 1040, 0.5, 1040, 0.75, 1040, 0.0, 1040, 9.0, 1002, "}", 0),
         "in|1,20|1.5,1.5,1.5,5.5|1,0.5,0.75,15,30,111||"},
        {WINDOW_STYLE_TAG_LITES,
         ads_buildlist(1002, "{", 1070, 1, 1040, 0.5, 1040, 0.75, 1040, 8.0, 1040, -9.0, 1002, "}", 0),
         "in|1,20|1.5,1.5,1.5,5.5|1,0.5,0.75,8,30,111||"},
        {WINDOW_STYLE_TAG_LITES,
         ads_buildlist(1002, "{", 1070, 1, 1040, -0.5, 1040, 0.75, 1040, 8.0, 1040, 9.0, 1002, "}", 0),
         "in|1,20|1.5,1.5,1.5,5.5|1,1,1,15,30,111||"},
    };
    for (const auto& r : rows) {
        window_style_reset(rec);
        rb_ptr x;
        // The chain starts as a complete standard style, so the one group replaced next is the
        // only possible source of a fault.
        window_style_to_xdata(rec, "odd", slot_of(x), nullptr);
        xtag_put(slot_of(x), r.tag, r.group, nullptr);
        clear_output();
        window_style_from_xdata(rec, x.get());
        EXPECT_EQ(values_of(rec), r.values) << r.tag;
        // The message has to name the group by its tag number.
        EXPECT_THAT(output(), HasSubstr(std::to_string(r.tag))) << r.tag;
    }
}

// A lites group that ends after the lite height is valid, and the missing switches count as on.
// The record holds 010 from arched before the read, so a sum of 3 shows that they were set to
// standard and not merely left alone.
TEST_F(WindowStyle, OlderStylesWithoutTheLiteSwitchesLoadWithThemOn) {
    arched();
    rb_ptr x;
    window_style_to_xdata(rec, "old", slot_of(x), nullptr);
    xtag_put(slot_of(x), WINDOW_STYLE_TAG_LITES,
             ads_buildlist(1002, "{", 1070, 1, 1040, 0.5, 1040, 0.75, 1040, 8.0, 1040, 9.0, 1002, "}", 0), nullptr);
    clear_output();
    window_style_from_xdata(rec, x.get());
    EXPECT_EQ(output(), "") << "no warning";
    EXPECT_EQ(rec.divlite_toggle1 + rec.divlite_toggle2 + rec.divlite_toggle3, 3);
    EXPECT_EQ(rec.lite_height, 9.0);
    // Switches of another type are a fault.
    xtag_put(slot_of(x), WINDOW_STYLE_TAG_LITES,
             ads_buildlist(1002, "{", 1070, 1, 1040, 0.5, 1040, 0.75, 1040, 8.0, 1040, 9.0, 1070, 0, 1000, "x", 1002,
                           "}", 0),
             nullptr);
    window_style_from_xdata(rec, x.get());
    EXPECT_THAT(output(), HasSubstr("17305"));
    // The first switch was read as 0 before the text value stopped the group; the second keeps the
    // standard 1.
    EXPECT_EQ(rec.divlite_toggle1, 0);
    EXPECT_EQ(rec.divlite_toggle2, 1);
}

// A group of the wrong type is reported and a missing one is not, yet both leave standard values.
// Neither stops the other groups from being read: the window type still arrives as casement.
TEST_F(WindowStyle, MalformedGroupsAreReportedAndMissingOnesKeepStandard) {
    arched();
    rb_ptr x;
    window_style_to_xdata(rec, "arched", slot_of(x), nullptr);
    xtag_put(slot_of(x), WINDOW_STYLE_TAG_SASH, ads_buildlist(1002, "{", 1000, "x", 1002, "}", 0), nullptr);
    // Putting no group removes the one that is there.
    xtag_put(slot_of(x), WINDOW_STYLE_TAG_FRAME, nullptr, nullptr);
    clear_output();
    window_style_from_xdata(rec, x.get());
    EXPECT_THAT(output(), HasSubstr("17303"));
    EXPECT_THAT(output(), Not(HasSubstr("17304")));
    // The style is in millimetres and the drawing in inches, so the fallback is 1.5 and not the
    // millimetre standard of 50.
    EXPECT_EQ(rec.sash_width, 1.5) << "standard follows the drawing's unit, not the style's";
    EXPECT_EQ(rec.frame_depth, 5.5);
    EXPECT_EQ(rec.window_type, WINDOW_CASEMENT);
}

// The DIVIDED_LITES line holds the lites flag, muntin width and depth, lite width and height, then
// the three switches, here 0,1,0.
TEST_F(WindowStyle, FileWrittenReadBackAlike) {
    arched();
    const std::string before = style_text(rec);
    ASSERT_EQ(window_style_write_file(rec, win_path("ARCHED.WIN").c_str()), 1);
    // Written as ARCHED.WIN and opened as arched.win: both spellings have to reach the same file.
    const std::string text = read_file(window_styles_dir() / "arched.win");
    EXPECT_THAT(text, HasSubstr("UNIT                : mm\nWINDOW_TYPE         : 23\nTOP_TYPE            : 12\n"
                                "FRAME               : 66.0000000000001,120.333333333333\n"
                                "SASH                : 47.1234567890123,51.9876543210987\n"
                                "DIVIDED_LITES       : 1,21.5,0,300.142857142857,412.5,0,1,0\n"
                                "DESCRIPTION         : Arched casement, oak frame\n"));
    EXPECT_THAT(text, HasSubstr("PROPS               : Glass,2,NONE,A-GLAZ NEW,4,CONTINUOUS,BYLAYER,6021\n"));
    window_style_reset(rec);
    ASSERT_EQ(window_style_read_file(rec, win_path("ARCHED.WIN").c_str()), 1);
    EXPECT_EQ(style_text(rec), before);
    EXPECT_STREQ(nlist_find_real(rec.props.get(), WINDOW_PART_GLASS)->STR3, "A-GLAZ NEW") << "blanks kept";
}

// Each read starts from standard, since a row does not inherit the previous row's values: the mm
// of the first row is gone in the second. An empty field keeps its standard value, so "FRAME : ,7"
// changes only the depth. A bad field is reported and skipped, but the fields after it still
// count: "FRAME : -1,7" gives 1.5 and 7. This differs from extended data, where the rest of the
// group is dropped.
TEST_F(WindowStyle, FileLinesChangeOnlyWhatTheyGive) {
    auto read = [&](const std::string& lines) {
        const std::string path = win_path("T.WIN");
        write_file(path, "## header\n" + lines);
        clear_output();
        // Bad lines do not fail the read, so 1 is expected for every row. It has to be EXPECT,
        // because ASSERT returns void and this lambda returns a string.
        EXPECT_EQ(window_style_read_file(rec, path.c_str()), 1) << lines;
        return values_of(rec);
    };
    const struct {
        const char* lines;
        const char* values;
        const char* message;
    } rows[] = {
        {"UNIT : mm\n", "mm|1,20|1.5,1.5,1.5,5.5|0,1,1,15,30,111||", ""},
        {"WINDOW_TYPE : 25\nTOP_TYPE : 6\n", "in|6,25|1.5,1.5,1.5,5.5|0,1,1,15,30,111||", ""},
        {"FRAME : ,7\nSASH : 2\n", "in|1,20|2,1.5,1.5,7|0,1,1,15,30,111||", ""},
        {"DIVIDED_LITES : 1,,,12,,0\n", "in|1,20|1.5,1.5,1.5,5.5|1,1,1,12,30,011||", ""},
        {"DESCRIPTION : two  spaces, a comma\n", "in|1,20|1.5,1.5,1.5,5.5|0,1,1,15,30,111|two  spaces, a comma|",
         ""},
        {"COLOUR : 3\n", "in|1,20|1.5,1.5,1.5,5.5|0,1,1,15,30,111||", "Invalid tag \"COLOUR\" in style file"},
        {"WINDOW_TYPE : 30\n", "in|1,20|1.5,1.5,1.5,5.5|0,1,1,15,30,111||", "out of range for \"WINDOW_TYPE\""},
        {"TOP_TYPE : 13\n", "in|1,20|1.5,1.5,1.5,5.5|0,1,1,15,30,111||", "out of range for \"TOP_TYPE\""},
        {"FRAME : -1,7\n", "in|1,20|1.5,1.5,1.5,7|0,1,1,15,30,111||", "out of range for \"FRAME\""},
        {"SASH : 0,0\n", "in|1,20|0,0,1.5,5.5|0,1,1,15,30,111||", ""},
        {"SASH : inf,1e400\n", "in|1,20|1.5,1.5,1.5,5.5|0,1,1,15,30,111||", "out of range for \"SASH\""},
        {"FRAME : 2e10,nan\n", "in|1,20|1.5,1.5,1.5,5.5|0,1,1,15,30,111||", "out of range for \"FRAME\""},
        {"TOP_TYPE : 99999999999\n", "in|1,20|1.5,1.5,1.5,5.5|0,1,1,15,30,111||", "out of range for \"TOP_TYPE\""},
        {"DIVIDED_LITES : 1,-2,3,0,-4,0,0,0\n", "in|1,20|1.5,1.5,1.5,5.5|1,1,3,15,30,000||",
         "out of range for \"DIVIDED_LITES\""},
        {"DIVIDED_LITES : 1,2,3,4\n", "in|1,20|1.5,1.5,1.5,5.5|1,2,3,4,30,111||", ""},
    };
    // Rows without a message require silence, so a warning for a valid line, such as a sash of
    // 0,0, fails the test.
    for (const auto& r : rows) {
        EXPECT_EQ(read(r.lines), r.values) << r.lines;
        if (*r.message)
            EXPECT_THAT(output(), HasSubstr(r.message)) << r.lines;
        else
            EXPECT_EQ(output(), "") << r.lines;
    }
    // STR3 is the fourth field of a PROPS line, and the part is found by the name in the first.
    read("PROPS : Muntins,1,Windows,A-X,3,DASHED,WOOD,6022\n");
    EXPECT_STREQ(nlist_find_real(rec.props.get(), WINDOW_PART_MUNTINS)->STR3, "A-X");
    // A file that does not exist is the case that returns 0.
    EXPECT_EQ(window_style_read_file(rec, win_path("NONE.WIN").c_str()), 0);
}

// The defaults are filled in by the drawing's unit before the file is read, and the UNIT line then
// changes only the unit. The sash stays 1.5 and becomes neither 50 nor 38.1.
TEST_F(WindowStyle, AMillimetreFileInAnInchDrawingTakesTheNumbersAsTheyAre) {
    write_file(win_path("MM.WIN"), "UNIT : mm\n");
    ASSERT_EQ(window_style_read_file(rec, win_path("MM.WIN").c_str()), 1);
    EXPECT_EQ(values_of(rec), "mm|1,20|1.5,1.5,1.5,5.5|0,1,1,15,30,111||");
}

// The whole text is compared after rewriting, so a change to the writer's header, column widths,
// key order or number format breaks this test.
TEST_F(WindowStyle, TheShippedStyleFileReadsWithoutComplaint) {
    ASSERT_EQ(window_style_read_file(rec, shipped("styles/window/dblhung.win").string().c_str()), 1);
    EXPECT_EQ(output(), "");
    EXPECT_EQ(values_of(rec), "in|1,21|1.5,1.5,1.5,5.5|1,0.75,0.75,12,14,111|Double-hung window with divided lites|");
    // Written again, it is the shipped file.
    ASSERT_EQ(window_style_write_file(rec, win_path("DBLHUNG.WIN").c_str()), 1);
    EXPECT_EQ(read_file(window_styles_dir() / "dblhung.win"), read_file(shipped("styles/window/dblhung.win")));
}

// The limit of 255 characters applies on both ways in, from a file and from extended data.
TEST_F(WindowStyle, LongDescriptionsAreCutToTheRecordsSize) {
    const std::string longer(300, 'd');
    write_file(win_path("LONG.WIN"), "DESCRIPTION : " + longer + "\n");
    ASSERT_EQ(window_style_read_file(rec, win_path("LONG.WIN").c_str()), 1);
    EXPECT_EQ(rec.description, longer.substr(0, 255));
    rb_ptr x;
    window_style_to_xdata(rec, "long", slot_of(x), nullptr);
    // The record's own description is already cut, so the long text is put straight into the chain
    // to make the reader do the cutting.
    xtag_set_string(slot_of(x), STYLE_TAG_DESCRIPTION, longer.c_str(), nullptr);
    window_style_from_xdata(rec, x.get());
    EXPECT_EQ(rec.description.size(), 255u);
}

// Saves three styles, replaces the drawing with a copy read from disk and compares each style's
// text before and after. The mesh is the only route by which the styles can return, because the
// list is cleared in between.
TEST_F(WindowStyle, MeshSurvivesASavedAndReopenedDrawing) {
    ASSERT_EQ(style_load(rec), 1);
    // A drawing without styles gets "standard" made for it on loading. After the reopening the
    // flag must be 0, since "standard" then comes from the mesh.
    EXPECT_EQ(rec.styles.standard_created, 1);
    arched();
    add_style("arched");
    window_style_reset(rec);
    rec.window_type = WINDOW_GLIDER;
    add_style("glider");
    // The control layer is locked outside of saving, so it is unlocked for the two saves and
    // locked again afterwards.
    ASSERT_EQ(control_layer_state(style_control_layer, CTRL_LAYER_UNLOCK), 1);
    ASSERT_EQ(window_style_save_mesh(rec), 1);
    ASSERT_EQ(style_op_save_mesh(rec), 1) << "a second save replaces the first mesh";
    control_layer_state(style_control_layer, CTRL_LAYER_LOCK);

    ads_name ss;
    // The polyline on the control layer is counted over the whole drawing. Two of them would mean
    // that the second save left the first mesh behind.
    rb_ptr filter(ads_buildlist(RTDXF0, "POLYLINE", 8, style_control_layer, 0));
    ASSERT_EQ(ads_ssget("_X", nullptr, nullptr, filter.get(), ss), RTNORM);
    int32_t n = 0;
    ads_sslength(ss, &n);
    EXPECT_EQ(n, 1) << "exactly one WINSTYLE mesh";
    ads_ssfree(ss);

    std::vector<std::string> before;
    // Applying a style loads its stored values into the record, so this captures what the list
    // holds and not what the record last contained.
    for (const char* name : {"arched", "glider", "standard"}) {
        std::string s = name;
        ASSERT_EQ(style_apply(s, rec), 1);
        before.push_back(style_text(rec));
    }
    const std::string path = planx::test::dxf_out("windows-winstyle-mesh.dxf");
    // An empty result means success; a value would be the error.
    ASSERT_FALSE(planx::dxf::dxf_write(host::drawing(), path).has_value());
    auto reopened = planx::dxf::dxf_read(path);
    ASSERT_TRUE(reopened.ok()) << reopened.error.text();
    host::set_drawing(std::move(reopened.drawing));
    // The list and the mesh references still belong to the replaced drawing. Both must be emptied
    // before loading, or the check could be met by old entries.
    rec.styles.clear();
    style_mesh_refs_clear();
    ASSERT_EQ(style_load(rec), 1);
    EXPECT_EQ(rec.styles.standard_created, 0);
    // The names come back sorted, with "standard" last although it was the first one loaded.
    EXPECT_THAT(loaded(), ElementsAre("arched", "glider", "standard"));
    std::vector<std::string> after;
    for (const char* name : {"arched", "glider", "standard"}) {
        std::string s = name;
        ASSERT_EQ(style_apply(s, rec), 1);
        after.push_back(style_text(rec));
    }
    EXPECT_EQ(after, before);
}

// The save is all or nothing: one style that does not fit makes it return 0, and the mesh saved
// earlier must survive. The old mesh therefore may not be given up before the new one is complete.
TEST_F(WindowStyle, AStyleThatCannotBeSavedKeepsTheOldMesh) {
    window_style_reset(rec);
    rec.description = "saved before";
    add_style("arched");
    ASSERT_EQ(control_layer_state(style_control_layer, CTRL_LAYER_UNLOCK), 1);
    ASSERT_EQ(window_style_save_mesh(rec), 1);
    // Too many generated blocks for one vertex's extended data.
    add_style("huge");
    style_entry* huge = rec.styles.find("huge");
    const ads_point size = {60, 36, 30};
    // Each block adds its name, sizes and mode to the style's data, and 800 of them exceed what
    // one entity can carry.
    for (int i = 0; i < 800; ++i)
        huge->blocks.push_front(block_row(("*NRV" + std::to_string(i)).c_str(), "huge", 5, 0, 1.5, size));
    clear_output();
    EXPECT_EQ(window_style_save_mesh(rec), 0);
    control_layer_state(style_control_layer, CTRL_LAYER_LOCK);
    EXPECT_THAT(output(), HasSubstr("\nCould not save Window style \"huge\" in the drawing."));
    // The list in memory still holds "huge", so it is cleared and refilled from the drawing.
    // style_load_existing is expected to add no "standard", which leaves "arched" alone.
    rec.styles.clear();
    ASSERT_EQ(style_load_existing(rec), 1);
    EXPECT_THAT(loaded(), ElementsAre("arched")) << "the old mesh, whole";
    std::string description;
    xtag_get_string(rec.styles.find("arched")->xdata.get(), STYLE_TAG_DESCRIPTION, description, 0);
    EXPECT_EQ(description, "saved before");
}

// An insert's data is turned into the index entry of a generated block: style, sizes, display mode
// and frame width are taken over, and extra stays empty.
TEST_F(WindowStyle, BlockEntryFromAWindowInsert) {
    opening_insert o;
    o.kind = opening_kind_window;
    o.style = "arched";
    o.height = 48;
    o.width = 36;
    o.spring = 12;
    o.display_mode = 5;
    o.frame_width = 1.25;
    rb_ptr x;
    opening_insert_encode(o, slot_of(x));
    // The kind is what decides whether the data is accepted, as the second half shows by changing
    // nothing else in the chain.
    xtag_set_string(slot_of(x), STYLE_TAG_KIND, "WINDOW", nullptr);
    style_block entry = block_row("*NRV2");
    ASSERT_EQ(style_op_index_block(STYLE_WINDOW, x.get(), entry), 1);
    EXPECT_EQ(entry.style, "arched");
    EXPECT_EQ(entry.height, 48);
    EXPECT_EQ(entry.width, 36);
    EXPECT_EQ(entry.spring, 12);
    EXPECT_EQ(entry.mode, 5);
    EXPECT_EQ(entry.frame, 1.25);
    EXPECT_FALSE(entry.extra.has_value());
    xtag_set_string(slot_of(x), STYLE_TAG_KIND, "DOOR", nullptr);
    // A fresh entry, so nothing from the accepted window carries over into the refused call.
    entry = block_row("*NRV3");
    EXPECT_EQ(style_op_index_block(STYLE_WINDOW, x.get(), entry), 0) << "a door's data is not a window's";
}

}  // namespace
