// The entity calls of the host's interface work on the session's current drawing. The host's own
// commands make and change entities through the same calls, on group lists.
#pragma once

#include "host/db/db_group.h"

namespace planx::host::ads {

// ads_entmake and ads_entmod of a group list (entity names as EntRef of the current drawing, -3
// before the extended data): the same answers and errno, and after ENDBLK the block's name for
// ads_getinput.
int make_entity(const db::GroupList& list);
int modify_entity(const db::GroupList& list);

}  // namespace planx::host::ads
