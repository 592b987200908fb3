// The door tool's record: what a new record holds, door_tool_init in each mode, the lists it owns,
// the hardware dialog's backup, and dooradd.dfl read with its repairs and written from defaults.
#include "core/rundefs.h"
#include "doors_windows/doors/door_defaults.h"
#include "doors_windows/dw_test_helpers.h"
#include "doors_windows/test_door_fixture.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

using namespace doors_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

using dw_test::codes;
using dw_test::names;

class DoorTool : public DoorTest {
protected:
    stdfs::path shipped_defaults() const { return shipped("defaults/dooradd.dfl"); }
    // dooradd.dfl as the install ships it, or with lines replaced.
    void install_defaults(const std::string& text) { write_file(install / "Defaults" / "dooradd.dfl", text); }
};

TEST_F(DoorTool, ANewRecordHoldsNoStrayValues) {
    // Made without door_tool_init, so these values come from the record's own initialisers. The
    // null pointers matter to code that tests or releases them before any mode has been set.
    door_tool_rec fresh;
    EXPECT_EQ(fresh.api, 0);
    EXPECT_EQ(fresh.api_args, nullptr);
    // The unset id is -1, not 0 like the plain counters and flags.
    EXPECT_EQ(fresh.dcl_id, -1);
    EXPECT_EQ(fresh.records, nullptr);
    EXPECT_EQ(fresh.props, nullptr);
    EXPECT_EQ(fresh.part_frame, nullptr);
    EXPECT_EQ(fresh.hardware_list, nullptr);
    EXPECT_EQ(fresh.dialog, nullptr);
    EXPECT_EQ(fresh.recase_set[0], 0);
    EXPECT_EQ(fresh.door_type, DOOR_SINGLE);
    EXPECT_EQ(fresh.hdr_tog, 1);
}

TEST_F(DoorTool, TablesInListOrder) {
    // The fixture has already set the record up in this mode, which fills the lists checked below.
    EXPECT_EQ(rec.mode, DOOR_MODE_TABLES);
    // The order is the one the list is kept in, not numeric: 64 comes before 73, and 63,
    // "Opening", is last. Sorting the table by code would fail here.
    EXPECT_THAT(codes(rec.door_type_list.get()),
                ElementsAre(60, 61, 62, 64, 73, 74, 75, 76, 65, 66, 67, 68, 69, 70, 79, 78, 77, 71, 72, 63));
    EXPECT_THAT(codes(rec.leaf_type_list.get()), ElementsAre(40, 44, 41, 42, 51, 52, 49, 45, 46, 53, 50, 47, 43, 48));
    EXPECT_THAT(codes(rec.hardware_list.get()), ElementsAre(80, 81, 86, 87, 88, 89, 82, 83, 84, 85));
    // Names and codes come from the same entries, so the first name belongs to the first code:
    // "Round knob" is 80 and, below, "Gothic" is 2.
    EXPECT_THAT(names(rec.hardware_list.get()).front(), "Round knob");
    EXPECT_THAT(names(rec.door_type_list.get()).back(), "Opening");
    EXPECT_THAT(codes(rec.shape_list.get()), ElementsAre(2, 3, 12, 9, 4, 5, 1, 8));
    EXPECT_EQ(names(rec.shape_list.get()).front(), "Gothic");
    EXPECT_EQ(rec.kind.code, STYLE_DOOR);
    EXPECT_EQ(rec.kind.display_name, "Door");
    EXPECT_EQ(rec.kind.object_kind, "DOOR");
}

TEST_F(DoorTool, ShapesOfferedPerDoorType) {
    const struct {
        // Each row is the full shape table with some shapes left out and the order kept. Type 63
        // has all eight, 60 lacks only 5, 61 keeps 2, 3, 9 and 1, and 74 is left with 1 alone.
        int type;
        std::vector<int> shapes;
    } rows[] = {{60, {2, 3, 12, 9, 4, 1, 8}},
                {62, {2, 3, 12, 9, 4, 1, 8}},
                {61, {2, 3, 9, 1}},
                {73, {2, 3, 9, 1}},
                {63, {2, 3, 12, 9, 4, 5, 1, 8}},
                {67, {2, 3, 12, 9, 4, 5, 1, 8}},
                {78, {2, 3, 12, 9, 4, 5, 1, 8}},
                {74, {1}},
                {65, {1}},
                {72, {1}}};
    for (const auto& r : rows) {
        // Each call returns a list that the caller owns; nlist_ptr releases it at the end of the
        // round.
        const nlist_ptr list = door_shape_list(r.type, 0);
        EXPECT_THAT(codes(list.get()), ElementsAreArray(r.shapes)) << r.type;
    }
}

TEST_F(DoorTool, SizeBoxesForAddingAndChanging) {
    // key, label, imperial, metric, value when adding, flags when adding.
    const struct {
        int box;
        const char* key;
        const char* label;
        double imperial, metric;
        int flags;
    } rows[] = {{DOOR_EB_HEIGHT, "edit2", "door height", 80, 2100, EB_POSITIVE},
                {DOOR_EB_WIDTH, "edit3", "door width", 30, 800, EB_POSITIVE},
                {DOOR_EB_LEAF_WIDTH, "edit9", "leaf door width", 15, 400, EB_POSITIVE},
                {DOOR_EB_HEADER, "edit4", "header distance", 80, 2100, 0},
                {DOOR_EB_OFFSET_IN_WALL, "edit6", "offset in wall", 0, 0, 0},
                {DOOR_EB_SPRING, "edit8", "door spring", 30, 800, EB_POSITIVE},
                {DOOR_EB_OFFSET_ALONG, "edit5", "offset along wall", 0, 0, EB_NONNEG}};
    // Adding starts every box at its default for the drawing's unit, here imperial, so the value
    // is compared with the imperial column.
    ASSERT_EQ(door_tool_init(rec, DOOR_MODE_ADD), 1);
    for (const auto& r : rows) {
        const eb_dist& b = rec.size_eb[r.box];
        EXPECT_EQ(b.key, r.key);
        EXPECT_EQ(b.label, r.label);
        EXPECT_EQ(b.imperial_default, r.imperial) << r.key;
        EXPECT_EQ(b.metric_default, r.metric) << r.key;
        EXPECT_EQ(b.value, r.imperial) << r.key;
        EXPECT_EQ(b.flags, r.flags) << r.key;
    }
    // Percent open is checked apart from the table: it is a whole number within a range and has no
    // separate imperial and metric sizes.
    const eb_dist& open = rec.size_eb[DOOR_EB_PERCENT_OPEN];
    EXPECT_EQ(open.key, "edit7");
    EXPECT_EQ(open.value, 50);
    EXPECT_EQ(open.flags, EB_RANGE | EB_INTEGER);
    EXPECT_EQ(open.max, 100);
    EXPECT_EQ(rec.justification, 2);
    EXPECT_EQ(rec.offset_tog, 0);
    EXPECT_DOUBLE_EQ(rec.schem_thickness_mm, 0.1);

    // All three are set first, so that the zero sum after the next call shows that changing mode
    // cleared them.
    rec.mirror_swing = rec.mirror_hinge = rec.changed() = 1;
    ASSERT_EQ(door_tool_init(rec, DOOR_MODE_CHANGE), 1);
    EXPECT_EQ(rec.mirror_swing + rec.mirror_hinge + rec.changed(), 0);
    for (const auto& r : rows) {
        // The offset along the wall is left out, as the table gives its state for adding only.
        if (r.box == DOOR_EB_OFFSET_ALONG) continue;
        // When changing, each box starts at 1.0 and may show *VARIES*, because the real sizes are
        // collected later from the chosen doors. The flags for adding stay and EB_VARIES joins
        // them: EB_POSITIVE becomes EB_POSITIVE with EB_VARIES.
        EXPECT_EQ(rec.size_eb[r.box].value, 1.0) << r.key;
        EXPECT_EQ(rec.size_eb[r.box].flags, r.flags | EB_VARIES) << r.key;
    }
    EXPECT_EQ(rec.size_eb[DOOR_EB_PERCENT_OPEN].flags, EB_RANGE | EB_INTEGER | EB_VARIES);
}

TEST_F(DoorTool, StyleModeKeepsTheStyleValues) {
    // Neither 7.25 nor 38 is a default, so finding them after the call shows that this mode sets
    // up keys, labels and flags but leaves the values alone.
    rec.style_boxes[DOOR_SB_FRAME_DEPTH].value = 7.25;
    rec.hardware_boxes[DOOR_HB_PULL_HEIGHT].value = 38;
    rec.changed() = 1;
    ASSERT_EQ(door_tool_init(rec, DOOR_MODE_STYLES), 1);
    EXPECT_EQ(rec.changed(), 0);
    EXPECT_EQ(rec.style_boxes[DOOR_SB_FRAME_DEPTH].key, "edit6");
    EXPECT_EQ(rec.style_boxes[DOOR_SB_THICKNESS].flags, EB_POSITIVE);
    EXPECT_EQ(rec.style_boxes[DOOR_SB_FRAME_DEPTH].value, 7.25);
    EXPECT_EQ(rec.hardware_boxes[DOOR_HB_PULL_HEIGHT].label, "pull hardware height");
    EXPECT_EQ(rec.hardware_boxes[DOOR_HB_PULL_HEIGHT].value, 38);
}

TEST_F(DoorTool, FreeReleasesEveryList) {
    // A record of its own, so that the fixture's lists are not the ones released.
    door_tool_rec other;
    ASSERT_EQ(door_tool_init(other, DOOR_MODE_TABLES), 1);
    // The two component lists are filled by hand, to give door_tool_free something to release in
    // each.
    other.props.reset(nlist_new("x", nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr));
    other.props_work.reset(nlist_new("y", nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr));
    door_tool_free(other);
    EXPECT_EQ(other.leaf_type_list, nullptr);
    EXPECT_EQ(other.door_type_list, nullptr);
    EXPECT_EQ(other.shape_list, nullptr);
    EXPECT_EQ(other.hardware_list, nullptr);
    EXPECT_EQ(other.props, nullptr);
    EXPECT_EQ(other.props_work, nullptr);
}

TEST_F(DoorTool, CancelledHardwareDialogPutsTheValuesBack) {
    // Remembered to show that the restore leaves the same list in place, neither copied nor
    // swapped.
    nlist* list = rec.hardware_list.get();
    // The copy has to be taken before the edits that follow, as a dialog does on opening.
    door_hardware_backup(rec);
    rec.push_code = HARDWARE_PUSH_BAR;
    rec.pull_hardware = 0;
    rec.hardware_boxes[DOOR_HB_PUSH_OFFSET].value = 9;
    // Any non-null handle will do, since the test only checks that the restore does not overwrite
    // it with the one held at backup time.
    rec.hardware_dialog = reinterpret_cast<ads_hdlg>(&rec);  // a dialog open meanwhile
    door_hardware_restore(rec);
    EXPECT_EQ(rec.push_code, HARDWARE_ROUND_KNOB);
    EXPECT_EQ(rec.pull_hardware, 1);
    EXPECT_EQ(rec.hardware_boxes[DOOR_HB_PUSH_OFFSET].value, 2);
    // The list and the dialog handle are not part of the copy.
    EXPECT_EQ(rec.hardware_list.get(), list);
    EXPECT_EQ(rec.hardware_dialog, reinterpret_cast<ads_hdlg>(&rec));
    // No dialog stands behind the handle, so it is taken out before the fixture tears the record
    // down.
    rec.hardware_dialog = nullptr;
}

TEST_F(DoorTool, MissingDefaultsAreWrittenAsShipped) {
    ASSERT_EQ(door_tool_init(rec, DOOR_MODE_ADD), 1);
    // No file has been installed, so reading writes one from the built-in defaults. Finding a path
    // just below is the proof that it now exists.
    door_defaults_read(rec);
    std::string path;
    ASSERT_EQ(dfl_read_path(DOORADD_DFL_ID, path), 1);
    // Compared as whole texts: a changed built-in default, line order or spacing has to be matched
    // in the shipped file.
    EXPECT_EQ(read_file(linux_of(path)), read_file(shipped_defaults()));
    EXPECT_EQ(rec.size_eb[DOOR_EB_HEIGHT].metric_default, 2100);
    EXPECT_EQ(rec.size_eb[DOOR_EB_LEAF_WIDTH].imperial_default, 15);
}

TEST_F(DoorTool, DefaultsReadWithTheirRepairs) {
    // A bad value is replaced by the setting's own default: 150 and -1 percent give 50, and a
    // toggle of 7 gives 1 for HDR_TOG but 0 for OFFSET_TOG. "7 5" reads as 75, the blank being
    // dropped. A thickness of 0 is raised to 1e-07, and of "[0.5][2]" the first, imperial number
    // is used.
    const struct {
        const char* line;
        int percent_open, hdr_tog, offset_tog;
        double schematic;
    } rows[] = {
        {"OPENPCT : 150", 50, 1, 0, 0.0325},
        {"OPENPCT : -1", 50, 1, 0, 0.0325},
        {"OPENPCT : 7 5", 75, 1, 0, 0.0325},
        {"HDR_TOG : 7", 50, 1, 0, 0.0325},
        {"HDR_TOG : 0", 50, 0, 0, 0.0325},
        {"OFFSET_TOG : 7", 50, 1, 0, 0.0325},
        {"OFFSET_TOG : 1", 50, 1, 1, 0.0325},
        {"SCHEM_THICKNESS : [0][0]", 50, 1, 0, 1e-07},
        {"SCHEM_THICKNESS : [0.5][2]", 50, 1, 0, 0.5},
    };
    for (const auto& r : rows) {
        // The line is added after the shipped text, so it takes effect over what the file gave
        // before it. The other columns show that it changes nothing else.
        install_defaults(read_file(shipped_defaults()) + r.line + "\n");
        // A fresh start for each row, so that no value of the row before can pass for a repaired
        // one.
        ASSERT_EQ(door_tool_init(rec, DOOR_MODE_ADD), 1);
        door_defaults_read(rec);
        EXPECT_EQ(rec.size_eb[DOOR_EB_PERCENT_OPEN].value, r.percent_open) << r.line;
        EXPECT_EQ(rec.hdr_tog, r.hdr_tog) << r.line;
        EXPECT_EQ(rec.offset_tog, r.offset_tog) << r.line;
        // The tolerance has to stay far below 1e-07, or a thickness left at 0 would pass for the
        // raised one.
        EXPECT_NEAR(rec.schem_thickness, r.schematic, 1e-12) << r.line;
    }
}

TEST_F(DoorTool, DefaultsWrittenReadBackAlike) {
    ASSERT_EQ(door_tool_init(rec, DOOR_MODE_ADD), 1);
    // Both unit columns belong to the file whatever the drawing's unit, so one imperial and one
    // metric default are changed. The offset's metric default stays 0, hence "[4.5][0]" in the
    // text below.
    rec.size_eb[DOOR_EB_OFFSET_ALONG].imperial_default = 4.5;
    rec.size_eb[DOOR_EB_OFFSET_IN_WALL].metric_default = 12;
    rec.size_eb[DOOR_EB_PERCENT_OPEN].value = 30;
    rec.justification = 9;
    rec.offset_tog = 1;
    std::string path;
    ASSERT_EQ(dfl_write_path(DOORADD_DFL_ID, path), 1);
    ASSERT_EQ(door_defaults_write(rec, path), 1);
    const std::string text = read_file(linux_of(path));
    EXPECT_NE(text.find("OFFSET              : [4.5][0]\n"), std::string::npos);
    EXPECT_NE(text.find("JUSTIF              : 9\n"), std::string::npos);

    // Read into a second record, so that the changed values can only have come through the file.
    door_tool_rec back;
    ASSERT_EQ(door_tool_init(back, DOOR_MODE_ADD), 1);
    door_defaults_read(back);
    EXPECT_EQ(back.size_eb[DOOR_EB_OFFSET_ALONG].imperial_default, 4.5);
    EXPECT_EQ(back.size_eb[DOOR_EB_OFFSET_IN_WALL].metric_default, 12);
    EXPECT_EQ(back.size_eb[DOOR_EB_PERCENT_OPEN].value, 30);
    EXPECT_EQ(back.justification, 9);
    EXPECT_EQ(back.offset_tog, 1);
}

}  // namespace
