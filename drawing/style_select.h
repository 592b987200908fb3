// Choosing the objects of one kind: the user's selection kept to the inserts whose object kind
// matches, with counts of what was filtered out.
#pragma once

#include "ads.h"
#include "core/nlist.h"

// styled: the window, door, stair and casing tools (custom openings are counted apart); else the
// custom-opening tool (style-generated doors and windows are counted apart). noun may be null.
// names is passed empty and fills nothing. 1 with a non-empty result set, else 0.
int select_objects_of_kind(ads_name result, nlist** names, const char* object_kind, const char* noun, int styled);
