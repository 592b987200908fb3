// Files along the host's search path: the drawing's folder, the folders set here, the install tree
// and the host's data folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace planx::host {

// Folders searched after the drawing's own (tests and the host's commands set them).
void set_search_dirs(std::vector<std::string> dirs);

// The Linux path of the file a name denotes (NAME.DWG: the NAME.DXF beside it), or none.
std::optional<std::string> find_file(const std::string& name);

}  // namespace planx::host
