// C:NRV_PLANX_HANDRAILS: handrails along a wall between picked points: a straight rail on two
// brackets, bent back at both ends.
#pragma once

#include "ads.h"
#include "drawing/ent.h"
#include "generators/swap_block.h"

int cmd_handrails();

// Inserts the five blocks of a rail from p1 to p2 (p2 taken at p1's elevation) of diameter d,
// standing p off the wall at height h, adding each to ss. 0 when an insert fails.
int handrail_place(const ads_point p1, const ads_point p2, double d, double p, double h, ads_name ss,
                   const block_item& straight, const block_item& corner, ent_insert& rec);
