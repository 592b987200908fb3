// State of the casing tool that other parts of the program reset and read.
#pragma once

#include <string>

// The name of the casing tool's current style.
extern std::string casing_current_style;

// The current style and the mesh being built back to their start (a part of the program session).
void op_state_reset();
