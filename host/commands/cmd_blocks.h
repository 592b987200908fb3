// Block definitions for INSERT, BLOCK and WBLOCK: a drawing file read as a block, and block
// members copied into a drawing of their own.
#pragma once

#include "host/commands/cmd_core.h"
#include "host/db/db_drawing.h"

#include <memory>
#include <string>

namespace planx::host::cmd {

// Defines (or redefines) a block of these members (lists as ads_entmake takes them) and gives
// its name (an anonymous one's number included). What the application has under construction
// is set aside meanwhile and comes back untouched. Fails the command when it cannot.
std::string define_block(Ctx& c, const std::string& name, const db::Point3& base, int flags,
                         const std::vector<db::GroupList>& members);
// Defines (or redefines) the block from the drawing file at `path` (already found): its layers,
// linetypes, text styles and nested blocks come along. Fails the command when it cannot.
void define_block_from_file(Ctx& c, const std::string& block, const std::string& path);
// The entities of a definition made from a list of main entities: members are copied with
// their sub-entities (group 0 first, as ads_entmake takes them).
std::vector<db::GroupList> entity_lists(const db::Drawing& d, const std::vector<db::ObjId>& ids);
// A new drawing whose model space holds copies of the entities (with the table entries and
// blocks they use), its insertion base at `base` (WCS).
std::unique_ptr<db::Drawing> drawing_of(const db::Drawing& from, const std::vector<db::ObjId>& ids, const db::Point3& base);
// The block's non-constant attribute definitions, in definition order.
std::vector<const db::Entity*> attdefs_of(const db::TableEntry& block);

}  // namespace planx::host::cmd
