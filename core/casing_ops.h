// What the door, window and custom-opening tools use of the casing tool: the rebuild of the
// casings of openings they changed. The casing tool registers it when the program starts; until
// then no casing can exist, so there is nothing to rebuild.
#pragma once

#include "ads.h"

struct casing_ops {
    // casings: a selection set of CASING inserts whose openings were changed.
    void (*casings_update)(const ads_name casings) = nullptr;
};
// Registering again replaces what was registered.
void casing_ops_register(const casing_ops& ops);
// Rebuilds the casings of the set (nothing when the set is empty or no casing tool registered).
void casings_update(const ads_name casings);
