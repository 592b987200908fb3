// What the layout generators give the rest of the program when they start: their commands.

#include "app/cmdtable.h"
#include "core/registry.h"
#include "generators/colgrid_state.h"
#include "generators/handrail.h"
#include "generators/parking_command.h"
#include "generators/stall_rows.h"
#include "generators/steel_command.h"

// Ties the command names to their functions, and the status returned is whatever reg_all makes of
// the eight registrations. A further command of the generators needs its own line in this list,
// and the header declaring its function among the includes.
reg_status generators_register() {
    return reg_all({
        cmd_register("C:NRV_PLANX_STEEL", cmd_steel),
        cmd_register("C:NRV_PLANX_PARKING", cmd_parking),
        cmd_register("C:NRV_PLANX_PARKING_C", cmd_parking_c),
        cmd_register("C:NRV_PLANX_PARKING_CT", cmd_parking_ct),
        cmd_register("C:NRV_PLANX_TOILETS", cmd_toilets),
        cmd_register("C:NRV_PLANX_URINALS", cmd_urinals),
        cmd_register("C:NRV_PLANX_HANDRAILS", cmd_handrails),
        cmd_register("C:NRV_PLANX_COLGRID", cmd_colgrid),
    });
}
