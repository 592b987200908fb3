// Curve access, the behaviour slot of the kinds made of planar curves: a LINE, ARC, CIRCLE,
// ELLIPSE or 2D POLYLINE (an LWPOLYLINE is read as one) as curve pieces in the plane of its
// entity system, for the commands that trim, fillet, join and look for boundaries
// (geom/geom_curve_path.h). The pieces run as the entity does.
#pragma once

#include "host/db/db_drawing.h"
#include "host/geom/geom_curve_path.h"
#include "host/geom/geom_vec.h"

#include <optional>
#include <vector>

namespace planx::select {

struct EntityCurves {
    geom::Frame plane;      // the entity system: the pieces lie in its XY plane ...
    double elevation = 0;   // ... at this height along its Z axis
    geom::CurvePath path;   // one piece for a line, arc, circle or ellipse; a polyline's segments
};

// None for the other kinds, and for a line that does not lie in a plane of its extrusion.
std::optional<EntityCurves> sel_entity_curves(const db::Drawing& d, const db::Entity& e);

// The curves an entity draws in planes parallel to the XY plane of `plane`, in that plane's
// coordinates whatever their height: its own, or a block's through every level of insert (each
// copy of an MINSERT), placed as the inserts place them (an arc scaled unevenly becomes an
// elliptical arc). Curves of other planes, lines that do not lie level, the other kinds, and
// block members on layers that are off or frozen are left out.
void sel_plane_curves(const db::Drawing& d, const db::Entity& e, const geom::Frame& plane,
                      std::vector<geom::Curve>& out);

}  // namespace planx::select
