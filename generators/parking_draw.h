// Stall lines: one paint line as a wide 2D polyline, and the lines of one position of a row in
// its first, middle, last or again form.
#pragma once

#include "generators/parking_state.h"

// A line from p along angle of the length, with a hook of that length turned back at its start
// (none when 0). 1, or 0 when an entity could not be made.
int parking_stall_line(parking_state& st, const ads_point p, double angle, double hook, double length);
// The lines of the position at st.cur (last, first and again give the form). 1, or 0.
int parking_draw_position(parking_state& st, int last, int first, int again);
// Erases a remembered last line (0 chosen side, 1 other side) and forgets it.
void parking_erase_last(parking_state& st, int side);
// Sawtooth rows after Fit or Continue: the chosen side's last line drawn again from its slanted
// start, with its hook and long side (unless the stalls take direction 2).
int parking_redraw_first(parking_state& st);
