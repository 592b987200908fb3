// Window styles: the window type and top shape, the unit of the style's lengths, the sash and
// frame sizes, the divided lites and the component list (PROPS). In memory they are the style
// fields of window_work; in the drawing the extended data of a WINSTYLE mesh vertex; on disk a
// WIN file.
#pragma once

#include "ads.h"
#include "doors_windows/windows/window_work.h"
#include "opening_model/wall_tags.h"

#include <string>

// Tags of a window style's extended data beside those of the style manager.
enum {
    WINDOW_STYLE_TAG_TYPES = 17302,  // TOP_TYPE, WINDOW_TYPE
    WINDOW_STYLE_TAG_SASH = 17303,   // sash width, sash depth
    WINDOW_STYLE_TAG_FRAME = OPEN_STYLE_TAG_WINDOW_FRAME,  // frame width, frame depth
    WINDOW_STYLE_TAG_LITES = 17305,  // on, muntin width, depth, lite width, height, three switches
};

// What a style value must be to be taken on reading: the checks of the style dialogs' edit
// boxes, and a code of the type and shape tables.
enum class window_check { any, nonneg, positive, window_type, shape };
bool window_value_ok(window_check check, double value);

// The built-in "standard" style: a rectangular single-hung window without lites, in "mm" for a
// metric drawing, else in "in"; five components in name order.
void window_style_reset(window_work& rec);
// The abbreviation of the style's unit ("in" when its position names no base unit).
std::string window_style_unit(const window_work& rec);
// Makes the base unit of that abbreviation the style's unit (an unknown one becomes "in" after
// find_baseunit's alert).
void window_style_set_unit(window_work& rec, const char* abbreviation);

// The style's extended data (application _NRV_PLANX): 10001 the name, 12030 the unit, 12001 the
// description, 17302 to 17305, 12010 the PROPS, then the block list when given.
void window_style_to_xdata(const window_work& rec, const char* name, resbuf** out, const style_block_list* blocks);
// Resets the record, then loads it from a style's extended data. A group that ends early, holds
// an item of another type or a value its edit box would refuse keeps what was read before it
// (warning -2013 with its tag); an absent one keeps the "standard" values, and so do the three
// lite switches when the group ends before them. PROPS are merged by id into the built-in
// components.
void window_style_from_xdata(window_work& rec, resbuf* xdata);

// Writes the record as a WIN file; 1, or 0 after the -2003 warning.
int window_style_write_file(const window_work& rec, const char* path);
// Resets the record and reads a WIN file over it; empty fields keep their value, and so does a
// value its edit box would refuse (with a warning naming the key). 1, or 0 after the -2002
// warning (the reset values stay).
int window_style_read_file(window_work& rec, const char* path);
