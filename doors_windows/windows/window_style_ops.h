// The window kind's part of the style manager: the operations it calls for window styles, on the
// window tool's record that hangs.
#pragma once

#include "ads.h"
#include "drawing/style_ops.h"

// Writes every loaded window style into a new WINSTYLE mesh and deletes the previous one (the
// caller unlocks the control layer around it). A style whose vertex cannot be made keeps the
// previous mesh in place, so that no style is lost. 1 or 0.
int window_style_save_mesh(style_work& rec);
// Fills a generated-block row from a window insert's extended data; 1, or 0 when it is not a
// window's.
int window_style_index_block(resbuf* xdata, style_block& entry);
// The window part of the style merge: the WINSTYLE meshes merged into one, the windows of changed
// styles rebuilt and their walls and casings updated.
void window_style_merge();
// The selected windows rebuilt with the current draw_3d and simple_2d settings (the 2D/3D swap),
// their walls and casings updated.
void window_swap(const ads_name selection);

// Every operation of the window kind, for the registration.
style_kind_ops window_style_ops();
