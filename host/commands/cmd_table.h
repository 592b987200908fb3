// The host commands the interpreter knows, one function per command (each in its own file).
#pragma once

#include "host/commands/cmd_core.h"

#include <span>

namespace planx::host::cmd {

// A declaration below gives a command no name by itself; the name comes from a row of this table.
// The span stays valid after the call, since the array behind it is static.
std::span<const CommandDef> cmd_table();

Task cmd_undo(Ctx& c);
Task cmd_u(Ctx& c);
Task cmd_redo(Ctx& c);
Task cmd_ucs(Ctx& c);
Task cmd_layer(Ctx& c);
Task cmd_linetype(Ctx& c);
Task cmd_handles(Ctx& c);
Task cmd_rename(Ctx& c);
Task cmd_ddlmodes(Ctx& c);
Task cmd_ddatte(Ctx& c);
Task cmd_help(Ctx& c);
Task cmd_menuload(Ctx& c);
Task cmd_menuunload(Ctx& c);
Task cmd_regen(Ctx& c);
Task cmd_mslide(Ctx& c);
Task cmd_vslide(Ctx& c);
Task cmd_zoom(Ctx& c);
// Fails unless TILEMODE is 0, and changes nothing when cvport is already other than 1.
Task cmd_mspace(Ctx& c);
Task cmd_pspace(Ctx& c);
Task cmd_line(Ctx& c);
Task cmd_pline(Ctx& c);
Task cmd_arc(Ctx& c);
Task cmd_circle(Ctx& c);
Task cmd_doughnut(Ctx& c);
Task cmd_point(Ctx& c);
Task cmd_3dface(Ctx& c);
Task cmd_text(Ctx& c);
// Runs the same sequence as cmd_text, but keeps asking for lines until an empty answer.
Task cmd_dtext(Ctx& c);
Task cmd_insert(Ctx& c);
Task cmd_minsert(Ctx& c);
Task cmd_block(Ctx& c);
Task cmd_wblock(Ctx& c);
Task cmd_erase(Ctx& c);
Task cmd_move(Ctx& c);
Task cmd_copy(Ctx& c);
Task cmd_chprop(Ctx& c);
Task cmd_select(Ctx& c);
Task cmd_area(Ctx& c);
Task cmd_mirror(Ctx& c);
Task cmd_array(Ctx& c);
Task cmd_explode(Ctx& c);
Task cmd_divide(Ctx& c);
Task cmd_hatch(Ctx& c);
Task cmd_boundary(Ctx& c);
Task cmd_dim(Ctx& c);
Task cmd_dim1(Ctx& c);
Task cmd_dview(Ctx& c);
Task cmd_mview(Ctx& c);
Task cmd_vpoint(Ctx& c);
Task cmd_vplayer(Ctx& c);
Task cmd_pedit(Ctx& c);
// Undo inside the command rolls the journal back to the savepoint taken before the last successful
// trim.
Task cmd_trim(Ctx& c);
Task cmd_fillet(Ctx& c);
// Only the last window given while selecting counts; without one nothing is stretched.
Task cmd_stretch(Ctx& c);
Task cmd_plot(Ctx& c);
Task cmd_hide(Ctx& c);
Task cmd_shade(Ctx& c);
Task cmd_xref(Ctx& c);
// Commands that only start interactive work (cmd_starter.cpp).
Task cmd_3dpoly(Ctx& c);
Task cmd_attdef(Ctx& c);
// Shows hpang in degrees, converted from radians, before it waits for answers.
Task cmd_bhatch(Ctx& c);
Task cmd_ellipse(Ctx& c);
Task cmd_leader(Ctx& c);
Task cmd_mline(Ctx& c);
Task cmd_mtext(Ctx& c);
Task cmd_pface(Ctx& c);
Task cmd_ray(Ctx& c);
Task cmd_region(Ctx& c);
Task cmd_shape(Ctx& c);
Task cmd_solid(Ctx& c);
Task cmd_spline(Ctx& c);
Task cmd_tolerance(Ctx& c);
Task cmd_trace(Ctx& c);
Task cmd_xline(Ctx& c);

}  // namespace planx::host::cmd
