// What the user picks turned into baseline groups: a selection of walls (any part of a wall leads
// to its baseline) and a single picked wall.
#pragma once

#include "ads.h"
#include "wall_engine/baseline_group.h"

// The baselines of the walls in a user selection (the pick-first set honoured), grouped, groups on
// locked layers dropped. 1 with the count printed; 0 when cancelled or no unlocked wall is left.
int walls_select(baseline_groups& groups);
// Picks until a wall on an unlocked layer is picked; its baseline as a group of one and the pick
// point. 0 on cancel.
int wall_pick(const char* prompt, baseline_groups& groups, ads_point pick_point);
