// Steps of the load, save and unload that belong to parts of the program built later: the
// drawing-info record, the running-defaults registry and the menus.
// Until their owners replace them they do nothing (and say so where the user would notice).
#pragma once

#include "core/nlist.h"

// The running-defaults registry (files by id with their temporary copies; STR3 the copy).
extern nlist* dfl_registry;
// The autolayer menu map kept with the drawing-info record.
extern nlist* al_menu_map;

void dwg_info_load();
void dwg_info_save(int saving);
void dfl_registry_init();
void menu_load();
void menu_unload();
