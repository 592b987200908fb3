// The plan layout of a stair: every item placed in the stair's own plane, the first at the
// origin, along the centre line through the turns of the landings; and the main values' changes
// carried into the items.
#pragma once

#include "ads.h"
#include "core/nlist.h"

// Angles as the layout and the landing blocks compare them: alike when the host shows them alike
// in grads with 4 decimals.
bool stair_angle_shows_as(double a, double b);
// The centre-line length a turn of g takes at a landing of half width hw: hw for a right angle,
// else sqrt((hw / cos(g / 2))^2 - hw^2); 0 for a turn of 180 degrees, which cannot be drawn.
double stair_turn_span(double hw, double g);
// 1 when a turn at a landing would be 180 degrees.
bool stair_turn_is_reverse(double g);

// A landing cannot turn the stair by 180 degrees, at its entry or at its exit.
bool stair_turn_allowed(const nlist* item, double turn);
// 1 when every item's turn can be drawn; else the alert and 0.
int stair_items_turns_drawable();
// The alert for a turn that cannot be drawn.
void stair_reverse_turn_alert();

// Recomputes X and Y of every item and the Z of the first.
void stair_layout();
// 1, or 0 with an alert when the riser count cannot be carried over.
int stair_items_from_main();
