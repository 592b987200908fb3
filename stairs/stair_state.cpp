/*
 * Holds the current style's name, which starts and resets as "standard".
 */
#include "stairs/stair_state.h"

std::string stair_current_style = "standard";

void stair_state_reset() { stair_current_style = "standard"; }
