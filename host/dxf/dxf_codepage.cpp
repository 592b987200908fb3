/*
 * Finds a header variable by searching the first 64 KiB of the text for its name and skipping the
 * group code line after it, without reading tags; the result is a view into the caller's text.
 */
#include "host/dxf/dxf_codepage.h"

namespace planx::dxf {

// With length and prefix equal, comparing text orders the versions: "AC1032" passes, "AC1015" does
// not.
bool utf8_version(std::string_view v) { return v.size() == 6 && v.substr(0, 2) == "AC" && v >= "AC1021"; }

std::string_view find_acadver(std::string_view text) { return find_header_text(text, "$ACADVER"); }

std::string_view find_header_text(std::string_view text, std::string_view variable) {
    std::string_view head = text.substr(0, 64 * 1024);
    std::size_t at = head.find(variable);
    if (at == std::string_view::npos) return {};
    // $ACADVER, then the group code line "1", then the value line.
    std::size_t p = head.find('\n', at);
    if (p == std::string_view::npos) return {};
    p = head.find('\n', p + 1);
    if (p == std::string_view::npos) return {};
    std::size_t e = head.find_first_of("\r\n", p + 1);
    std::string_view v = head.substr(p + 1, e == std::string_view::npos ? std::string_view::npos : e - p - 1);
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    return v;
}

}  // namespace planx::dxf
