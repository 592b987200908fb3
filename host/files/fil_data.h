// The host's own data folder: its linetype, hatch-pattern and unit files, the base dialog
// definitions and the base menu. By default the folder the host was built from; the console names
// the one beside its executable, so that a built tree that is moved keeps its data.
#pragma once

#include <string>

namespace planx::files {

const std::string& data_folder();
void set_data_folder(std::string folder);

// A file of the data folder by name ("acad.lin").
std::string data_file(const std::string& name);

}  // namespace planx::files
