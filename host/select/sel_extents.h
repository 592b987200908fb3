// The extents of model or paper space from what the entities draw (WCS), as EXTMIN and EXTMAX
// give them and ZOOM Extents fits.
#pragma once

#include "host/db/db_drawing.h"
#include "host/geom/geom_view.h"

namespace planx::select {

// The extents of the live main entities of one space (frozen layers and the paper view's own
// viewport left out); lo and hi are left as they are when the space draws nothing, and false is
// returned then.
bool sel_space_extents(const db::Drawing& d, bool paper, db::Point3& lo, db::Point3& hi);

// Grows lo and hi (x and y seen from above, z from the side) by what one piece draws, to the bit
// as its flattened chains would; `any` becomes true once a finite point was taken.
void sel_piece_extents(const geom::HitPiece& piece, db::Point3& lo, db::Point3& hi, bool& any);

// The extents in the display plane of what a view shows of the current space (frozen layers,
// those frozen in the current viewport and the paper view's own viewport left out); false for
// nothing.
bool sel_view_extents(const db::Drawing& d, const geom::ViewProjection& view, geom::Rect& out);

}  // namespace planx::select
