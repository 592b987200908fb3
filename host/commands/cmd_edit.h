// What the editing commands share: which of the selected entities they may change, and the
// selection moved, copied or exploded as a whole, through the one transform engine
// (select/sel_xform.h).
#pragma once

#include "host/commands/cmd_core.h"
#include "host/db/db_drawing.h"
#include "host/select/sel_xform.h"

#include <string>
#include <vector>

namespace planx::host::cmd {

// Whether the entity may be edited: live and not on a locked layer.
bool editable(db::ObjId id);

// The picked entities that may be edited; those on locked layers are left out, and the user is
// told how many.
std::vector<db::ObjId> editable_of(Ctx& c, const std::vector<db::ObjId>& picked);

// Refuses the whole command, before anything changes, when an entity is of a kind that cannot
// be transformed (a kind the drawing keeps only as read), naming the kinds.
void check_carried(Ctx& c, const std::vector<db::ObjId>& ids);

// The entities themselves, or copies of them (the copies keep all their originals hold), by a
// world matrix that moves, turns, mirrors or scales alike in every direction.
void transform_all(const std::vector<db::ObjId>& ids, const select::Mat4& m, const select::XformOptions& o = {});
void copy_all(const std::vector<db::ObjId>& ids, const select::Mat4& m, const select::XformOptions& o = {});

// Erases the entities (with their sub-entities), of whatever kind; noted for undo.
void erase_all(const std::vector<db::ObjId>& ids);

}  // namespace planx::host::cmd
