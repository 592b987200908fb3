/*
 * Gives the four steps empty bodies and the map a null start.
 */
#include "core/pending.h"

nlist* al_menu_map = nullptr;

void dwg_info_load() {}
void dwg_info_save(int) {}
void menu_load() {}
void menu_unload() {}
