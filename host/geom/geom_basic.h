// Plane and space measures of the ads calls: angle, distance, polar point, line intersection.
#pragma once

#include "host/geom/geom_vec.h"

namespace planx::geom {

// Angle of p1->p2 in the x/y plane, counter-clockwise from the X axis, in [0, 2 pi); 0 for equal
// points.
double geom_angle(const Vec3& p1, const Vec3& p2);

// Distance in space.
double geom_distance(const Vec3& p1, const Vec3& p2);

// The point at `dist` from `p` along `angle` in the x/y plane; z stays.
Vec3 geom_polar(const Vec3& p, double angle, double dist);

// Crossing of the lines a1-a2 and b1-b2. The crossing is found in the x/y plane; lines whose
// plan views are parallel still cross when they lie in one plane in space (two lines in a
// vertical plane). The result is the point of the first line at the crossing, so for lines in
// one plane it is their common point. With `on_segments` both parameters must lie in [0, 1].
// False for parallel or degenerate lines and, with `on_segments`, for crossings off a segment.
bool geom_inters(const Vec3& a1, const Vec3& a2, const Vec3& b1, const Vec3& b2, bool on_segments, Vec3& out);

}  // namespace planx::geom
