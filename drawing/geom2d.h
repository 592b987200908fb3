// Points, lines and arcs in plan: a point along a sloped line, feet of perpendiculars, a
// point-on-segment test, polyline arc segments (bulges) to arcs and back, the included angle at
// a vertex and the length of an arc. Tolerances are the settings' fuzzpt_tol and fuzzreal_tol.
#pragma once

#include "ads.h"
#include "drawing/ent.h"

// The point at that 3D distance from base in the direction of the sloped line a-b. Gives 1.
int polar_along_line(const ads_point base, const ads_point a, const ads_point b, double distance, ads_point out);
// 1 when p lies on the segment a-b (only the end points are compared in z).
int point_on_segment(const ads_point a, const ads_point b, const ads_point p);
// The foot of the perpendicular from p on the line a-b: in 3D, and in plan with z 0.
int perp_foot_3d(const ads_point p, const ads_point a, const ads_point b, ads_point out);
int perp_foot_2d(const ads_point p, const ads_point a, const ads_point b, ads_point out);
// The arc of a polyline segment from p1 to p2 (bulge > 0: counter-clockwise); only the arc's
// centre, radius and angles are written. A zero bulge is refused with an alert.
void bulge_to_arc(double bulge, const ads_point p1, const ads_point p2, ent_arc& arc);
// The arc's end points and bulge; 0 after the alert when its included angle cannot be computed
// (the bulge is then 0 and means nothing).
int arc_to_bulge(const ent_arc& arc, ads_point start, ads_point end, double* bulge);
// The plan angle at apex from p1 to p2, counter-clockwise, radians in [0, 2 pi).
int included_angle(const ads_point apex, const ads_point p1, const ads_point p2, double* out);
double arc_length(const ent_arc& arc);
