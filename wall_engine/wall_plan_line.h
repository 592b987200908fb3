// The LINEs of 2D walls: one line above two plan points at the elevation of the wall's baseline,
// with the role of what it shows.
#pragma once

#include "ads.h"

// Roles of plan lines, with the value each stores under 13009.
enum { WALL_ROLE_SIDE = 200, WALL_ROLE_HEADER = 202, WALL_ROLE_SILL = 203, WALL_ROLE_JAMB = 206 };

// Makes the LINE from above a to above b (UCS), each end at the baseline's elevation there, from
// the session's LINE template (header and sill lines on the derived layer of the component's
// layer), and lists its handle. 1, or 0 (after the alert when the baseline cannot be read).
int wall_plan_line(const ads_name baseline, const ads_point a, const ads_point b, int role);
