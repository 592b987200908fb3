// State of the block library navigator kept with the drawing-info record.
#pragma once

#include <array>
#include <string>
#include <vector>

// The navigator's last index, division, group and view.
extern std::array<std::string, 4> nav_last_choice;

// Description lines copied in the data dialog, kept until the next copy.
extern std::vector<std::string> nav_clipboard;

// Both back to their start (a part of the program session).
void nav_state_reset();
