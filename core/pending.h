// Steps of the load, save and unload that belong to parts of the program built later: the
// drawing-info record and the menus.
// Until their owners replace them they do nothing (and say so where the user would notice).
#pragma once

#include "core/nlist.h"

// The autolayer menu map kept with the drawing-info record.
extern nlist* al_menu_map;

void dwg_info_load();
void dwg_info_save(int saving);
void menu_load();
void menu_unload();
