// Working doubles of the six styled kinds for the style manager's tests: each kind's operations
// work on one small record hung on cur_tool, and its styles round-trip through extended data.
#pragma once

#include "drawing/style_kind.h"

#include <string>
#include <vector>

namespace style_test {

// Tags the doubles keep besides the manager's own.
enum {
    TAG_SIZE = 18801,        // in a style: its one size; on an insert: the opening width
    TAG_INSERT_STYLE = 12002,  // on a generated insert: its style's name
    TAG_HEIGHT = 18802,      // on a generated insert: the second size
};

// The working record of every kind: the descriptor and two style values.
struct work_record {
    style_kind kind;
    std::string description;
    double size = 0.0;
};

// The doubles' built-in "standard" values.
inline constexpr const char* standard_description = "built-in";
inline constexpr double standard_size = 36.0;

// The operations called, "door_style_reset" and so on, in order.
std::vector<std::string>& calls();
// What the parallel-line doubles answer, and their calls ("update sills=1" ...).
extern int parl_result;

}  // namespace style_test
