// A whole run of the program inside the host on script lines, with checkpoints: a line "@label"
// is no input; the dialog running when it is reached is kept under its label.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace planx::test {

// A dialog as it was at a checkpoint of a run: each keyed tile's value and whether it could be
// used.
struct dialog_state {
    std::string name;
    std::map<std::string, std::string> value;
    std::map<std::string, bool> enabled;
    std::map<std::string, std::vector<std::string>> list;
    std::map<std::string, std::vector<std::string>> slides;  // drawn into an image tile
};

// Runs the program at this path on the lines (the input's end sends it RQEND); the transcript.
std::string run_with_checkpoints(const std::string& program, const std::vector<std::string>& lines,
                                 std::map<std::string, dialog_state>& seen);

}  // namespace planx::test
