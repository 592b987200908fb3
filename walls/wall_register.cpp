#include "walls/wall_register.h"

#include "core/pick.h"
#include "drawing/style_ops.h"
#include "walls/engine/opening_cut.h"
#include "walls/engine/opening_jambs.h"
#include "walls/engine/wall_baseline.h"
#include "walls/tool/wall_style_ops.h"

void walls_register() {
    style_kind_register(STYLE_WALL, wall_style_ops());
    pick_wall_register({.baseline = wall_get_baseline, .layer = wall_baseline_layer});
    opening_cut_register(opening_cut_side);
}
