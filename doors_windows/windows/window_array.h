// A row of equal windows separated by equal piers, centred on a wall or between two parallel
// lines, repeated on floors: one placement of the window tool.
#pragma once

#include "ads.h"
#include "doors_windows/windows/window_work.h"

// line is the wall baseline (in_wall 1) or the first of two parallel LINEs (in_wall 0, second the
// opposite LINE; null in a wall). 1 placed, 0 the user ended or a step failed, -3 the window
// block could not be built.
int window_array(window_work& work, const ads_point base, const ads_point near_pt, int near_given,
                 const ads_name line, const ads_name second, int in_wall);
