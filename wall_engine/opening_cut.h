// The cut of an opening into one side of a wall component: its jamb events on the side's edge
// list and, on the second (right) call, what closes the gap. The openings' part of the engine
// registers it; until then markers are found and handed over, and nothing is cut.
#pragma once

#include "ads.h"
#include "wall_engine/wall_edges.h"
#include "wall_engine/wall_line.h"

// (drawing state, wall_line, the marker's wall_intersection, cline, jamb slot A, jamb slot B,
// side: 1 left, 0 right) -> 1 done or nothing to do, 0 failure.
using opening_cut_fn = int (*)(cline_draw_state& st, const wall_line& w, const wall_intersection& marker,
                               const cline& c, ads_point a, ads_point b, int side);

// A null cut puts the one that cuts nothing back.
void opening_cut_register(opening_cut_fn cut);
int opening_cut(cline_draw_state& st, const wall_line& w, const wall_intersection& marker, const cline& c,
                ads_point a, ads_point b, int side);
