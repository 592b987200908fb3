// State of the wall tool that other parts of the program reset and read.
#pragma once

#include <string>

// The name of the wall tool's current style.
extern std::string wall_current_style;
