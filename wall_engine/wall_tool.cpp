/*
 * Fills the edit-box tables of the walls tool's record from one constant table and readies the
 * record for a dialog mode. wall_tool_prepare resets the preview and the fixed texts, then calls
 * wall_eb_init for the tables of that mode, or without a dialog empties the lists and sets up the
 * style kind. No mode fills the pouche table, so that one needs its own call of wall_eb_init.
 */
#include "wall_engine/wall_tool.h"

#include "core/context.h"

namespace {

// One box of an edit-box table.
struct eb_row {
    wall_eb_table table;
    const char* key;
    const char* label;
    double value;
    double imperial;
    double metric;
    int units;  // -1 the host's linear units, 2 decimal
    int flags;
    double min, max;
};

// Coordinates carry neither EB_POSITIVE nor EB_NONNEG, unlike the thickness and the heights.
constexpr int coords = EB_VARIES;

// The rows of one table must keep the order of its position enum, since wall_eb_init stores them
// by order, and their number must equal the table's count constant, the size of the array they go
// into. Keys repeat between tables: "edit6" is the edge offset in one and startpoint Z in another.
constexpr eb_row eb_rows[] = {
    {WALL_EB_COMPONENT, "edit6", "edge offset", -0.5, -0.5, -0.5, -1, EB_VARIES, 0, 0},
    {WALL_EB_COMPONENT, "edit7", "thickness", 1.0, 1.0, 1.0, -1, EB_POSITIVE | EB_VARIES, 0, 0},
    {WALL_EB_COMPONENT, "edit8", "elevation", 0.0, 0.0, 0.0, -1, EB_VARIES, 0, 0},
    {WALL_EB_COMPONENT, "edit9", "height", 0.0, 0.0, 0.0, -1, EB_POSITIVE | EB_VARIES, 0, 0},
    {WALL_EB_PRIORITY, "edit11", "priority", 50, 50, 50, 2, EB_RANGE | EB_INTEGER | EB_VARIES, 1, 100},
    {WALL_EB_ADD, "edit2", "starting height", 96, 96, 3000, -1, EB_NONNEG, 0, 0},
    {WALL_EB_ADD, "edit3", "ending height", 96, 96, 3000, -1, EB_NONNEG, 0, 0},
    {WALL_EB_MODIFY, "edit2", "starting height", 96, 96, 96, -1, EB_NONNEG | EB_VARIES, 0, 0},
    {WALL_EB_MODIFY, "edit3", "ending height", 96, 96, 96, -1, EB_NONNEG | EB_VARIES, 0, 0},
    {WALL_EB_MODIFY, "edit4", "startpoint X", 0, 0, 0, -1, coords, 0, 0},
    {WALL_EB_MODIFY, "edit5", "startpoint Y", 0, 0, 0, -1, coords, 0, 0},
    {WALL_EB_MODIFY, "edit6", "startpoint Z", 0, 0, 0, -1, coords, 0, 0},
    {WALL_EB_MODIFY, "edit7", "endpoint X", 0, 0, 0, -1, coords, 0, 0},
    {WALL_EB_MODIFY, "edit8", "endpoint Y", 0, 0, 0, -1, coords, 0, 0},
    {WALL_EB_MODIFY, "edit9", "endpoint Z", 0, 0, 0, -1, coords, 0, 0},
    {WALL_EB_POUCHE, "edit2", "scale", 1.0, 1.0, 1.0, 2, EB_POSITIVE, 0, 0},
    {WALL_EB_POUCHE, "edit3", "rotation", 0, 0, 0, -1, EB_ANGLE, 0, 0},
};

eb_dist* table_of(wall_tool_rec& rec, wall_eb_table table) {
    switch (table) {
    case WALL_EB_COMPONENT: return rec.comp_eb;
    case WALL_EB_PRIORITY: return rec.priority_eb;
    case WALL_EB_ADD: return rec.add_eb;
    case WALL_EB_MODIFY: return rec.modify_eb;
    case WALL_EB_POUCHE: return rec.pouche_eb;
    }
    // Reached only by a value outside the enum. No row carries such a table, so wall_eb_init does
    // not write through the null.
    return nullptr;
}

}  // namespace

wall_tool_rec& wall_tool_current() {
    return work_current<wall_tool_rec>();
}

void wall_eb_init(wall_tool_rec& rec, wall_eb_table table) {
    eb_dist* box = table_of(rec, table);
    for (const eb_row& row : eb_rows) {
        // box moves on only for a matching row, so the table fills from its first element without
        // gaps.
        if (row.table != table) continue;
        *box++ = eb_dist{.key = row.key,
                         .label = row.label,
                         .value = row.value,
                         .metric_default = row.metric,
                         .imperial_default = row.imperial,
                         .units = row.units,
                         .flags = row.flags,
                         .min = row.min,
                         .max = row.max};
    }
}

void wall_tool_free_lists(wall_tool_rec& rec) {
    rec.components.reset();
    rec.props.reset();
    rec.props_resolved.reset();
    // It points into props_resolved, freed just above, and would dangle.
    rec.assembly = nullptr;
    rec.patterns.reset();
    rec.pouches.reset();
}

int wall_tool_prepare(wall_tool_rec& rec, int dialog_mode) {
    rec.dialog_mode = dialog_mode;
    rec.preview_mode = 0;
    rec.preview_stretch = 1.0;
    rec.preview_caption = "Wall Section";
    rec.default_comp = "wall";
    rec.tow = "TOW";
    rec.bow = "BOW";
    rec.pouche_suffix = ":pouche";
    switch (dialog_mode) {
    case WALL_DLG_NONE:
        wall_tool_free_lists(rec);
        return style_kind_init(STYLE_WALL, rec.kind);
    case WALL_DLG_STYLES:
        wall_eb_init(rec, WALL_EB_COMPONENT);
        rec.style_changed() = 0;
        wall_eb_init(rec, WALL_EB_PRIORITY);
        return 1;
    case WALL_DLG_ADD: wall_eb_init(rec, WALL_EB_ADD); return 1;
    case WALL_DLG_MODIFY:
        rec.flip = 0;
        wall_eb_init(rec, WALL_EB_MODIFY);
        return 1;
    // The mode and the fixed texts are already stored when an unknown mode gives 0.
    default: return 0;
    }
}
