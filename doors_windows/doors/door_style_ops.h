// The door kind's part of the style manager: the operations it calls for door styles, on the
// door tool's record that hangs, and the door style work of the door tool itself.
#pragma once

#include "ads.h"
#include "drawing/style_ops.h"

#include <string>

// Writes every loaded door style into a new DOORSTYLE mesh, replacing the previous one (the
// caller unlocks the control layer around it). 1 or 0.
int door_style_save_mesh(style_work& rec);
// Fills a generated-block row from a door insert's extended data; 1, or 0 when it is not a
// door's.
int door_style_index_block(resbuf* xdata, style_block& entry);
// Rebuilds the generated blocks of every changed door style that has inserts and puts the doors
// on the new blocks; count receives the doors moved, walls the walls to update. 1, or 0 with
// the style's block list as it was.
int door_style_regen(long* count, const ads_name walls);
// The description of a loaded door style, empty when it is not loaded.
std::string door_style_description(const char* name);
// The door part of the style merge: the DOORSTYLE meshes merged into one and the doors of
// changed styles rebuilt.
void door_style_merge();

// Every operation of the door kind, for the registration.
style_kind_ops door_style_ops();
