// Property lines: the labels of one surveyed segment.
#pragma once

#include "ads.h"
#include "drawing/ent.h"

#include <array>
#include <cstdint>
#include <vector>

using entity_id = std::array<int64_t, 2>;

// The labels of the segment a-b (a LINE, or the ARC of the radius), each entity made added to
// made (the chord line too), so that Undo takes back exactly these. 1, or 0 when one failed.
int propline_label(const ads_point a, const ads_point b, double radius, const ads_name segment, int is_line,
                   double height, const ent_header& line_props, std::vector<entity_id>& made);
