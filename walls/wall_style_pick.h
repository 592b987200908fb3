// Taking wall values from the drawing for the wall dialogs: the style of a picked wall, and the
// style, heights and end points of the walls chosen for the modify dialog.
#pragma once

#include "wall_engine/baseline_group.h"

#include <string>

// Asks until a wall (or an opening in one) is picked; its baseline's style. 0 on RETURN or cancel.
int wall_pick_style(std::string& style);
// The modify fields of the tool record from the walls of the groups: the first wall's values,
// and the varies marks of every value (and the various-styles mark) where a later wall differs.
void wall_mod_collect(baseline_groups& groups);
