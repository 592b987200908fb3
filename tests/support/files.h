// Whole files read and written as bytes, for fixtures and expectations.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace planx::test {

// The file's bytes; empty when it cannot be read.
inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void write_file(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

}  // namespace planx::test
