// What the roof tool gives the rest of the program when it starts: the roof command and the
// walls command's projection of wall heights.

#include "app/cmdtable.h"
#include "core/tool_hooks.h"
#include "roofs/roof_tool.h"
#include "roofs/roof_walls.h"

reg_status roofs_register() {
    return reg_all({
        cmd_register("C:NRV_PLANX_ROOFS", cmd_roofs),
        tool_hooks_provide({.walls_project = walls_project}),
    });
}
