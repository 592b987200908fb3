/*
 * Trims white space from text fields and turns a whole field into a finite number, reporting
 * failure by its return value.
 */
#include "host/files/fil_text.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace planx::files {

std::string fil_trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

bool fil_number(const std::string& field, double& v) {
    std::string s = fil_trim(field);
    if (s.empty()) return false;
    const char* b = s.data();
    // from_chars takes a leading minus but no plus, so the plus is stepped over first.
    if (*b == '+') ++b;
    auto [p, ec] = std::from_chars(b, s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(v);
}

}  // namespace planx::files
