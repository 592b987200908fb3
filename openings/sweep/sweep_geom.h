// Geometry of the profile sweep: arcs of bulged segments, the mitre plane at a path vertex, the
// bisector of a bend, a line meeting a plane, plane normals and points offset along them. All
// points are in the current UCS; each function gives 1, or 0 after its message.
#pragma once

#include "ads.h"
#include "drawing/ent.h"

// The arc of the segment p1-p2 drawn in the plane of normal (bulge > 0: counter-clockwise about
// it): centre, radius, start and end angles in the ECS of normal, extrusion = normal. A zero
// bulge is refused with an alert and the record left untouched.
int sweep_bulge_arc(double bulge, const ads_point p1, const ads_point p2, const ads_point normal, ent_arc& arc);

// Three points spanning the plane that cuts the path at cur: o0 = cur. At a real bend the plane
// holds the bend's normal and the bisector of its angle; straight through it is perpendicular to
// cur -> next.
int mitre_plane(const ads_point prev, const ads_point cur, const ads_point next, ads_point o0, ads_point o1,
                ads_point o2);

// The point one unit from cur on the bisector of the bend prev-cur-next.
int bend_bisector_point(const ads_point cur, const ads_point prev, const ads_point next, ads_point out);

// The line a-b meeting the plane through c, d and e (errors reported).
int sweep_line_plane_intersect(const ads_point a, const ads_point b, const ads_point c, const ads_point d,
                               const ads_point e, ads_point out);

// unit((b - a) x (c - a)).
int plane_normal(const ads_point a, const ads_point b, const ads_point c, ads_point out);

// b + dist * plane_normal(a, b, c).
int plane_offset_point(const ads_point a, const ads_point b, const ads_point c, double dist, ads_point out);

// A point from the ECS of one normal into the ECS of another (both WCS directions).
int pt_ecs_to_ecs(const ads_point point, const ads_point from_normal, const ads_point to_normal, ads_point out);
