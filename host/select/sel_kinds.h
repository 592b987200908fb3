// The drawing's entities by kind, and by layer and application within a kind, kept up to date from the drawing's change log, so that
// a filtered "_X" naming a kind (and a layer or an application) looks at the entities that may be of it instead of
// at every entity of the drawing.
#pragma once

#include "host/db/db_drawing.h"

#include <string>
#include <vector>

namespace planx::select {

// The entities of the drawing's list (db::Drawing::entities), in its order, among which are all of
// the kind and, unless null, on the layer and carrying extended data of the application (all upper
// case, compared as names are); a few others may be among them too.
std::vector<db::ObjId> sel_kind_candidates(const db::Drawing& d, const std::string& kind, const std::string* layer,
                                           const std::string* app = nullptr);

// Whether a listing is kept for the drawing (made by a query above and brought up to date since):
// without one, a query makes it, which costs more than one look at every entity.
bool sel_kinds_kept(const db::Drawing& d);

// How many times the session's listing was made whole (the cross-checks see which route a
// query took).
std::size_t sel_kinds_builds();

// Brings the listing kept for the drawing up to date now (when a command has ended); nothing when
// none is kept for it.
void sel_kinds_settle(const db::Drawing& d);

}  // namespace planx::select
