// Changes to existing doors through the door tool's record: a selection loaded with a varies mark
// for every value the doors differ in, the record applied to each door (keys, position, marker,
// block, the walls and casings to rebuild), and doors erased.
#pragma once

#include "ads.h"
#include "doors_windows/doors/door_tool.h"

#include <string>

// Moves the point in plan by the distance in the direction of the angle; walls along the axes
// keep exact coordinates.
void door_move_along(ads_point p, double angle, double distance);
// The block of the current style for the record's sizes: one found among the style's generated
// blocks, else a new one. 1 with its name and the record's frame_width; 0 after -3004 when it
// cannot be built (-1 when the style is not loaded).
int door_block_for_record(door_tool_rec& rec, std::string& name);
// Loads the doors of the set into the record hung (mode 2).
void door_selection_load(const ads_name doors);
// Applies the record to every door of the set; count the doors changed, walls collects the
// baselines to regenerate and the record's casings set the casings to rebuild. keep_shape 1
// (Update, swap) keeps each door's shape. 1, or 0 at the first door that cannot be changed.
int door_apply(const ads_name doors, long* count, const ads_name walls, int keep_shape);
// Erases the doors of the set with their markers and casings; walls collects their baselines,
// and doors in plain parallel lines close their cut. 1, or 0 when a cut cannot be closed.
int door_erase(const ads_name doors, const ads_name walls);
