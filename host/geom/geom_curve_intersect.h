// Where two curve pieces meet: crossing and touching points, and the parts they share.
#pragma once

#include "host/geom/geom_curve.h"

#include <vector>

namespace planx::geom {

// A common point, at parameter `t` of the first piece and `u` of the second.
struct CurveCrossing {
    Vec2 p;
    double t = 0, u = 0;
};

// A common part: from `t0` to `t1` (t0 < t1) of the first piece, where the second has parameters
// `u0` and `u1` (in either order: the pieces may run opposite ways). A common part that runs
// across the start of a closed piece comes in two parts.
struct CurveOverlap {
    double t0 = 0, t1 = 0, u0 = 0, u1 = 0;
};

struct CurveMeeting {
    std::vector<CurveCrossing> points;  // in the order of `t`
    std::vector<CurveOverlap> overlaps;
};

// Pieces that touch (a tangent) meet at one point; pieces that lie on one line, circle or ellipse
// share a part, whose ends are not repeated as points. Points within `tol` of each other count
// once, and a point within `tol` of both pieces counts as common. With `extend`, points are found
// on the whole lines, circles and ellipses of both pieces (shared parts still only on the pieces
// themselves).
CurveMeeting curve_intersect(const Curve& a, const Curve& b, bool extend = false, double tol = kCurveTol);

}  // namespace planx::geom
