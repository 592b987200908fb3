// Angle texts: the five angular modes of the host. Values are radians; the text shows the angle
// reduced into one turn, counter-clockwise from the X axis (base angle and direction belong to
// the host's angle input, not to these texts).
//   0 degrees       45.50
//   1 d/m/s         45d30'15"   precision 0 degrees, 1-2 minutes, 3-4 seconds, 5-8 decimals of seconds
//   2 grads         50.5556g
//   3 radians       0.7941r
//   4 surveyor      N 44d30' E  bearing from north or south toward east or west, in d/m/s as mode 1;
//                   "N", "E", "S", "W" alone for the four directions (unitmode 1: N44d30'E)
// A value that rounds to a full turn shows 0 ("0.0r", not "6.3r").
#pragma once

#include <string>
#include <string_view>

namespace planx::geom {

bool geom_angtos(double v, int mode, int prec, int unitmode, std::size_t max_len, std::string& out);

// Reads an angle: a plain number in the mode's unit (degrees for 0, 1 and 4, grads for 2,
// radians for 3), or in any mode a number with its unit (45d30'15", 30', 100g, 1.2r) or a
// surveyor bearing (N45d30'E, S 20 W, N). Letters in any case; the result is in [0, 2 pi).
bool geom_angtof(std::string_view text, int mode, double& v);

}  // namespace planx::geom
