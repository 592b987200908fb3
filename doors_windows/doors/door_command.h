// The door command C:NRV_PLANX_DOORS, NRV_PLANX_QDOOR, their menu and subcommands, and the 2D/3D
// swap of doors for the drafting utilities.
#pragma once

#include "ads.h"
#include "doors_windows/doors/door_tool.h"

// The door tool with a predefined door name (placed once, without the menu) or none (the menu).
int door_tool(const char* predefined);
int cmd_doors();
int nrv_planx_qdoor();

// The subcommands, on the record hung; walls collects the baselines to regenerate.
void door_cmd_add(const ads_name walls);
void door_cmd_modify(const ads_name walls);
void door_cmd_update(const ads_name walls);
void door_cmd_remove(const ads_name walls);
void door_cmd_styles(const ads_name walls);
void door_cmd_predefined(const ads_name walls, const char* name);
void door_cmd_debug();

// Rebuilds the doors of the set for the current display settings and styles, then their walls
// and casings.
void door_swap(const ads_name doors);

// The door default records when records go on new objects (none otherwise).
void door_load_default_records(door_tool_rec& rec);
// Stores the size boxes into their defaults and writes dooradd.dfl's running copy.
void door_defaults_store(door_tool_rec& rec);
// Saves the door styles after adding: the whole mesh when a style was created or imported, else
// the generated-block lists.
void door_styles_save(door_tool_rec& rec, int imported);
