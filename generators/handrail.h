// C:NRV_PLANX_HANDRAILS: wall handrails between picked points, each a straight rail held off
// the wall by two brackets with a bend at each end.
#pragma once

#include "ads.h"
#include "drawing/ent.h"
#include "generators/swap_block.h"

int cmd_handrails();

// The five pieces of one rail from p1 to p2 (p2 at p1's elevation): diameter d, depth p from the
// wall, height h. Each piece joins ss. 1, or 0 when an insert failed.
int handrail_place(const ads_point p1, const ads_point p2, double d, double p, double h, ads_name ss,
                   const block_item& straight, const block_item& corner, ent_insert& rec);
