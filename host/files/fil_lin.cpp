#include "host/files/fil_lin.h"

#include "platform/fs/fs_file.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

namespace planx::files {

namespace {

std::string trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

bool number(const std::string& t, double& v) {
    std::string s = trim(t);
    if (s.empty()) return false;
    const char* b = s.data();
    if (*b == '+') ++b;
    auto [p, ec] = std::from_chars(b, s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(v);
}

bool same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace

double Linetype::length() const {
    double n = 0;
    for (double d : dashes) n += std::abs(d);
    return n;
}

const Linetype* LinFile::find(std::string_view name) const {
    for (const auto& t : types)
        if (same(t.name, name)) return &t;
    return nullptr;
}

LinFile lin_parse(std::string_view text) {
    LinFile out;
    std::istringstream in{std::string(text)};
    std::string raw;
    int line_no = 0;
    Linetype* open = nullptr;
    auto error = [&](const std::string& what) { out.errors.push_back("line " + std::to_string(line_no) + ": " + what); };
    while (std::getline(in, raw)) {
        ++line_no;
        std::string line = trim(raw);
        if (line.empty() || line.starts_with(";;")) continue;
        if (line[0] == '*') {
            std::size_t comma = line.find(',');
            Linetype t;
            t.name = trim(line.substr(1, comma == std::string::npos ? std::string::npos : comma - 1));
            if (comma != std::string::npos) t.description = trim(line.substr(comma + 1));
            if (t.name.empty()) {
                error("linetype without a name");
                open = nullptr;
                continue;
            }
            out.types.push_back(std::move(t));
            open = &out.types.back();
            continue;
        }
        if (!open) {
            error("pattern line without a linetype");
            continue;
        }
        std::vector<std::string> fields;
        std::stringstream ss(line);
        for (std::string f; std::getline(ss, f, ',');) fields.push_back(trim(f));
        if (fields.empty() || fields[0].size() != 1) {
            error("bad alignment in the pattern of " + open->name);
            out.types.pop_back();
            open = nullptr;
            continue;
        }
        open->alignment = static_cast<char>(std::toupper(static_cast<unsigned char>(fields[0][0])));
        bool ok = true;
        for (std::size_t i = 1; i < fields.size() && ok; ++i) {
            double v;
            ok = number(fields[i], v);
            if (ok) open->dashes.push_back(v);
        }
        if (!ok || open->dashes.size() > 12) {
            error("bad pattern of " + open->name);
            out.types.pop_back();
        }
        open = nullptr;
    }
    return out;
}

std::optional<LinFile> lin_read(const std::string& path) {
    std::ifstream f = fs::open_in(path);
    if (!f.is_open()) return std::nullopt;
    std::ostringstream s;
    s << f.rdbuf();
    return lin_parse(s.str());
}

}  // namespace planx::files
