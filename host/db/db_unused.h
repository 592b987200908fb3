// Anonymous block definitions that nothing draws any more: the host leaves them out when it saves
// the drawing, so that a definition replaced by a newer one (a tool's Modify or Update) does not
// stay in the file. The drawing itself keeps them, so that undo can bring their inserts back.
#pragma once

#include "host/db/db_drawing.h"

#include <unordered_set>

namespace planx::db {

// The BLOCK entries of anonymous "*U", "*X" and "*D" definitions that no live INSERT or DIMENSION
// references, in model or paper space or inside another definition that is itself kept (named
// definitions are always kept). References in entities kept as read count too.
std::unordered_set<ObjId> db_unreferenced_anonymous_blocks(const Drawing& d);

}  // namespace planx::db
