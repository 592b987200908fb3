// The drawn shape of an entity as simple pieces in world coordinates, and the tests that picks,
// windows, polygons and fences make on them in the plane of the display.
#pragma once

#include "host/geom/geom_vec.h"

#include <variant>
#include <vector>

namespace planx::geom {

struct HitSegment {
    Vec3 a, b;
};

// A circular arc counter-clockwise from `start` to `end` (radians) about the frame's Z axis,
// centred on the frame's origin; a full circle when `full`.
struct HitArc {
    Frame plane;
    double radius = 0;
    double start = 0, end = 0;
    bool full = false;
};

struct HitPoint {
    Vec3 p;
};

// A flat area (a text box): a pick inside it counts as on it.
struct HitArea {
    std::vector<Vec3> corners;
};

using HitPiece = std::variant<HitSegment, HitArc, HitPoint, HitArea>;

// Points on an arc, and its sweep in [0, 2 pi] (2 pi for a full circle).
double geom_arc_sweep(const HitArc& a);
Vec3 geom_arc_point(const HitArc& a, double angle);

// A planar shape in display coordinates (x, y only).
struct Vec2 {
    double x = 0, y = 0;
};

// Chords per full turn of a flattened arc: fine enough that windows and fences behave as on the
// true curve.
inline constexpr int kFlatChordsPerTurn = 128;

// The piece seen in the display plane, as a chain of points; arcs become short chords that keep
// their quadrant points, so extents stay exact. Closed chains repeat their first point.
struct Flat {
    std::vector<Vec2> pts;
    bool area = false;  // the chain encloses an area that counts as part of the piece
};

Flat geom_flatten(const HitPiece& piece, const Frame& display);

// Distance in the display plane from a point to the piece.
double geom_flat_distance(const Flat& f, Vec2 p);

// An axis-aligned rectangle of the display plane.
struct Rect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x0 <= x1, y0 <= y1
};
Rect geom_rect(Vec2 a, Vec2 b);
// The same four numbers bit for bit: -0 is not 0, a NaN matches its own bits.
bool geom_rect_same_bits(const Rect& a, const Rect& b);

bool geom_flat_inside_rect(const Flat& f, const Rect& r);   // every point inside
bool geom_flat_touches_rect(const Flat& f, const Rect& r);  // any part inside or crossing the edge

// Polygons (closed implicitly) and fences (open chains).
bool geom_flat_inside_polygon(const Flat& f, const std::vector<Vec2>& poly);
bool geom_flat_touches_polygon(const Flat& f, const std::vector<Vec2>& poly);
bool geom_flat_crosses_chain(const Flat& f, const std::vector<Vec2>& chain);

bool geom_point_in_polygon(Vec2 p, const std::vector<Vec2>& poly);
bool geom_segments_cross(Vec2 a, Vec2 b, Vec2 c, Vec2 d);

}  // namespace planx::geom
