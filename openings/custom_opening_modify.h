// Changing and removing placed custom openings: the record loaded from a selection with the
// values in which the openings differ marked, the record written back into every opening (each
// keeping its own value wherever the record says it varies) with its marker, wall, parallel-line
// cut and casing kept in step, and the removal of openings with their markers and casings.
#pragma once

#include "ads.h"
#include "openings/custom_opening_work.h"

// Loads the record from the custom openings of the set (at least one).
void custom_opening_collect_values(custom_opening_work& rec, const ads_name set);
// 1 when every opening was modified, 0 at the first failure; count receives the number modified.
// Baselines whose wall must be regenerated join walls, the casings of the openings recase_set.
int custom_opening_modify_set(custom_opening_work& rec, const ads_name set, long* count, ads_name walls);
// Erases the openings of the set with their markers and casings and closes their cuts in
// parallel lines; baselines join walls. 1, or 0 at the first failure; removed receives the number
// removed.
int custom_opening_remove_set(custom_opening_work& rec, const ads_name set, ads_name walls, long* removed);
