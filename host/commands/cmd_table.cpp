/*
 * Pairs command names with the coroutines that run them, one row per name, and hands the rows out
 * as a read-only span; a row that leaves out its flags takes the defaults of CommandDef.
 */
#include "host/commands/cmd_table.h"

namespace planx::host::cmd {

// REDO, U and UNDO are the rows whose first flag is false. The second flag can only be given after
// the first, which is why rows such as COPY and MOVE spell out both.
std::span<const CommandDef> cmd_table() {
    // Static because the returned span only points at the rows. They stand in character order, and
    // DONUT and DOUGHNUT are two names for one function.
    static const CommandDef table[] = {
        {"-BOUNDARY", cmd_boundary, true, true},
        {"3DFACE", cmd_3dface},
        {"ARC", cmd_arc},
        {"AREA", cmd_area},
        {"ARRAY", cmd_array, true, true},
        {"BLOCK", cmd_block},
        {"CHPROP", cmd_chprop},
        {"CIRCLE", cmd_circle},
        {"COPY", cmd_copy, true, true},
        {"DDATTE", cmd_ddatte},
        {"DDLMODES", cmd_ddlmodes},
        {"DIM", cmd_dim},
        {"DIM1", cmd_dim1, true, true},
        {"DIVIDE", cmd_divide},
        {"DONUT", cmd_doughnut},
        {"DOUGHNUT", cmd_doughnut},
        {"DTEXT", cmd_dtext},
        {"DVIEW", cmd_dview},
        {"ERASE", cmd_erase},
        {"EXPLODE", cmd_explode, true, true},
        {"HANDLES", cmd_handles},
        {"HATCH", cmd_hatch, true, true},
        {"INSERT", cmd_insert},
        {"LAYER", cmd_layer},
        {"LINE", cmd_line},
        {"LINETYPE", cmd_linetype},
        {"MENULOAD", cmd_menuload},
        {"MENUUNLOAD", cmd_menuunload},
        {"MINSERT", cmd_minsert},
        {"MIRROR", cmd_mirror, true, true},
        {"MOVE", cmd_move, true, true},
        {"MSLIDE", cmd_mslide},
        {"MSPACE", cmd_mspace},
        {"PLINE", cmd_pline},
        {"POINT", cmd_point},
        {"PSPACE", cmd_pspace},
        {"REDO", cmd_redo, false},
        {"REGEN", cmd_regen},
        {"RENAME", cmd_rename},
        {"SELECT", cmd_select},
        {"TEXT", cmd_text},
        {"U", cmd_u, false},
        {"UCS", cmd_ucs},
        {"UNDO", cmd_undo, false},
        {"VSLIDE", cmd_vslide},
        {"WBLOCK", cmd_wblock},
        {"ZOOM", cmd_zoom},
    };
    return table;
}

}  // namespace planx::host::cmd
