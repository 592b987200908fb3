// Ownership of an nlist (a single node or a whole list) for the engine's records, released with
// nlist_free: the program's one owner under the engine's name.
#pragma once

#include "core/owned.h"

using nlist_owner = nlist_ptr;
