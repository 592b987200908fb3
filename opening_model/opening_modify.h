// One routine loads a tool's record from a selection of doors, windows or custom openings (a
// *VARIES* mark for each value they differ in), and one brings them in line with the record
// (Modify, Update, the 2D/3D swap and the LISP modify functions), both driven by one table of
// the fields they share. A tool names the order it applies the fields in, the edit box that holds
// each, and the few steps that are its own (its style, the block for the new sizes, the scales
// of a custom opening and of the marker). Wherever the record marks a value *VARIES*, each
// opening keeps its own.
#pragma once

#include "ads.h"
#include "drawing/owned_rec.h"
#include "opening_model/opening_read.h"
#include "opening_model/opening_record.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>

// The three opening tools, in the order of the table's columns.
enum class opening_tool { door, window, custom };
inline constexpr int opening_tool_count = 3;

// What a change of a value makes stale.
enum opening_stale : unsigned {
    OPENING_STALE_WALLS = 1,     // the wall the opening stands in is regenerated
    OPENING_STALE_GEOMETRY = 2,  // the marker is rewritten and the insert's level redone
    OPENING_STALE_LINES = 4,     // the cut in plain parallel lines is made again
};

// The fields of the table.
enum opening_field_id {
    OPENING_FIELD_HEIGHT,
    OPENING_FIELD_WIDTH,
    OPENING_FIELD_LEAF_WIDTH,
    OPENING_FIELD_THICKNESS,
    OPENING_FIELD_SPRING,
    OPENING_FIELD_OFFSET_IN_WALL,
    OPENING_FIELD_HEADER,
    OPENING_FIELD_PERCENT_OPEN,
    OPENING_FIELD_JUSTIFICATION,
    OPENING_FIELD_DISPLAY,
    OPENING_FIELD_MIRROR,
    OPENING_FIELD_COUNT
};

// What a field does besides being written.
enum class opening_step {
    size,            // a size kept in an edit box: written when it changed
    width,           // a size; the insert moves so that its justified end stays
    offset_in_wall,  // the insert moves across the wall to the offset, which is always written
    header,          // by height or by elevation (hdr_tog)
    justification,   // written when it changed; the width and the marker move by it
    display,         // the display mode the settings give now
    mirror,          // the record's mirror flags turn the insert over
};

// How a field tells a change: within the real tolerance, or as whole numbers.
enum class opening_check { tolerance, whole };

// A row of the table: the field's key, its value as read, its check, and for each tool what a
// change of it makes stale.
struct opening_field {
    opening_step step;
    int tag;
    double opening_values::* member;
    opening_check check;
    unsigned stale[opening_tool_count];
};
extern const opening_field opening_fields[OPENING_FIELD_COUNT];

// The edit box of each field in a tool's size_eb, -1 for a field it keeps in none.
using opening_slot_map = std::array<int, OPENING_FIELD_COUNT>;
struct opening_slot {
    opening_field_id field;
    int slot;
};
constexpr opening_slot_map opening_slots(std::initializer_list<opening_slot> given) {
    opening_slot_map m{};
    m.fill(-1);
    for (const opening_slot& s : given) m[s.field] = s.slot;
    return m;
}

// A run over one selection: what the record held when it began.
struct opening_modify_run {
    int keep_shape = 0;
    std::string style;  // the style in force, "*VARIES*" when each opening keeps its own
    std::string block;  // a block every opening goes onto, empty when each keeps its own
    double header_height = 0.0, header_elevation = 0.0;
    int justification = 2;
    unsigned marks = 0;  // what a tool notes while it collects
};

// One opening being changed.
struct opening_change {
    ads_name entity = {0, 0};
    ads_name baseline = {0, 0};
    bool in_wall = false;
    insert_rec insert;   // the insert as it is written back
    insert_rec old;      // the insert as it was
    opening_values own;  // its values as read
    opening_values now;  // the values it ends with
    double header_elevation = 0.0;  // and the header elevation
    double direction = 0.0;
    unsigned stale = 0;
    bool width_changed = false;
    double frame = 0.0;  // the frame width of its new block
    std::string block;   // the block it goes onto, empty: its own
};

// What a tool gives the routine. Hooks that are null are skipped.
struct opening_kind_ops {
    opening_tool tool;
    int (*read)(resbuf* xdata, opening_values& v);
    const opening_field_id* order;  // the fields the tool applies, in its order
    std::size_t order_count;
    const opening_slot_map* slots;
    // Before the run: 0 stops it with nothing changed.
    int (*begin)(opening_record& rec, opening_modify_run& run);
    // After the run, done or stopped.
    void (*end)(opening_record& rec, const opening_modify_run& run);
    // With the styles *VARIES*: the opening's own style becomes the tool's current one.
    void (*own_style)(opening_record& rec, const std::string& style);
    // The shape every opening takes (-1 none), and the one whose Quarter-round or Trapezoid top
    // makes a hinge mirror regenerate the wall (null: the opening's own).
    int (*shape_to)(const opening_record& rec, const opening_modify_run& run);
    int (*mirror_shape)(const opening_record& rec);
    // Before the fields: the tool's own values (a custom opening's scales). 0 stops the run.
    int (*before)(opening_record& rec, opening_change& c);
    // After the fields: the block for the sizes in force with its frame width (null: the
    // opening keeps its block and has no frame). 0 stops the run.
    int (*block)(opening_record& rec, const opening_modify_run& run, opening_change& c);
    // The marker's scales for the opening's new sizes.
    void (*marker_scales)(const opening_change& c, ent_insert& marker);
    // Collecting: the tool's own values of the first opening read and of each later one (its
    // style, its block), and what it concludes after the last.
    void (*collect_first)(opening_record& rec, opening_modify_run& run, const opening_values& v, const ent_insert& r);
    void (*collect_later)(opening_record& rec, opening_modify_run& run, const opening_values& v, const ent_insert& r);
    void (*collect_done)(opening_record& rec, const opening_modify_run& run);
};

// Loads the record from the openings of the set in set order: the first readable one's sizes,
// header height and elevation (its insertion Z in 3D, that Z plus its header in 2D) and
// justification, and a *VARIES* mark for each value a later one differs in; the header box
// takes the height or the elevation as hdr_tog says.
void opening_collect(opening_record& rec, const opening_kind_ops& ops, const ads_name set);

// Applies the record to every opening of the set in set order: count the openings changed,
// walls collects the baselines to regenerate, the record's recase_set the casings to rebuild.
// 1, or 0 at the first opening that cannot be changed (those before stay changed).
int opening_modify_set(opening_record& rec, const opening_kind_ops& ops, const ads_name set, long* count,
                       const ads_name walls, int keep_shape);

// Moves the point in plan by the distance along the angle; snapped, a cosine or sine below 1e-14
// counts as 0, so that walls along the axes keep exact coordinates.
void opening_move_along(ads_point p, double angle, double distance, bool snapped);
