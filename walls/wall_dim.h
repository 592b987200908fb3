// Automatic wall dimensions: the points worth dimensioning along one direction (wall ends, walls
// meeting the selected walls, openings), thinned, and up to four parallel strings of rotated
// dimensions drawn through the host's DIM1, the overall string outermost.
#pragma once

#include "ads.h"
#include "core/nlist.h"
#include "wall_engine/wall_defaults.h"

// Kinds of dimension points (INT1 of a dim_point node).
enum { DIM_POINT_END = 2, DIM_POINT_MEETING = 3, DIM_POINT_OPENING = 4 };
// The strings, as bits of dim_strings_make.
enum {
    DIM_STRING_OVERALL = 1,
    DIM_STRING_ENDS = 2,
    DIM_STRING_MEETING = 4,
    DIM_STRING_OPENINGS = 8,
    DIM_STRING_CLOSING = 16,
};

// The whole run for one baseline group, in the group's UCS: asks for the location, collects,
// cleans and draws. Nothing is drawn when the location is cancelled or a wall cannot be had.
void walls_dimension(const wall_dim_options& options, const ads_name selected, const ads_name group_set);

// The frame width (18812) of the opening a marker's xdata links to. 1 with the width (0 after
// the warning when the key is missing), 0 when the link is missing or dead or the insert unreadable.
int marker_frame_width(resbuf* marker_xdata, double* width);
// A new dim_point node, kept ascending by position.
void dim_point_add(nlist** list, int kind, double position, const ads_point point, const double* angle);
// The first point of the kind (any when kind_matters is 0) at the position, the direction angle
// (either way) and the point; null when none.
nlist* dim_point_find(nlist* list, int kind, double position, double angle, const ads_point point,
                      int kind_matters);
void dim_points_clean(nlist** list, const ads_point location, double direction);
// Bits 2, 4 and 8 for the kinds present. Gives 1.
int dim_point_kinds(const nlist* list, int* bits);
int dim_strings_make(const nlist* list, const ads_point location, double direction, int bits);
// One DIM1 Rotated dimension; 0 after restoring aunits and the layer and the -2000 report.
int dim_rotated(const ads_point first, const ads_point second, const ads_point line, double direction);
