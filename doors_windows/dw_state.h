// State of the door and window tools that other parts of the program reset and read.
#pragma once

#include <string>

// The names of the tools' current styles.
extern std::string door_current_style;
extern std::string window_current_style;

// Both back to their start (a part of the program session).
void dw_state_reset();
