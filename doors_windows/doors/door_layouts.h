// The type layouts of the door block: where each door type puts its stop, leaves, hardware and
// swing arcs inside the block door_make_block has opened and framed.
#pragma once

#include "doors_windows/doors/door_block.h"

// The layout of a door type; null for 63 Opening (nothing beyond the frame) and for codes
// without one.
using door_layout = int (*)(door_tool_rec& rec, const door_geom& g);
door_layout door_layout_of(int door_type);
