// ads_findfile: a file along the host's search path (the drawing's folder, the install tree, the
// host's own data folder). A name with a folder in it is looked up as given. A NAME.DWG is found
// as the NAME.DXF beside it and answered under the name asked for.
#include "ads.h"
#include "host/session/host_state.h"
#include "host/session/link_session.h"
#include "platform/fs/fs_file.h"
#include "platform/fs/fs_path.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// The program's buffers for a found path hold at least this much, as the host's did.
constexpr std::size_t kMaxPath = 511;

bool has_folder(const std::string& name) { return name.find_first_of("\\/:") != std::string::npos; }

std::string parent_of(const std::string& path) {
    if (path.empty()) return {};
    auto resolved = planx::fs::resolve(path);
    return std::filesystem::path(resolved ? *resolved : path).parent_path().string();
}

bool ends_with_dwg(const std::string& name) {
    return name.size() > 4 && planx::fs::iequal(name.substr(name.size() - 4), ".DWG");
}

// The file as the program names it, when it exists (a .DWG also as its .DXF).
std::optional<std::string> lookup(const std::string& candidate) {
    if (auto p = planx::fs::resolve(candidate); p && planx::fs::is_file(candidate)) return planx::fs::to_dos(*p);
    if (!ends_with_dwg(candidate)) return std::nullopt;
    std::string dxf = candidate.substr(0, candidate.size() - 4) + ".DXF";
    auto p = planx::fs::resolve(dxf);
    if (!p || !planx::fs::is_file(dxf)) return std::nullopt;
    std::string dos = planx::fs::to_dos(*p);
    return dos.substr(0, dos.size() - 4) + candidate.substr(candidate.size() - 4);
}

}  // namespace

extern "C" int ads_findfile(const char* fname, char* result) {
    if (fname == nullptr || result == nullptr || *fname == '\0') {
        planx::host::set_errno(72);
        return RTERROR;
    }
    std::string name = fname;
    std::vector<std::string> candidates;
    if (has_folder(name)) {
        candidates.push_back(name);
    } else {
        for (const std::string& dir : {parent_of(planx::host::drawing_path()), parent_of(planx::host::program_path()),
                                       std::string(PLANX_HOST_DATA)})
            if (!dir.empty()) candidates.push_back((std::filesystem::path(dir) / name).string());
    }
    for (const std::string& c : candidates) {
        auto found = lookup(c);
        if (!found) continue;
        if (found->size() > kMaxPath) break;
        std::memcpy(result, found->c_str(), found->size() + 1);
        return RTNORM;
    }
    planx::host::set_errno(2);
    return RTERROR;
}
