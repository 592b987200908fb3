// The window tool's record: a new record, window_init_mode in each mode, the type and shape
// tables, and winadd.dfl read with its repairs, written from defaults as shipped and read back.
#include "core/dlg.h"
#include "core/rundefs.h"
#include "doors_windows/dw_test_helpers.h"
#include "doors_windows/test_window_fixture.h"
#include "doors_windows/windows/window_defaults.h"
#include "doors_windows/windows/window_tool.h"

#include <gmock/gmock.h>

namespace {

using namespace windows_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

using dw_test::codes;
using dw_test::names;

// The base fixture supplies rec, already initialised in table mode. No winadd.dfl is installed at
// the start; tests that need particular contents write the file with install_defaults(), and the
// shipped file serves as the reference to compare with.
class WindowTool : public WindowTest {
protected:
    stdfs::path shipped_defaults() const { return shipped("defaults/winadd.dfl"); }
    // The text becomes the complete file, so a caller that wants the usual entries has to include
    // the shipped text.
    void install_defaults(const std::string& text) { write_file(install / "Defaults" / "winadd.dfl", text); }
};

// The record is checked before window_init_mode has run, so these values must come from the type
// itself. Code that tests a pointer for null or frees a record relies on them.
TEST_F(WindowTool, ANewRecordHoldsNoStrayValues) {
    window_work fresh;
    EXPECT_EQ(fresh.api_mode, 0);
    EXPECT_EQ(fresh.api_places, nullptr);
    EXPECT_EQ(fresh.dcl_id, -1);
    EXPECT_EQ(fresh.shape_list, nullptr);
    EXPECT_EQ(fresh.type_list, nullptr);
    EXPECT_EQ(fresh.default_records, nullptr);
    EXPECT_EQ(fresh.dlg, nullptr);
    EXPECT_EQ(fresh.divlite_dlg, nullptr);
    EXPECT_EQ(fresh.recase_set[0], 0);
    EXPECT_EQ(fresh.window_type, WINDOW_SINGLE_HUNG);
    EXPECT_EQ(fresh.justification, 2);
    EXPECT_EQ(fresh.hdr_tog, 1);
    EXPECT_EQ(fresh.offset_tog, 0);
    EXPECT_EQ(fresh.array_floors, 1);
    EXPECT_EQ(fresh.header_height_varies + fresh.header_elevation_varies + fresh.mirror_hinge + fresh.mirror_swing, 0);
}

// Types are listed by code, so a type's position is its code minus 20. Shapes are listed by name,
// which scatters their codes: position 0 is Ellipse, code 7. Code that turns a popup position into
// a shape therefore has to look it up in the list.
TEST_F(WindowTool, TablesInListOrder) {
    EXPECT_EQ(rec.dialog_mode, WINDOW_MODE_TABLES);
    EXPECT_THAT(codes(rec.type_list.get()), ElementsAre(20, 21, 22, 23, 24, 25, 26, 27));
    EXPECT_THAT(names(rec.type_list.get()), ElementsAre("Single-hung", "Double-hung", "Awning", "Casement", "Glider",
                                                  "Picture", "Transom", "Opening"));
    EXPECT_THAT(codes(rec.shape_list.get()), ElementsAre(7, 2, 12, 3, 10, 11, 9, 4, 5, 1, 6, 8));
    EXPECT_THAT(names(rec.shape_list.get()),
                ElementsAre("Ellipse", "Gothic", "Half-ellipse", "Half-round", "Hexagon", "Octagon", "Pentagon",
                            "Quarter-round", "Radius", "Rectangular", "Round", "Trapezoid"))
        << "the shapes are offered in name order";
    EXPECT_EQ(rec.kind.code, STYLE_WINDOW);
    EXPECT_EQ(rec.kind.display_name, "Window");
    EXPECT_EQ(rec.kind.folder, "window");
    EXPECT_EQ(rec.kind.extension, "WIN");
    EXPECT_EQ(rec.kind.object_kind, "WINDOW");
}

// Types 19 and 28 lie just outside the valid range 20 to 27 and get Rectangular alone, so the
// shape list is never empty. Picture (25) and Opening (27) offer all twelve shapes, Casement (23)
// five and the rest eight, each in name order.
TEST_F(WindowTool, ShapesOfferedPerWindowType) {
    const std::vector<int> hung = {2, 12, 3, 9, 4, 5, 1, 8}, all = {7, 2, 12, 3, 10, 11, 9, 4, 5, 1, 6, 8};
    const struct {
        int type;
        std::vector<int> shapes;
    } rows[] = {{20, hung}, {21, hung},          {22, hung}, {23, {2, 3, 9, 1, 8}}, {24, hung},
                {25, all},  {26, hung},          {27, all},  {19, {1}},             {28, {1}}};
    for (const auto& r : rows) {
        // The list is built from the record's own type, so the type has to be set before the call.
        rec.window_type = r.type;
        // Besides rebuilding the list, the call stores the mode it is given, as the next check
        // shows.
        ASSERT_EQ(window_shape_list(rec, WINDOW_MODE_ADD), 1);
        EXPECT_EQ(rec.dialog_mode, WINDOW_MODE_ADD);
        EXPECT_THAT(codes(rec.shape_list.get()), ElementsAreArray(r.shapes)) << r.type;
        EXPECT_FALSE(names(rec.shape_list.get()).front().empty()) << r.type;
    }
}

// Add mode fills each box with a usable size, while modify mode gives it a placeholder value and
// adds EB_VARIES to its flags. A modify_value of -1 marks a box that isn't checked in modify mode;
// the 0.0 for the offset in the wall is a real expectation.
TEST_F(WindowTool, SizeBoxesForAddingAndModifying) {
    const struct {
        int box;
        const char* key;
        const char* label;
        double imperial, metric;
        int flags;
        double modify_value;
    } rows[] = {{WINDOW_EB_HEIGHT, "edit2", "window height", 60, 1600, EB_POSITIVE, 1.0},
                {WINDOW_EB_WIDTH, "edit3", "window width", 60, 1200, EB_POSITIVE, 1.0},
                {WINDOW_EB_HEADER, "edit4", "header distance", 80, 2500, 0, 1.0},
                {WINDOW_EB_OFFSET_IW, "edit6", "offset in wall", 0, 0, 0, 0.0},
                {WINDOW_EB_SPRING, "edit8", "window spring", 30, 800, EB_POSITIVE, 1.0},
                {WINDOW_EB_OFFSET, "edit5", "offset along wall", 0, 0, EB_NONNEG, -1}};
    // Set to the opposite of the default, so that the check after the loop proves the mode resets
    // it.
    rec.offset_tog = 1;
    ASSERT_EQ(window_init_mode(rec, WINDOW_MODE_ADD), 1);
    for (const auto& r : rows) {
        const eb_dist& b = rec.size_eb[r.box];
        EXPECT_EQ(b.key, r.key);
        EXPECT_EQ(b.label, r.label);
        EXPECT_EQ(b.imperial_default, r.imperial) << r.key;
        EXPECT_EQ(b.metric_default, r.metric) << r.key;
        // The starting value is taken from the imperial default here, for instance a height of 60
        // rather than 1600.
        EXPECT_EQ(b.value, r.imperial) << r.key;
        EXPECT_EQ(b.flags, r.flags) << r.key;
        EXPECT_EQ(b.units, -1) << r.key;
    }
    EXPECT_EQ(rec.offset_tog, 0);
    EXPECT_EQ(rec.justification, 2);

    // These are again set against their expected values, because a modify session must start with
    // nothing carried over from an earlier one.
    rec.mirror_hinge = rec.mirror_swing = rec.justification_varies = 1;
    rec.hdr_tog = 0;
    ASSERT_EQ(window_init_mode(rec, WINDOW_MODE_MODIFY), 1);
    EXPECT_EQ(rec.mirror_hinge + rec.mirror_swing + rec.justification_varies, 0);
    EXPECT_EQ(rec.hdr_tog, 1);
    for (const auto& r : rows) {
        if (r.modify_value < 0) continue;
        EXPECT_EQ(rec.size_eb[r.box].value, r.modify_value) << r.key;
        EXPECT_EQ(rec.size_eb[r.box].flags, r.flags | EB_VARIES) << r.key;
    }
}

// The drawing's unit only selects which set of defaults is copied; the numbers aren't converted to
// it. Feet get the same 4, 6 and 120 as inches, and metres get the millimetre figures 100, 150 and
// 3000.
TEST_F(WindowTool, ArrayDefaultsCopiedByTheDrawingsSystem) {
    const struct {
        const char* unit;
        double pier, min_width, floor_height;
    } rows[] = {{"in", 4, 6, 120}, {"mm", 100, 150, 3000}, {"ft", 4, 6, 120}, {"m", 100, 150, 3000}};
    for (const auto& r : rows) {
        // The unit has to be set before window_init_mode, which is where the set is chosen.
        use_unit(r.unit);
        rec.array_floors = 3;
        ASSERT_EQ(window_init_mode(rec, WINDOW_MODE_ADD), 1);
        EXPECT_EQ(rec.array_pier, r.pier) << r.unit;
        EXPECT_EQ(rec.array_min_width, r.min_width) << r.unit;
        EXPECT_EQ(rec.array_floor_height, r.floor_height) << r.unit;
        EXPECT_EQ(rec.array_floors, 1) << r.unit;
    }
}

// Style mode fills in the keys, labels and flags of the boxes but leaves their values alone,
// because those values are the style being edited. Resetting them would lose the style each time
// its dialog was prepared. Only the changed flag is cleared.
TEST_F(WindowTool, StyleModeKeepsTheStyleValues) {
    rec.style_eb[WINDOW_SB_FRAME_DEPTH].value = 7.25;
    rec.divlite_eb[WINDOW_LB_LITE_WIDTH].value = 11;
    rec.style_changed() = 1;
    ASSERT_EQ(window_init_mode(rec, WINDOW_MODE_STYLES), 1);
    EXPECT_EQ(rec.style_changed(), 0);
    EXPECT_EQ(rec.style_eb[WINDOW_SB_FRAME_DEPTH].value, 7.25);
    EXPECT_EQ(rec.style_eb[WINDOW_SB_FRAME_DEPTH].key, "edit5");
    EXPECT_EQ(rec.style_eb[WINDOW_SB_SASH_WIDTH].flags, EB_NONNEG);
    EXPECT_EQ(rec.divlite_eb[WINDOW_LB_LITE_WIDTH].value, 11);
    EXPECT_EQ(rec.divlite_eb[WINDOW_LB_LITE_WIDTH].flags, EB_POSITIVE);
    EXPECT_EQ(rec.divlite_eb[WINDOW_LB_MUNTIN_DEPTH].label, "muntin depth");
}

TEST_F(WindowTool, FreeReleasesEveryList) {
    // The list has to exist beforehand, or finding it null after the free would prove nothing.
    ASSERT_NE(rec.props, nullptr);
    window_work_free(rec);
    EXPECT_EQ(rec.shape_list, nullptr);
    EXPECT_EQ(rec.type_list, nullptr);
    EXPECT_EQ(rec.props, nullptr);
    EXPECT_EQ(rec.props_resolved, nullptr);
    EXPECT_EQ(rec.part_main, nullptr);
    // Freeing nulls the pointers without making the record unusable: another window_init_mode call
    // builds the eight types again.
    ASSERT_EQ(window_init_mode(rec, WINDOW_MODE_TABLES), 1) << "the tables can be built again";
    EXPECT_EQ(nlist_count(rec.type_list.get()), 8);
}

// When no file is found, reading the defaults reports it and writes a new one. The comparison
// covers the whole text, so a built-in default and the shipped file have to be changed together,
// spacing included.
TEST_F(WindowTool, MissingDefaultsAreWrittenAsShipped) {
    ASSERT_EQ(window_init_mode(rec, WINDOW_MODE_ADD), 1);
    window_defaults_read(rec);
    EXPECT_THAT(output(), ::testing::HasSubstr("It will be recreated from defaults."));
    std::string path;
    ASSERT_EQ(dfl_read_path(WINADD_DFL_ID, path), 1);
    EXPECT_EQ(read_file(linux_of(path)), read_file(shipped_defaults()));
}

// Each row appends one line to the shipped text, and that line takes effect. A switch outside 0
// and 1 goes back to its own default, so 5 gives 1 for HDR_TOG but 0 for OFFSET_TOG. The unknown
// key COLOUR is ignored without disturbing the other entries.
TEST_F(WindowTool, DefaultsReadWithTheirRepairs) {
    const struct {
        const char* line;
        int hdr_tog, offset_tog, floors;
    } rows[] = {
        {"HDR_TOG : 5", 1, 0, 1},       {"HDR_TOG : 0", 0, 0, 1},       {"OFFSET_TOG : 5", 1, 0, 1},
        {"OFFSET_TOG : 1", 1, 1, 1},    {"AR_FLR_COUNT : 3", 1, 0, 3},  {"COLOUR : 3", 1, 0, 1},
    };
    for (const auto& r : rows) {
        install_defaults(read_file(shipped_defaults()) + r.line + "\n");
        // Initialising again discards what the previous row read; otherwise the 3 floors from
        // AR_FLR_COUNT would still be there in the COLOUR row, which expects 1.
        ASSERT_EQ(window_init_mode(rec, WINDOW_MODE_ADD), 1);
        window_defaults_read(rec);
        EXPECT_EQ(rec.hdr_tog, r.hdr_tog) << r.line;
        EXPECT_EQ(rec.offset_tog, r.offset_tog) << r.line;
        EXPECT_EQ(rec.array_floors, r.floors) << r.line;
    }
}

// Sizes are written as a pair, [imperial][metric], so a file serves drawings of either system.
// Changing one half must leave the other as it was: the spring keeps its 30 beside the new metric
// value.
TEST_F(WindowTool, DefaultsWrittenReadBackAlike) {
    use_unit("mm");
    ASSERT_EQ(window_init_mode(rec, WINDOW_MODE_ADD), 1);
    rec.size_eb[WINDOW_EB_OFFSET].imperial_default = 4.5;
    // Fifteen significant digits show that the number is written without rounding; the value read
    // back is compared exactly.
    rec.size_eb[WINDOW_EB_SPRING].metric_default = 812.123456789012;
    rec.justification = 9;
    rec.offset_tog = 1;
    rec.array_floors = 2;
    // The drawing is in millimetres, so 125 goes into the metric half of AR_MULL_WD and the
    // imperial half keeps its 4.
    rec.array_pier = 125;  // the base unit's value becomes the metric default
    std::string path;
    ASSERT_EQ(dfl_write_path(WINADD_DFL_ID, path), 1);
    ASSERT_EQ(window_defaults_write(rec, path), 1);
    const std::string text = read_file(linux_of(path));
    EXPECT_THAT(text, ::testing::HasSubstr("OFFSET              : [4.5][0]\n"));
    EXPECT_THAT(text, ::testing::HasSubstr("SPRING              : [30][812.123456789012]\n"));
    EXPECT_THAT(text, ::testing::HasSubstr("JUSTIF              : 9\n"));
    EXPECT_THAT(text, ::testing::HasSubstr("AR_MULL_WD          : [4][125]\n"));

    // A new record is used so that a value can match only if it came from the file.
    // window_defaults_read takes no path, so it also has to find the file that was just written.
    window_work back;
    ASSERT_EQ(window_init_mode(back, WINDOW_MODE_ADD), 1);
    window_defaults_read(back);
    EXPECT_EQ(back.size_eb[WINDOW_EB_OFFSET].imperial_default, 4.5);
    EXPECT_EQ(back.size_eb[WINDOW_EB_SPRING].metric_default, 812.123456789012);
    EXPECT_EQ(back.justification, 9);
    EXPECT_EQ(back.offset_tog, 1);
    EXPECT_EQ(back.array_floors, 2);
    EXPECT_EQ(back.array_pier_mm, 125);
    EXPECT_EQ(back.array_pier_in, 4);
}

// Code reaches tiles by key, so a key missing from the dialog definition would show up only when
// the dialog is used. The edit keys here are those of the size boxes checked earlier; edit5, the
// offset along the wall, is expected in win_add alone.
TEST_F(WindowTool, TheAddAndModifyDialogsHoldTheirTiles) {
    stdfs::copy_file(shipped("dclswin/windows.dcl"), install / "DclsWin" / "windows.dcl");
    const std::vector<std::string> shared = {"list1", "button1", "button2", "button3", "button4", "button6",
                                             "button7", "button8", "edit2", "edit3", "edit4", "edit6",
                                             "edit8", "rrow1", "rb1", "rb2", "image1", "error", "text2",
                                             "accept", "help"};
    const struct {
        const char* dialog;
        std::vector<std::string> own;
    } rows[] = {{"win_add", {"toggle1", "edit5", "button5", "rrow2", "rb3", "rb4"}},
                {"win_mod", {"toggle1", "toggle2", "text1"}}};
    for (const auto& r : rows) {
        actions({std::string("[") + r.dialog + "]", "^C"});
        dlg_form spec;
        spec.file = "windows.dcl";
        spec.name = r.dialog;
        // ran starts at 0 so that the ASSERT below can tell whether the dialog really opened.
        // Without that check, last() might not be the dialog this row asks about.
        int ran = 0;
        dlg_run(spec, &ran);
        ASSERT_EQ(ran, 1) << r.dialog;
        for (const std::vector<std::string>* keys : {&shared, &r.own})
            for (const std::string& key : *keys) EXPECT_NE(last().tile(key), nullptr) << r.dialog << " " << key;
    }
}

}  // namespace
