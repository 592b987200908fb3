// Plane geometry of opening outlines shared by the frame, glass, inner-outline and lite builders:
// points in the plane of the opening (x along the width, y up), angles in radians counter-
// clockwise from +x, the meetings of circles and lines with vertical lines, edges moved inward,
// and the bulge of an arc.
#pragma once

#include "ads.h"
#include "core/nlist.h"
#include "drawing/ent.h"

struct pt2 {
    double x = 0.0, y = 0.0;
};

// The point at that angle and distance from c (a negative distance lies on the opposite ray).
pt2 pt_polar(pt2 c, double angle, double distance);
// The angle from a to b in [0, 2 pi).
double pt_angle(pt2 a, pt2 b);
double pt_distance(pt2 a, pt2 b);
bool pt_finite(pt2 p);

// The upper point where the vertical line at x meets the circle about c; 0 and the centre when
// the line passes the circle by.
int circle_meets_vertical(pt2 c, double radius, double x, pt2* out);
// Where the line through a and b meets the vertical line at x; 0 and a when the line is vertical
// too.
int line_meets_vertical(pt2 a, pt2 b, double x, pt2* out);
// The edge a-b, running left to right, moved by d square to itself towards its right-hand side
// (below it: into an outline whose top it is).
void edge_move_down(pt2& a, pt2& b, double d);

// The bulge of the arc of the circle about c from angle a0 counter-clockwise to a1, with the
// arc's end points when asked for; 0 after the alert when the included angle cannot be computed.
int arc_bulge(pt2 c, double radius, double a0, double a1, double* bulge, pt2* start = nullptr,
              pt2* end = nullptr);

// The layer (STR3), linetype (STR4), material (STR5) and colour (INT2) of a PROPS component on an
// entity record; a null component leaves the record's defaults.
void opening_part_header(ent_header& h, const nlist* part);
