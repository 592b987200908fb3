// The dialogs of walls.dcl that serve the walls command: wall_styles (the styles and their
// components), wall_add (style and heights, then walls drawn or made from entities), wall_mod
// (style, heights, end points or direction of selected walls) and wall_autodim (the options of
// automatic wall dimensions). Their "<" buttons close
// the dialog with a code from 100 to 109, and the value is taken on the command line before the
// dialog opens again.
#pragma once

#include "wall_engine/baseline_group.h"
#include "wall_engine/wall_defaults.h"
#include "wall_engine/wall_tool.h"

// Close codes of the pick buttons.
enum {
    WALL_PICK_OFFSET = 100,
    WALL_PICK_THICKNESS = 101,
    WALL_PICK_ELEVATION = 102,
    WALL_PICK_HEIGHT = 103,
    WALL_PICK_STYLE = 104,
    WALL_PICK_START_HT = 105,
    WALL_PICK_END_HT = 106,
    WALL_PICK_START_PT = 107,
    WALL_PICK_END_PT = 108,
    WALL_PICK_ANGLE = 109,
};

// walls.dcl into the record; 1, or 0 after the alert.
int wall_dialogs_load(wall_tool_rec& rec);
void wall_dialogs_unload(wall_tool_rec& rec);

void wall_add_dialog();
// For the walls selected by the walls command.
void wall_mod_dialog(baseline_groups& groups);
void wall_autodim_dialog();
// The wall styles: components, unit, description, properties and pouches; OK regenerates the
// walls of changed styles and saves the styles in the drawing.
void wall_styles_dialog();
// The value a pick button asks for, taken on the command line into the record.
void wall_dialog_pick(wall_tool_rec& rec, int code);
