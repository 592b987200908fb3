// The wall functions for LISP programs: adding walls, breaking and gluing them, updating them and
// adding walls from a predefined wall.
#pragma once

#include "ads.h"
#include "wall_engine/baseline_group.h"

// NRV_PLANX_WALLADD (style start_height end_height [baselines]) -> no value.
int nrv_planx_walladd();
// NRV_PLANX_WALLBREAK (baseline point [point2]) -> (baseline new-baseline-or-nil) or nil.
int nrv_planx_wallbreak();
// NRV_PLANX_WALLGLUE (baseline1 point1 baseline2 point2) -> (baseline1 baseline2) or nil.
int nrv_planx_wallglue();
// NRV_PLANX_WALLUPDATE (selection [undo_group] [force]) -> 1 or nil.
int nrv_planx_wallupdate();
// NRV_PLANX_QWALL (predefined-wall-name [baselines]) -> no value.
int nrv_planx_qwall();

// The baseline of any part of a wall, as a group of one. 0 with the message for an entity of no
// wall or a wall on a locked layer.
int wall_api_baseline(const ads_name entity, baseline_groups& groups);
