// Opening markers and inserts as pairs: the primitive blocks of markers and the renaming of their
// older names, the direction of an opening's wall, and the operations that keep the links between
// marker, insert, casing and baseline whole when an opening is rebound, copied, flipped or
// deleted.
#pragma once

#include "ads.h"

// Defines "_NRV_PX_OPEN" and "_NRV_PX_SWING" in world coordinates, each only when the drawing has
// no block of that name. 1 when both are there, 0 at the first entity that cannot be made.
int opening_make_primitive_blocks();
// Renames the older blocks "_NRV_PLANX_PRIM_OPENING" and "_NRV_PLANX_DOOR_SWING" to their new
// names, each only when the drawing has the old name and not the new one.
void opening_rename_old_blocks();

// The direction (start to end, in the UCS) of the baseline named by the entity's _NRV_PLANX
// 13000; 0.0 when there is none or it cannot be read.
double opening_baseline_angle(const ads_name opening);

// Names the baseline in the marker's 13000, then in its insert's (through 18807) and in the
// insert's live casing's. 1 when marker and insert were written; 0 when the marker has no marker
// data, its insert link is missing or dead, or a write fails.
int opening_rebind_baseline(const ads_name marker, const char* baseline_handle);
// Copies an opening (marker, insert and casing when it has a live one) moved along the
// displacement: the distance from each point in the direction from start to end, keeping slope.
// The copies name the new baseline and each other; the new marker joins the set. 1, or 0 with
// every copy made so far deleted. Points are taken in the current UCS.
int opening_copy_displaced(const ads_name marker, ads_name collect, const char* baseline_handle,
                           const ads_point from, const ads_point to, double distance);
// After a baseline was reversed: moves the marker's insert by twice its offset in wall (18809) to
// the left of the baseline's new direction.
void opening_flip_in_wall_offset(const ads_name marker);
// Deletes an opening: the marker leaves the set, then its insert's casing, the insert and the
// marker are erased (the links that are dead are skipped). Gives 1.
int marker_erase(const ads_name marker, const ads_name set);
