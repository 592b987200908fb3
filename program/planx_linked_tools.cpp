// The program core's tools: none of its own, those linked in by their test libraries.
#include "program/planx_register.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using tool_register = reg_status (*)();

// Filled while the process starts, from other files' initialisers: made on first use.
std::vector<std::pair<int, tool_register>>& linked() {
    static std::vector<std::pair<int, tool_register>> tools;
    return tools;
}

}  // namespace

void planx_link_tool(int rank, tool_register tool) {
    auto& tools = linked();
    const std::pair<int, tool_register> entry{rank, tool};
    if (std::find(tools.begin(), tools.end(), entry) != tools.end()) return;
    tools.insert(std::upper_bound(tools.begin(), tools.end(), entry,
                                  [](const auto& a, const auto& b) { return a.first < b.first; }),
                 entry);
}

reg_status planx_register_tools() {
    reg_status result = reg_status::ok;
    for (const auto& [rank, tool] : linked()) {
        const reg_status status = tool();
        if (result == reg_status::ok) result = status;
    }
    return result;
}
