#include "host/dxf/dxf_codepage.h"

#include <algorithm>
#include <array>

namespace planx::dxf {

namespace {

// Code page 1252's characters 0x80..0x9F; 0 where the code page has none.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int to_1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] != 0 && kHigh[i] == c) return static_cast<int>(0x80 + i);
    return -1;
}

}  // namespace

bool utf8_version(std::string_view v) { return v.size() == 6 && v.substr(0, 2) == "AC" && v >= "AC1021"; }

std::string_view find_acadver(std::string_view text) {
    std::string_view head = text.substr(0, 64 * 1024);
    std::size_t at = head.find("$ACADVER");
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

std::string utf8_to_ansi(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = len > 0 && i + static_cast<std::size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            auto cb = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            ok = (cb & 0xC0) == 0x80;
            c = (c << 6) | (cb & 0x3F);
        }
        if (!ok) {
            out += s[i++];
            continue;
        }
        i += static_cast<std::size_t>(len);
        int a = to_1252(c);
        if (a >= 0) {
            out += static_cast<char>(a);
        } else {
            out += "\\U+";
            for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(std::min<char32_t>(c, 0xFFFF) >> shift) & 15];
        }
    }
    return out;
}

}  // namespace planx::dxf
