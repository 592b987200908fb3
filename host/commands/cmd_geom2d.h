// Plane geometry in the UCS for the drawing commands.
#pragma once

#include "host/db/db_group.h"

namespace planx::host::cmd {

struct Circle2 {
    db::Point3 center{0, 0, 0};
    double radius = 0;
};

// The circle through three points of the XY plane (z of the first); false when they are collinear.
bool circle_through(const db::Point3& a, const db::Point3& b, const db::Point3& c, Circle2& out);
double plane_angle(const db::Point3& from, const db::Point3& to);
double plane_distance(const db::Point3& a, const db::Point3& b);
// ARC groups (10 centre, 40, 50, 51 in the ECS of the UCS) of a counter-clockwise arc in the UCS.
db::GroupList arc_groups(const db::Point3& center, double radius, double start, double end);

}  // namespace planx::host::cmd
