// The drawing's entities by kind and layer, kept up to date from the drawing's change log, so that
// a filtered "_X" naming a kind (and a layer) looks at the entities that may be of it instead of
// at every entity of the drawing.
#pragma once

#include "host/db/db_drawing.h"

#include <string>
#include <vector>

namespace planx::select {

// The entities of the drawing's list (db::Drawing::entities), in its order, among which are all of
// the kind and, unless `layer` is null, on the layer (both upper case, compared as names are); a
// few others may be among them too.
std::vector<db::ObjId> sel_kind_candidates(const db::Drawing& d, const std::string& kind, const std::string* layer);

// Brings the listing kept for the drawing up to date now (when a command has ended); nothing when
// none is kept for it.
void sel_kinds_settle(const db::Drawing& d);

}  // namespace planx::select
