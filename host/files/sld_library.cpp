#include "host/files/sld_library.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace planx::host::sld {

namespace {

constexpr std::string_view kLibIdent("AutoCAD Slide Library 1.0\r\n\x1a\0", 29);
constexpr size_t kHeader = 32;
constexpr size_t kEntry = 36;

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

bool read_all(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The file-name part of a path, in either separator.
bool has_extension(const std::string& path) {
    auto slash = path.find_last_of("/\\");
    auto dot = path.rfind('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

}  // namespace

bool slb_directory(std::string_view b, std::vector<LibEntry>& out, std::string& why) {
    out.clear();
    if (b.size() < kHeader || b.substr(0, kLibIdent.size()) != kLibIdent) {
        why = "not a slide library";
        return false;
    }
    for (size_t pos = kHeader;; pos += kEntry) {
        if (pos + kEntry > b.size()) {
            why = "slide library directory has no end entry";
            return false;
        }
        std::string_view name = b.substr(pos, 32);
        name = name.substr(0, std::min(name.find('\0'), name.size()));
        if (name.empty()) break;
        uint32_t off = 0;
        for (int i = 0; i < 4; ++i) off |= static_cast<uint32_t>(static_cast<uint8_t>(b[pos + 32 + i])) << (8 * i);
        out.push_back({std::string(name), off, 0});
    }
    for (size_t i = 0; i < out.size(); ++i) {
        uint64_t end = i + 1 < out.size() ? out[i + 1].offset : b.size();
        if (out[i].offset > b.size() || end < out[i].offset || end > b.size()) {
            why = "slide library entry \"" + out[i].name + "\" lies outside the file";
            return false;
        }
        out[i].size = static_cast<uint32_t>(end - out[i].offset);
    }
    return true;
}

bool slb_extract(std::string_view b, const std::string& name, std::string& slide, std::string& why) {
    std::vector<LibEntry> dir;
    if (!slb_directory(b, dir, why)) return false;
    for (const auto& e : dir) {
        if (same_name(e.name, name)) {
            slide.assign(b.substr(e.offset, e.size));
            return true;
        }
    }
    why = "no slide \"" + name + "\" in the library";
    return false;
}

bool sld_load(const std::string& ref, const std::function<std::string(const std::string&)>& resolve, Slide& out,
              std::string& why) {
    auto path_of = [&](const std::string& n) { return resolve ? resolve(n) : n; };
    std::string bytes;
    auto open = ref.rfind('(');
    if (!ref.empty() && ref.back() == ')' && open != std::string::npos && open > 0) {
        std::string lib = ref.substr(0, open);
        std::string name = ref.substr(open + 1, ref.size() - open - 2);
        if (!has_extension(lib)) lib += ".slb";
        std::string lib_bytes;
        if (!read_all(path_of(lib), lib_bytes)) {
            why = "cannot open the slide library \"" + lib + "\"";
            return false;
        }
        if (!slb_extract(lib_bytes, name, bytes, why)) {
            why = "\"" + lib + "\": " + why;
            return false;
        }
    } else {
        std::string file = has_extension(ref) ? ref : ref + ".sld";
        if (!read_all(path_of(file), bytes)) {
            why = "cannot open the slide \"" + file + "\"";
            return false;
        }
    }
    if (!sld_read(bytes, out, why)) {
        why = "\"" + ref + "\": " + why;
        return false;
    }
    return true;
}

}  // namespace planx::host::sld
