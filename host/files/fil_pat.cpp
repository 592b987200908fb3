/*
 * Turns hatch-pattern text into named patterns, each holding the line families listed under its
 * header, and collects messages for lines it had to skip. Reading a file loads it whole and passes
 * the text to the parser. Unlike a linetype, a pattern stays open for further lines until the next
 * header.
 */
#include "host/files/fil_pat.h"

#include "host/db/db_drawing.h"
#include "host/files/fil_text.h"
#include "platform/fs/fs_file.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

namespace planx::files {

// Gives the first match, as a pointer into the patterns vector that lasts only while the vector is
// unchanged.
const Pattern* PatFile::find(std::string_view name) const {
    for (const auto& p : patterns) {
        if (db::same_name(p.name, name)) return &p;
    }
    return nullptr;
}

PatFile pat_parse(std::string_view text) {
    PatFile out;
    std::istringstream in{std::string(text)};
    std::string raw;
    int line_no = 0;
    // True only when out.patterns has a last element to receive line families, which is what makes
    // the back() calls below valid.
    bool open = false;
    while (std::getline(in, raw)) {
        ++line_no;
        std::string line = fil_trim(raw);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '*') {
            std::size_t comma = line.find(',');
            Pattern p;
            p.name = fil_trim(line.substr(1, comma == std::string::npos ? std::string::npos : comma - 1));
            if (comma != std::string::npos) p.description = fil_trim(line.substr(comma + 1));
            // After a nameless header the families below it are reported too, rather than added to
            // the previous pattern.
            open = !p.name.empty();
            if (open) out.patterns.push_back(std::move(p));
            else out.errors.push_back("line " + std::to_string(line_no) + ": pattern without a name");
            continue;
        }
        if (!open) {
            out.errors.push_back("line " + std::to_string(line_no) + ": line family without a pattern");
            continue;
        }
        std::vector<double> v;
        std::stringstream ss(line);
        bool ok = true;
        for (std::string f; ok && std::getline(ss, f, ',');) {
            double x;
            ok = fil_number(f, x);
            v.push_back(x);
        }
        // Only the bad line is dropped; the pattern stays open and keeps its other families. The
        // minimum of five also keeps begin() + 5 below within range.
        if (!ok || v.size() < 5) {
            out.errors.push_back("line " + std::to_string(line_no) + ": bad line family of " + out.patterns.back().name);
            continue;
        }
        // "45,0,0,0,2,1,-1" gives angle 45, origin 0,0, delta 0,2 and dashes 1,-1; with just five
        // numbers dashes is empty.
        PatLine l{v[0], v[1], v[2], v[3], v[4], {v.begin() + 5, v.end()}};
        out.patterns.back().lines.push_back(std::move(l));
    }
    return out;
}

std::optional<PatFile> pat_read(const std::string& path) {
    std::ifstream f = fs::open_in(path);
    if (!f.is_open()) return std::nullopt;
    std::ostringstream s;
    s << f.rdbuf();
    return pat_parse(s.str());
}

}  // namespace planx::files
