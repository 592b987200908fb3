// Where tests write their DXF files: one folder that the build checks with an outside reader
// after all tests have run.
#pragma once

#include <filesystem>
#include <string>

namespace planx::test {

inline std::string dxf_out(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(PLANX_BINARY_DIR) / "dxf-out";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

}  // namespace planx::test
