// The region round a point of the current UCS among the curves of a drawing's entities
// (sel_plane_curves, in the UCS's XY plane whatever their height), as the boundary command finds
// it (geom/geom_curve_region.h). In a plan view the search starts with the entities near the
// point, from the drawing's grid index, and widens only as far as it must: a region whose
// outline lies inside the part of the plane searched is the region of the whole drawing, since
// nothing outside that part can reach into it.
#pragma once

#include "host/db/db_drawing.h"
#include "host/geom/geom_curve_region.h"
#include "host/geom/geom_vec.h"

#include <vector>

namespace planx::select {

// `among`: the entities that may bound the region (live main entities of any space or layer);
// null for every entity the user can select (sel_selectable). The region comes in UCS
// coordinates.
geom::CurveRegion sel_region_at(const db::Drawing& d, const geom::Vec3& ucs_point, const std::vector<db::ObjId>* among);

}  // namespace planx::select
