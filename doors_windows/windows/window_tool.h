// The window tool's modes and tables: the eight window types, the opening shapes each type
// offers, and the edit-box tables of the window dialogs.
#pragma once

#include "doors_windows/windows/window_work.h"

// The record hung (the style manager calls the window operations only while one hangs
// there).
window_work& window_tool_current();

// Stores the mode in dialog_mode and prepares the record for it: 3 builds the type and shape
// lists, drops the component lists and sets up the style kind (0 when the shape list or the kind
// cannot be made); 0 the style and divided-lites boxes and clears the changed mark; 1 the size
// boxes for adding with the placement toggles and the array defaults; 2 the size boxes for
// modifying. 1 or 0.
int window_init_mode(window_work& rec, int mode);
// Sets dialog_mode and rebuilds shape_list, named: mode 3 all twelve shapes, any other mode the
// shapes of the current window type. 1.
int window_shape_list(window_work& rec, int mode);
// Frees the type, shape and component lists of the record.
void window_work_free(window_work& rec);

// The eight window types in list order, STR1 the name and INT1 the code.
nlist_ptr window_type_names();
// The opening shapes a window type offers, in list order (a code outside 20-27: Rectangular).
nlist_ptr window_shape_codes(int window_type);

// Fills an edit-box table: mode 0 the four style boxes, 1 the six Add boxes, 2 the five Modify
// boxes. The style boxes keep their values.
void window_eb_init(window_work& rec, int mode);
// The four boxes of win_divlite; their values are kept.
void window_divlite_eb_init(window_work& rec);
