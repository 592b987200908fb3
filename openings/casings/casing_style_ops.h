// The casing kind's part of the style manager: the operations it calls for casing styles, on
// the casing working record that hangs.
#pragma once

#include "ads.h"
#include "core/nlist.h"
#include "drawing/style_ops.h"

// Writes every loaded casing style into a new CASINGSTYLE mesh. A style whose vertex cannot be
// made keeps the previous mesh in the drawing (0), so that no style is lost.
int casing_style_save_mesh(style_work& rec);
// Fills a generated-block row from a casing insert's extended data; 1, or 0 when unreadable.
int casing_style_index_block(resbuf* xdata, style_block& entry);
// The casing part of the style merge: the CASINGSTYLE meshes merged into one, the casings of
// changed styles rebuilt and their walls updated.
void casing_style_merge();

// Every operation of the casing kind, for the registration.
style_kind_ops casing_style_ops();
