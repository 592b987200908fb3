#include "core/menu.h"

void menu_load() {}
void menu_unload() {}
