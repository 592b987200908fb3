// What the first stall of a row holds besides its partitions: the fixture and its dispensers, the
// front panels with the door whose swing the user picks, the grab bars of a handicap stall; and
// the grab-bar questions. Each placer adds what it keeps to the set the row copies.
#pragma once

#include "generators/stall_sets.h"

int stall_fixtures(stall_set& s, fixture_set& f, const stall_rails* rails, ads_name ss);
// partition: the record of the partitions, whose layer, colour, linetype and material the panels
// and the door take. 0 also when the door swing is cancelled.
int stall_front(stall_set& s, stall_door& door, const stall_rails& rails, ads_name ss, const ent_insert& partition);
int stall_grab_bars(stall_set& s, stall_rails& rails, ads_name ss);
int stall_rail_prompts(stall_set& s, stall_rails& rails);

// The stall frame at the row's start: s0 + along the row + into the stall.
void stall_point(const stall_set& s, double along, double into, ads_point out);
