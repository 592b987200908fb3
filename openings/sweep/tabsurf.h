// TABSURF: a 2D polyline profile swept along a polyline path into one polyface mesh, pair after
// pair until the user ends it; each mesh is one UNDO group.
#pragma once

#include "ads.h"
#include "core/nlist.h"

// The command (no arguments, no value).
int cmd_tabsurf();

// The sweep list of a POLYLINE: header flags and extrusion, one node per vertex in the current
// UCS with its bulge; a closed polyline repeats its first vertex at the end. 1, or 0 with nothing
// appended.
int tabsurf_read_polyline(const ads_name pline, nlist** list);
