#include "walls/wall_register.h"

#include "app/cmdtable.h"
#include "app/pick.h"
#include "drawing/style_ops.h"
#include "wall_engine/opening_cut.h"
#include "wall_engine/opening_jambs.h"
#include "wall_engine/wall_baseline.h"
#include "walls/wall_command.h"
#include "walls/wall_lisp.h"
#include "walls/wall_style_ops.h"

void walls_register() {
    style_kind_register(STYLE_WALL, wall_style_ops());
    cmd_register("C:NRV_PLANX_WALLS", cmd_walls);
    cmd_register("NRV_PLANX_WALLADD", nrv_planx_walladd);
    cmd_register("NRV_PLANX_WALLBREAK", nrv_planx_wallbreak);
    cmd_register("NRV_PLANX_WALLGLUE", nrv_planx_wallglue);
    cmd_register("NRV_PLANX_WALLUPDATE", nrv_planx_wallupdate);
    cmd_register("NRV_PLANX_QWALL", nrv_planx_qwall);
    pick_wall_register({.baseline = wall_get_baseline, .layer = wall_baseline_layer});
    opening_cut_register(opening_cut_side);
}
