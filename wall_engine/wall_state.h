// State of the wall tool that other parts of the program reset and read.
#pragma once

#include <string>

// The name of the wall tool's current style.
extern std::string wall_current_style;

// The current style back to its start and any wall session ended (a part of the program session).
void wall_state_reset();
