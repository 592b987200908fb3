// Planar curve pieces, in the plane of their entity: line segments, circular arcs and circles,
// elliptical arcs and ellipses. Callers bring an entity's points into its own system with the
// transform helpers and take the results back the same way.
//
// Every piece runs from parameter 0 to parameter 1 in its direction of travel: a line evenly from
// `a` to `b`, an arc evenly in angle from `start` through `sweep`, an elliptical arc evenly in its
// eccentric angle. An arc or elliptical arc whose sweep is a whole turn is the full circle or
// ellipse: it is closed, parameters 0 and 1 being the same point.
//
// Calls that take `extend` treat a line as the whole line and an arc as its whole circle (an
// elliptical arc as its whole ellipse). Parameters then run past 0 and 1: on a line without bound,
// on an arc up to half the missing turn either side, so that a point of the circle gets the
// parameter of the nearer way round from the arc.
#pragma once

#include "host/geom/geom_hit_shape.h"

#include <optional>
#include <vector>

namespace planx::geom {

// Lengths up to this are taken as zero, and points this close as one.
inline constexpr double kCurveTol = 1e-9;

enum class CurveKind { Line, Arc, Ellipse };

struct Curve {
    CurveKind kind = CurveKind::Line;
    Vec2 a, b;          // a line's ends
    Vec2 centre;        // an arc's or ellipse's centre
    double radius = 0;  // an arc's radius
    Vec2 major;         // an ellipse's semi-major axis, from its centre
    double ratio = 1;   // an ellipse's minor axis over its major axis, in (0, 1]
    double start = 0;   // an arc's start angle, an ellipse's start parameter (radians)
    double sweep = 0;   // signed, counter-clockwise positive, at most a whole turn either way
};

Curve curve_line(Vec2 a, Vec2 b);
Curve curve_arc(Vec2 centre, double radius, double start, double sweep);
// Counter-clockwise from `start` to `end`, as ARC entities keep it; equal angles give the circle.
Curve curve_arc_ccw(Vec2 centre, double radius, double start, double end);
Curve curve_circle(Vec2 centre, double radius);
// Counter-clockwise from parameter `start` to `end`, as ELLIPSE entities keep it (groups 11, 40,
// 41, 42); equal parameters give the whole ellipse.
Curve curve_ellipse(Vec2 centre, Vec2 major, double ratio, double start, double end);

// The counter-clockwise start and end (angles of an arc, parameters of an ellipse) in [0, 2 pi)
// that ARC and ELLIPSE entities keep, whichever way the piece runs. Not for lines.
void curve_ccw_range(const Curve& c, double& start, double& end);

bool curve_closed(const Curve& c);
double curve_length(const Curve& c);
Vec2 curve_point(const Curve& c, double t);
inline Vec2 curve_start(const Curve& c) { return curve_point(c, 0); }
inline Vec2 curve_end(const Curve& c) { return curve_point(c, 1); }
// The unit direction of travel; zero where the piece has no length.
Vec2 curve_tangent(const Curve& c, double t);
Rect curve_extents(const Curve& c);

// The parameter of the point of the piece nearest to `p`. From the centre of an arc every point
// is as near: the start is taken.
double curve_closest(const Curve& c, Vec2 p, bool extend = false);
// The parameter of `p` when it lies on the piece within `tol`.
std::optional<double> curve_param(const Curve& c, Vec2 p, double tol = kCurveTol);

// The part from `t0` to `t1` (t0 < t1), either of which may lie past the ends (extending a line
// or an arc; an arc's sweep stays within a whole turn). For a closed piece `t1` may pass 1 to run
// across its start.
Curve curve_sub(const Curve& c, double t0, double t1);
// The pieces between the cuts at `params`, in order. Cuts within `tol` of an end or of each
// other count once, and cuts at the ends are ignored. A closed piece is opened: cut at k points
// it gives k pieces (one piece starting at the cut for one point), the last running across
// parameter 0.
std::vector<Curve> curve_split(const Curve& c, std::vector<double> params, double tol = kCurveTol);
Curve curve_reverse(const Curve& c);

// A map of the plane, p -> (xx p.x + xy p.y + d.x, yx p.x + yy p.y + d.y): a move, turn, mirror,
// scale or shear, as a block's insert or a view of a parallel plane makes.
struct CurveMap {
    double xx = 1, xy = 0, yx = 0, yy = 1;
    Vec2 d;
};

// The piece under the map, running as it did. An arc stays an arc where the map scales alike in
// every direction and becomes an elliptical arc elsewhere; an ellipse that comes out round
// within `tol` becomes an arc. None for an arc or ellipse the map flattens (seen edge-on).
std::optional<Curve> curve_mapped(const Curve& c, const CurveMap& m, double tol = kCurveTol);

// A polyline segment from `a` to `b`: an arc whose included angle is 4 atan(bulge), counter-
// clockwise for a positive bulge; a line for bulge 0 or equal ends.
Curve curve_from_bulge(Vec2 a, Vec2 b, double bulge);
// The bulge of a line (0) or of an arc that is not a whole circle; none for the others.
std::optional<double> curve_bulge(const Curve& c);

}  // namespace planx::geom
