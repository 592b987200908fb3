// Vector operations on 3D points and directions, and the reduction of angles to one turn.
// The vector tests use fixed tolerances of their own, not the settings.
#pragma once

#include "ads.h"

// A vector shorter than this has no direction.
inline constexpr double vec_zero_len = 1e-10;
// Two directions whose cosine exceeds this in absolute value count as parallel.
inline constexpr double vec_parallel_cos = 0.99999;

// out = a x b; out may be a or b. Returns out.
ads_real* vec_cross(ads_point out, const ads_point a, const ads_point b);
// a . (b x c)
double vec_triple(const ads_point a, const ads_point b, const ads_point c);
// 1 and v scaled to length 1; 0 and v unchanged when it is too short.
int vec_unit(ads_point v);
// 1 when b or c coincides with a, or the directions a-b and a-c are parallel.
int points_collinear(const ads_point a, const ads_point b, const ads_point c);
// Mode non-zero: the plane through p1, p2, p3; mode 0: the plane through p1 normal to p1-p2.
// RTNORM with the unit normal and offset (n . x + offset = 0), RTERROR with the outputs untouched.
int plane_from_points(int mode, const ads_point p1, const ads_point p2, const ads_point p3, ads_point normal,
                      double* offset);
// The angle in [0, 2 pi] from apex-b to apex-c, turning about the axis from apex towards axis_pt.
double vec_angle_about_axis(const ads_point apex, const ads_point axis_pt, const ads_point b, const ads_point c);
// The angle reduced into [0, 2 pi) in place, without tolerance.
void angle_mod_2pi(double* angle);
// The angle reduced into [0, 2 pi); values within fuzzreal_tol of 0 or 2 pi give 0.
double angle_normalize(double angle);

// Called from a number of places in the tools; does nothing.
void hook_empty_5();
