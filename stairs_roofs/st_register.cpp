#include "stairs_roofs/st_register.h"

#include "drawing/style_ops.h"
#include "stairs_roofs/roofs/roof_register.h"
#include "stairs_roofs/st_state.h"

void stairs_roofs_register() {
    style_kind_register(STYLE_STAIR, {.current_style = &stair_current_style});
    roofs_register();
}
