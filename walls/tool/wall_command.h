// The walls tool: C:NRV_PLANX_WALLS, its menu of options, and the non-interactive run of a
// predefined wall that NRV_PLANX_QWALL asks for.
#pragma once

#include "ads.h"

// The tool with a predefined wall name (null: the menu) and the baselines it is applied to.
void walls_command(const char* predefined, const ads_name baselines);
int cmd_walls();
