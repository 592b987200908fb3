// What the custom opening and casing tools give the rest of the program when they start: the
// casing style kind, the reader of custom opening inserts, the rebuild of casings, and their
// commands with TABSURF.

#include "app/cmdtable.h"
#include "core/program_session.h"
#include "core/tool_hooks.h"
#include "drawing/style_ops.h"
#include "opening_model/opening_data.h"
#include "opening_model/opening_read.h"
#include "openings/casings/casing_command.h"
#include "openings/casings/casing_style_ops.h"
#include "openings/custom_opening_command.h"
#include "openings/custom_opening_lisp.h"
#include "openings/custom_opening_place.h"
#include "openings/custom_opening_read.h"
#include "openings/op_state.h"
#include "openings/sweep/tabsurf.h"

reg_status openings_register() {
    return reg_all({
        program_session_part("openings", op_state_reset),
        style_kind_register(STYLE_CASING, casing_style_ops()),
        opening_reader_register(opening_kind_custom, custom_opening_read_xdata),
        tool_hooks_provide({.casings_update = [](const ads_name casings) { casings_rebuild(casings); },
                            .swaps = {.casings = casing_swap, .custom_openings = custom_opening_swap}}),
        cmd_register("C:NRV_PLANX_CASINGS", cmd_casings),
        cmd_register("NRV_PLANX_CASINGADD", nrv_planx_casingadd),
        cmd_register("C:NRV_PLANX_TABSURF", cmd_tabsurf),
        cmd_register("C:NRV_PLANX_OPENINGS", cmd_openings),
        cmd_register("NRV_PLANX_OPENINGADD", nrv_planx_openingadd),
        cmd_register("NRV_PLANX_OPENINGMOD", nrv_planx_openingmod),
    });
}
