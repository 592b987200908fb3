// Whether a loaded style may be purged: no object of the drawing uses it.
#pragma once

#include "core/nlist.h"
#include "drawing/style_kind.h"

// 1 when nothing uses the style, 0 when something does, -1 when the search itself failed.
// Window, door, stair and casing styles are used through the inserts of their generated blocks
// (a style without blocks is unused); walls and records ask their tool.
int style_unused(const style_kind& kind, const style_entry* style);
