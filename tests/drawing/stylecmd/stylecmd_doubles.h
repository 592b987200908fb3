// Working doubles of the six styled kinds for the style commands' tests: each kind's operations
// work on one small record hung on cur_tool; styles round-trip through extended data and through
// style files of two keys, and each kind's merge part runs the shared merge steps.
#pragma once

#include "drawing/style_work_record.h"

#include <string>
#include <vector>

namespace stylecmd_test {

using namespace style_doubles;

// The operations called ("door_style_merge", "door update 1", ...), in order.
std::vector<std::string>& calls();
// The wall and record styles their tools report as used by some object.
std::vector<std::string>& styles_in_use();
// When set, the write-file and read-file operations fail.
extern int refuse_files;

}  // namespace stylecmd_test
