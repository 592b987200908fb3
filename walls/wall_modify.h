// Modifying selected walls with the values of the modify dialog held in the tool record.
#pragma once

#include "wall_engine/baseline_group.h"

// Per baseline: the current wall style (unless the walls differ in style and none was chosen),
// the heights and end coordinates not marked as varying, the direction reversed with the flip
// option; a baseline whose ends would meet is left as it was. Then the walls regenerated (wallauto).
void walls_modify(baseline_groups& groups);
