// The walls tool's working record: what each preparation mode sets up, the edit-box tables of the
// wall dialogs, and the lists a record frees.
#include "wall_engine/wall_tool.h"
#include "walls/walls_fixture.h"

#include <gmock/gmock.h>

namespace {

using namespace walls_test;

// The tests drive the working record directly, without opening a dialog. They fill the edit-box
// tables one at a time, then let wall_tool_prepare choose the tables for a mode, and last have it
// free the lists. The record is carried from one preparation to the next within a test, so the
// order of the calls matters.
class WallTool : public WallsTest {};

// The expected state of one edit box; min and max are 0 where EB_RANGE is not set.
struct box_row {
    const char* key;
    const char* label;
    double value, imperial, metric;
    int units, flags;
    double min, max;
};

void expect_boxes(const eb_dist* boxes, const std::vector<box_row>& rows) {
    // The loop runs over the expected rows, so the table must have at least that many boxes, and
    // boxes beyond them are not looked at.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const box_row& r = rows[i];
        SCOPED_TRACE(r.label);
        EXPECT_EQ(boxes[i].key, r.key);
        EXPECT_EQ(boxes[i].label, r.label);
        EXPECT_DOUBLE_EQ(boxes[i].value, r.value);
        EXPECT_DOUBLE_EQ(boxes[i].imperial_default, r.imperial);
        EXPECT_DOUBLE_EQ(boxes[i].metric_default, r.metric);
        EXPECT_EQ(boxes[i].units, r.units);
        EXPECT_EQ(boxes[i].flags, r.flags);
        EXPECT_DOUBLE_EQ(boxes[i].min, r.min);
        EXPECT_DOUBLE_EQ(boxes[i].max, r.max);
    }
}

// Shortens the flag column of the tables below.
constexpr int V = EB_VARIES;

TEST_F(WallTool, EditBoxTables) {
    wall_eb_init(rec, WALL_EB_COMPONENT);
    // An offset of -0.5 with a thickness of 1 puts a new component astride the baseline, from -0.5
    // to 0.5.
    expect_boxes(rec.comp_eb, {{"edit6", "edge offset", -0.5, -0.5, -0.5, -1, V, 0, 0},
                               {"edit7", "thickness", 1, 1, 1, -1, EB_POSITIVE | V, 0, 0},
                               {"edit8", "elevation", 0, 0, 0, -1, V, 0, 0},
                               {"edit9", "height", 0, 0, 0, -1, EB_POSITIVE | V, 0, 0}});
    wall_eb_init(rec, WALL_EB_PRIORITY);
    // The one box with limits: whole numbers from 1 to 100, starting in the middle at 50.
    expect_boxes(rec.priority_eb, {{"edit11", "priority", 50, 50, 50, 2, EB_RANGE | EB_INTEGER | V, 1, 100}});
    wall_eb_init(rec, WALL_EB_ADD);
    // The metric default is 3000, but the value is 96 because the test runs in imperial units. The
    // heights of the modify table below have 96 for both.
    expect_boxes(rec.add_eb, {{"edit2", "starting height", 96, 96, 3000, -1, EB_NONNEG, 0, 0},
                              {"edit3", "ending height", 96, 96, 3000, -1, EB_NONNEG, 0, 0}});
    wall_eb_init(rec, WALL_EB_MODIFY);
    // The modify boxes carry EB_VARIES, which the boxes for adding walls do not.
    expect_boxes(rec.modify_eb, {{"edit2", "starting height", 96, 96, 96, -1, EB_NONNEG | V, 0, 0},
                                 {"edit3", "ending height", 96, 96, 96, -1, EB_NONNEG | V, 0, 0},
                                 {"edit4", "startpoint X", 0, 0, 0, -1, V, 0, 0},
                                 {"edit5", "startpoint Y", 0, 0, 0, -1, V, 0, 0},
                                 {"edit6", "startpoint Z", 0, 0, 0, -1, V, 0, 0},
                                 {"edit7", "endpoint X", 0, 0, 0, -1, V, 0, 0},
                                 {"edit8", "endpoint Y", 0, 0, 0, -1, V, 0, 0},
                                 {"edit9", "endpoint Z", 0, 0, 0, -1, V, 0, 0}});
    wall_eb_init(rec, WALL_EB_POUCHE);
    expect_boxes(rec.pouche_eb, {{"edit2", "scale", 1, 1, 1, 2, EB_POSITIVE, 0, 0},
                                 {"edit3", "rotation", 0, 0, 0, -1, EB_ANGLE, 0, 0}});
}

TEST_F(WallTool, EachModePreparesItsDialog) {
    EXPECT_EQ(rec.kind.code, STYLE_WALL);
    EXPECT_EQ(rec.kind.display_name, "Wall");
    EXPECT_EQ(rec.dialog_mode, WALL_DLG_NONE);
    EXPECT_EQ(rec.preview_caption, "Wall Section");
    EXPECT_DOUBLE_EQ(rec.preview_stretch, 1.0);
    EXPECT_EQ(rec.default_comp, "wall");
    EXPECT_EQ(rec.pouche_suffix, ":pouche");
    EXPECT_EQ(rec.tow, "TOW");
    EXPECT_EQ(rec.bow, "BOW");

    // Set beforehand, so that the 0 found after the preparation must have been put there by it.
    rec.style_changed() = 1;
    ASSERT_EQ(wall_tool_prepare(rec, WALL_DLG_STYLES), 1);
    EXPECT_EQ(rec.style_changed(), 0);
    EXPECT_EQ(rec.comp_eb[0].key, "edit6");
    EXPECT_EQ(rec.priority_eb[0].key, "edit11");
    EXPECT_EQ(rec.add_eb[0].key, "") << "only the styles tables";

    ASSERT_EQ(wall_tool_prepare(rec, WALL_DLG_ADD), 1);
    EXPECT_EQ(rec.add_eb[1].label, "ending height");
    // This holds just because the modify mode has not been prepared yet; a table stays filled once
    // its mode has run.
    EXPECT_EQ(rec.modify_eb[0].key, "");

    // A flip left over from earlier work must not carry into the modify dialog.
    rec.flip = 1;
    ASSERT_EQ(wall_tool_prepare(rec, WALL_DLG_MODIFY), 1);
    EXPECT_EQ(rec.flip, 0);
    EXPECT_EQ(rec.modify_eb[7].label, "endpoint Z");
    // A mode that is not known is reported with 0.
    EXPECT_EQ(wall_tool_prepare(rec, 7), 0);
}

TEST_F(WallTool, TheListsAreFreedWithoutADialog) {
    wall_style_reset(rec);
    wall_style_complete(rec);
    // The resolved list is a copy with its own nodes, so it can be freed apart from the list it
    // was made from.
    rec.props_resolved.reset(nlist_copy(rec.props.get()));
    // This pointer does not own anything: it points into the resolved list and has to be cleared
    // when that list is freed, or it would be left dangling.
    rec.assembly = rec.props_resolved.get();
    nlist_insert(slot_of(rec.patterns), nlist_new("ansi31", nullptr, nullptr, 1, 0, 0.0, nullptr, nullptr), NLIST_LAST);
    // Preparing for no dialog is the way to empty the record; it still returns 1.
    ASSERT_EQ(wall_tool_prepare(rec, WALL_DLG_NONE), 1);
    EXPECT_EQ(rec.components.get(), nullptr);
    EXPECT_EQ(rec.pouches.get(), nullptr);
    EXPECT_EQ(rec.props.get(), nullptr);
    EXPECT_EQ(rec.props_resolved.get(), nullptr);
    EXPECT_EQ(rec.assembly, nullptr);
    EXPECT_EQ(rec.patterns.get(), nullptr);
}

}  // namespace
