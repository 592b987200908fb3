// Texts to numbers in the drawing's units: a unit mode of -1 means the current one (lunits,
// aunits), as ads_distof and ads_angtof take it.
#pragma once

#include <string_view>

namespace planx::host {

bool sv_distof(std::string_view text, int unit, double& value);
bool sv_angtof(std::string_view text, int unit, double& value);

}  // namespace planx::host
