// Door styles: the door type, opening shape and leaf type, the unit of the style's lengths, the
// stop, frame and leaf sizes, the hardware of both sides and the component list (PROPS). In
// memory they are the style fields of the door tool's record; in the drawing the extended data
// of a DOORSTYLE mesh vertex; on disk a DOR file.
#pragma once

#include "ads.h"
#include "core/nlist.h"
#include "doors_windows/doors/door_tool.h"
#include "opening_model/wall_tags.h"

#include <string>

// Tags of a door style's extended data beside those of the style manager.
enum {
    DOOR_STYLE_TAG_TYPES = 17402,     // TOP_TYPE, DOOR_TYPE, TYPE_TYPE
    DOOR_STYLE_TAG_STOP = 17403,      // stop width, stop depth
    DOOR_STYLE_TAG_FRAME = OPEN_STYLE_TAG_DOOR_FRAME,     // frame width, frame depth, door thickness
    DOOR_STYLE_TAG_HARDWARE = 17407,  // on, push on, code, offset, height, pull on, code, offset, height
};

// The built-in "standard" style: a rectangular single flush door with round knobs on both
// sides, in "mm" for a metric drawing, else in "in"; seven components in name order.
void door_style_reset(door_tool_rec& rec);
// The abbreviation of the style's unit ("in" when its position names no base unit).
std::string door_style_unit(const door_tool_rec& rec);
// Makes the base unit of that abbreviation the style's unit (an unknown one becomes "in" after
// find_baseunit's alert).
void door_style_set_unit(door_tool_rec& rec, const char* abbreviation);

// The style's extended data (application _NRV_PLANX): 10001 the name, 12030 the unit, 12001 the
// description, 17402, 17403, 17404, 17407, 12010 the PROPS, then the block list when given.
void door_style_to_xdata(const door_tool_rec& rec, const char* name, resbuf** out, const style_block_list* blocks);
// Resets the record, then loads it from a style's extended data. A group that ends early or holds
// an item of another type keeps what was read of it (warning -2013 with its tag); an absent one
// keeps the "standard" values. PROPS are merged by id into the built-in components.
void door_style_from_xdata(door_tool_rec& rec, resbuf* xdata);

// Writes the record as a DOR file; 1, or 0 after the -2003 warning.
int door_style_write_file(const door_tool_rec& rec, const char* path);
// Resets the record and reads a DOR file over it; empty fields keep their value. 1, or 0 after
// the -2002 warning (the reset values stay).
int door_style_read_file(door_tool_rec& rec, const char* path);
