// State of the casing tool that other parts of the program reset and read.
#pragma once

#include <string>

// The name of the casing tool's current style.
extern std::string casing_current_style;
