/*
 * Holds the one shared list of menu ties, empty at start.
 */
#include "drawing/al_map.h"

nlist_ptr al_menu_map;
