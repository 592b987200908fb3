// The inserts the drafting tools place around their leaders and symbols.
#pragma once

#include "ads.h"
#include "core/nlist.h"
#include "drawing/ent.h"

// An insert of the block at the point (UCS), scaled alike in X, Y and Z and turned by a UCS angle,
// through blk_insert with the record's header properties; blk_insert's result (1, 0 or -3).
// prompt, prefill and out may be null.
int dr_insert(ent_insert& r, const char* block, const ads_point at, double scale, double ucs_rotation,
              const char* prompt, int flags, nlist* prefill, ads_name out);
