// What the door and window tools give the rest of the program when it starts: their style kinds,
// the readers of their inserts, and the re-cut of openings in plain parallel lines.

#include "app/cmdtable.h"
#include "core/program_session.h"
#include "core/tool_hooks.h"
#include "doors_windows/doors/door_command.h"
#include "doors_windows/doors/door_lisp.h"
#include "doors_windows/doors/door_read.h"
#include "doors_windows/doors/door_style_ops.h"
#include "doors_windows/dw_state.h"
#include "doors_windows/windows/window_command.h"
#include "doors_windows/windows/window_lisp.h"
#include "doors_windows/windows/window_read.h"
#include "doors_windows/windows/window_style_ops.h"
#include "drawing/style_ops.h"
#include "opening_model/opening_data.h"
#include "opening_model/opening_read.h"
#include "opening_model/parl_recut.h"

// The entries are calls inside a braced list, so they run from top to bottom and have all returned
// before reg_all receives their statuses; a failed status from one does not keep the later ones
// from running. Command names are the strings the functions are registered under, so renaming a
// C++ function leaves its command name unchanged. In tool_hooks_provide the members are set by
// name, which C++ requires to follow their declaration order, and a member left out takes its
// default. A new style kind or reader needs its own entry here.
reg_status doors_windows_register() {
    return reg_all({
        program_session_part("doors and windows", dw_state_reset),
        style_kind_register(STYLE_DOOR, door_style_ops()),
        style_kind_register(STYLE_WINDOW, window_style_ops()),
        opening_reader_register(opening_kind_door, door_read_xdata),
        opening_reader_register(opening_kind_window, window_read_xdata),
        cmd_register("NRV_PLANX_WINADD", nrv_planx_winadd),
        cmd_register("NRV_PLANX_WINMOD", nrv_planx_winmod),
        tool_hooks_provide({.parl_update = parl_opening_update,
                            .parl_casing_recut = parl_opening_casing_recut,
                            .swaps = {.doors = door_swap, .windows = window_swap}}),
        cmd_register("C:NRV_PLANX_WINDOWS", cmd_windows),
        cmd_register("NRV_PLANX_QWINDOW", nrv_planx_qwindow),
        cmd_register("C:NRV_PLANX_DOORS", cmd_doors),
        cmd_register("NRV_PLANX_QDOOR", nrv_planx_qdoor),
        cmd_register("NRV_PLANX_DOORADD", nrv_planx_dooradd),
        cmd_register("NRV_PLANX_DOORMOD", nrv_planx_doormod),
    });
}
