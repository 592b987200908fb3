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

// The path that a file the application names for reading opens (a slide, a slide library as in
// "acad(NAME)", a dialog file): the file as named when it is there, else a bare name found along
// the search path; the name as given when it is nowhere.
std::string resolve_for_reading(const std::string& name);

}  // namespace planx::host
