// The entities generated from a baseline (wall_entity): their extended data, and the list of
// their handles that the baseline keeps under 13001.
#pragma once

#include "ads.h"

#include <functional>
#include <string>
#include <vector>

struct wall_line;

// Appends the _NRV_PLANX data of a wall entity to the chain: kind "WALL" and the baseline's
// handle, and for a LINE of a 2D wall its role (wall_line_role; -1 for none).
void wall_entity_xdata(resbuf** chain, const char* baseline_handle, int role);
// Reads that data back: the baseline's handle ("0" or missing: empty) and the role (-1 when the
// entity has none). 1 when the chain is a wall entity's.
int wall_entity_read(resbuf* xdata, std::string& baseline_handle, int* role);

// The handles a baseline's chain lists under 13001, newest first; a missing list gives none.
void generated_handles_read(resbuf* xdata, std::vector<std::string>& handles);
// The same from the tag's item, found already (null when there is none).
void generated_handles_read_at(resbuf* tag_item, std::vector<std::string>& handles);
// Replaces the list in the chain; an empty one removes the tag.
void generated_handles_write(resbuf** chain, const std::vector<std::string>& handles);

// Puts the handle first in the baseline's 13001 list and writes the baseline back (a locked layer
// is unlocked for the change). 1, or 0 when the baseline has no baseline data or the write fails.
int baseline_add_wall_entity(const ads_name baseline, const char* handle);
// Erases every still existing entity listed under the baseline's 13001 and writes the baseline
// back without the list. A baseline without baseline data is left alone (1). 0 when the write
// fails.
int baseline_erase_wall(const ads_name baseline);

// baseline_erase_wall while regenerating: the list is written later, once, with the wall's new
// list (baseline_store_handles), or by baseline_erase_flush when the wall is not drawn.
int baseline_erase_wall_deferred(const ads_name baseline);
// Writes the baseline of a deferred erase that no new list took up. 0 when the write fails.
int baseline_erase_flush();

// Changes the entity's data of one application in place (the data made when it has none) and
// writes the entity back, a locked layer unlocked for the change. 1, or 0 when it cannot be read
// or written.
int xdata_update(const ads_name e, const char* app, const std::function<void(resbuf** xdata)>& change);
// The same for a baseline's _NRV_PLANX_BASELINE data.
int baseline_xdata_update(const ads_name baseline, const std::function<void(resbuf** xdata)>& change);
// Replaces the baseline's 13001 list by the handles the session collected for the wall just
// drawn (with the baseline's own handle when its wall_line left that to now); the session's list
// is emptied either way. 0 after the alert when the baseline's data
// cannot be read, or when it cannot be written (then the entities listed are erased, so that
// none is left that no baseline names).
int baseline_store_handles(const ads_name baseline);
// A complete baseline whose 13001 list is missing (its extended data cut short) may still have
// a wall drawn: the wall entities that name it are listed under 13001 again, with a warning, so
// that the next drawing replaces them and does not draw the wall beside them. The number found
// (0: none, nothing written).
int baseline_relist_lost(const ads_name baseline, const std::string& handle);
// Erases every still existing entity of the list.
void wall_handles_erase(const std::vector<std::string>& handles);
// baseline_erase_wall of the wall's baseline, and with neighbours set of the baseline of every
// wall that meets it. 0 at the first failure.
int wall_erase_generated(const wall_line& w, int neighbours);
