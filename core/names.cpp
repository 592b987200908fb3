/*
 * Converts, compares, copies and shortens names. The conversions go through the host's character
 * calls, while the comparisons fold ASCII letters locally and so work without the host. name_icmp
 * sets the order that the sorted lists and searches build on.
 */
#include "core/names.h"

#include "ads.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

// The unsigned cast keeps bytes above 127 from reaching the host call as negative numbers.
char* upcase(char* s) {
    if (s)
        for (char* p = s; *p; ++p) *p = static_cast<char>(ads_toupper(static_cast<unsigned char>(*p)));
    return s;
}

char* downcase(char* s) {
    if (s)
        for (char* p = s; *p; ++p) *p = static_cast<char>(ads_tolower(static_cast<unsigned char>(*p)));
    return s;
}

std::string& upcase(std::string& s) {
    for (char& c : s) c = static_cast<char>(ads_toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string& downcase(std::string& s) {
    for (char& c : s) c = static_cast<char>(ads_tolower(static_cast<unsigned char>(c)));
    return s;
}

namespace {

// ASCII upper-casing, the host's character set; kept local so that comparing needs no host call.
unsigned char up(char c) {
    // Unsigned values make bytes above 127 sort after all ASCII characters.
    auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

}  // namespace

int name_icmp(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char ca = up(a[i]), cb = up(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // With an equal beginning the shorter text sorts first: WALL before WALL-1.
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

int name_nicmp(std::string_view a, std::string_view b, std::size_t n) {
    // Both texts are cut first, so LAYER1 and LAYER2 are equal for n = 5.
    return name_icmp(a.substr(0, std::min(n, a.size())), b.substr(0, std::min(n, b.size())));
}

char* copy_n(char* dst, const char* src, std::size_t n) {
    std::size_t i = 0;
    if (src)
        for (; i < n && src[i]; ++i) dst[i] = src[i];
    // The first terminator ends a short text, the second closes the full width; bytes between them
    // are left as they were.
    dst[i] = '\0';
    dst[n] = '\0';
    return dst;
}

int get_cwd(std::string& out) {
    std::error_code ec;
    auto p = std::filesystem::current_path(ec);
    if (ec) {
        out.clear();
        return 0;
    }
    out = p.string();
    return 1;
}

std::string path_abbrev(std::string_view path, std::size_t max) {
    if (path.size() <= max) return std::string(path);
    // Head: up to and including the second backslash (the whole path when there is none).
    std::size_t head = path.find('\\');
    if (head != std::string_view::npos) head = path.find('\\', head + 1);
    head = head == std::string_view::npos ? path.size() : head + 1;
    std::string out(path.substr(0, head));
    out += "...";
    // The tail may start here at the earliest. For C:\PROJ\DRAW\HOUSE\A.DWG (24) and max 20 the
    // head is 8, from is 15, the next backslash is at 18, and the result is C:\PROJ\...\A.DWG.
    std::size_t from = path.size() - max + head + 3;
    if (from < path.size()) {
        std::size_t cut = path.find('\\', from);
        if (cut != std::string_view::npos) out += path.substr(cut);
    }
    return out;
}
