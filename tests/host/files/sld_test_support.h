// Builds slide libraries byte by byte in the layout the program's own library code writes.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sldtest {

inline void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline std::string library(const std::vector<std::pair<std::string, std::string>>& slides) {
    std::string out("AutoCAD Slide Library 1.0\r\n\x1a\0\0\0\0", 32);
    uint32_t off = static_cast<uint32_t>(68 + 36 * slides.size());
    for (const auto& [name, bytes] : slides) {
        std::string entry = name;
        entry.resize(32, '\0');
        out += entry;
        put32(out, off);
        off += static_cast<uint32_t>(bytes.size());
    }
    out += std::string(36, '\0');
    for (const auto& s : slides) out += s.second;
    return out;
}

}  // namespace sldtest
