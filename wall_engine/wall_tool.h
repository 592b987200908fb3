// The walls tool's working record (wall_tool_rec): what every wall operation works on while it
// hangs. It holds the current wall style in its editable form, the values of the wall
// dialogs with the tables of their edit boxes, and the state of the dialog being shown.
#pragma once

#include "adsdlg.h"
#include "core/dlg.h"
#include "core/nlist.h"
#include "core/owned.h"
#include "drawing/style_kind.h"

#include <string>

// Dialog modes of the record.
enum { WALL_DLG_STYLES = 0, WALL_DLG_ADD = 1, WALL_DLG_MODIFY = 2, WALL_DLG_NONE = 3 };

// The edit-box tables and their sizes.
enum wall_eb_table { WALL_EB_COMPONENT, WALL_EB_PRIORITY, WALL_EB_ADD, WALL_EB_MODIFY, WALL_EB_POUCHE };
inline constexpr int wall_eb_component_count = 4;
inline constexpr int wall_eb_priority_count = 1;
inline constexpr int wall_eb_add_count = 2;
inline constexpr int wall_eb_modify_count = 8;
inline constexpr int wall_eb_pouche_count = 2;

// Positions in the tables.
enum { WALL_EB_OFFSET = 0, WALL_EB_THICKNESS = 1, WALL_EB_ELEVATION = 2, WALL_EB_HEIGHT = 3 };
enum { WALL_EB_START_HT = 0, WALL_EB_END_HT = 1 };
enum { WALL_EB_SCALE = 0, WALL_EB_ROTATION = 1 };

struct wall_tool_rec : style_work {
    int lisp = 0;                  // 1 while a LISP function runs the tool
    int dcl_id = -1;               // walls.dcl once loaded
    int dialog_mode = WALL_DLG_NONE;

    // The style (wall_style.h).
    std::string unit_pos = "0";    // position of the style's unit in the base-unit table
    int units_mode = -1;           // that unit's conversion format, for ads_rtos
    nlist_ptr components;          // wall_component nodes, by name
    std::string comp_selection;    // the component list tile's value
    std::string default_comp = "wall";

    // Component edit fields.
    std::string comp_name;
    int comp_follows_top = 1;      // the height follows the wall's top
    int comp_from_top = 0;         // the elevation is measured from the top of the wall
    int comp_ref_varies = 0;

    int flip = 0;                  // modify: reverse the walls' direction

    // Pouche edit fields.
    int pouche_on = 0, pouche_solid = 1, pouche_auto_scale = 1, pouche_auto_rotation = 1;
    std::string pouche_selection;
    std::string pouche_pattern;

    nlist_ptr props;                  // the style's PROPS
    nlist_ptr props_resolved;         // the engine's resolved copy
    nlist* assembly = nullptr;        // its "*ASSEMBLY*" entry (in props_resolved)
    nlist_ptr patterns;               // hatch patterns, loaded by the pouche dialog
    nlist_ptr pouches;                // component_pouche nodes, by name
    nlist_ptr default_records;        // object_record given to new baselines

    eb_dist pouche_eb[wall_eb_pouche_count];
    eb_dist comp_eb[wall_eb_component_count];
    eb_dist add_eb[wall_eb_add_count];
    eb_dist modify_eb[wall_eb_modify_count];
    eb_dist priority_eb[wall_eb_priority_count];

    // The kind (style_work): 12 with the current style's list position; flag1 marks various
    // styles among the walls being modified, flag2 a change of the style being edited or of the
    // values modified.
    ads_hdlg dialog = nullptr;

    int preview_mode = 0;
    double preview_stretch = 1.0;
    std::string preview_caption;

    std::string tow = "TOW", bow = "BOW", pouche_suffix = ":pouche";
    std::string description;       // at most wall_description_max characters

    int& various_styles() { return kind.flag1; }
    int& style_changed() { return kind.flag2; }

    wall_tool_rec() = default;
    wall_tool_rec(const wall_tool_rec&) = delete;
    wall_tool_rec& operator=(const wall_tool_rec&) = delete;
};

inline constexpr std::size_t wall_description_max = 255;

// The record hung (the style manager calls the wall operations only while one hangs
// there).
wall_tool_rec& wall_tool_current();

// Stores the dialog mode and prepares the record for it: preview and fixed texts always; mode 3
// (no dialog) empties the lists and sets up the style kind (its result is the result); mode 0
// fills the component and priority tables and clears the style-changed mark; mode 1 fills the
// add table; mode 2 clears the flip flag and fills the modify table. 1 or 0.
int wall_tool_prepare(wall_tool_rec& rec, int dialog_mode);
// Fills one edit-box table with its keys, labels, values, defaults, units and checks.
void wall_eb_init(wall_tool_rec& rec, wall_eb_table table);
// Frees the components, PROPS and its resolved copy, the hatch patterns and the pouches.
void wall_tool_free_lists(wall_tool_rec& rec);
