// The tie of menus to layer listings in this drawing: {STR1 menu base name, STR2 listing name
// without extension}, in menu-name order; kept in the drawing-info record.
#pragma once

#include "core/nlist.h"
#include "core/owned.h"

extern nlist_ptr al_menu_map;
