// C:NRV_PLANX_LEVEL_SET: multilevel layering on or off, the drawing's template chosen, and one
// level or overlay of it made current.
#pragma once

#include "views/multilvl_record.h"

int cmd_level_set();

// The record's choice (chosen, overlay_mode) made current: the level's format, UCS, elevation,
// wall height and overlay, or the overlay alone.
void multilvl_set_level(multilvl_editor_state& r);
// Freezes or thaws, turns on or off and locks or unlocks the layers of each level the overlay
// lists, in one transparent LAYER command.
void multilvl_set_overlay(const multilvl_editor_state& r, const multilvl_overlay& o);
