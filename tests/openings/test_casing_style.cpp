// Casing styles: "standard" by the drawing's unit, the extended data and CAS files read back
// alike, approach angles a style cannot use refused, the CASINGSTYLE mesh kept when a style
// cannot be saved, and the frame table of the door and window styles.
#include "app/pick.h"
#include "core/owned.h"
#include "core/rbuf.h"
#include "doors_windows/doors/door_style.h"
#include "doors_windows/windows/window_style.h"
#include "drawing/props.h"
#include "drawing/style_guard.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "drawing/style_ops.h"
#include "drawing/style_ref.h"
#include "drawing/xtag.h"
#include "openings/casings/casing_insert.h"
#include "openings/casings/casing_style.h"
#include "openings/casings/casing_style_file.h"
#include "openings/casings/casing_style_ops.h"
#include "openings/test_casing_fixture.h"

#include <gmock/gmock.h>

#include <numbers>
#include <sstream>

namespace {

using namespace casing_test;
using ::testing::HasSubstr;

// Takes casing styles through the places they are kept: the working record, extended data, CAS
// files and the style mesh in the drawing. Most tests put values into rec, write them out, reset
// or clear the record and read them back, with style_text turning a record into one string for
// comparison. The reset in between matters, as leftover values would otherwise pass for values
// read. Refused input is judged both by the value kept and by the message printed. The last tests
// go on to merging duplicate styles and to the frame sizes taken from door and window styles.
constexpr double pi = std::numbers::pi;

// Every style value of the record as one text, for comparing two records.
std::string style_text(const casing_work& r) {
    // The fields are joined by bars in a fixed order, with the component lines last, so a test can
    // cut the text at PROPS and compare only what comes before. Fifteen digits show pi / 4 as
    // 0.785398163397448.
    std::ostringstream out;
    out.precision(15);
    out << casing_style_unit(r) << "|" << r.back_face << "|";
    for (const eb_dist& b : r.style_eb) out << b.value << ",";
    out << "|" << r.description << "|";
    props_write(out, r.props.get());
    return out.str();
}

class CasingStyle : public CasingTest {
protected:
    // A style unlike "standard" in every value.
    void walnut() {
        // The unit comes before the sizes, so the sizes stand as given below whatever changing the
        // unit does to those already in the record.
        casing_style_set_unit(rec, "mm");
        rec.back_face = 0;
        // In the order of the edit boxes: width, depth, the wd, dp and bl offsets, angle. Each
        // lies within the range its box accepts, so reading them back prints no warning.
        const double sizes[] = {101.25, 230.5, 12.125, 17.75, 150.0625, 0.3};
        for (int i = 0; i < casing_eb_count; ++i) rec.size(i) = sizes[i];
        rec.description = "Walnut, with a bead";
        nlist* c = nlist_find_real(rec.props.get(), CASING_PART_CASING);
        nlist_set_str(&c->STR3, "A-TRIM");
        c->INT2 = 3;
    }
    std::string file(const char* name) const { return (casing_styles_dir() / name).string(); }
};

TEST_F(CasingStyle, StandardByTheDrawingsUnit) {
    // The metric standard has figures of its own and is not the inch style converted: 4 inches
    // would be 101.6 and not 200.
    const struct {
        const char* unit;
        std::string values;
    } rows[] = {{"in", "in|1|4,8,0.75,1,5.5,0.785398163397448,||"},
                {"mm", "mm|1|200,400,40,40,300,0.785398163397448,||"}};
    for (const auto& r : rows) {
        use_unit(r.unit);
        casing_style_reset(rec);
        const std::string text = style_text(rec);
        EXPECT_EQ(text.substr(0, text.find("PROPS")), r.values) << r.unit;
    }
    std::ostringstream props;
    // The record still holds the metric style of the last round here.
    props_write(props, rec.props.get());
    EXPECT_EQ(props.str(),
              "PROPS               : *ASSEMBLY*,0,Casings,0,7,CONTINUOUS,BYLAYER,6080\n"
              "PROPS               : Casing,2,NONE,0,0,CONTINUOUS,BYLAYER,6081\n");
    EXPECT_DOUBLE_EQ(nlist_find_real(rec.props.get(), CASING_PART_MAIN)->POINT[1], 888.888);
}

TEST_F(CasingStyle, EditBoxesCheckAsTheDialogAsks) {
    casing_eb_init(rec);
    // The two offsets differ in what they accept: wd may be negative, while dp must be above zero.
    // The same limits apply when a style is read from a file or from extended data.
    const struct {
        int box;
        const char* key;
        int flags;
    } rows[] = {{CASING_EB_WIDTH, "edit2", EB_NONNEG},     {CASING_EB_DEPTH, "edit3", EB_NONNEG},
                {CASING_EB_WD_OFFSET, "edit4", 256},        {CASING_EB_DP_OFFSET, "edit5", EB_POSITIVE},
                {CASING_EB_BL_OFFSET, "edit6", EB_NONNEG},  {CASING_EB_ANGLE, "edit7", EB_ANGLE | EB_RANGE}};
    for (const auto& r : rows) {
        EXPECT_EQ(rec.style_eb[r.box].key, r.key);
        EXPECT_EQ(rec.style_eb[r.box].flags, r.flags) << r.key;
    }
    // The limit is 89 degrees, about 1.55334 in radians, which keeps the tangent used for the
    // approach line finite.
    EXPECT_NEAR(rec.style_eb[CASING_EB_ANGLE].max, 89 * pi / 180, 1e-15);
}

TEST_F(CasingStyle, ExtendedDataAndFileReadBackAlike) {
    walnut();
    const std::string before = style_text(rec);
    rb_ptr x;
    casing_style_to_xdata(rec, "walnut", slot_of(x), nullptr);
    // Without this reset the comparison would hold even if nothing was read.
    casing_style_reset(rec);
    casing_style_from_xdata(rec, x.get());
    EXPECT_EQ(style_text(rec), before);

    ASSERT_EQ(casing_style_write_file(rec, file("WALNUT.CAS").c_str()), 1);
    casing_style_reset(rec);
    ASSERT_EQ(casing_style_read_file(rec, file("WALNUT.CAS").c_str()), 1);
    EXPECT_EQ(style_text(rec), before);
    EXPECT_EQ(output(), "");
    const std::string text = read_file(planx::fs::map_for_create(file("WALNUT.CAS")).value_or(""));
    // The text matched runs over line ends, so it fixes the order of the tags and their padding to
    // 20 characters as well as the values.
    EXPECT_THAT(text, HasSubstr("UNIT                : mm\nBACK_FACE           : 0\nWIDTH               : 101.25\n"));
    EXPECT_THAT(text, HasSubstr("ANGLE               : 0.3\nDESCRIPTION         : Walnut, with a bead\n"));
}

TEST_F(CasingStyle, FileLinesChangeOnlyWhatTheyGive) {
    use_unit("in");
    // values is the whole record up to the components, so a row also shows that the other sizes
    // stayed as they were. An empty value, as after DEPTH, is passed over without a message. The
    // text 1e400 is too large for a double, and nan fails a range check that asks whether the
    // value lies inside. The angle 1.5533430342749532 is 89 degrees, the last one accepted.
    const struct {
        const char* lines;
        std::string values;
        const char* printed;
    } rows[] = {
        // The reset's numbers are taken as they are, not converted to the unit named.
        {"UNIT: mm\n", "mm|1|4,8,0.75,1,5.5,0.785398163397448,||", ""},
        {"WIDTH: 6\nBACK_FACE: 0\n# a comment\n\nDEPTH:\n", "in|0|6,8,0.75,1,5.5,0.785398163397448,||", ""},
        {"WIDTH: abc\n", "in|1|4,8,0.75,1,5.5,0.785398163397448,||", "out of range for \"WIDTH\""},
        // Each size as its edit box checks it: the cut below a window narrowed by a negative width.
        {"WIDTH: -4\n", "in|1|4,8,0.75,1,5.5,0.785398163397448,||", "out of range for \"WIDTH\""},
        {"DEPTH: -1\n", "in|1|4,8,0.75,1,5.5,0.785398163397448,||", "out of range for \"DEPTH\""},
        {"DP_OFFSET: 0\n", "in|1|4,8,0.75,1,5.5,0.785398163397448,||", "out of range for \"DP_OFFSET\""},
        {"BL_OFFSET: -1\n", "in|1|4,8,0.75,1,5.5,0.785398163397448,||", "out of range for \"BL_OFFSET\""},
        {"WD_OFFSET: -1\nWIDTH: 0\n", "in|1|0,8,-1,1,5.5,0.785398163397448,||", ""},
        {"WIDTH: 1e400\n", "in|1|4,8,0.75,1,5.5,0.785398163397448,||", "out of range for \"WIDTH\""},
        {"DEPTH: nan\n", "in|1|4,8,0.75,1,5.5,0.785398163397448,||", "out of range for \"DEPTH\""},
        {"BACK_FACE: yes\n", "in|1|4,8,0.75,1,5.5,0.785398163397448,||", "out of range for \"BACK_FACE\""},
        {"ANGLE: 1.5533430342749532\n", "in|1|4,8,0.75,1,5.5,1.55334303427495,||", ""},
        {"ANGLE: 1.5707963267948966\n", "in|1|4,8,0.75,1,5.5,0.785398163397448,||", "out of range for \"ANGLE\""},
        {"ANGLE: 2\n", "in|1|4,8,0.75,1,5.5,0.785398163397448,||", "out of range"},
        // Just under 90 degrees: beyond the dialog's 89 (written again it would read as 90).
        {"ANGLE: 1.570796326794896\n", "in|1|4,8,0.75,1,5.5,0.785398163397448,||", "out of range"},
        {"ANGLE: -0.1\n", "in|1|4,8,0.75,1,5.5,0.785398163397448,||", "out of range"},
        {"COLOUR: 3\n", "in|1|4,8,0.75,1,5.5,0.785398163397448,||", "Invalid tag \"COLOUR\""},
    };
    for (const auto& r : rows) {
        write_file(casing_styles_dir() / "T.CAS", r.lines);
        clear_output();
        // The loop does not reset rec, so the read has to start from the defaults itself: the
        // width is 4 again in the row after the one that set 6. A refused line is reported but
        // does not fail the read; the 0 for the missing file below is the other outcome.
        ASSERT_EQ(casing_style_read_file(rec, file("T.CAS").c_str()), 1) << r.lines;
        const std::string text = style_text(rec);
        EXPECT_EQ(text.substr(0, text.find("PROPS")), r.values) << r.lines;
        // A row without a text expects no output at all, which also catches a warning for a line
        // that should be accepted.
        if (*r.printed)
            EXPECT_THAT(output(), HasSubstr(r.printed)) << r.lines;
        else
            EXPECT_EQ(output(), "") << r.lines;
    }
    clear_output();
    EXPECT_EQ(casing_style_read_file(rec, file("MISSING.CAS").c_str()), 0);
    // Layer names keep their inner blanks, as in the other style files.
    write_file(casing_styles_dir() / "T.CAS", "PROPS: Casing,1,Casings,A CASE TRIM,3,DASHED,WOOD,6081\n");
    // The fields of a component line are split at the commas, so the blanks in the layer name
    // belong to it.
    ASSERT_EQ(casing_style_read_file(rec, file("T.CAS").c_str()), 1);
    const nlist* casing = nlist_find_real(rec.props.get(), CASING_PART_CASING);
    ASSERT_NE(casing, nullptr);
    EXPECT_STREQ(casing->STR3, "A CASE TRIM");
}

TEST_F(CasingStyle, SizesOutOfRangeInExtendedDataKeepTheDefault) {
    // Limits are tested at their edge where zero is refused, as for DP_OFFSET. The last two rows
    // are valid and show that accepted values replace the default, a negative WD_OFFSET included.
    const struct {
        int box;
        double value, kept;
    } rows[] = {{CASING_EB_WIDTH, -4, 4},     {CASING_EB_DEPTH, -1, 8},      {CASING_EB_DP_OFFSET, 0, 1},
                {CASING_EB_BL_OFFSET, -1, 5.5}, {CASING_EB_WIDTH, 6, 6},     {CASING_EB_WD_OFFSET, -2, -2}};
    for (const auto& r : rows) {
        casing_style_reset(rec);
        // Setting the size directly goes round the check of the edit box, and the bad value
        // reaches the extended data; the reading is where it has to be caught.
        rec.size(r.box) = r.value;
        rb_ptr x;
        casing_style_to_xdata(rec, "s", slot_of(x), nullptr);
        casing_style_reset(rec);
        clear_output();
        casing_style_from_xdata(rec, x.get());
        EXPECT_DOUBLE_EQ(rec.size(r.box), r.kept) << r.box << " " << r.value;
        // The warning is expected just when the value was replaced, so a style is not changed
        // silently.
        if (r.kept != r.value) {
            EXPECT_THAT(output(), HasSubstr("WARNING: Xdata for tag")) << r.box;
        }
    }
}

TEST_F(CasingStyle, AnglesOutOfRangeInExtendedDataKeepTheDefault) {
    const struct {
        double angle;
        double kept;
    } rows[] = {{0.0, 0.0}, {1.5, 1.5}, {1.56, pi / 4}, {pi / 2, pi / 4}, {3.0, pi / 4}, {-0.5, pi / 4}};
    for (const auto& r : rows) {
        casing_style_reset(rec);
        rec.size(CASING_EB_ANGLE) = r.angle;
        rb_ptr x;
        casing_style_to_xdata(rec, "s", slot_of(x), nullptr);
        clear_output();
        // There is no reset before this read and rec still holds the tested angle. For a refused
        // one, pi / 4 can therefore come only from the read, which puts the default in place.
        casing_style_from_xdata(rec, x.get());
        EXPECT_DOUBLE_EQ(rec.size(CASING_EB_ANGLE), r.kept) << r.angle;
        if (r.kept != r.angle) {
            EXPECT_THAT(output(), HasSubstr("18905")) << r.angle;
        }
    }
}

TEST_F(CasingStyle, MeshSavedTwiceIsOneMesh) {
    load_styles();
    // The second save has to replace the mesh of the first. Without that the two lists found below
    // would hold two meshes together.
    for (int i = 0; i < 2; ++i) ASSERT_EQ(casing_style_save_mesh(rec), 1);
    style_kind kind;
    style_kind_init(STYLE_CASING, kind);
    nlist_ptr current, other;
    int n = 0, m = 0;
    ASSERT_EQ(style_find_meshes(kind, slot_of(current), slot_of(other), &n, &m), 1);
    EXPECT_EQ(n + m, 1);
    // Emptied so that the style found at the end must have been loaded from the mesh.
    rec.styles.clear();
    ASSERT_EQ(style_load_existing(rec), 1);
    ASSERT_NE(rec.styles.find("standard"), nullptr);
}

TEST_F(CasingStyle, AStyleThatCannotBeSavedKeepsThePreviousMesh) {
    load_styles();
    ASSERT_EQ(casing_style_save_mesh(rec), 1);
    // A style whose data the host refuses: more extended data than one entity may carry.
    resbuf* bad_xdata = nullptr;
    casing_style_to_xdata(rec, "bad", &bad_xdata, nullptr);
    const std::string filler(250, 'x');
    // 80 strings of 250 characters are 20000 bytes, more than the 16 K of extended data an entity
    // can hold.
    for (int i = 0; i < 80; ++i) rb_append(&bad_xdata, ads_buildlist(1000, filler.c_str(), 0));
    // From here the style entry owns the list, so bad_xdata must not be released separately.
    rec.styles.insert(style_entry("bad", rb_ptr(bad_xdata)));
    clear_output();
    EXPECT_EQ(casing_style_save_mesh(rec), 0);
    EXPECT_THAT(output(), HasSubstr("bad"));
    rec.styles.clear();
    // A second record with nothing in it: what it holds after loading comes from the drawing and
    // not from rec. Its kind has to be set before the load, which uses it to know the meshes to
    // look for.
    style_work loaded;
    style_kind_init(STYLE_CASING, loaded.kind);
    ASSERT_EQ(style_load_existing(loaded), 1);
    EXPECT_NE(loaded.styles.find("standard"), nullptr) << "the mesh saved before is still there";
}

TEST_F(CasingStyle, MergeRebuildsTheCasingsOfADuplicateStyleAndTheirWalls) {
    use(in_2d);
    load_styles();
    ads_name door, set;
    add_opening({}, 0, door);
    // A null source makes a new set with the door in it. It is held by a plain name here and
    // therefore has to be freed by hand below.
    ads_ssadd(door, nullptr, set);
    ss_owner walls;
    ss_new(walls.ss);
    ASSERT_EQ(casing_insert_write(rec, set, walls.ss), 1);
    ads_ssfree(set);
    // The same styles saved twice, as two drawings combined would leave them.
    ASSERT_EQ(casing_style_save_mesh(rec), 1);
    // Forgetting the known meshes makes the second save add a mesh of its own; with the references
    // in place it would replace the first, as in MeshSavedTwiceIsOneMesh.
    style_mesh_refs_clear();
    ASSERT_EQ(casing_style_save_mesh(rec), 1);
    rec.styles.clear();
    // With automatic wall updates off, the merge reports how many walls it would have updated, and
    // that number can be checked without rebuilding a wall.
    planx::settings().wallauto = 0;
    clear_output();
    casing_style_merge();
    EXPECT_THAT(output(), HasSubstr("1 Casing was updated to accomplish the style merge."));
    EXPECT_THAT(output(), HasSubstr("Suppressed update of 1 wall.")) << "the walls of rebuilt casings are updated";
    style_kind kind;
    style_kind_init(STYLE_CASING, kind);
    nlist_ptr current, other;
    int n = 0, m = 0;
    style_find_meshes(kind, slot_of(current), slot_of(other), &n, &m);
    // One mesh is left of the two, and the door still has a single casing, so the rebuild replaced
    // it and did not add another.
    EXPECT_EQ(n + m, 1);
    EXPECT_EQ(inserts_of_kind("CASING").size(), 1u);
}

TEST_F(CasingStyle, FrameTableOfDoorAndWindowStyles) {
    use_unit("in");
    nlist_ptr table;
    casing_frame_table(table);
    // Without styles the table stays null instead of becoming an empty list, and code that walks
    // it has to allow for that.
    EXPECT_EQ(table, nullptr) << "no door or window styles";

    // A door style in millimetres and a window style in inches, saved as their meshes.
    door_tool_rec door;
    door_style_reset(door);
    // The unit is set first so that the two sizes after it count as millimetres: 50.8 / 25.4 = 2
    // and 254 / 25.4 = 10 inches.
    door_style_set_unit(door, "mm");
    door.style_boxes[DOOR_SB_FRAME_WIDTH].value = 50.8;
    door.style_boxes[DOOR_SB_FRAME_DEPTH].value = 254;
    resbuf* d_xdata = nullptr;
    door_style_to_xdata(door, "oak", &d_xdata, nullptr);
    // The kind has to be set before the mesh is written, as the record alone does not say
    // elsewhere which styles it holds.
    style_kind_init(STYLE_DOOR, door.kind);
    door.styles.insert(style_entry("oak", rb_ptr(d_xdata)));
    ASSERT_EQ(style_mesh_write(door), 1);
    window_work window;
    window_style_reset(window);
    window.frame_width = 1.25;
    window.frame_depth = 4.5;
    resbuf* w_xdata = nullptr;
    window_style_to_xdata(window, "pine", &w_xdata, nullptr);
    style_kind_init(STYLE_WINDOW, window.kind);
    window.styles.insert(style_entry("pine", rb_ptr(w_xdata)));
    ASSERT_EQ(style_mesh_write(window), 1);

    // The table is built from the meshes just saved, with one node per kind and the styles nested
    // under it.
    casing_frame_table(rec.frame_table);
    ASSERT_NE(rec.frame_table, nullptr);
    EXPECT_STREQ(rec.frame_table->STR1, "WINDOW");
    ASSERT_NE(rec.frame_table->NEXT, nullptr);
    EXPECT_STREQ(rec.frame_table->NEXT->STR1, "DOOR");
    // Kind and style are matched without regard to case. A style is looked for under its own kind
    // only, so a door style pine is not found although a window has one, and a miss gives a depth
    // of 1.
    const struct {
        const char* kind;
        const char* style;
        double depth;
    } rows[] = {{"DOOR", "oak", 10.0}, {"door", "OAK", 10.0}, {"WINDOW", "pine", 4.5},
                {"DOOR", "pine", 1.0}, {"WINDOW", "none", 1.0}, {"STAIR", "oak", 1.0}};
    for (const auto& r : rows) {
        // The result is left in rec.op_frame_depth and not returned. A miss writes the default
        // there too; otherwise the row after pine would still show 4.5.
        casing_frame_depth_lookup(rec, r.kind, r.style);
        EXPECT_NEAR(rec.op_frame_depth, r.depth, 1e-12) << r.kind << " " << r.style;
    }
    // The frame width is converted to the drawing's unit just as the depth is.
    EXPECT_NEAR(nlist_find_str(rec.frame_table->NEXT->NESTED, "oak", 1)->POINT[0], 2.0, 1e-12);
}

}  // namespace
