#include "navigator/nav_state.h"

std::array<std::string, 4> nav_last_choice;

std::vector<std::string> nav_clipboard;
