// Style-generated blocks: the anonymous blocks that window, door, stair and casing styles keep,
// stored in each style's extended data, rebuilt from the drawing's inserts, rewritten into the
// mesh and condensed after a merge. Each style's index is a style_block_list
// (drawing/style_block_list.h).
#pragma once

#include "ads.h"
#include "drawing/style_kind.h"

#include <functional>
#include <string>

// Stores the list (null: none) under tags 10002 (older flat form) and 10004, replacing older values.
void style_put_blocks(resbuf** xdata, const style_block_list* blocks);
// A style's stored list (10004, else 10002), in the reverse of the stored order; empty for the
// kinds without blocks. Only doors and casings get the extra value from tag 10004.
style_block_list style_get_blocks(resbuf* xdata, const style_kind& kind);
// 1 at once for empty data; otherwise puts the style's block list into the data (the style found
// among the loaded ones by tag 10001 when node is null: 0 when it is not loaded) and gives 1.
int style_attach_blocks(const style_store& styles, resbuf** xdata, const style_entry* node);
// Rebuilds the block lists of all the record's styles from the drawing's inserts.
void style_index_blocks(style_work& rec);
// Rewrites the block lists into every vertex of the kind's remembered mesh; 1.
int style_update_block_lists(style_work& rec);
// Drops equal blocks of the record's changed styles, moving their inserts onto the one kept.
void style_condense_blocks(style_work& rec);
// 1 with the other block's name when another row of the list equals row.
int style_find_equal_block(int code, const style_block_list& list, const style_block& row, std::string& name);
// The first of the style's block rows that fits and whose block is still in the drawing, or
// null. A row that fits but has lost its block is dropped, and null given. SPY tells which.
const style_block* style_block_reuse(style_entry& style, const std::function<bool(const style_block&)>& fits);
// Whether a row's block was drawn in the current look: 3D, else simple or full 2D.
bool style_block_look_fits(const style_block& row);
// Puts every INSERT of one block on another. 0 when the selection or a change fails.
int blk_redirect_inserts(const char* old_block, const char* new_block);
