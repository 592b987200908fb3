#include "openings/op_register.h"

#include "core/cmdtable.h"
#include "drawing/style_ops.h"
#include "openings/custom_opening_read.h"
#include "openings/op_state.h"
#include "openings/sweep/tabsurf.h"
#include "walls/engine/opening_data.h"
#include "walls/engine/opening_read.h"

void openings_register() {
    style_kind_register(STYLE_CASING, {.current_style = &casing_current_style});
    opening_reader_register(opening_kind_custom, custom_opening_read_xdata);
    cmd_register("C:NRV_PLANX_TABSURF", cmd_tabsurf);
}
