// Where a straight edge of a wall component meets the curved head of an opening, and the face
// pattern between a corner and an arc that fills the component around it. The meeting routines
// work in a vertical frame: x along the wall, y the elevation.
#pragma once

#include "ads.h"

// The foot of the perpendicular from the point on the line p1-p2, calculator errors always
// reported. 1, or 0 when the two line points coincide.
int perp_foot_3d_checked(const ads_point p, const ads_point p1, const ads_point p2, ads_point foot);

// Where the line l1-l2 meets the arc of the circle (c, r) from a0 to a1 (radians, counter-
// clockwise). code 0: no point on the arc (q1 and q2 are c); 1: the line touches the circle at
// q1; 2: one point q1; 3: two points q1 and q2. Gives 1.
int arc_line_meet(const ads_point l1, const ads_point l2, const ads_point c, double r, double a0, double a1,
                  ads_point q1, ads_point q2, int* code);
// The parameter angle at which the line l1-l2 crosses the quarter ellipse about c with vertical
// semi-axis b and horizontal semi-axis |l1.x| (the caller puts c at the origin and l1 at the
// starting jamb), searched from low to high on sampled chords. 1 with t (code 1 when the line
// touches the crown), 0 with t untouched when the line passes above the ellipse or has no
// direction: the caller then has no crossing to draw to.
int ellipse_line_meet(const ads_point l1, const ads_point l2, const ads_point c, double b, double low, double high,
                      double* t, int* code);

// The fans between the corner k and an arc on both faces of a component of thickness thick: the
// arc point of parameter t is c moved a cos t at the angle phi, b sin t above c (a = b = r for
// a circle). From s through n pairs of steps from t0 to e, with the soffit strips across the
// thickness, and with close the face across the component from k to e. 1, or 0 at the first
// face that cannot be made.
int arc_fan_faces(double phi, double t0, double step, int n, double r, const ads_point c, const ads_point k,
                  double thick, const ads_point s, const ads_point e, int close);
int arc_fan_faces_ellipse(double phi, double t0, double step, int n, double a, double b, const ads_point c,
                          const ads_point k, double thick, const ads_point s, const ads_point e, int close);
