// What the stair tool gives the rest of the program when it starts: its command and the stair
// style kind's operations.

#include "app/cmdtable.h"
#include "drawing/style_ops.h"
#include "stairs/stair_command.h"
#include "stairs/stair_state.h"
#include "stairs/stair_style.h"

reg_status stairs_register() {
    return reg_all({
        cmd_register("C:NRV_PLANX_STAIRS", cmd_stairs),
        style_kind_register(STYLE_STAIR, {.reset = stair_style_reset,
                                          .from_xdata = stair_style_from_xdata,
                                          .to_xdata = stair_style_to_xdata,
                                          .write_file = stair_style_write_file,
                                          .read_file = stair_style_read_file,
                                          .index_block = stair_style_index_block,
                                          .merge = stair_style_merge,
                                          .save_mesh = stair_style_save_mesh,
                                          .current_style = &stair_current_style}),
    });
}
