// Rotated and aligned DIMENSION entities and their "*D" blocks, made by the host's DIM commands
// and by ads_entmake alike: a dimension that comes without a block of its own gets one drawn
// from the dimension variables, so that every dimension in the drawing shows.
#pragma once

#include "host/db/db_errno.h"
#include "host/db/db_group.h"
#include "host/geom/geom_dim.h"

namespace planx::host::ads {

// The dimension variables as they stand now.
geom::DimVars dim_vars_current();

// Makes a DIMENSION list. A rotated (70 type 0) or aligned (1) dimension whose group 2 names no
// block gets its "*D" block first (what the application has under construction set aside),
// drawn from 13, 14, the dimension line through 10 and the angle 50. With `drawn_points` (the DIM
// commands) its 10 becomes the second origin's foot on the dimension line, 11 the middle of the
// text and 70 gets the flag of a block of its own; otherwise (ads_entmake) the list keeps the
// application's points and flags. Other dimensions are made as given.
db::Outcome make_dimension(const db::GroupList& list, bool drawn_points = false);

}  // namespace planx::host::ads
