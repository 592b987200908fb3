// Working doubles of the six styled kinds for the style manager's tests: each kind's operations
// work on one small record hung on cur_tool, and its styles round-trip through extended data.
#pragma once

#include "drawing/style_work_record.h"

#include <string>
#include <vector>

namespace style_test {

using namespace style_doubles;

// The operations called, "door_style_reset" and so on, in order.
std::vector<std::string>& calls();
// What the parallel-line doubles answer, and their calls ("update sills=1" ...).
extern int parl_result;

}  // namespace style_test
