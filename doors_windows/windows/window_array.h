// A row of equal windows separated by equal piers, centred on a wall or between two parallel
// lines, repeated on floors: one placement of the window tool.
#pragma once

#include "ads.h"
#include "doors_windows/windows/window_array_calc.h"
#include "doors_windows/windows/window_work.h"

// line is the wall baseline (in_wall 1) or the first of two parallel LINEs (in_wall 0, second the
// opposite LINE; null in a wall). 1 placed, 0 the user ended or a step failed, -3 the window
// block could not be built.
int window_array(window_work& work, const ads_point base, const ads_point near_pt, int near_given,
                 const ads_name line, const ads_name second, int in_wall);

// The row being laid out, in the UCS of the line: its layout, its two ends and the line's.
struct window_array_row {
    window_array_layout layout;
    ads_point start{}, end{};            // of the row
    ads_point line_start{}, line_end{};  // of the line
};

// Starts the row on the line's length with the record's width, pier and the frame of its style,
// reports it and asks until the user places it (1) or ends (0); the width, pier and floors the
// user set stay in the record.
int window_array_ask(window_work& work, window_array_row& row);
