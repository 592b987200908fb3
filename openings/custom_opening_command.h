// The custom-opening command C:NRV_PLANX_OPENINGS: its menu and the Add, Modify, Remove and Update
// actions, each run on the record hung.
#pragma once

#include "ads.h"

int cmd_openings();

// Add: the cust_add dialog, placements after each OK, the running defaults written at the end.
void custom_opening_add(ads_name walls);
// Modify: the selected custom openings through cust_mod, for one OK.
void custom_opening_modify(ads_name walls);
// Remove: the selected custom openings with their markers and casings.
void custom_opening_remove(ads_name walls);
// The selected openings redrawn with their own values under the drawing's current settings.
void custom_opening_update(ads_name walls);
