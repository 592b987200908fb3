/*
 * Converts angles between the degrees of a DXF text and the radians of the host's lists, after
 * finding in a table by kind which groups are angles at all. Going in, dxf_groups_to_radians
 * multiplies each angle group in place and stores the text of a value that dxf_degrees would not
 * give back. Going out, dxf_degrees searches for a degree value that multiplies back to exactly
 * the same radians, and dxf_angle_as_read finds the stored text. Both directions must use the same
 * product with kDegToRad, because radians are compared bit for bit.
 */
#include "host/dxf/dxf_angles.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace planx::dxf {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

struct DegreeGroups {
    std::string_view type;
    int codes[4];
};

// Angle groups in degrees, by kind (0 ends a list). ELLIPSE parameters are radians in the file.
constexpr DegreeGroups kDegreeGroups[] = {
    {"ARC", {50, 51}},       {"TEXT", {50, 51}},  {"ATTDEF", {50, 51}},        {"ATTRIB", {50, 51}},
    {"SHAPE", {50, 51}},     {"INSERT", {50}},    {"POINT", {50}},             {"VERTEX", {50}},
    {"MTEXT", {50}},         {"VIEWPORT", {50, 51}}, {"DIMENSION", {50, 51, 52, 53}},
    {"STYLE", {50}},         {"VPORT", {50, 51}}, {"VIEW", {50}},
};

}  // namespace

std::span<const int> dxf_degree_codes(std::string_view type) {
    // Codes not given in a row are zero, so the search for 0 yields the length: {50, 51} gives 2,
    // and the four codes of DIMENSION, with no 0 among them, give 4.
    for (const auto& k : kDegreeGroups)
        if (k.type == type) return {k.codes, static_cast<std::size_t>(std::find(k.codes, k.codes + 4, 0) - k.codes)};
    return {};
}

bool dxf_is_degree_group(std::string_view type, int code) {
    auto codes = dxf_degree_codes(type);
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

double dxf_radians(double degrees) { return degrees * kDegToRad; }

namespace {

// Significant digits of the shortest text of v.
int shortest_digits(double v) {
    char buf[32];
    char* end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr;
    int digits = 0;
    for (char* c = buf; c < end && *c != 'e'; ++c) digits += *c >= '0' && *c <= '9';
    return digits;
}

}  // namespace

double dxf_degrees(double radians) {
    double d = radians / kDegToRad;
    if (!std::isfinite(d) || d == 0) return d;  // (zero, the commonest angle, is read back by many)
    // The degree values that read back as these radians are a run of d's neighbours; no text of
    // fewer digits than the shortest of theirs can be one of them.
    auto reads_back = [&](double v) { return v * kDegToRad == radians; };
    // The division rounds, so d itself may lie just outside the run. Up to eight steps down, then
    // eight up, look for a member of it; when none turns up, d is returned as it is.
    double low = d;
    for (int step = 0; step < 8 && !reads_back(low); ++step) low = std::nextafter(low, -HUGE_VAL);
    if (!reads_back(low)) {
        low = d;
        for (int step = 0; step < 8 && !reads_back(low); ++step) low = std::nextafter(low, HUGE_VAL);
        if (!reads_back(low)) return d;
    }
    double high = low;
    while (reads_back(std::nextafter(high, HUGE_VAL))) high = std::nextafter(high, HUGE_VAL);
    while (reads_back(std::nextafter(low, -HUGE_VAL))) low = std::nextafter(low, -HUGE_VAL);
    if (low == high) return low;  // the one value there is
    // Seventeen digits are enough to tell any two doubles apart, so no text needs more.
    int fewest = 17;
    for (double v = low; v <= high; v = std::nextafter(v, HUGE_VAL)) fewest = std::min(fewest, shortest_digits(v));
    char buf[32];
    // Rounds d, not the ends of the run, to more and more digits until the text reads back. A d of
    // 29.999999999999996 becomes 3e+01 at one digit, and 30 is returned if it has the same
    // radians.
    for (int prec = fewest; prec <= 17; ++prec) {
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, prec);
        double v = 0;
        std::from_chars(buf, end, v);
        if (reads_back(v)) return v;
    }
    return d;
}

bool dxf_degrees_shared(double degrees) {
    double r = dxf_radians(degrees);
    if (!std::isfinite(r) || degrees == 0) return false;
    // Only a value with a neighbour of the same radians can fail to come back.
    bool neighbour = std::nextafter(degrees, HUGE_VAL) * kDegToRad == r || std::nextafter(degrees, -HUGE_VAL) * kDegToRad == r;
    return neighbour && dxf_degrees(r) != degrees;
}

const char* dxf_angle_as_read(const db::Kept& kept, int code, double radians) {
    for (const auto& k : kept) {
        if (k.subclass != kAnglesAsRead) continue;
        for (const auto& t : k.tags) {
            if (t.code != code) continue;
            double v = 0;
            std::string_view text = t.value;
            while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
            auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            // Text whose degrees no longer give these radians is passed over, and the search goes
            // on, since the same code may be stored more than once.
            if (ec == std::errc() && dxf_radians(v) == radians) return t.value.c_str();
        }
    }
    return nullptr;
}

void dxf_groups_to_radians(std::string_view type, db::GroupList& groups, db::Kept* kept) {
    for (auto& g : groups)
        if (auto* r = std::get_if<double>(&g.value); r && dxf_is_degree_group(type, g.code)) {
            // This has to come before the conversion below, while *r still holds degrees.
            if (kept != nullptr && dxf_degrees_shared(*r)) {
                char buf[32];
                char* end = std::to_chars(buf, buf + sizeof buf, *r).ptr;
                // Angles stored one after another share a run; a new one is opened only when the
                // last run is of another name.
                if (kept->empty() || kept->back().subclass != kAnglesAsRead) kept->push_back({std::string(kAnglesAsRead), {}});
                kept->back().tags.push_back({g.code, std::string(buf, end)});
            }
            *r = dxf_radians(*r);
        }
}

std::optional<double> dxf_file_degrees(std::string_view type, const db::Group& g) {
    const auto* r = std::get_if<double>(&g.value);
    if (r == nullptr || !dxf_is_degree_group(type, g.code)) return std::nullopt;
    return dxf_degrees(*r);
}

}  // namespace planx::dxf
