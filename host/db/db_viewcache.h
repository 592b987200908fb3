// The program's view of the entities it reads again and again (a wall's baseline is read many
// times over while the walls are drawn), kept so that a read of one that did not change since
// costs no rebuilding of its groups.
#pragma once

#include "host/db/db_drawing.h"

namespace planx::db {

// The entity's view, the same groups as entity_view, when it is kept; an entity is kept from its
// second read on, so null on a first read (the caller walks entity_view_each), unless `keep_first`
// (a selection's filter: what it looks at closely is read again soon). What is kept goes with every
// change of the entity the drawing notes (edits, undo and redo included), with another drawing and
// with another code page. The list is valid until the next call or the next change.
const GroupList* kept_entity_view(const Drawing& d, const Entity& e, bool keep_first = false);

// An entity made or changed in the view's form has its groups as stored for a view: then the view
// is -1, 0, 5, `groups` and, when `owner` is not 0, -2 with the owner. Null `groups` when the view
// has to be built. `scratch` holds the groups of a packed record.
struct StoredView {
    const GroupList* groups = nullptr;
    ObjId owner = 0;
};
StoredView stored_entity_view(const Drawing& d, const Entity& e, GroupList& scratch);
// The same for a record whose groups are packed, without decoding them: `stored` when the view is
// -1, 0, 5, the packed `groups` and the owner's -2; false when they are not packed or not so stored.
struct StoredPacked {
    bool stored = false;
    Bytes groups;
    ObjId owner = 0;
};
StoredPacked stored_packed_view(const Drawing& d, const Entity& e);

// Keeps the view of an entity that is read again soon, unless its groups are its view already.
void keep_entity_view(const Drawing& d, const Entity& e);

}  // namespace planx::db
