// The hatch rules of the kinds kept as read (select/sel_kept): HATCH and MPOLYGON.
#pragma once

#include "host/db/db_drawing.h"
#include "host/select/sel_kept.h"

#include <vector>

namespace planx::select::kept {

// Whether its tags hold the boundary paths the rules read; the tags rewritten by a transform;
// its boundary paths as chains of world points.
bool hatch_modelled(const db::Entity& e);
void hatch_transform(db::Entity& e, const Uniform& x);
std::vector<std::vector<Vec3>> hatch_outline(const db::Entity& e);

}  // namespace planx::select::kept
