/*
 * Turns typed text into integers, reals and points. parse_point strips the "@", tells polar from
 * coordinate form by the "<", and reads each number through convert, which uses the host's
 * conversion if the context has one and parse_real if not. The parsers return false for text they
 * cannot read in full, and the output counts only when they return true.
 */
#include "host/session/in_parse.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace planx::host::input {

std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    std::size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool parse_int(const std::string& text, long* value) {
    std::string t = trim(text);
    if (t.empty()) return false;
    std::size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
    if (i == t.size()) return false;
    for (std::size_t k = i; k < t.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(t[k]))) return false;
    // Ten digits are enough for 32 bits and keep strtoll from overflowing; leading zeros count, so
    // 00000000001 is refused.
    if (t.size() - i > 10) return false;
    long long v = std::strtoll(t.c_str(), nullptr, 10);
    if (v > 2147483647LL || v < -2147483648LL) return false;
    *value = static_cast<long>(v);
    return true;
}

bool parse_real(const std::string& text, ads_real* value) {
    std::string t = trim(text);
    if (t.empty()) return false;
    bool digit = false;
    // The letters strtod would take for inf, nan or hex are refused here; the check of end then
    // refuses leftovers such as "1-2".
    for (char c : t) {
        if (std::isdigit(static_cast<unsigned char>(c))) digit = true;
        else if (c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E') return false;
    }
    if (!digit) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

ads_real user_angle_to_absolute(ads_real user, const PointContext& ctx) {
    // In degrees for short, though the code works in radians: with angbase 90 and angdir 1, a
    // typed 30 gives 90 - 30 = 60.
    return ctx.angbase + (ctx.angdir ? -user : user);
}

namespace {

bool convert(const TextToReal& fn, const std::string& text, ads_real* v) {
    std::string t = trim(text);
    if (t.empty()) return false;
    if (fn) return fn(t.c_str(), -1, v) == RTNORM && std::isfinite(*v);
    return parse_real(t, v);
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        // Empty parts are kept, so "1,,2" gives three and convert then refuses the middle one.
        std::size_t p = s.find(sep, start);
        parts.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    return parts;
}

}  // namespace

bool parse_point(const std::string& text, const PointContext& ctx, ads_point out) {
    std::string t = trim(text);
    if (t.empty()) return false;
    bool relative = t[0] == '@';
    if (relative) t = trim(t.substr(1));
    ads_point base = {0, 0, 0};
    if (relative)
        for (int i = 0; i < 3; ++i) base[i] = ctx.last[i];
    if (relative && t.empty()) {
        for (int i = 0; i < 3; ++i) out[i] = base[i];
        return true;
    }
    std::size_t lt = t.find('<');
    if (lt != std::string::npos) {
        if (t.find('<', lt + 1) != std::string::npos || t.find(',') != std::string::npos) return false;
        ads_real dist = 0, ang = 0;
        if (!convert(ctx.distof, t.substr(0, lt), &dist)) return false;
        if (!convert(ctx.angtof, t.substr(lt + 1), &ang)) return false;
        ads_real dir = user_angle_to_absolute(ang, ctx);
        out[0] = base[0] + dist * std::cos(dir);
        out[1] = base[1] + dist * std::sin(dir);
        // With last point 1,2,3 and angbase 0, "@5<0" gives 6,2,3; plain "5<0" gives 5,0 at the
        // elevation.
        out[2] = relative ? base[2] : ctx.elevation;
        return std::isfinite(out[0]) && std::isfinite(out[1]);
    }
    std::vector<std::string> parts = split(t, ',');
    if (parts.size() < 2 || parts.size() > 3) return false;
    ads_real v[3] = {0, 0, 0};
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (!convert(ctx.distof, parts[i], &v[i])) return false;
    // A relative point without Z keeps the base's Z: "@1,2" from 10,10,5 gives 11,12,5.
    if (parts.size() == 2) v[2] = relative ? 0 : ctx.elevation;
    for (int i = 0; i < 3; ++i) out[i] = base[i] + v[i];
    return std::isfinite(out[0]) && std::isfinite(out[1]) && std::isfinite(out[2]);
}

}  // namespace planx::host::input
