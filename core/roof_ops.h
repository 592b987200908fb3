// What the walls command uses of the roof tool: every baseline's start and end wall heights set
// to the picked roof, wall or 3D-face plane (its Project option). The roof tool registers it
// when the program starts; until then the option tells the user the tool is missing.
#pragma once

#include "core/nlist.h"

struct roof_ops {
    // groups: one node per UCS, its Z axis in POINT and a selection set of wall baselines in
    // ENAME. 1, or 0 when no plane was picked.
    int (*walls_project)(nlist* groups) = nullptr;
};
// Registering again replaces what was registered.
void roof_ops_register(const roof_ops& ops);
int roof_walls_project(nlist* groups);
