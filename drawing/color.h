// Colour numbers (0 BYBLOCK, 1 to 255, 256 BYLAYER) and the texts they are shown and stored as.
#pragma once

#include <string>

// The text of a colour number (its absolute value); with names, 1 to 7 as "1-RED" ... "7-WHITE".
// Returns 1.
int color_to_text(int color, std::string& out, int with_names);
// The number of a colour text, compared without regard to case; otherwise the value of the
// text's leading digits. Returns 1; a text that gives 0 and is not "0" sets -1 and returns 0.
int color_from_text(const char* text, int* out);
