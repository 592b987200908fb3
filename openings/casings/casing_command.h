// The casing tool's entry points: the command C:NRV_PLANX_CASINGS with its keyword menu, the
// LISP function NRV_PLANX_CASINGADD, the rebuild the door, window and custom-opening tools call
// after they changed openings, and the rebuild of the 2D/3D swap.
#pragma once

#include "ads.h"
#include "openings/casings/casing_work.h"

int cmd_casings();
int nrv_planx_casingadd();
// Rebuilds the casings of the set with their own styles; the caller keeps the set and updates
// its walls itself, as the casings are rebuilt in place. 1, or 0 when the set-up failed.
int casings_rebuild(const ads_name casings);
// Rebuilds the set's casings for the current draw_3d and simple_2d.
void casing_swap(const ads_name casings);

// The Update, Remove and Debug actions of the command.
void casing_update_selected(casing_work& rec, const ads_name walls);
void casing_remove(const ads_name walls);
void casing_spy_blocks();
