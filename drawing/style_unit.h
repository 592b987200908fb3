// Style values between units: the unit choice of a styles dialog, and the factor from a style's
// unit to the drawing's base unit.
#pragma once

#include <string>

// Units by their position in baseunits. factor converts a value of the old unit into the new
// one, format receives the new unit's conversion format, unit_pos becomes new_pos; 1. Either
// unit missing or no conversion: the alert and 0.
int style_change_unit(std::string& unit_pos, const char* new_pos, double* factor, int* format);
// The factor from the style's unit (the baseunits entry at unit_pos, "in" when none) to the base
// unit.
void style_unit_factor(const char* style_name, const char* unit_pos, double* factor);
