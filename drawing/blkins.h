// Interactive block insertion: a real INSERT made at once (with its attributes), dragged into
// place with keywords that flip, rescale or resize it, optionally scaled and turned by drag,
// its attributes filled and styled, and repeated for further copies.
#pragma once

#include "ads.h"
#include "core/nlist.h"
#include "drawing/ent.h"
#include "drawing/tbl.h"

// Flags of blk_insert.
enum {
    BLKINS_DRAG = 0x0001,          // dragged from the cursor position; "BP" offered
    BLKINS_ROTATE = 0x0002,        // rotation asked by drag, with "BP"
    BLKINS_SCALE = 0x0004,         // scale asked by drag, with "BP"
    BLKINS_RESIZE = 0x0008,        // "Resize" offered
    BLKINS_ROTATE_NO_BP = 0x0010,  // rotation asked by drag, without "BP"
    BLKINS_DRAG_AT = 0x0020,       // dragged from the record's point; no "BP"
    BLKINS_SCALE_NO_BP = 0x0040,   // scale asked by drag, without "BP"
    BLKINS_FLIPS = 0x0100,         // "XFlip" and "YFlip" offered
    BLKINS_VPSCALE = 0x0200,       // scales follow the drawing scale; "Vpscale" offered
    BLKINS_REPEAT = 0x0400,        // further copies until RETURN or cancel
    BLKINS_NO_ELEVATION = 0x0800,  // the height is stored, not used as elevation
    BLKINS_ATT_WIDTH = 0x1000,     // attribute widths follow X scale / Y scale
    BLKINS_ATT_UCS = 0x2000,       // attributes turned to the UCS X axis
    BLKINS_ATT_STYLE = 0x4000,     // with attribstyle 2, attributes take the current text style
};

// The extended-data tag of the height above floor.
inline constexpr int blk_height_tag = 10053;

// 1 inserted, 0 cancelled or failed, -3 RETURN at the insertion prompt, -2 "Resize". The record
// is the caller's and changed in place; prompt_text, prefill, entity_out and height may be null.
int blk_insert(const char* prompt_text, ent_insert& rec, int flags, nlist* prefill, ads_name entity_out,
               double* height);
int blk_make_insert(ent_insert& rec, const tbl_block& block, ads_point point_out, int flags, ads_name ss_out,
                    ads_name entity_out, ads_name out, double elevation);
// The ATTRIBs and SEQEND of a new insert from the block's variable ATTDEFs.
int blk_make_attribs(const tbl_block& block, const ent_insert& rec, int flags);
int blk_drag_insert(const ads_point point, const char* prompt_text, const ads_name ss, ads_point point_out, int hide,
                    int flags);
int ss_new_last(ads_name ss_out, ads_name entity_out);
