/*
 * Gives read errors their message text, picks the .dxf name that goes with a .dwg path, and passes
 * the layout block test on to the database code.
 */
#include "host/dxf/dxf.h"

#include <filesystem>

namespace planx::dxf {

std::string DxfError::text() const {
    if (line == 0) return message;
    return "line " + std::to_string(line) + ": " + message;
}

std::string dxf_file_name(const std::string& path) {
    std::size_t dot = path.rfind('.');
    // A dot before a slash belongs to a folder: v1.2/plan has no extension and comes back
    // unchanged.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos || path.find('\\', dot) != std::string::npos)
        return path;
    std::string ext = path.substr(dot);
    if (!db::same_name(ext, ".DWG")) return path;
    // Follow the spelling of the name given; an existing file of the other case is found too.
    std::string lower = path.substr(0, dot) + ".dxf", upper = path.substr(0, dot) + ".DXF";
    // plan.DWG tries plan.DXF first, plan.dwg tries plan.dxf; with neither on disk the first
    // choice is returned.
    bool upper_first = ext[1] == 'D';
    const std::string& first = upper_first ? upper : lower;
    const std::string& second = upper_first ? lower : upper;
    std::error_code ec;
    if (!std::filesystem::exists(first, ec) && std::filesystem::exists(second, ec)) return second;
    return first;
}

bool dxf_is_layout_block(std::string_view name) { return db::layout_block_name(name); }

}  // namespace planx::dxf
