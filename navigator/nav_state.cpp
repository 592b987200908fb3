/*
 * Both variables start empty, and nav_state_reset empties them again.
 */
#include "navigator/nav_state.h"

std::array<std::string, 4> nav_last_choice;

std::vector<std::string> nav_clipboard;

void nav_state_reset() {
    for (std::string& s : nav_last_choice) s.clear();
    nav_clipboard.clear();
}
