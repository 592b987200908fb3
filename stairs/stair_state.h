// State of the stair tool that other parts of the program reset and read.
#pragma once

#include <string>

// The name of the stair tool's current style.
extern std::string stair_current_style;

// Back to its start (a part of the program session).
void stair_state_reset();
