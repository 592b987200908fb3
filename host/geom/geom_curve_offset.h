// Curve pieces and paths moved sideways, as FILLET and parallel outlines need them.
#pragma once

#include "host/geom/geom_curve_path.h"

#include <optional>

namespace planx::geom {

// The piece moved by `dist` to its left (to its right for a negative distance), seen along its
// direction of travel. Nothing for a line of no length and for an arc or circle that would
// shrink to its centre or through it. Nothing for elliptical pieces either: the offset of an
// ellipse is no ellipse, and this layer refuses it rather than approximate it.
std::optional<Curve> curve_offset(const Curve& c, double dist, double tol = kCurveTol);

// A path moved sideways: each piece offset, and neighbours that no longer meet trimmed or
// extended to where they cross (the one nearest their old vertex), or joined by an arc about
// that vertex where they cannot cross. Pieces whose offset vanishes are left out. Nothing when
// a piece is elliptical, when no piece is left, or when the offset folds over itself (a piece
// would run backwards between its neighbours' crossings, as a loop offset inwards by more than
// it can take).
std::optional<CurvePath> curve_path_offset(const CurvePath& path, double dist, double tol = kCurveTol);

}  // namespace planx::geom
