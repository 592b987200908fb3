/*
 * Holds the program-wide current stair style name, "standard" at start.
 */
#include "stairs_roofs/st_state.h"

std::string stair_current_style = "standard";
