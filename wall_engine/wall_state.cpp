#include "wall_engine/wall_state.h"

std::string wall_current_style = "standard";
