// Linear unit texts: the five modes of the host.
//   1 scientific     1.5500E+01
//   2 decimal        15.5000
//   3 engineering    1'-3.5000"   feet and decimal inches (unitmode 1: 1'3.5000")
//   4 architectural  1'-3 1/2"    feet, inches and a fraction of 1/2^prec (unitmode 1: 1'3-1/2")
//   5 fractional     15 1/2       units and a fraction of 1/2^prec (unitmode 1: 15-1/2)
// Feet are always shown in modes 3 and 4 ("0'-6\""), inches always ("1'-0 1/2\""). Decimal places
// round to nearest with exact binary ties to even; fractions round to nearest, ties away from
// zero. A value that rounds to zero has no sign. Precision is 0..15 decimals (0..8 for the
// fraction modes, more is taken as the largest).
#pragma once

#include <string>
#include <string_view>

namespace planx::geom {

// Formats `v`; false for a mode outside 1..5, a negative precision or a value that is not
// finite. A text longer than `max_len`, or a value too large to split into exact feet, inches
// and fractions (about 9e15 steps of the last place), falls back to the scientific form.
bool geom_rtos(double v, int mode, int prec, int unitmode, std::size_t max_len, std::string& out);

// Reads a distance written in `mode`: every mode takes decimal and scientific numbers, fractions
// ("1/2") and mixed numbers ("3 1/2", "3-1/2"); modes 3 and 4 also take feet and inches
// ("5'", "5'-6\"", "5'6\"", "5'6-1/2\"", "5' 6 1/2\"", "6-1/2\"", "1'-3.5\""), a plain number
// being inches. A leading sign applies to the whole text; blanks around it are ignored.
bool geom_distof(std::string_view text, int mode, double& v);

}  // namespace planx::geom
