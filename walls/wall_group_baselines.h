// The complete baselines among the entities of a set (a group also holds opening markers and may
// hold LINEs not yet taken up as walls).
#pragma once

#include "ads.h"

#include <array>
#include <cstdint>
#include <vector>

using ename_id = std::array<int64_t, 2>;

// In set order.
std::vector<ename_id> group_baselines(const ads_name set);
