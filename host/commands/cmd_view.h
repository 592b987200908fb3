// What the view commands (ZOOM, VPOINT, DVIEW, MVIEW) share: points as the current view shows
// them, and points and directions typed for a view (in the WCS while WORLDVIEW is 1).
#pragma once

#include "host/db/db_viewport.h"
#include "host/geom/geom_hit_shape.h"
#include "host/geom/geom_view.h"

namespace planx::host::cmd {

// A WCS point in the display plane of the current view.
geom::Vec2 display_of(const geom::Vec3& wcs);

// A point or a direction typed for a view, in the WCS: as typed while WORLDVIEW is 1, else
// taken in the UCS; and back.
geom::Vec3 view_input_point(const db::Point3& typed);
geom::Vec3 view_input_direction(const db::Point3& typed);
db::Point3 view_shown_point(const geom::Vec3& wcs);
db::Point3 view_shown_direction(const geom::Vec3& wcs);

// Centre and height of a view that show the current space's extents as that view sees them,
// at the proportions of the current screen; false (the view unchanged) when it shows nothing.
bool fit_extents(db::ViewportView& v);

}  // namespace planx::host::cmd
