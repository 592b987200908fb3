#include "roofs/roof_register.h"

#include "app/cmdtable.h"
#include "core/roof_ops.h"
#include "roofs/roof_tool.h"
#include "roofs/roof_walls.h"

void roofs_register() {
    cmd_register("C:NRV_PLANX_ROOFS", cmd_roofs);
    roof_ops_register({.walls_project = walls_project});
}
