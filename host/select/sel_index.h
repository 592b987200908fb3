// The grid index of a drawing's main entities by their extents in the display plane, for window,
// crossing, polygon and fence selection: kept in the session for the drawing and view it was
// built for, and brought up to date from the drawing's change log before each query.
#pragma once

#include "host/db/db_drawing.h"
#include "host/select/sel_grid.h"

namespace planx::select {

// The index as it stands for the drawing and the display frame: every live main entity that
// draws anything, under its id, with the extents of what it draws.
const SelGrid& sel_index(const db::Drawing& d, const geom::Frame& display);

// The extents in the display plane of what a main entity draws; false when it draws nothing.
bool sel_display_extents(const db::Drawing& d, const db::Entity& e, const geom::Frame& display, geom::Rect& out);

}  // namespace planx::select
