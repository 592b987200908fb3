// Changing entities for the editing commands: displacement of an entity and its sub-entities by
// the storage conventions (world points, entity-system points, polyline vertices).
#pragma once

#include "host/commands/cmd_core.h"
#include "host/db/db_drawing.h"

#include <string>
#include <vector>

namespace planx::host::cmd {

// The lists of a main entity and its sub-entities (group 0 first).
std::vector<db::GroupList> lists_of(db::ObjId id);
// Moves the lists by a world displacement; false for a kind that cannot be moved this way.
bool displace(std::vector<db::GroupList>& lists, const geom::Vec3& wcs);
// Puts changed lists back into the entity and its sub-entities (noted for undo).
void write_back(db::ObjId id, const std::vector<db::GroupList>& lists);
// Whether the entity may be edited: live and not on a locked layer.
bool editable(db::ObjId id);

}  // namespace planx::host::cmd
