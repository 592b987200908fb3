// Predefined walls: small data files (template\predfn\NAME.pdl) naming a wall style and two
// heights in inches, and the adding of walls with them.
#pragma once

#include "ads.h"

#include <string>

// What a predefined wall file gives; a value the file lacks stays unset.
struct predefined_wall {
    std::string style;
    double start_height = 0.0, end_height = 0.0;  // drawing units
    int has_style = 0, has_start = 0, has_end = 0;
};

// 1 when the name can be a predefined wall's: a base name of letters, digits, "_" and "-".
int predefined_wall_name_ok(const std::string& name);
// Reads the file of that name. 0 after the alert when the name is not a plain base name, the
// directory or file is missing, or after the warning when it cannot be read.
int predefined_wall_read(const std::string& name, predefined_wall& out);
// The file's STYLE (blanks removed), START_HT and END_HT (inches, in drawing units; a value that
// is not a height above 0 is ignored). 1, or 0 after the warning when it cannot be read.
int predefined_wall_read_file(const std::string& path, predefined_wall& out);
// Adds walls with the predefined wall to the baselines of the set (an empty or null set: asks to
// select or draw) and keeps its heights as the running defaults.
void walls_from_predefined(const char* name, const ads_name baselines);
