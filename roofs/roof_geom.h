// Plan geometry of the roof builders on the record's points (current UCS): the host's polar
// point, angle and distance, and a point at another height.
#pragma once

#include "roofs/roof_record.h"

// p moved in plan by d toward the angle; z kept.
roof_pt roof_polar(const roof_pt& p, double angle, double d);
double roof_angle(const roof_pt& a, const roof_pt& b);
// The 3D distance, and the distance in plan.
double roof_dist(const roof_pt& a, const roof_pt& b);
double roof_plan_dist(const roof_pt& a, const roof_pt& b);
inline roof_pt roof_at_z(roof_pt p, double z) {
    p[2] = z;
    return p;
}
