/*
 * Returns the wall tool to its start: no session, style "standard".
 */
#include "wall_engine/wall_state.h"

#include "wall_engine/wall_session.h"

std::string wall_current_style = "standard";

void wall_state_reset() {
    wall_session_end();
    wall_current_style = "standard";
}
