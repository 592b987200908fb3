// What the wall tool gives the rest of the program when it starts: its style kind, its command
// and LISP functions, and the lookup of the wall an entity belongs to.

#include "app/cmdtable.h"
#include "core/program_session.h"
#include "core/tool_hooks.h"
#include "drawing/style_ops.h"
#include "wall_engine/wall_baseline.h"
#include "wall_engine/wall_state.h"
#include "walls/wall_command.h"
#include "walls/wall_lisp.h"
#include "walls/wall_style_ops.h"

reg_status walls_register() {
    return reg_all({
        program_session_part("wall engine", wall_state_reset),
        style_kind_register(STYLE_WALL, wall_style_ops()),
        cmd_register("C:NRV_PLANX_WALLS", cmd_walls),
        cmd_register("NRV_PLANX_WALLADD", nrv_planx_walladd),
        cmd_register("NRV_PLANX_WALLBREAK", nrv_planx_wallbreak),
        cmd_register("NRV_PLANX_WALLGLUE", nrv_planx_wallglue),
        cmd_register("NRV_PLANX_WALLUPDATE", nrv_planx_wallupdate),
        cmd_register("NRV_PLANX_QWALL", nrv_planx_qwall),
        tool_hooks_provide({.wall_baseline = wall_get_baseline, .wall_layer = wall_baseline_layer}),
    });
}
