/*
 * Turns text into numbers and refuses those out of range. The parsers set their outputs only after
 * every check has passed, so a caller can preset a default and keep it on failure. dfl_pair_parse
 * builds on dfl_real_parse, which takes its limit from real_in_bounds.
 */
#include "core/dfl_num.h"

#include "ads.h"
#include "core/dfl.h"
#include "core/path_shown.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

bool real_in_bounds(double v) { return std::isfinite(v) && std::fabs(v) <= real_bound; }

bool dfl_real_parse(std::string_view text, double& out) {
    const std::string s(text);
    const char* begin = s.c_str();
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(begin, &end);
    if (end == begin) return false;
    // strtod reads "inf" and "nan" too; an overflow comes back as HUGE_VAL: both are refused.
    if (!real_in_bounds(v)) return false;
    out = v;
    return true;
}

bool dfl_int_parse(std::string_view text, int& out) {
    const std::string s(text);
    const char* begin = s.c_str();
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(begin, &end, 10);
    // On overflow strtol returns the nearest limit; where long is no wider than int, that limit
    // passes the range tests and only ERANGE shows it.
    if (end == begin || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

bool dfl_pair_parse(std::string_view value, double& first, double& second) {
    std::string a, b;
    split_pair(value, a, b);
    // Both halves go to locals first, so "[6][x]" leaves first unchanged too.
    double x = 0.0, y = 0.0;
    if (!dfl_real_parse(a, x) || !dfl_real_parse(b, y)) return false;
    first = x;
    second = y;
    return true;
}

void dfl_warn_value(std::string_view key, std::string_view what, std::string_view path) {
    const std::string text = "\nWARNING: Value out of range for \"" + std::string(key) + "\" in " +
                             std::string(what) + " \"" + path_shown(path) + "\", ignored ...";
    // Passed through %s because a path may hold percent signs.
    ads_printf("%s", text.c_str());
}
