// The other applications the host can load beside the program, as stand-ins: each answers the
// functions the program calls in it through ads_invoke and shows in ads_loaded.
#pragma once

#include <string>
#include <vector>

namespace planx::host {

// The names of the stand-ins there are ("rdx90", the rendering add-on).
std::vector<std::string> stand_in_names();

// Loads the stand-in of that name (without regard to case); false when there is none.
bool load_named_stand_in(const std::string& name);

}  // namespace planx::host
