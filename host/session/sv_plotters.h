// The plotter configurations this host has: the list in the host's data folder, read once per
// session. PLOTTER is the index of the current one and PLOTID its name; neither takes a value
// outside the list.
#pragma once

#include "host/files/plt_config.h"

#include <string_view>
#include <vector>

namespace planx::host {

const std::vector<files::PlotterDef>& sv_plotters();
// Another list for the rest of the session (a host configured with other plotters).
void sv_set_plotters(std::vector<files::PlotterDef> list);

// The index of a configuration by name (without regard to case); -1 when there is none.
int sv_plotter_index(std::string_view name);
// The current configuration (PLOTTER); null when the host has none.
const files::PlotterDef* sv_current_plotter();

}  // namespace planx::host
