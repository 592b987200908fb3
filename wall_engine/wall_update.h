// The one entry of wall regeneration: every tool that changes what shapes a wall hands the
// baselines it touched to walls_update, which follows the wallauto setting (unless forced), opens
// the wall session and regenerates each touched group in a UCS of its normal.
#pragma once

#include "ads.h"

// Regenerates the walls of the baselines of the set (other entities are ignored), with UNDO group
// marks around the whole update when undo_group is 1. Gives 1 whatever happened; never runs inside
// another wall session.
int walls_update(const ads_name set, int undo_group, int force);
