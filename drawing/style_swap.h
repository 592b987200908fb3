// Putting existing inserts on a new generated block after a style change: openings (doors and
// windows), casings and stairs. Each stops at the first insert it cannot read or change (0);
// count tells how many were done.
#pragma once

#include "ads.h"
#include "drawing/ent.h"

// Tags of opening and casing inserts.
enum {
    OPENING_TAG_WIDTH = 18801,
    OPENING_TAG_HEADER = 18803,
    OPENING_TAG_SHAPE = 18804,
    OPENING_TAG_MARKER = 18807,   // on a casing: its opening
    OPENING_TAG_FRAME = 18812,
    OPENING_TAG_SPRING = 18813,
    OPENING_TAG_PARL = 18815,     // present when placed in plain parallel lines
    OPENING_TAG_CASING_WIDTH = 18817,
    OPENING_TAG_CASING = 18818,   // on an opening: its casing
    OBJ_TAG_DISPLAY = 12022,
    OBJ_TAG_WALL = 13000,
};

// Door and window inserts of ss onto new_block with the new sizes; the host walls of changed
// shapes or frames join wall_set, existing casings join casing_set (may be null).
int style_swap_opening_blocks(const ads_name ss, const char* old_block, const char* new_block, long* count,
                              int shape, double width, double spring, double frame_width, const ads_name wall_set,
                              const int64_t* casing_set);
// Casing inserts of ss onto new_block with the new extra width; stale casings are deleted.
int style_swap_casing_blocks(const ads_name ss, const char* old_block, const char* new_block, long* count,
                             double extra_width, const ads_name wall_set);
int style_swap_stair_blocks(const ads_name ss, const char* old_block, const char* new_block, long* count);
