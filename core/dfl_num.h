// Numbers read from the program's text files and typed in its boxes: what is too large for the
// geometry built from it is refused where it enters, with one warning form for every reader.
#pragma once

#include <string_view>

// Largest magnitude of a real taken from a file or a box: the squares and products the geometry
// makes of it stay finite.
constexpr double real_bound = 1.0e10;

// 1 when v is finite and within real_bound.
bool real_in_bounds(double v);
// The number at the start of text (blanks skipped, trailing text ignored, as atof reads it).
// False when there is no number, or it is not finite or beyond real_bound; out is then unchanged.
bool dfl_real_parse(std::string_view text, double& out);
// The integer at the start of text; false when there is none or it does not fit an int.
bool dfl_int_parse(std::string_view text, int& out);
// The two bracketed numbers "[a][b]" of a defaults file; false, both unchanged, when either is
// refused by dfl_real_parse.
bool dfl_pair_parse(std::string_view value, double& first, double& second);
// "\nWARNING: Value out of range for \"KEY\" in WHAT \"PATH\", ignored ..." (what names the
// kind of file, "style file", "defaults file" ...).
void dfl_warn_value(std::string_view key, std::string_view what, std::string_view path);
