// Copies of entities as COPY, MIRROR, ARRAY and EXPLODE make them.
#pragma once

#include "host/db/db_drawing.h"

namespace planx::db {

// Copies a live entity with its live sub-entities under fresh handles, with everything it holds:
// its groups, extended data and what was kept as read (lineweight, true colour, transparency,
// material ...). What ties the original to other objects stays with it (reactors, its extension
// dictionary, a hatch's boundary objects, an image's reactor), and a dimension's own anonymous
// block is copied for the copy. The copy goes at the end of model or paper space, or of the
// definition of the BLOCK entry `block`; the change is noted. Returns the copy, or 0 when `id`
// is no live entity.
ObjId copy_entity(Drawing& d, ObjId id, ObjId block = 0);

}  // namespace planx::db
