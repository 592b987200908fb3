/*
 * Holds both tools' current style names, which start and reset as "standard".
 */
#include "doors_windows/dw_state.h"

std::string door_current_style = "standard";
std::string window_current_style = "standard";

void dw_state_reset() {
    door_current_style = "standard";
    window_current_style = "standard";
}
