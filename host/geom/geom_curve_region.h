// The region that curve pieces enclose round a point, as a boundary search finds it: the pieces
// cut where they cross or touch, parts they share taken once, and what bounds nothing left out
// (loose ends, and pieces with the same side on both hands, such as a line from a wall to a
// column); then the smallest loop round the point, and the outline of each thing that stands
// free inside it. The region is what lies inside the outer loop and outside every island, by the
// even-odd rule of curve_point_in_loops. Gaps are not bridged: a loop must close within `tol`.
#pragma once

#include "host/geom/geom_curve_path.h"

#include <vector>

namespace planx::geom {

enum class RegionStatus {
    Found,
    Outside,  // no loop goes round the point
    OnEdge,   // the point lies on a piece that bounds something
};

struct CurveRegion {
    RegionStatus status = RegionStatus::Outside;
    CurvePath outer;                 // counter-clockwise, its pieces merged (curve_path_merge)
    std::vector<CurvePath> islands;  // clockwise, likewise
};

// Points within `tol` of each other are one, and pieces no longer than it are dropped.
CurveRegion curve_region_at(const std::vector<Curve>& pieces, Vec2 p, double tol);

}  // namespace planx::geom
