// The UCS that baselines and opening markers remember (tag 12015): origin, X and Y direction, as a
// brace group of three points.
#pragma once

#include "ads.h"

struct wall_ucs {
    ads_point origin = {0, 0, 0};
    ads_point xdir = {1, 0, 0};
    ads_point ydir = {0, 1, 0};
};

// The current UCS (ucsorg, ucsxdir, ucsydir).
void wall_ucs_current(wall_ucs& u);
// 1 with the group of the chain, else 0 and u unchanged.
int wall_ucs_read(resbuf* xdata, wall_ucs& u);
void wall_ucs_write(resbuf** chain, const wall_ucs& u, const char* app);
