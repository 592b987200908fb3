// Finding files along the host's search path: the drawing's folder, folders the host is given, the
// install tree and the host's own data folder. A name with a folder in it is looked up as given. A
// NAME.DWG is found as the NAME.DXF beside it; ads_findfile answers under the name asked for.
#include "host/session/in_findfile.h"

#include "ads.h"
#include "host/files/fil_data.h"
#include "host/session/host_session.h"
#include "host/session/host_state.h"
#include "host/session/link_session.h"
#include "platform/fs/fs_file.h"
#include "platform/fs/fs_path.h"

#include <cstring>
#include <filesystem>

namespace planx::host {

namespace {

struct SearchDirs {
    std::vector<std::string> dirs;
};

std::vector<std::string>& search_dirs() { return session().part<SearchDirs>().dirs; }

bool has_folder(const std::string& name) { return name.find_first_of("\\/:") != std::string::npos; }

std::string parent_of(const std::string& path) {
    if (path.empty()) return {};
    auto resolved = fs::resolve(path);
    return std::filesystem::path(resolved ? *resolved : path).parent_path().string();
}

bool ends_with_dwg(const std::string& name) { return name.size() > 4 && fs::iequal(name.substr(name.size() - 4), ".DWG"); }

std::optional<std::string> existing_file(const std::string& candidate) {
    if (!fs::is_file(candidate)) return std::nullopt;
    return fs::resolve(candidate);
}

// The file a candidate names, a .DWG also as its .DXF.
std::optional<std::string> lookup(const std::string& candidate) {
    if (auto p = existing_file(candidate)) return p;
    if (!ends_with_dwg(candidate)) return std::nullopt;
    return existing_file(candidate.substr(0, candidate.size() - 4) + ".DXF");
}

}  // namespace

void set_search_dirs(std::vector<std::string> dirs) { search_dirs() = std::move(dirs); }

std::optional<std::string> find_file(const std::string& name) {
    if (name.empty()) return std::nullopt;
    if (has_folder(name)) return lookup(name);
    std::vector<std::string> dirs = {parent_of(drawing_path())};
    dirs.insert(dirs.end(), search_dirs().begin(), search_dirs().end());
    dirs.push_back(parent_of(program_path()));
    dirs.push_back(files::data_folder());
    for (const std::string& dir : dirs) {
        if (dir.empty()) continue;
        std::string p = dir;
        if (p.back() != '/' && p.back() != '\\') p += '/';
        if (auto found = lookup(p + name)) return found;
    }
    return std::nullopt;
}

std::string resolve_for_reading(const std::string& name) {
    if (auto p = existing_file(name)) return *p;
    if (auto p = find_file(name)) return *p;
    return fs::resolve(name).value_or(name);
}

}  // namespace planx::host

// The program's buffers for a found path hold at least this much, as the host's did.
static constexpr std::size_t kMaxPath = ADS_MAXPATH;

extern "C" int ads_findfile(const char* fname, char* result) {
    if (fname == nullptr || result == nullptr) {
        planx::host::set_errno(72);
        return RTERROR;
    }
    std::string name = fname;
    auto found = planx::host::find_file(name);
    if (!found) {
        planx::host::set_errno(2);
        return RTERROR;
    }
    std::string dos = planx::fs::to_dos(*found);
    // A drawing asked for as NAME.DWG keeps that name.
    if (name.size() > 4 && planx::fs::iequal(name.substr(name.size() - 4), ".DWG") &&
        !planx::fs::iequal(dos.substr(dos.size() - 4), ".DWG"))
        dos = dos.substr(0, dos.size() - 4) + name.substr(name.size() - 4);
    if (dos.size() > kMaxPath) {
        planx::host::set_errno(2);
        return RTERROR;
    }
    std::memcpy(result, dos.c_str(), dos.size() + 1);
    return RTNORM;
}
