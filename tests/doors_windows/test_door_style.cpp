// Door styles: "standard" by the drawing's unit, the extended data and DOR files written and read
// back alike, DOR lines that change only what they give, malformed groups, the DOORSTYLE mesh
// through a saved and reopened drawing, and the generated-block entry read from a door insert.
#include "support/style_block_row.h"
#include "core/owned.h"
#include "doors_windows/doors/door_style.h"
#include "doors_windows/doors/door_style_ops.h"
#include "doors_windows/dw_test_helpers.h"
#include "doors_windows/test_door_fixture.h"
#include "drawing/layer.h"
#include "drawing/props.h"
#include "drawing/style_blocks.h"
#include "drawing/style_merge.h"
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

using namespace doors_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Every style value of the record as one text, for comparing two records.
std::string style_text(const door_tool_rec& r) {
    std::ostringstream out;
    // The unit comes first, so records with equal sizes in different units still compare unequal.
    // The types follow as top, door, leaf: "1,60,40" is top shape 1, door type 60, leaf type 40.
    out << door_style_unit(r) << "|" << r.top_type << "," << r.door_type << "," << r.type_type << "|";
    // Numbers print with the stream's default six significant digits, so a difference beyond the
    // sixth digit does not show in a comparison.
    for (const eb_dist& b : r.style_boxes) out << b.value << ",";
    out << "|" << r.hardware << "," << r.push_hardware << "," << r.push_code << "," << r.pull_hardware << ","
        << r.pull_code << "|";
    for (const eb_dist& b : r.hardware_boxes) out << b.value << ",";
    out << "|" << r.description << "|";
    // The component lines go last because StandardByTheDrawingsUnit cuts the text at the first
    // "PROPS" and compares only what stands before it.
    props_write(out, r.props.get());
    return out.str();
}

// Most tests here fill the record, write it to extended data, a file or the mesh, put other values
// in it and read it back, comparing by style_text. A value that style_text leaves out needs a
// check of its own.
class DoorStyle : public DoorTest {
protected:
    // A style unlike "standard" in every value.
    void oak() {
        door_style_set_unit(rec, "mm");
        rec.top_type = 3;
        rec.door_type = DOOR_UNEVEN;
        rec.type_type = LEAF_FRENCH;
        // In box order: stop width 21, stop depth 52, frame width 23, thickness 44, frame depth
        // 250. No two are equal, so a reader or writer that swaps two boxes is caught.
        const double boxes[] = {21, 52, 23, 44, 250};
        for (int i = 0; i < door_style_box_count; ++i) rec.style_boxes[i].value = boxes[i];
        rec.hardware = 1;
        rec.push_hardware = 0;
        rec.push_code = HARDWARE_PUSH_BAR;
        rec.pull_code = HARDWARE_HANDLE_3;
        // In box order: push height 1000, push offset 70, pull height 1050, pull offset 65. The
        // HARDWARE line of a file puts each offset before its height.
        const double hw[] = {1000, 70, 1050, 65};
        for (int i = 0; i < door_hardware_box_count; ++i) rec.hardware_boxes[i].value = hw[i];
        // The comma is deliberate test data: the other DOR lines are split at commas, while a
        // description has to come back whole.
        rec.description = "Oak, with a French leaf";
        // The component found belongs to the list in rec.props, so changing it here changes the
        // record's own frame line.
        nlist* frame = nlist_find_real(rec.props.get(), DOOR_PART_FRAME);
        nlist_set_str(&frame->STR3, "A-DOOR-FRAM");
        frame->INT2 = 3;
    }
    void add_style(const char* name) { dw_test::add_style(rec, name); }
    std::vector<std::string> loaded() const { return dw_test::names(rec.styles); }
};

TEST_F(DoorStyle, StandardByTheDrawingsUnit) {
    const struct {
        const char* unit;
        std::string values;
    } rows[] = {{"in", "in|1,60,40|1.5,1.5,1.5,1.75,5.5,|1,1,80,1,80|41,2,41,2,||"},
                {"mm", "mm|1,60,40|20,50,20,50,300,|1,1,80,1,80|1100,60,1100,60,||"}};
    for (const auto& r : rows) {
        // The unit has to be set before the reset, which picks its sizes by it: stop width 1.5 in
        // inches, 20 in millimetres.
        use_unit(r.unit);
        door_style_reset(rec);
        const std::string text = style_text(rec);
        EXPECT_EQ(text.substr(0, text.find("PROPS")), r.values) << r.unit;
    }
    // The loop ended with "mm", so the component lines checked here are those of a metric standard
    // style.
    std::ostringstream props;
    props_write(props, rec.props.get());
    // The lines stand in order of component name, not of the id that ends each one: 6036, 6030,
    // 6034 and so on.
    EXPECT_EQ(props.str(),
              "PROPS               : *ASSEMBLY*,0,Doors,0,7,CONTINUOUS,BYLAYER,6036\n"
              "PROPS               : Door,2,NONE,0,0,CONTINUOUS,BYLAYER,6030\n"
              "PROPS               : Frame,2,NONE,0,0,CONTINUOUS,BYLAYER,6034\n"
              "PROPS               : Glass,2,NONE,0,0,CONTINUOUS,BYLAYER,6035\n"
              "PROPS               : Hardware,2,NONE,0,0,CONTINUOUS,BYLAYER,6031\n"
              "PROPS               : Stop,2,NONE,0,0,CONTINUOUS,BYLAYER,6033\n"
              "PROPS               : Swing,2,NONE,0,0,CONTINUOUS,BYLAYER,6032\n");
    const nlist* main = nlist_find_real(rec.props.get(), DOOR_PART_MAIN);
    // These two point values are not on the PROPS lines, so comparing texts would not show them
    // lost.
    EXPECT_DOUBLE_EQ(main->POINT[1], 888.888);
    EXPECT_DOUBLE_EQ(nlist_find_real(rec.props.get(), DOOR_PART_SWING)->POINT[2], 777.777);
}

TEST_F(DoorStyle, ExtendedDataReadBackAlike) {
    oak();
    const std::string before = style_text(rec);
    style_block_list blocks;
    blocks.push_back(block_row("*NRV4", "oak", 5, 50, 1.5));
    rb_ptr x;
    // slot_of lets the call put its list into x, which then owns and releases it. The block list
    // goes along in the same data and is looked up again at the end of the test.
    door_style_to_xdata(rec, "oak", slot_of(x), &blocks);
    std::string name;
    EXPECT_EQ(xtag_get_string(x.get(), STYLE_TAG_NAME, name, 0), 1);
    EXPECT_EQ(name, "oak");
    // Back to standard first, so that every oak value found after the read can only have come from
    // the extended data.
    door_style_reset(rec);
    door_style_from_xdata(rec, x.get());
    EXPECT_EQ(style_text(rec), before);
    // Well-formed groups are read without a message; the next test shows what malformed ones
    // print.
    EXPECT_EQ(output(), "");
    EXPECT_EQ(dw_test::first_style_block(x.get(), STYLE_DOOR), "*NRV4");
}

TEST_F(DoorStyle, MalformedGroupsKeepWhatWasRead) {
    oak();
    rb_ptr x;
    // Starts from complete, valid data, then replaces three groups, so whatever else is read shows
    // that one bad group does not stop the others.
    door_style_to_xdata(rec, "oak", slot_of(x), nullptr);
    // The hardware group cut after its push code; the stop group of the wrong type; no frame.
    xtag_put(slot_of(x), DOOR_STYLE_TAG_HARDWARE, ads_buildlist(1002, "{", 1070, 1, 1070, 1, 1070, 84, 1002, "}", 0), nullptr);
    xtag_put(slot_of(x), DOOR_STYLE_TAG_STOP, ads_buildlist(1002, "{", 1000, "x", 1002, "}", 0), nullptr);
    // Putting no list takes the group out. A missing group is passed over in silence, unlike the
    // two malformed ones, which are reported by tag number.
    xtag_put(slot_of(x), DOOR_STYLE_TAG_FRAME, nullptr, nullptr);
    // Only what the read itself prints may count below.
    clear_output();
    door_style_from_xdata(rec, x.get());
    EXPECT_THAT(output(), HasSubstr("17407"));
    EXPECT_THAT(output(), HasSubstr("17403"));
    EXPECT_THAT(output(), Not(HasSubstr("17404")));
    // The cut group still gave hardware 1, push hardware 1 and push code 84 before it ended. Oak
    // has push hardware 0, so the 1 shows that these fields were taken.
    EXPECT_EQ(rec.push_hardware, 1);
    EXPECT_EQ(rec.push_code, HARDWARE_PUSH_BAR);
    EXPECT_EQ(rec.pull_code, HARDWARE_ROUND_KNOB) << "the rest of the group keeps standard";
    // Oak's stop width is 21 and the record was not reset here, so 1.5 shows that the read starts
    // from standard and not from what the record held.
    EXPECT_EQ(rec.style_boxes[DOOR_SB_STOP_WIDTH].value, 1.5);
    EXPECT_EQ(rec.style_boxes[DOOR_SB_FRAME_DEPTH].value, 5.5);
    // Uneven comes from a group left intact, since standard would give a single door.
    EXPECT_EQ(rec.door_type, DOOR_UNEVEN);
}

TEST_F(DoorStyle, FileWrittenReadBackAlike) {
    oak();
    const std::string before = style_text(rec);
    const std::string path = (door_styles_dir() / "OAK.DOR").string();
    ASSERT_EQ(door_style_write_file(rec, path.c_str()), 1);
    // Written through the path OAK.DOR, the file is opened here by its lower-case name.
    const std::string text = read_file(door_styles_dir() / "oak.dor");
    // FRAME lists width, depth, thickness, so boxes 23, 44, 250 come out as 23,250,44. HARDWARE
    // starts with its own flag, then gives flag, code, offset and height for push (0,84,70,1000)
    // and for pull (1,87,65,1050).
    EXPECT_THAT(text,
                HasSubstr("UNIT                : mm\nDOOR_TYPE           : 74\nTOP_TYPE            : 3\n"
                          "TYPE_TYPE           : 52\nFRAME               : 23,250,44\nSTOP                : 21,52\n"
                          "HARDWARE            : 1,0,84,70,1000,1,87,65,1050\n"
                          "DESCRIPTION         : Oak, with a French leaf\n"));
    door_style_reset(rec);
    ASSERT_EQ(door_style_read_file(rec, path.c_str()), 1);
    EXPECT_EQ(style_text(rec), before);
}

TEST_F(DoorStyle, FileLinesChangeOnlyWhatTheyGive) {
    door_style_reset(rec);
    const std::string standard = style_text(rec);
    // Reads a file holding just the given lines and returns the record's text. The record is not
    // reset between calls, yet later reads expect standard again after earlier ones changed it, so
    // door_style_read_file itself begins from standard.
    auto read = [&](const std::string& lines) {
        const std::string path = (door_styles_dir() / "T.DOR").string();
        write_file(path, "## header\n" + lines);
        clear_output();
        EXPECT_EQ(door_style_read_file(rec, path.c_str()), 1);
        return style_text(rec);
    };
    // A copy, because replace edits in place and the standard text is compared again further down.
    std::string s = standard;
    // The expected text is standard with ",60," turned into ",74,": only the door type may differ.
    EXPECT_EQ(read("DOOR_TYPE : 74\n"), s.replace(s.find("1,60,40"), 7, "1,60,40").replace(s.find(",60,"), 4, ",74,"));
    EXPECT_EQ(rec.door_type, 74);
    // An empty field keeps its value. Field 1 turns hardware off, 2 to 5 (push flag, code, offset,
    // height) are blank, 6 and 7 set pull flag 1 and pull code 81, and the pull offset and height
    // are not given at all.
    read("HARDWARE : 0,,,,,1,81\n");
    EXPECT_EQ(rec.hardware, 0);
    EXPECT_EQ(rec.push_hardware, 1);
    EXPECT_EQ(rec.push_code, 80);
    EXPECT_EQ(rec.hardware_boxes[DOOR_HB_PUSH_OFFSET].value, 2);
    EXPECT_EQ(rec.hardware_boxes[DOOR_HB_PUSH_HEIGHT].value, 41);
    EXPECT_EQ(rec.pull_hardware, 1);
    EXPECT_EQ(rec.pull_code, 81);
    // A component is found by the id at the end of the line, not by its name: "Frame" with id 1234
    // changes nothing, while the same line with 6034 is taken.
    EXPECT_EQ(read("PROPS : Frame,1,Doors,A-X,3,DASHED,WOOD,1234\n"), standard) << "no component has the id";
    read("PROPS : Frame,1,Doors,A-X,3,DASHED,WOOD,6034\n");
    EXPECT_STREQ(nlist_find_real(rec.props.get(), DOOR_PART_FRAME)->STR3, "A-X");
    // An unknown tag costs a warning but not the read, which still returns 1 and leaves standard
    // values.
    EXPECT_EQ(read("COLOUR : 3\n"), standard);
    EXPECT_THAT(output(), HasSubstr("Invalid tag \"COLOUR\" in style file"));
    // A file that does not exist is the case that returns 0.
    EXPECT_EQ(door_style_read_file(rec, (door_styles_dir() / "NONE.DOR").string().c_str()), 0);
}

// Sizes the style boxes refuse, and numbers no box holds, leave the style's value with one
// warning for the line; the line's other fields are still taken.
TEST_F(DoorStyle, FileValuesOutOfRangeKeepTheStyles) {
    // Leading commas aim the bad number at one box: in ",,1e400" it is the third FRAME field, the
    // thickness. 1e400 is beyond the range of a double, whereas 2e10 is an ordinary number that is
    // still refused.
    const struct {
        const char* line;
        int box;           // the style box the line's first refused field is for
        double kept;       // its value afterwards
        const char* key;
    } rows[] = {
        {"FRAME : -1.5\n", DOOR_SB_FRAME_WIDTH, 1.5, "FRAME"},
        {"FRAME : 2,3,0\n", DOOR_SB_THICKNESS, 1.75, "FRAME"},
        {"FRAME : ,,1e400\n", DOOR_SB_THICKNESS, 1.75, "FRAME"},
        {"STOP : nan\n", DOOR_SB_STOP_WIDTH, 1.5, "STOP"},
        {"STOP : ,-inf\n", DOOR_SB_STOP_DEPTH, 1.5, "STOP"},
        {"STOP : 2e10\n", DOOR_SB_STOP_WIDTH, 1.5, "STOP"},
    };
    for (const auto& r : rows) {
        door_style_reset(rec);
        const std::string path = (door_styles_dir() / "T.DOR").string();
        write_file(path, std::string("## header\n") + r.line);
        clear_output();
        // A refused value does not fail the file.
        EXPECT_EQ(door_style_read_file(rec, path.c_str()), 1) << r.line;
        EXPECT_EQ(rec.style_boxes[r.box].value, r.kept) << r.line;
        // The warning names the line's key, not the field, so it reads the same whichever field
        // was refused.
        EXPECT_THAT(output(), HasSubstr("WARNING: Value out of range for \"" + std::string(r.key) + "\" in style file"))
            << r.line;
    }
    // Width 2 and depth 3 differ from the standard 1.5 and 5.5, so finding them shows that they
    // were taken although the thickness 0 beside them was refused.
    write_file(door_styles_dir() / "T.DOR", "## header\nFRAME : 2,3,0\n");
    door_style_read_file(rec, (door_styles_dir() / "T.DOR").string().c_str());
    EXPECT_EQ(rec.style_boxes[DOOR_SB_FRAME_WIDTH].value, 2) << "the line's good fields are taken";
    EXPECT_EQ(rec.style_boxes[DOOR_SB_FRAME_DEPTH].value, 3);
}

TEST_F(DoorStyle, MeshSurvivesASavedAndReopenedDrawing) {
    ASSERT_EQ(style_load(rec), 1);
    // The new drawing has no styles, so loading makes "standard". After the reopening the same
    // count has to be 0, because "standard" is then found in the mesh.
    EXPECT_EQ(rec.styles.standard_created, 1);
    oak();
    add_style("oak");
    door_style_reset(rec);
    rec.door_type = DOOR_POCKET;
    add_style("pine");
    // The mesh lies on the control layer, and entities on a locked layer cannot be changed, so it
    // is unlocked for the saves and locked again after them.
    ASSERT_EQ(control_layer_state(style_control_layer, CTRL_LAYER_UNLOCK), 1);
    ASSERT_EQ(door_style_save_mesh(rec), 1);
    ASSERT_EQ(door_style_save_mesh(rec), 1) << "a second save replaces the first mesh";
    control_layer_state(style_control_layer, CTRL_LAYER_LOCK);

    // One POLYLINE: the safety vertex and one per style, then SEQEND.
    ads_name ss;
    rb_ptr filter(ads_buildlist(RTDXF0, "POLYLINE", 8, style_control_layer, 0));
    ASSERT_EQ(ads_ssget("_X", nullptr, nullptr, filter.get(), ss), RTNORM);
    int32_t n = 0;
    ads_sslength(ss, &n);
    // Two polylines here would mean that the second save had added a mesh instead of replacing the
    // first.
    EXPECT_EQ(n, 1);
    ads_name pl, e;
    ads_ssname(ss, 0, pl);
    ads_ssfree(ss);
    int vertices = 0;
    std::string last;
    // Starts from a copy of the polyline's name and steps through the entities that follow it. The
    // walk has to stop at SEQEND, or it would run on into entities that are not part of the mesh.
    for (ads_name_set(pl, e); ads_entnext(e, e) == RTNORM;) {
        rb_ptr data(ads_entget(e));
        for (resbuf* r = data.get(); r; r = r->rbnext)
            if (r->restype == 0) last = r->resval.rstring;
        if (last == "VERTEX") ++vertices;
        if (last == "SEQEND") break;
    }
    // The safety vertex plus one each for oak, pine and standard.
    EXPECT_EQ(vertices, 4);
    EXPECT_EQ(last, "SEQEND");

    std::vector<std::string> before;
    for (const char* name : {"oak", "pine", "standard"}) {
        std::string s = name;
        ASSERT_EQ(style_apply(s, rec), 1);
        before.push_back(style_text(rec));
    }
    const std::string path = planx::test::dxf_out("doors-doorstyle-mesh.dxf");
    // The writer returns an error only when it fails, so an empty result is success.
    ASSERT_FALSE(planx::dxf::dxf_write(host::drawing(), path).has_value());
    auto reopened = planx::dxf::dxf_read(path);
    ASSERT_TRUE(reopened.ok()) << reopened.error.text();
    host::set_drawing(std::move(reopened.drawing));
    // Both the style list and the mesh references belong to the drawing just replaced. Clearing
    // them makes the load below depend on what the file brought back.
    rec.styles.clear();
    style_mesh_refs_clear();
    ASSERT_EQ(style_load(rec), 1);
    EXPECT_EQ(rec.styles.standard_created, 0);
    EXPECT_THAT(loaded(), ElementsAre("oak", "pine", "standard"));
    std::vector<std::string> after;
    for (const char* name : {"oak", "pine", "standard"}) {
        std::string s = name;
        ASSERT_EQ(style_apply(s, rec), 1);
        after.push_back(style_text(rec));
    }
    EXPECT_EQ(after, before);
    EXPECT_EQ(door_style_description("oak"), "Oak, with a French leaf");
    // An unknown style gives an empty description, not an error.
    EXPECT_EQ(door_style_description("birch"), "");
}

TEST_F(DoorStyle, AStyleThatCannotBeSavedKeepsTheOldMesh) {
    door_style_reset(rec);
    // Marks the first mesh, so that the end of the test can tell it from anything written later.
    rec.description = "saved before";
    add_style("oak");
    ASSERT_EQ(control_layer_state(style_control_layer, CTRL_LAYER_UNLOCK), 1);
    ASSERT_EQ(door_style_save_mesh(rec), 1);
    // Too many generated blocks for one vertex's extended data.
    add_style("huge");
    style_entry* huge = rec.styles.find("huge");
    const ads_point size = {80, 36, 30};
    // AutoCAD limits extended data to 16 KB an entity, which would leave 800 entries about 20
    // bytes each.
    for (int i = 0; i < 800; ++i)
        huge->blocks.push_front(block_row(("*NRV" + std::to_string(i)).c_str(), "huge", 5, 50, 1.5, size, 15.0));
    clear_output();
    EXPECT_EQ(door_style_save_mesh(rec), 0);
    control_layer_state(style_control_layer, CTRL_LAYER_LOCK);
    EXPECT_THAT(output(), HasSubstr("\nCould not save Door style \"huge\" in the drawing."));
    // Forgets the list in memory, which still has "huge", so the names below come from the
    // drawing.
    rec.styles.clear();
    ASSERT_EQ(style_load_existing(rec), 1);
    // The failed save must neither drop "oak" nor leave part of "huge". "standard" is absent too:
    // style_load_existing adds none, unlike style_load.
    EXPECT_THAT(loaded(), ElementsAre("oak")) << "the old mesh, whole";
    EXPECT_EQ(door_style_description("oak"), "saved before");
}

TEST_F(DoorStyle, BlockEntryFromADoorInsert) {
    opening_insert o;
    o.kind = opening_kind_door;
    o.style = "oak";
    o.height = 84;
    o.width = 34;
    o.spring = 12;
    o.leaf2 = 11;
    o.percent_open = 40;
    o.display_mode = 5;
    o.frame_width = 1.25;
    rb_ptr x;
    opening_insert_encode(o, slot_of(x));
    // The entry is read only from data marked as a door's; the last check changes nothing but this
    // mark and is refused.
    xtag_set_string(slot_of(x), STYLE_TAG_KIND, "DOOR", nullptr);
    xtag_set_real(slot_of(x), 18816, 11, nullptr);
    xtag_set_int(slot_of(x), 17406, 40, nullptr);
    // The entry starts with a block name, and the call fills in the rest from the insert: the
    // percent open arrives as variant, the second leaf's width as extra.
    style_block entry = block_row("*NRV2");
    ASSERT_EQ(style_op_index_block(STYLE_DOOR, x.get(), entry), 1);
    EXPECT_EQ(entry.style, "oak");
    EXPECT_EQ(entry.height, 84);
    EXPECT_EQ(entry.width, 34);
    EXPECT_EQ(entry.spring, 12);
    EXPECT_EQ(entry.mode, 5);
    EXPECT_EQ(entry.variant, 40);
    EXPECT_EQ(entry.frame, 1.25);
    // Stops the test when there is no value, since the next line reads it.
    ASSERT_TRUE(entry.extra.has_value());
    EXPECT_EQ(*entry.extra, 11);
    // A window's data is not a door's.
    xtag_set_string(slot_of(x), STYLE_TAG_KIND, "WINDOW", nullptr);
    entry = block_row("*NRV3");
    EXPECT_EQ(style_op_index_block(STYLE_DOOR, x.get(), entry), 0);
}

}  // namespace

namespace {

using namespace doors_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class DoorStyleMerge : public DoorTest {
protected:
    // A DOORSTYLE mesh branded with the drawing's name, holding styles whose descriptions are
    // given; forgotten afterwards, as when it came in with another drawing.
    void mesh(const char* drawing, const std::vector<std::pair<const char*, const char*>>& styles) {
        // The name has to be set before the save, which brands the mesh with it; it is put back to
        // PLAN.DWG at the end, so PLAN is the current drawing during the merge.
        host::sv_set_str("dwgname", std::string(drawing) + ".DWG");
        rec.styles.clear();
        style_mesh_refs_clear();
        for (const auto& s : styles) {
            door_style_reset(rec);
            rec.description = s.second;
            resbuf* node_xdata = nullptr;
            style_op_encode(rec, s.first, &node_xdata, nullptr);
            // The encoded list comes back as a raw pointer; rb_ptr takes it over here and the
            // style entry owns it from then on.
            rec.styles.insert(style_entry(s.first, rb_ptr(node_xdata)));
        }
        EXPECT_EQ(door_style_save_mesh(rec), 1);
        rec.styles.clear();
        style_mesh_refs_clear();
        host::sv_set_str("dwgname", "PLAN.DWG");
    }
};

TEST_F(DoorStyleMerge, CombinedDrawingsLeaveOneMesh) {
    // The wall part of the merge reads the wall layer defaults an install ships.
    write_file(install / "Defaults" / "dooradd.dfl", read_file(shipped("defaults/dooradd.dfl")));
    write_file(install / "Defaults" / "wall_lay.dfl", read_file(shipped("defaults/wall_lay.dfl")));
    // Both drawings have a "standard" and one style of their own, and OTHER's mesh is made first.
    // The plan's "standard" therefore cannot win merely by standing first in the drawing.
    mesh("OTHER", {{"standard", "other standard"}, {"pine", "other pine"}});
    mesh("PLAN", {{"standard", "plan standard"}, {"oak", "plan oak"}});
    clear_output();
    // The merge hangs a work record of its own while it runs; comparing pointers shows that the
    // caller's is hung again afterwards.
    work_record* outer = work_hung();
    EXPECT_EQ(style_merge_command(), RSRSLT);
    EXPECT_EQ(work_hung(), outer) << "the caller's record is back";
    EXPECT_THAT(output(), HasSubstr("\nDuplicate Door style \"standard\" found, ignored ..."));
    EXPECT_THAT(output(), HasSubstr("\nNo existing Doors were affected by the style merge."));
    EXPECT_THAT(alerts(), ::testing::IsEmpty());
    ASSERT_EQ(style_load(rec), 1);
    std::vector<std::string> names;
    for (const style_entry& s : rec.styles) names.push_back(s.name.c_str());
    // Two styles from each mesh less the one duplicate leave three, and the descriptions below
    // tell which drawing each came from.
    EXPECT_THAT(names, ElementsAre("oak", "pine", "standard"));
    EXPECT_EQ(door_style_description("standard"), "plan standard");
    EXPECT_EQ(door_style_description("pine"), "other pine");
}

}  // namespace
