#include "openings/op_state.h"

std::string casing_current_style = "standard";
