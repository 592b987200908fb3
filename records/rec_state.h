// State of the record and report tools that other parts of the program reset and read.
#pragma once

#include <string>

// The name of the record tool's current record style.
extern std::string rec_current_style;
// The last report template.
extern std::string report_last_template;
