/*
 * Defines the load and save entry points with empty bodies.
 */
#include "core/dwginfo.h"

void dwg_info_load() {}
void dwg_info_save(int) {}
