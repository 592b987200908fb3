// The door tool's working record (door_tool_rec): one per run of a door command, door LISP
// function, door swap or door style merge, hung while it runs. It holds the current
// door style, the sizes of the doors being added or changed with the tables of their edit boxes,
// the component nodes the door block is drawn with and the state of the dialog being shown.
#pragma once

#include "adsdlg.h"
#include "core/context.h"
#include "core/dlg.h"
#include "core/nlist.h"
#include "core/owned.h"
#include "drawing/style_kind.h"
#include "opening_model/opening_record.h"

#include <string>

// Modes of door_tool_init.
enum { DOOR_MODE_STYLES = 0, DOOR_MODE_ADD = 1, DOOR_MODE_CHANGE = 2, DOOR_MODE_TABLES = 3 };

// DOOR_TYPE codes.
enum door_type_code {
    DOOR_SINGLE = 60,
    DOOR_DOUBLE = 61,
    DOOR_SINGLE_DHUNG = 62,
    DOOR_OPENING = 63,
    DOOR_DOUBLE_DHUNG = 64,
    DOOR_BIFOLD = 65,
    DOOR_BIFOLD_DOUBLE = 66,
    DOOR_POCKET = 67,
    DOOR_DOUBLE_POCKET = 68,
    DOOR_SLIDING_DOUBLE = 69,
    DOOR_SLIDING_TRIPLE = 70,
    DOOR_OVERHEAD_6 = 71,
    DOOR_REVOLVING = 72,
    DOOR_DOUBLE_OPPOSING = 73,
    DOOR_UNEVEN = 74,
    DOOR_UNEVEN_DHUNG = 75,
    DOOR_UNEVEN_OPPOSING = 76,
    DOOR_OVERHEAD_5 = 77,
    DOOR_OVERHEAD_4 = 78,
    DOOR_OVERHEAD_1 = 79,
};

// TYPE_TYPE codes (the leaf).
enum door_leaf_code {
    LEAF_FLUSH = 40,
    LEAF_VIEW_GLASS = 41,
    LEAF_NARROW_GLASS = 42,
    LEAF_LOUVER = 43,
    LEAF_GLASS = 44,
    LEAF_FOUR_PANEL = 45,
    LEAF_FIVE_PANEL = 46,
    LEAF_RANCH = 47,
    LEAF_DOUBLE_LOUVER = 48,
    LEAF_THREE_PANEL = 49,
    LEAF_OVAL_PANEL = 50,
    LEAF_FULL_GLASS = 51,
    LEAF_FRENCH = 52,
    LEAF_SIX_PANEL = 53,
};

// door_hardware_code.
enum door_hardware_code {
    HARDWARE_ROUND_KNOB = 80,
    HARDWARE_HANDLE = 81,
    HARDWARE_PUSH_PLATE = 82,
    HARDWARE_PULL_BAR = 83,
    HARDWARE_PUSH_BAR = 84,
    HARDWARE_PUSH_PULL_PLATE = 85,
    HARDWARE_HANDLE_2 = 86,
    HARDWARE_HANDLE_3 = 87,
    HARDWARE_HANDLE_4 = 88,
    HARDWARE_HANDLE_5 = 89,
};

// Component ids of the door style's PROPS list.
enum door_part_id {
    DOOR_PART_DOOR = 6030,
    DOOR_PART_HARDWARE = 6031,
    DOOR_PART_SWING = 6032,
    DOOR_PART_STOP = 6033,
    DOOR_PART_FRAME = 6034,
    DOOR_PART_GLASS = 6035,
    DOOR_PART_MAIN = 6036,
};

// Positions in the edit-box tables.
enum { DOOR_SB_STOP_WIDTH, DOOR_SB_STOP_DEPTH, DOOR_SB_FRAME_WIDTH, DOOR_SB_THICKNESS, DOOR_SB_FRAME_DEPTH };
enum {
    DOOR_EB_HEIGHT,
    DOOR_EB_WIDTH,
    DOOR_EB_LEAF_WIDTH,
    DOOR_EB_HEADER,
    DOOR_EB_OFFSET_IN_WALL,
    DOOR_EB_SPRING,
    DOOR_EB_OFFSET_ALONG,
    DOOR_EB_PERCENT_OPEN,
};
enum { DOOR_HB_PUSH_HEIGHT, DOOR_HB_PUSH_OFFSET, DOOR_HB_PULL_HEIGHT, DOOR_HB_PULL_OFFSET };
inline constexpr int door_style_box_count = 5;
inline constexpr int door_size_box_count = 8;
inline constexpr int door_hardware_box_count = 4;

// The values the door_hardware dialog edits, copied aside while it is open so that a cancelled
// dialog can put them back.
struct door_hardware_values {
    eb_dist boxes[door_hardware_box_count];
    int push_hardware = 1, pull_hardware = 1;
    int push_code = HARDWARE_ROUND_KNOB, pull_code = HARDWARE_ROUND_KNOB;
};

inline constexpr std::size_t door_description_max = 255;

struct door_tool_rec : style_work, opening_record {
    int api = 0;                 // 1 for NRV_PLANX_DOORADD and NRV_PLANX_DOORMOD
    resbuf* api_args = nullptr;  // the placement groups not yet consumed (not owned)
    int dcl_id = -1;             // doors.dcl once loaded
    int mode = DOOR_MODE_TABLES;

    nlist_ptr shape_list;                // INT1 opening_shape, STR1 its name
    nlist_ptr leaf_type_list;            // INT1 TYPE_TYPE
    nlist_ptr door_type_list;            // INT1 DOOR_TYPE

    // The style; lengths in the style's unit.
    int top_type = 1;
    int door_type = DOOR_SINGLE;
    int type_type = LEAF_FLUSH;
    std::string style_unit = "0";  // position of the style's unit in baseunits
    int style_unit_format = -1;    // that unit's display format
    int hardware = 1;

    eb_dist style_boxes[door_style_box_count];

    nlist_ptr props;                 // the style's PROPS
    nlist_ptr props_work;            // its resolved copy for one placement run
    // Nodes of props_work (not owned), or null.
    nlist* part_frame = nullptr;
    nlist* part_stop = nullptr;
    nlist* part_door = nullptr;
    nlist* part_hardware = nullptr;
    nlist* part_swing = nullptr;
    nlist* part_glass = nullptr;
    nlist* main_component = nullptr;

    nlist_ptr records;            // object_record of the default records of new doors
    // The records' extended data after its -3 marker, made once for a placement run (door_place_loop):
    // the records do not change while doors are placed.
    rb_ptr records_xdata;
    bool records_xdata_made = false;

    // The kind (style_work): 11 with the current style's list position; flag1 marks various
    // styles among the doors being changed, flag2 a style value changed in a dialog.
    ads_hdlg dialog = nullptr;

    ads_hdlg hardware_dialog = nullptr;
    eb_dist hardware_boxes[door_hardware_box_count];  // style's unit
    int push_hardware = 1, pull_hardware = 1;
    int push_code = HARDWARE_ROUND_KNOB, pull_code = HARDWARE_ROUND_KNOB;
    nlist_ptr hardware_list;            // INT1 door_hardware_code
    door_hardware_values hardware_backup;

    double frame_width = 0.0;  // overall frame width of the block in use, drawing units
    std::string selection_style;
    std::string description;
    double schem_thickness = 0.0325;  // drawing units
    double schem_thickness_in = 0.0325, schem_thickness_mm = 0.1;

    int& style_varies() { return kind.flag1; }
    int& changed() { return kind.flag2; }

    door_tool_rec() = default;
    door_tool_rec(const door_tool_rec&) = delete;
    door_tool_rec& operator=(const door_tool_rec&) = delete;
    ~door_tool_rec();
};

// The record hung (the style manager calls the door operations only while one hangs
// there).
door_tool_rec& door_tool_current();

// Stores the mode and prepares the record for it: 3 builds the shape, leaf-type, door-type and
// hardware lists, drops the component lists and sets up the style kind (0 when the shape list or
// the kind cannot be made); 0 sets up the style and hardware boxes and clears the changed mark;
// 1 the size boxes for adding; 2 the size boxes for changing. 1 or 0.
int door_tool_init(door_tool_rec& rec, int mode);
// Frees the lists the record owns: hardware, shapes, door types, leaf types, PROPS and its copy.
void door_tool_free(door_tool_rec& rec);

// The door_hardware dialog's backup: taken when it opens, put back when it is cancelled.
void door_hardware_backup(door_tool_rec& rec);
void door_hardware_restore(door_tool_rec& rec);

// Lists of a code table in list order, STR1 the name and INT1 the code.
nlist_ptr door_type_names();
nlist_ptr door_leaf_names();
nlist_ptr door_hardware_names();
// The door types without swinging leaves in the opening's outline (the opening, the pockets and
// the overhead doors): they take every shape, keep their own spring under a Gothic top and show
// their leaf over the rectangular picture.
bool door_type_free_top(int door_type);
// The opening shapes a door type offers (DOOR_MODE_TABLES: all of them), named.
nlist_ptr door_shape_list(int door_type, int all);

static_assert(door_size_box_count <= opening_size_box_max);
