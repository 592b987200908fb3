// Curve access: an entity's outline as curve pieces in a given plane, for the commands that
// work on curves (the boundaries of HATCH).
#pragma once

#include "host/db/db_drawing.h"
#include "host/geom/geom_curve_path.h"
#include "host/geom/geom_vec.h"

#include <optional>

namespace planx::select {

// Points within this distance of the plane count as in it.
inline constexpr double kPlaneTol = 1e-6;

struct PlaneCurve {
    geom::CurvePath path;  // in the plane's x and y
    double level = 0;      // the height of the entity above the plane's origin, along its z
};

// The curve of a LINE, ARC, CIRCLE or polyline (2D with its bulges, or 3D) in the coordinates of
// `plane`. None when the kind has no curve, or the entity does not lie in one plane parallel to
// it (a circle or arc whose extrusion is not along the plane's z, a polyline whose points are
// at different heights).
std::optional<PlaneCurve> sel_entity_curve(const db::Drawing& d, const db::Entity& e, const geom::Frame& plane);

}  // namespace planx::select
