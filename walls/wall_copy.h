// Copying and moving walls: their baselines copied along a displacement, with their openings.
#pragma once

#include "ads.h"
#include "wall_engine/baseline_group.h"

#include <string>

// A copy of the baseline (with all its extended data) moved from each point over the distance in
// the from-to direction; the copy names itself in 13000 and lists no generated entities. 1/0.
int baseline_copy_displaced(const ads_name baseline, ads_name made, std::string& handle, const ads_point from,
                            const ads_point to, double distance);
// Copy: asks about openings, then the displacement (once, or Multiple). 1, or 0 on a failure.
int walls_copy(baseline_groups& groups);
// Move: one displacement. The moved walls and their openings are new entities (copies of the
// originals, which are erased). 1, or 0 on a failure.
int walls_move(baseline_groups& groups);
