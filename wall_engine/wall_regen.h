// The common redraw step of every wall operation: the walls of a set of baselines regenerated
// against the whole of their baseline group, and the update of whole groups.
#pragma once

#include "ads.h"
#include "wall_engine/baseline_group.h"

// For each baseline of the set in set order: its wall_line, its previous entities erased, the
// wall_lines of the walls it meets, its ends resolved, the wall drawn. Stops at the first failure
// (0; a failed drawing with "ERROR: Could not redraw wall."). Entities of the set that are not
// LINEs are skipped. A baseline that lacks only its own handle gets it with the handles of its
// drawing, or at the end when it is not drawn (0 when that write fails).
int walls_regenerate(const ads_name baselines, const ads_name group_set);
// Regenerates each group that holds an entity, against the session's group of its layer and
// normal; without force asks once (wallauto) and reports the walls left alone.
void walls_update_groups(baseline_groups& groups, int force);
