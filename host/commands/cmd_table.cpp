#include "host/commands/cmd_table.h"

namespace planx::host::cmd {

std::span<const CommandDef> cmd_table() {
    static const CommandDef table[] = {
        {"3DFACE", cmd_3dface},
        {"ARC", cmd_arc},
        {"BLOCK", cmd_block},
        {"CIRCLE", cmd_circle},
        {"DDATTE", cmd_ddatte},
        {"DDLMODES", cmd_ddlmodes},
        {"DONUT", cmd_doughnut},
        {"DOUGHNUT", cmd_doughnut},
        {"DTEXT", cmd_dtext},
        {"HANDLES", cmd_handles},
        {"INSERT", cmd_insert},
        {"LAYER", cmd_layer},
        {"LINE", cmd_line},
        {"LINETYPE", cmd_linetype},
        {"MENULOAD", cmd_menuload},
        {"MENUUNLOAD", cmd_menuunload},
        {"MINSERT", cmd_minsert},
        {"MSPACE", cmd_mspace},
        {"PLINE", cmd_pline},
        {"POINT", cmd_point},
        {"PSPACE", cmd_pspace},
        {"REGEN", cmd_regen},
        {"RENAME", cmd_rename},
        {"TEXT", cmd_text},
        {"U", cmd_u, false},
        {"UCS", cmd_ucs},
        {"UNDO", cmd_undo, false},
        {"WBLOCK", cmd_wblock},
        {"ZOOM", cmd_zoom},
    };
    return table;
}

}  // namespace planx::host::cmd
