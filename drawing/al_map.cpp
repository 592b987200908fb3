#include "drawing/al_map.h"

nlist* al_menu_map = nullptr;
