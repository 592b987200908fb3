// Operations on selected walls through their baselines: removing walls with their openings,
// re-binding every opening to the wall it stands on (resOlve), and dimensioning them.
#pragma once

#include "wall_engine/baseline_group.h"
#include "wall_engine/wall_defaults.h"

// Asks whether to keep the baselines as LINEs on the current layer, then erases the walls, their
// baselines and openings; the walls they met are regenerated (wallauto). 1, or 0 on a failure.
int walls_remove(baseline_groups& groups);
// Erases every wall entity of the drawing, rebinds each opening marker to the baseline it lies on
// and regenerates every wall. 1, or 0 on a failure.
int walls_resolve();
// Each group dimensioned in its own UCS against the whole of its group.
void walls_dimension_groups(baseline_groups& groups, const wall_dim_options& options);
