// Placing custom openings: the placement loop over the shared location prompts (or the LISP
// placement groups), the opening in a wall (marker on the baseline and the insert, linked both
// ways) and between two parallel LINEs (the insert, then the cut in the lines), and the 2D/3D
// swap of placed openings.
#pragma once

#include "ads.h"
#include "drawing/ent.h"
#include "openings/custom_opening_work.h"

#include <string>

// Places openings with the record's values until the user or the placement list stops; every
// baseline that received one joins walls. 0 when the primitive blocks cannot be made, else 1.
int custom_opening_place_loop(custom_opening_work& rec, ads_name walls);

// The block the record's openings insert, found or defined: "08zopn01" from the block folder
// "08" with opening_only, else the user block. 0 after the lookup's message, or when the user
// block's name is one INSERT would treat specially.
int custom_opening_block_resolve(const custom_opening_work& rec, std::string& name_out);

// The opening in a wall (points in the current UCS). 1, or 0 with no marker left behind; -1 with
// nothing made when the opening does not fit the wall there (after the message saying why).
int custom_opening_insert_write(custom_opening_work& rec, const ads_point base, const ads_point near_point,
                                int base_used, const ads_name baseline, const ent_header& props);
// The opening between two parallel LINEs: the insert, then the cut. 1, or 0 with the lines and
// the drawing as they were.
int custom_opening_insert_write_parl(custom_opening_work& rec, const ads_point base, const ads_point near_point,
                                     int base_used, const ads_name line1, const ads_name line2,
                                     const ent_header& props);

// Moves the first count custom openings of the set to the display mode of the current settings
// (up to the header in 3D, down to the base in 2D), stopping at the first failure.
void custom_opening_swap(const ads_name set, long count);
