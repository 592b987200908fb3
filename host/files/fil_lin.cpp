/*
 * Turns linetype text into a list of named dash patterns plus a list of error messages. Reading a
 * file loads it whole and hands the text to the parser, which pairs each header line with the
 * pattern line after it. A bad entry is reported and dropped while parsing goes on, so callers
 * should look at the errors as well as the types.
 */
#include "host/files/fil_lin.h"

#include "host/db/db_drawing.h"
#include "host/files/fil_text.h"
#include "platform/fs/fs_file.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

namespace planx::files {

double Linetype::length() const {
    double n = 0;
    for (double d : dashes) n += std::abs(d);
    return n;
}

// The first match wins when names repeat. The pointer refers into the types vector, so it lasts
// only while that vector is unchanged.
const Linetype* LinFile::find(std::string_view name) const {
    for (const auto& t : types)
        if (db::same_name(t.name, name)) return &t;
    return nullptr;
}

LinFile lin_parse(std::string_view text) {
    LinFile out;
    std::istringstream in{std::string(text)};
    std::string raw;
    int line_no = 0;
    // Points at the last element of out.types while its pattern line is awaited, else null. It
    // must be set again after every push_back, which may move the elements.
    Linetype* open = nullptr;
    auto error = [&](const std::string& what) { out.errors.push_back("line " + std::to_string(line_no) + ": " + what); };
    while (std::getline(in, raw)) {
        ++line_no;
        std::string line = fil_trim(raw);
        if (line.empty() || line.starts_with(";;")) continue;
        if (line[0] == '*') {
            std::size_t comma = line.find(',');
            Linetype t;
            // For "*DASHED,text" the comma is at 7, so 6 characters from index 1 give "DASHED".
            t.name = fil_trim(line.substr(1, comma == std::string::npos ? std::string::npos : comma - 1));
            if (comma != std::string::npos) t.description = fil_trim(line.substr(comma + 1));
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
        for (std::string f; std::getline(ss, f, ',');) fields.push_back(fil_trim(f));
        if (fields.empty() || fields[0].size() != 1) {
            // The message must be built before pop_back, which destroys the name that open points
            // to.
            error("bad alignment in the pattern of " + open->name);
            out.types.pop_back();
            open = nullptr;
            continue;
        }
        open->alignment = static_cast<char>(std::toupper(static_cast<unsigned char>(fields[0][0])));
        bool ok = true;
        for (std::size_t i = 1; i < fields.size() && ok; ++i) {
            double v;
            ok = fil_number(fields[i], v);
            if (ok) open->dashes.push_back(v);
        }
        if (!ok || open->dashes.size() > 12) {
            error("bad pattern of " + open->name);
            out.types.pop_back();
        }
        // One pattern line per header: a second one is reported as having no linetype.
        open = nullptr;
    }
    return out;
}

std::optional<LinFile> lin_read(const std::string& path) {
    std::ifstream f = fs::open_in(path);
    // None means the file did not open; an empty file gives an empty LinFile instead.
    if (!f.is_open()) return std::nullopt;
    std::ostringstream s;
    s << f.rdbuf();
    return lin_parse(s.str());
}

}  // namespace planx::files
