// State of the record and report tools that other parts of the program reset and read.
#pragma once

#include <string>

// The name of the record tool's current record style.
extern std::string rec_current_style;
// The last report template.
extern std::string report_last_template;

// Both back to their start (a part of the program session).
void rec_state_reset();
