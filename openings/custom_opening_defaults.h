// The custom-opening tool's running defaults, cstmadd.dfl: read into the record (recreated from
// the built-in values when missing, each value checked) and written from it.
#pragma once

#include "openings/custom_opening_work.h"

#include <string>

inline constexpr int custom_opening_dfl_id = 5007;

// Reads cstmadd.dfl into the record; a missing file is written from the record's values.
void custom_opening_defaults_read(custom_opening_work& rec);
// Writes the header lines and the fourteen items. 1, or 0 after the -2003 warning.
int custom_opening_defaults_write(custom_opening_work& rec, const std::string& path);
