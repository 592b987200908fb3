// The Door kind's style operations, called by the style manager while the door tool's working
// record (with its style_kind) hangs on cur_tool.
#pragma once

#include "ads.h"
#include "core/nlist.h"

// Sets the working record to the built-in "standard" style.
void door_style_reset();
// Resets the working record, then loads it from one style's extended data.
void door_style_from_xdata(resbuf* xdata);
// The style's extended data under _NRV_PLANX from the working record: 10001 the name first, the
// kind's tags, PROPS under 12010, then the block list (tags 10002 and 10004).
void door_style_to_xdata(const char* name, resbuf** out, const nlist* blocks);
// 1, or 0 after the -2003 warning.
int door_style_write_file(const char* path);
// Resets the working record and reads a style file into it; 1, or 0 after the -2002 warning.
int door_style_read_file(const char* path);
// Fills a block-index node from a generated insert's _NRV_PLANX data; 1, or 0 when unreadable.
int door_style_index_block(resbuf* xdata, nlist* node);
// The kind's part of the style merge command.
void door_style_merge();
// Writes style_list as a new DOORSTYLE mesh, deletes the previous one and remembers the new one; 1 or 0.
int door_style_save_mesh();
