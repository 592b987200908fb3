// The window block generator: every window is an insert of an anonymous block built from the
// window tool's record on cur_tool (window_work): the fixed frame, the sashes and glass of the
// window type and the divided lites, in 3D, in 2D plan or as the simple 2D symbol as the
// draw_3d and simple_2d settings say. Its base point is the top-left corner of the nominal
// opening: X along the wall, Y across it, Z up.
#pragma once

#include "core/nlist.h"

#include <string>

// A new resolved copy of the style's components in the record, and its Frames, Glass, Muntins
// and Sashes nodes (null for a component the style lacks).
void window_props_resolve();

// Builds the block of the record's style, type and size. On success 1, with the host's name of
// the block in name and an entry at the front of the style node's block list (its name, the
// style's name, the display mode, the frame width in drawing units and the height, width and
// spring as the record holds them). On failure 0, after the message, with nothing left of the
// block; the library blocks it inserts are defined before the block is opened.
int window_make_block(std::string& name, nlist* style);
