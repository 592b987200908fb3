// The entities generated from a baseline (wall_entity): their extended data, and the list of
// their handles that the baseline keeps under 13001.
#pragma once

#include "ads.h"

#include <string>
#include <vector>

// Appends the _NRV_PLANX data of a wall entity to the chain: kind "WALL" and the baseline's
// handle, and for a LINE of a 2D wall its role (wall_line_role; -1 for none).
void wall_entity_xdata(resbuf** chain, const char* baseline_handle, int role);
// Reads that data back: the baseline's handle ("0" or missing: empty) and the role (-1 when the
// entity has none). 1 when the chain is a wall entity's.
int wall_entity_read(resbuf* xdata, std::string& baseline_handle, int* role);

// The handles a baseline's chain lists under 13001, newest first; a missing list gives none.
void generated_handles_read(resbuf* xdata, std::vector<std::string>& handles);
// Replaces the list in the chain; an empty one removes the tag.
void generated_handles_write(resbuf** chain, const std::vector<std::string>& handles);

// Puts the handle first in the baseline's 13001 list and writes the baseline back (a locked layer
// is unlocked for the change). 1, or 0 when the baseline has no baseline data or the write fails.
int baseline_add_wall_entity(const ads_name baseline, const char* handle);
// Erases every still existing entity listed under the baseline's 13001 and writes the baseline
// back without the list. A baseline without baseline data is left alone (1). 0 when the write
// fails.
int baseline_erase_wall(const ads_name baseline);
