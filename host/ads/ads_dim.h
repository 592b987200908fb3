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
// block gets its "*D" block first (what the application has under construction set aside), its
// 10 on the dimension line and its 11 in the middle of the text. Other dimensions are made as
// given.
db::Outcome make_dimension(const db::GroupList& list);

}  // namespace planx::host::ads
