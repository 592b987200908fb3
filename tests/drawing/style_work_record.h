// The working record that the test doubles of the six styled kinds hang on cur_tool, and the
// tags they keep besides the style manager's own.
#pragma once

#include "drawing/style_kind.h"

#include <string>

namespace style_doubles {

enum {
    TAG_SIZE = 18801,          // in a style: its one size; on an insert: the opening width
    TAG_INSERT_STYLE = 12002,  // on a generated insert: its style's name
    TAG_HEIGHT = 18802,        // on a generated insert: the second size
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

}  // namespace style_doubles
