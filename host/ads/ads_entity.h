// The entity calls of the host's interface work on the session's current drawing. The host's own
// commands make and change entities through the same calls, on group lists.
#pragma once

#include "host/db/db_group.h"

#include <string>
#include <vector>

namespace planx::host::ads {

// ads_entmake and ads_entmod of a group list (entity names as EntRef of the current drawing, -3
// before the extended data): the same answers and errno, and after ENDBLK the block's name for
// ads_getinput.
int make_entity(db::GroupList list);
int modify_entity(db::GroupList list);

// A block definition of the host's own: the BLOCK list, the members, ENDBLK, made on a
// construction state of its own, so that what the application has under construction comes back
// untouched. RTNORM with the block's name (an anonymous one's number included), or RTERROR with
// errno and nothing left of the definition.
int define_block(const db::GroupList& header, const std::vector<db::GroupList>& members, std::string& name);

}  // namespace planx::host::ads
