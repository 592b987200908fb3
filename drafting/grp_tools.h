// The polyline group tools GRP_CURVE and GRP_JOIN.
#pragma once

#include "ads.h"

#include <string>

// Joins the set's lines, arcs and polylines per plane into polylines of the width (closed when
// close is "Yes") and turns its circles into doughnuts of it. 1, or 0 after a refused command.
int grp_join_groups(const ads_name ss, const std::string& close, double width);

int cmd_grp_curve();
int cmd_grp_join();
