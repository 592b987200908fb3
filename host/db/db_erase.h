// Erasing a record and bringing it back. The journal notes the flag alone: nothing else of the
// record changes, and the drawing keeps the record anyway, so a before-image of it would only
// copy what stays in place (an erase is the commonest change there is: every update erases the
// walls it draws anew).
#pragma once

#include "host/db/db_drawing.h"

namespace planx::db {

// Sets the record's erased flag; false when the drawing has no such record.
bool set_erased(Drawing& d, ObjId id, bool erased);
// Sets the flag of an entity's sub-entities in order, then its own, as erasing each in turn
// would (a sub-entity is always an entity of the same drawing).
void set_erased_whole(Drawing& d, const Entity& e, bool erased);

}  // namespace planx::db
