// The walls tool: C:NRV_PLANX_WALLS, its menu of options, and the non-interactive run of a
// predefined wall that NRV_PLANX_QWALL asks for.
#pragma once

#include "ads.h"
#include "wall_engine/wall_tool.h"

#include <functional>

// The frame every entry of the tool shares: refused in paper space; the command context, the
// baseline application, the default records (add), a wall session and a tool record hung
// (marked as run by LISP when lisp is 1, prepared for adding when add is 1) with every baseline
// scanned; then the body, and all of it undone again. 1 when the body ran.
int walls_tool_frame(int lisp, int add, const std::function<void(wall_tool_rec&)>& body);
// One option's work inside an UNDO group, with the control layer unlocked and the wall styles
// loaded (with engine_styles, also the wall session's list of them). 1 when the styles could be
// loaded and the work ran.
int walls_with_styles(const std::function<void()>& op, int engine_styles = 1);
// The tool with a predefined wall name (null: the menu) and the baselines it is applied to.
void walls_command(const char* predefined, const ads_name baselines);
int cmd_walls();
