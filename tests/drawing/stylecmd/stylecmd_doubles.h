// Working doubles of the six styled kinds for the style commands' tests: each kind's operations
// work on one small record hung on cur_tool; styles round-trip through extended data and through
// style files of two keys, and each kind's merge part runs the shared merge steps.
#pragma once

#include "drawing/style_kind.h"

#include <string>
#include <vector>

namespace stylecmd_test {

// Tags the doubles keep besides the manager's own.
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

// The operations called ("door_style_merge", "door update 1", ...), in order.
std::vector<std::string>& calls();
// The wall and record styles their tools report as used by some object.
std::vector<std::string>& styles_in_use();
// When set, the write-file and read-file operations fail.
extern int refuse_files;

}  // namespace stylecmd_test
