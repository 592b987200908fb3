// The properties CLONE hands to the tools' LISP functions while it re-creates a picked object:
// while the node holds a layer, a new wall, door, window, opening or casing takes that layer,
// linetype and colour (and no material) instead of resolving automatic layering. CLONE owns the
// node; the tools only read it.
#pragma once

#include "core/nlist.h"
#include "core/owned.h"

// STR1 layer, STR2 linetype, INT1 colour; null or without a layer when CLONE is not running.
extern nlist_ptr clone_entity_props;

// The node when it holds a layer, else null.
const nlist* clone_override();
