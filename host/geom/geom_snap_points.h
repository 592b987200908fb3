// Snap geometry in the display plane and in space: crossings of lines and circles, the foot of a
// perpendicular, and the angle of a point on a circle.
#pragma once

#include "host/geom/geom_hit_shape.h"

#include <vector>

namespace planx::geom {

// The crossing of the lines through a-b and c-d as parameters along each (0 at a / c, 1 at b / d);
// false for parallel lines.
bool geom_snap_lines(Vec2 a, Vec2 b, Vec2 c, Vec2 d, double& t, double& u);

// Parameters along a-b where the line meets the circle (centre c, radius r); none, one or two.
std::vector<double> geom_snap_line_circle(Vec2 a, Vec2 b, Vec2 c, double r);

// Points where two circles meet; none, one or two (none for the same circle).
std::vector<Vec2> geom_snap_circles(Vec2 c1, double r1, Vec2 c2, double r2);

// The foot of the perpendicular from p on the line through a and b (a itself when a == b).
Vec3 geom_snap_foot(const Vec3& p, const Vec3& a, const Vec3& b);

// An arc seen face-on in the display: its centre, the shown directions of its axes, and the arc's
// own angle of a display point (false when the arc's plane is not parallel to the display).
struct FlatArc {
    Vec2 centre;
    Vec2 ux, uy;
    double radius = 0;
};
bool geom_snap_flat_arc(const HitArc& a, const Frame& display, FlatArc& out);
double geom_snap_arc_angle(const FlatArc& f, Vec2 q);

// Whether an angle lies on the arc (within a small tolerance at its ends).
bool geom_snap_on_arc(const HitArc& a, double angle);

}  // namespace planx::geom
