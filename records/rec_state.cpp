#include "records/rec_state.h"

std::string rec_current_style = "standard";
std::string report_last_template = "standard";
