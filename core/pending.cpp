#include "core/pending.h"

nlist* dfl_registry = nullptr;
nlist* al_menu_map = nullptr;

void dwg_info_load() {}
void dwg_info_save(int) {}
void dfl_registry_init() {}
void menu_load() {}
void menu_unload() {}
