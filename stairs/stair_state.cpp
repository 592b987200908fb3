#include "stairs/stair_state.h"

std::string stair_current_style = "standard";
