// The wall kind's part of the style manager: the operations it calls for wall styles, on the
// walls tool's record that hangs.
#pragma once

#include "drawing/style_ops.h"

// Writes every loaded wall style into a new WALLSTYLE mesh, replacing the previous one (the
// caller unlocks the control layer around it). 1 or 0.
int wall_style_save_mesh(style_work& rec);
// 1 when no baseline of the drawing names the style (compared without case), else 0.
int wall_style_unused(const char* name);
// The wall part of the style merge: when the drawing has walls on unlocked layers, the WALLSTYLE
// meshes are merged into one.
void wall_style_merge();

// Every operation of the wall kind, for the registration.
style_kind_ops wall_style_ops();
