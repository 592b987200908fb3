// State of the block library navigator kept with the drawing-info record.
#pragma once

#include <array>
#include <string>

// The navigator's last index, division, group and view.
extern std::array<std::string, 4> nav_last_choice;
