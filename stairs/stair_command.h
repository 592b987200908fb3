// The stair command C:NRV_PLANX_STAIRS and its actions, and the rebuilding of stairs that the
// swap commands and the style changes use.
#pragma once

#include "ads.h"

int cmd_stairs();

void stair_add();
void stair_modify();
void stair_remove();
void stair_update();
void stair_list_style_blocks();

// Rebuilds each stair of the set from its own values with its style's current definition;
// count tells how many were rebuilt. 1, or 0 when a stair could not be read or rebuilt.
int stair_update_set(const ads_name ss, long* count);
// The swap commands' rebuild of a set of stairs with the current 2D/3D settings.
void stair_swap(const ads_name ss);
