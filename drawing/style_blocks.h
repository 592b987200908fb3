// Style-generated blocks: the anonymous blocks that window, door, stair and casing styles keep,
// stored in each style's extended data, rebuilt from the drawing's inserts, rewritten into the
// mesh and condensed after a merge.
// Block-index node: STR1 the block name, STR2 the style name (while indexing), POINT, INT1, INT2,
// REAL the values that tell the block apart, RB one more real for doors and casings.
#pragma once

#include "ads.h"
#include "core/nlist.h"
#include "drawing/style_kind.h"

#include <functional>
#include <string>

// Stores the list under tags 10002 (older flat form) and 10004, replacing older values.
void style_put_blocks(resbuf** xdata, const nlist* blocks);
// A style's stored list (10004, else 10002), in the reverse of the stored order; empty for the
// kinds without blocks.
nlist* style_get_blocks(resbuf* xdata, const style_kind& kind);
// 1 at once for empty data; otherwise puts the style's block list into the data (the style found
// among the loaded ones by tag 10001 when node is null: 0 when it is not loaded) and gives 1.
int style_attach_blocks(const style_store& styles, resbuf** xdata, const style_entry* node);
// Rebuilds the block lists of all the record's styles from the drawing's inserts.
void style_index_blocks(style_work& rec);
// Rewrites the block lists into every vertex of the kind's remembered mesh; 1.
int style_update_block_lists(style_work& rec);
// Drops equal blocks of the record's changed styles, moving their inserts onto the one kept.
void style_condense_blocks(style_work& rec);
// 1 with the other block's name when another node of the list equals node.
int style_find_equal_block(int code, const nlist* list, const nlist* node, std::string& name);
// The first of the style's block entries that fits and whose block is still in the drawing, or
// null. An entry that fits but has lost its block is dropped, and null given. SPY tells which.
nlist* style_block_reuse(style_entry& style, const std::function<bool(const nlist*)>& fits);
// Whether an entry's block was drawn in the current look: 3D, else simple or full 2D (INT1 bits 1, 2).
bool style_block_look_fits(const nlist* entry);
// Puts every INSERT of one block on another. 0 when the selection or a change fails.
int blk_redirect_inserts(const char* old_block, const char* new_block);
