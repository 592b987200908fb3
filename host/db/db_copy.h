// Copies of entities as COPY, MIRROR, ARRAY and EXPLODE make them.
#pragma once

#include "host/db/db_drawing.h"

#include <vector>

namespace planx::db {

// Copies live main entities together, each with its live sub-entities, under fresh handles,
// with everything it holds: its groups, extended data, application groups and what was kept as
// read (lineweight, true colour, transparency, material ...), and copies of the objects it owns
// (its extension dictionary with its records, an image's reactor object). Links among the
// entities copied together name the copies (reactors, a hatch's boundary, 1005 handles of
// extended data); reactors naming what was not copied are dropped, and a hatch copied without
// all of its boundary follows none. A dimension's own anonymous block is copied for the copy.
// The copies go at the end of model or paper space, or of the definition of the BLOCK entry
// `block`, as one undo step. Answers the copies in order, 0 for an id that is no live main
// entity (or one given twice).
std::vector<ObjId> copy_entities(Drawing& d, const std::vector<ObjId>& ids, ObjId block = 0);

// The same for one entity.
ObjId copy_entity(Drawing& d, ObjId id, ObjId block = 0);

}  // namespace planx::db
