#include "host/files/fil_data.h"

#include <utility>

namespace planx::files {

namespace {

// The process's configuration, like the install tree: no session's state.
std::string& folder() {
    static std::string f = PLANX_HOST_DATA;
    return f;
}

}  // namespace

const std::string& data_folder() { return folder(); }
void set_data_folder(std::string f) { folder() = std::move(f); }

std::string data_file(const std::string& name) { return folder() + "/" + name; }

}  // namespace planx::files
