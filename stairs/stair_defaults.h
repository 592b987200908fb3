// The stair tool's running defaults, stairadd.dfl (id 5004): total rise and tread run, direction,
// total risers and the ranges of tread rise and tread run, lengths in inches and millimetres.
#pragma once

#include <string>

inline constexpr int stair_defaults_id = 5004;

// The built-in values.
void stair_defaults_reset();
// Reads the file by the read path of id 5004; a missing file is recreated from the current
// defaults.
void stair_defaults_read();
// 1, or 0 after the -2003 warning.
int stair_defaults_write(const std::string& path);
// The defaults of the drawing's unit system into the values, converted to the base unit.
void stair_defaults_to_values();
// Total rise and tread run back into the defaults of the drawing's unit system.
void stair_values_to_defaults();
