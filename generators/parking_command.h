// The parking layout commands: rows of stalls between two points (PARKING), stalls along a
// polyline (PARKING_C) and the count of the stall lines in a selection (PARKING_CT).
#pragma once

#include "generators/parking_state.h"

int cmd_parking();
int cmd_parking_c();
int cmd_parking_ct();

// The stall count, sizes and angle of the row on the command line, with Change and Fit; 1 when
// the count is settled, 0 on cancel or failure.
int parking_fit_prompt(parking_state& st);
// Stall width (from the minimum to max_width), length and paint width (up to max_paint) on the
// command line, each with its current value as default (a bound of 0 is none). 0 on cancel.
int parking_size_prompts(parking_state& st, double max_width, double max_paint);
// The rows of C:NRV_PLANX_PARKING until RETURN at a row's start (1) or a cancel or failure (0).
int parking_row(parking_state& st);
// The stalls along picked polylines until RETURN at the pick (1) or a cancel or failure (0).
int parking_along_polyline(parking_state& st);
