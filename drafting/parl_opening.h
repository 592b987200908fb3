// Openings placed in plain parallel lines: renewing their cut through the lines when an
// opening's frame or its casing's extra width changes.
#pragma once

#include "drawing/ent.h"

// sills: 0 for doors. The records may be changed by the cut; the callers keep what they need.
// 1, or 0 after the tool's own error message.
int parl_opening_update(ent_insert& old_opening, ent_insert& new_opening, int sills);
int parl_opening_casing_recut(ent_insert& opening, double old_width, double new_width, int sills);
