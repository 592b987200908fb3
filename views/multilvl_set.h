// C:NRV_PLANX_LEVEL_SET: switches multilevel layering, picks the template the drawing uses and
// makes one of its levels (or an overlay) the working one.
#pragma once

#include "views/multilvl_record.h"

int cmd_level_set();

// Applies what the record chose (chosen, overlay_mode): for a level, its layer format, UCS,
// elevation, wall height and overlay; for an overlay, only the overlay.
void multilvl_set_level(multilvl_editor_state& r);
// Sets each listed level's layers frozen/thawed, on/off and locked/unlocked as the overlay says,
// all through a single transparent LAYER call.
void multilvl_set_overlay(const multilvl_editor_state& r, const multilvl_overlay& o);
