// The cut of a door, window or custom opening into one side of a wall component: its two jamb
// events on the side's edge list (and on the session's top and bottom breaks) and, on the second
// (right) call, what closes the gap: the jamb lines of a 2D wall, or the sill, jamb and header
// faces of a 3D one.
#pragma once

#include "ads.h"
#include "wall_engine/wall_edges.h"
#include "wall_engine/wall_index.h"
#include "wall_engine/wall_line.h"

// (drawing state, wall_line, the marker's wall_intersection, cline, jamb slots A and B shared by
// the two calls, side: 1 left, 0 right) -> 1 done or nothing to do, 0 failure.
int opening_cut_side(cline_draw_state& st, const wall_line& w, const wall_intersection& marker, const cline& c,
                     ads_point a, ads_point b, int side);

// The rotation, X scale and opening values of an opening insert from its list, read with the
// program's own data: 0 when the list is not an INSERT's or has no data of its own.
int opening_insert_read_list(const resbuf* list, opening_insert_read& r);

// The distance along the sloped line start-end whose plan projection is the plan distance.
double slope_length(const ads_point start, const ads_point end, double plan_distance);
