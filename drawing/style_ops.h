// The kind operations as the style manager calls them: each chooses the owning tool's operation
// by the kind code. The tools work on their working record, found through cur_tool.
#pragma once

#include "ads.h"
#include "core/nlist.h"
#include "drawing/style_kind.h"

// Sets the working record to the built-in "standard" style.
void style_op_reset(int code);
// Loads the working record from one style's extended data (reset first).
void style_op_decode(int code, resbuf* xdata);
// A style's extended data built from the working record under the name; blocks is used by the
// kinds with generated blocks. out receives a new chain (null when the kind cannot build one);
// a chain it held before is not released.
void style_op_encode(int code, const char* name, resbuf** out, const nlist* blocks);
// Writes or reads a style file; 1 or 0.
int style_op_write_file(int code, const char* path);
int style_op_read_file(int code, const char* path);
// Fills a block-index node from a generated block's insert data; 0 for the kinds without blocks.
int style_op_index_block(int code, resbuf* xdata, nlist* node);
// Writes the whole style list as a new mesh of the kind; 1 or 0.
int style_op_save_mesh(int code);
