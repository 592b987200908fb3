// The Record kind's style operations, called by the style manager while the record tool's working
// record (with its style_kind) hangs on cur_tool. Records have no generated blocks.
#pragma once

#include "ads.h"

// Sets the working record to the built-in "standard" style.
void rec_style_reset();
// Resets the working record, then loads it from one style's extended data.
void rec_style_from_xdata(resbuf* xdata);
// The style's extended data under _NRV_PLANX from the working record, 10001 the name first.
void rec_style_to_xdata(const char* name, resbuf** out);
// 1, or 0 after the -2003 warning.
int rec_style_write_file(const char* path);
// Resets the working record and reads a style file into it; 1, or 0 after the -2002 warning.
int rec_style_read_file(const char* path);
// 1 when no object uses the style, else 0.
int rec_style_is_unused(const char* name);
// The kind's part of the style merge command.
void rec_style_merge();
// Writes style_list as a new RECORDSTYLE mesh, deletes the previous one and remembers the new one; 1 or 0.
int rec_style_save_mesh();
