// Moving walls to another wall layer: their baselines and opening markers go to the baseline
// layer derived from it.
#pragma once

#include "ads.h"
#include "wall_engine/baseline_group.h"

// Asks the new wall layer (a name that looks like a baseline layer is confirmed first), then moves
// the baselines of the groups, and their markers, to its baseline layer. moved receives a new set
// of the baselines and the walls they met, for the caller to regroup and update. 1, or 0 when
// cancelled or on a failure.
int walls_change_layer(baseline_groups& groups, ads_name moved);
