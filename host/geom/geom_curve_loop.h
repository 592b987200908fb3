// Closed loops of curve pieces, as boundaries are: their area and way round, and which side of
// them a point lies on. An open path counts as closed by a straight line from its end to its
// start.
#pragma once

#include "host/geom/geom_curve_path.h"

#include <vector>

namespace planx::geom {

// The area enclosed, positive for a loop that runs counter-clockwise.
double curve_loop_area(const CurvePath& loop);

// 1 for a counter-clockwise loop, -1 for a clockwise one, 0 for one that encloses no area (at
// most `tol` times its length).
int curve_loop_orientation(const CurvePath& loop, double tol = kCurveTol);

enum class LoopSide { Outside, Inside, On };

// Inside by the even-odd rule (a loop that crosses itself holds the parts it goes round an odd
// number of times); On within `tol` of the loop.
LoopSide curve_point_in_loop(const CurvePath& loop, Vec2 p, double tol = kCurveTol);

// Nested loops, an outline and its islands: inside when an odd number of them hold the point.
LoopSide curve_point_in_loops(const std::vector<CurvePath>& loops, Vec2 p, double tol = kCurveTol);

}  // namespace planx::geom
