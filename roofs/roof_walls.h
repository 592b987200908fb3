// The walls command's projection of wall heights: every baseline's start and end heights (its
// 13003 and 13004) become the heights of the picked plane above its ends.
#pragma once

#include "core/nlist.h"

// groups: one node per UCS, its Z axis in POINT, a selection set of wall baselines in ENAME.
// 1, or 0 when no plane was picked (no wall changed).
int walls_project(nlist* groups);
