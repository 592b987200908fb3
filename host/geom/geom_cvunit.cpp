/*
 * Reads a text table of unit names, each with a quantity and a factor, and converts values between
 * units of the same quantity by the ratio of their factors. Names pass through the same
 * normalising when stored and when looked up, so case and spacing do not matter.
 */
#include "host/geom/geom_cvunit.h"

#include "host/files/fil_data.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace planx::geom {

namespace {

std::string lower_trimmed(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    std::string out;
    // Runs of blanks inside a name count as one.
    for (std::size_t k = b; k < e; ++k) {
        // The character functions are undefined for negative values, which a plain char can hold.
        auto c = static_cast<unsigned char>(s[k]);
        if (std::isspace(c)) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += static_cast<char>(std::tolower(c));
        }
    }
    return out;
}

}  // namespace

UnitTable UnitTable::parse(std::string_view text) {
    UnitTable t;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string quantity, factor;
        // A line reads as quantity, factor, then names parted by commas; "length 0.0254 in, inch"
        // stores two names.
        if (!(fields >> quantity >> factor) || quantity[0] == '#') continue;
        double f = 0.0;
        auto [end, ec] = std::from_chars(factor.data(), factor.data() + factor.size(), f);
        // The whole field must be a number, so "2.5x" drops the line, and a factor must be
        // positive because convert divides by it.
        if (ec != std::errc{} || end != factor.data() + factor.size() || !(f > 0.0) || !std::isfinite(f)) continue;
        std::string rest;
        std::getline(fields, rest);
        std::size_t start = 0;
        while (start <= rest.size()) {
            std::size_t comma = rest.find(',', start);
            if (comma == std::string::npos) comma = rest.size();
            std::string name = lower_trimmed(std::string_view(rest).substr(start, comma - start));
            // A name given again replaces the earlier entry.
            if (!name.empty()) t.units_.insert_or_assign(name, Unit{quantity, f});
            start = comma + 1;
        }
    }
    return t;
}

const UnitTable& UnitTable::host() {
    // Read once, on first use; a file that cannot be opened leaves the table empty, and every
    // conversion then fails.
    static const UnitTable table = [] {
        std::ifstream in(files::data_file("units.txt"));
        std::stringstream ss;
        ss << in.rdbuf();
        return parse(ss.str());
    }();
    return table;
}

const UnitTable::Unit* UnitTable::find(std::string_view name) const {
    auto it = units_.find(lower_trimmed(name));
    return it == units_.end() ? nullptr : &it->second;
}

bool UnitTable::convert(double v, std::string_view from, std::string_view to, double& out) const {
    const Unit* a = find(from);
    const Unit* b = find(to);
    if (!a || !b || a->quantity != b->quantity || !std::isfinite(v)) return false;
    // The same entry on both sides returns v exactly, without rounding. Otherwise 12 at factor
    // 0.0254 becomes 1 at factor 0.3048. On failure, overflow included, out is untouched.
    double r = a == b ? v : v * a->factor / b->factor;
    if (!std::isfinite(r)) return false;
    out = r;
    return true;
}

}  // namespace planx::geom
