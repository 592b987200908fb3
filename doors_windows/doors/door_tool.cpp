/*
 * Turns fixed code tables into owned lists and brings the door tool's shared working record to the
 * starting state of a given mode. door_tool_init drives this: the tables mode frees the old lists
 * before building new ones, while the style, add and change modes only reset edit boxes and flags
 * in the same record. List order comes from the order of the tables here, not from the numeric
 * codes. The hardware backup and restore work as a pair on one slot inside that record.
 */
#include "doors_windows/doors/door_tool.h"

#include "opening_model/opening_shape.h"

#include <initializer_list>
#include <span>

namespace {

struct code_name {
    int code;
    const char* name;
};

// Rows stand in the order the list will have, so moving a row changes list positions but not
// codes: "Opening" is code 63 yet comes last.
constexpr code_name door_types[] = {
    {60, "Single"},           {61, "Double"},           {62, "Single-Dhung"},     {64, "Double-Dhung"},
    {73, "Double-Opposing"},  {74, "Uneven"},           {75, "Uneven-Dhung"},     {76, "Uneven-Opposing"},
    {65, "Bifold"},           {66, "Bifold-double"},    {67, "Pocket"},           {68, "Double-Pocket"},
    {69, "Sliding-Double"},   {70, "Sliding-Triple"},   {79, "Overhead_1_Panel"}, {78, "Overhead_4_Panel"},
    {77, "Overhead_5_Panel"}, {71, "Overhead_6_Panel"}, {72, "Revolving"},        {63, "Opening"},
};

constexpr code_name leaf_types[] = {
    {40, "Flush"},      {44, "Glass"},       {41, "View Glass"}, {42, "Narrow Glass"},  {51, "Full Glass"},
    {52, "French"},     {49, "Three Panel"}, {45, "Four Panel"}, {46, "Five Panel"},    {53, "Six Panel"},
    {50, "Oval Panel"}, {47, "Ranch"},       {43, "Louver"},     {48, "Double Louver"},
};

constexpr code_name hardware_types[] = {
    {80, "Round knob"}, {81, "Handle"},     {86, "Handle_2"}, {87, "Handle_3"}, {88, "Handle_4"},
    {89, "Handle_5"},   {82, "Push plate"}, {83, "Pull bar"}, {84, "Push bar"}, {85, "Push-pull plate"},
};

// N is deduced from the array, so a table can grow without a count to maintain. Appending with
// NLIST_LAST keeps the row order, and an empty list pointer is the starting point.
template <std::size_t N>
nlist_ptr names_of(const code_name (&table)[N]) {
    nlist_ptr list;
    for (const code_name& c : table)
        nlist_insert(slot_of(list), nlist_new(c.name, nullptr, nullptr, c.code, 0, 0.0, nullptr, nullptr), NLIST_LAST);
    return list;
}


// The style's values stay: the style fills them.
void style_boxes_init(door_tool_rec& rec) {
    // One buffer holds both sets because opening_boxes_fill writes a starting value into the boxes
    // it sets up: style values take slots 0 to 4 and hardware values slots 5 to 8.
    double values[door_style_box_count + door_hardware_box_count];
    for (int i = 0; i < door_style_box_count; ++i) values[i] = rec.style_boxes[i].value;
    for (int i = 0; i < door_hardware_box_count; ++i) values[door_style_box_count + i] = rec.hardware_boxes[i].value;
    // Rows must follow the DOOR_SB_ positions, since boxes are addressed by index: row 3 is the
    // door thickness because DOOR_SB_THICKNESS is 3. The hardware rows follow DOOR_HB_ in the same
    // way.
    opening_boxes_fill(rec.style_boxes,
         {{"edit2", "stop width", 1.5, 20, EB_NONNEG},
          {"edit3", "stop depth", 1.5, 50, EB_NONNEG},
          {"edit4", "frame width", 1.5, 20, EB_NONNEG},
          {"edit5", "door thickness", 1.75, 50, EB_POSITIVE},
          {"edit6", "frame depth", 5.5, 300, EB_NONNEG}},
         -1, 0);
    opening_boxes_fill(rec.hardware_boxes,
         {{"edit1", "push hardware height", 41, 1100, EB_NONNEG},
          {"edit2", "push hardware offset", 2, 60, EB_NONNEG},
          {"edit3", "pull hardware height", 41, 1100, EB_NONNEG},
          {"edit4", "pull hardware offset", 2, 60, EB_NONNEG}},
         -1, 0);
    for (int i = 0; i < door_style_box_count; ++i) rec.style_boxes[i].value = values[i];
    for (int i = 0; i < door_hardware_box_count; ++i) rec.hardware_boxes[i].value = values[door_style_box_count + i];
}

// The seven length boxes of door_add and door_mod; adding starts at the imperial defaults,
// changing at 1.0 with "*VARIES*" admitted.
void size_boxes_init(door_tool_rec& rec, int changing) {
    // These six rows fill indexes 0 to 5, DOOR_EB_HEIGHT to DOOR_EB_SPRING, so their order must
    // match that enum even though the dialog keys are not in sequence.
    opening_boxes_fill(rec.size_eb,
         {{"edit2", "door height", 80, 2100, EB_POSITIVE},
          {"edit3", "door width", 30, 800, EB_POSITIVE},
          {"edit9", "leaf door width", 15, 400, EB_POSITIVE},
          {"edit4", "header distance", 80, 2100, 0},
          {"edit6", "offset in wall", 0, 0, 0},
          {"edit8", "door spring", 30, 800, EB_POSITIVE}},
         changing ? 1.0 : -1, changing ? EB_VARIES : 0);
    // Filled by its own call so that changing doors gives this box neither the 1.0 start nor
    // EB_VARIES.
    opening_boxes_fill(rec.size_eb + DOOR_EB_OFFSET_ALONG, {{"edit5", "offset along wall", 0, 0, EB_NONNEG}}, -1, 0);
    eb_dist& open = rec.size_eb[DOOR_EB_PERCENT_OPEN];
    // A percentage is not a length, so the box is assigned whole instead of going through
    // opening_boxes_fill. It starts at 50 in both unit systems and in both modes, and members not
    // named here return to their defaults.
    open = eb_dist{.key = "edit7",
                   .label = "percent open",
                   .value = 50,
                   .metric_default = 50,
                   .imperial_default = 50,
                   .units = 2,
                   .flags = EB_RANGE | EB_INTEGER | (changing ? EB_VARIES : 0),
                   .min = 0,
                   .max = 100};
}

void schematic_defaults(door_tool_rec& rec) {
    rec.schem_thickness = rec.schem_thickness_in = 0.0325;
    rec.schem_thickness_mm = 0.1;
}

}  // namespace

door_tool_rec::~door_tool_rec() = default;

door_tool_rec& door_tool_current() {
    return work_current<door_tool_rec>();
}

nlist_ptr door_type_names() { return names_of(door_types); }
nlist_ptr door_leaf_names() { return names_of(leaf_types); }
nlist_ptr door_hardware_names() { return names_of(hardware_types); }

// Codes not listed, including 0, give false, so a new door type is limited to its own shapes until
// it is added here.
bool door_type_free_top(int door_type) {
    switch (door_type) {
    case DOOR_OPENING:
    case DOOR_POCKET:
    case DOOR_DOUBLE_POCKET:
    case DOOR_OVERHEAD_6:
    case DOOR_OVERHEAD_5:
    case DOOR_OVERHEAD_4:
    case DOOR_OVERHEAD_1: return true;
    default: return false;
    }
}

// The arrays hold opening shape codes in list order. A single door with all at 0 gets the seven in
// swinging, a bifold matches no case and gets only shape 1, and a pocket door gets all eight in
// any.
nlist_ptr door_shape_list(int door_type, int all) {
    static constexpr int swinging[] = {2, 3, 12, 9, 4, 1, 8}, paired[] = {2, 3, 9, 1},
                         any[] = {2, 3, 12, 9, 4, 5, 1, 8}, straight[] = {1};
    std::span<const int> shapes = straight;
    switch (door_type) {
    case DOOR_SINGLE:
    case DOOR_SINGLE_DHUNG: shapes = swinging; break;
    case DOOR_DOUBLE:
    case DOOR_DOUBLE_DHUNG:
    case DOOR_DOUBLE_OPPOSING: shapes = paired; break;
    default: break;
    }
    // Comes after the switch so that it overrides the choice made there.
    if (all || door_type_free_top(door_type)) shapes = any;
    nlist_ptr list;
    for (int s : shapes)
        nlist_insert(slot_of(list), nlist_new(nullptr, nullptr, nullptr, s, 0, 0.0, nullptr, nullptr), NLIST_LAST);
    // The nodes were inserted with codes only; this call names them, so it has to follow the loop.
    opening_shape_names(list.get());
    return list;
}

// The mode is stored before it is checked, so an unknown one is still recorded although the result
// is 0.
int door_tool_init(door_tool_rec& rec, int mode) {
    rec.mode = mode;
    switch (mode) {
    case DOOR_MODE_TABLES:
        // Freeing first lets this mode run again on a used record; it also drops the PROPS lists,
        // which are not rebuilt here.
        door_tool_free(rec);
        // Type 0 matches no door type; the second argument alone selects the full set of shapes.
        rec.shape_list = door_shape_list(0, 1);
        rec.leaf_type_list = door_leaf_names();
        rec.door_type_list = door_type_names();
        rec.hardware_list = door_hardware_names();
        rec.part_frame = rec.part_stop = rec.part_door = rec.part_hardware = rec.part_swing = rec.part_glass = nullptr;
        rec.main_component = nullptr;
        // The style kind is set up only if the shape list exists, because && stops at a null list.
        return rec.shape_list && style_kind_init(STYLE_DOOR, rec.kind);
    case DOOR_MODE_STYLES:
        // Keeps the values already in the boxes, so a style loaded earlier survives this call.
        style_boxes_init(rec);
        rec.changed() = 0;
        return 1;
    case DOOR_MODE_ADD:
        size_boxes_init(rec, 0);
        rec.justification = 2;
        rec.justification_varies = 0;
        rec.hdr_tog = 1;
        rec.offset_tog = 0;
        schematic_defaults(rec);
        return 1;
    // Unlike adding, this also clears the changed mark and both mirror flags, and it leaves
    // offset_tog as it was.
    case DOOR_MODE_CHANGE:
        rec.changed() = 0;
        rec.mirror_swing = rec.mirror_hinge = 0;
        size_boxes_init(rec, 1);
        rec.justification = 2;
        rec.justification_varies = 0;
        rec.hdr_tog = 1;
        schematic_defaults(rec);
        return 1;
    default: return 0;
    }
}

// The part pointers refer to nodes inside props_work, so they must be cleared along with it or
// they would dangle. The default records in rec.records are not released here.
void door_tool_free(door_tool_rec& rec) {
    rec.hardware_list.reset();
    rec.shape_list.reset();
    rec.door_type_list.reset();
    rec.leaf_type_list.reset();
    rec.props.reset();
    rec.props_work.reset();
    rec.part_frame = rec.part_stop = rec.part_door = rec.part_hardware = rec.part_swing = rec.part_glass = nullptr;
    rec.main_component = nullptr;
}

// Copies whole boxes, not just their values. There is one slot, so a second backup replaces the
// first.
void door_hardware_backup(door_tool_rec& rec) {
    door_hardware_values& b = rec.hardware_backup;
    for (int i = 0; i < door_hardware_box_count; ++i) b.boxes[i] = rec.hardware_boxes[i];
    b.push_hardware = rec.push_hardware;
    b.pull_hardware = rec.pull_hardware;
    b.push_code = rec.push_code;
    b.pull_code = rec.pull_code;
}

// Needs an earlier backup: without one, the default-constructed boxes would overwrite the keys,
// labels and limits set by style_boxes_init. The slot is left intact, so restoring twice gives the
// same result.
void door_hardware_restore(door_tool_rec& rec) {
    const door_hardware_values& b = rec.hardware_backup;
    for (int i = 0; i < door_hardware_box_count; ++i) rec.hardware_boxes[i] = b.boxes[i];
    rec.push_hardware = b.push_hardware;
    rec.pull_hardware = b.pull_hardware;
    rec.push_code = b.push_code;
    rec.pull_code = b.pull_code;
}
