#include "walls/wall_register.h"

#include "core/pick.h"
#include "drawing/style_ops.h"
#include "walls/wall_baseline.h"
#include "walls/wall_state.h"

void walls_register() {
    style_kind_register(STYLE_WALL, {.current_style = &wall_current_style});
    pick_wall_register({.baseline = wall_get_baseline, .layer = wall_baseline_layer});
}
