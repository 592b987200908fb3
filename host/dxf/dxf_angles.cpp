#include "host/dxf/dxf_angles.h"

#include <charconv>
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

bool dxf_is_degree_group(std::string_view type, int code) {
    for (const auto& k : kDegreeGroups)
        if (k.type == type) {
            for (int c : k.codes)
                if (c == code) return true;
            return false;
        }
    return false;
}

double dxf_radians(double degrees) { return degrees * kDegToRad; }

double dxf_degrees(double radians) {
    double d = radians / kDegToRad;
    char buf[32];
    for (int prec = 1; prec <= 17; ++prec) {
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, prec);
        double v = 0;
        std::from_chars(buf, end, v);
        if (v * kDegToRad == radians) return v;
    }
    return d;
}

void dxf_groups_to_radians(std::string_view type, db::GroupList& groups) {
    for (auto& g : groups)
        if (auto* r = std::get_if<double>(&g.value); r && dxf_is_degree_group(type, g.code)) *r = dxf_radians(*r);
}

std::optional<double> dxf_file_degrees(std::string_view type, const db::Group& g) {
    const auto* r = std::get_if<double>(&g.value);
    if (r == nullptr || !dxf_is_degree_group(type, g.code)) return std::nullopt;
    return dxf_degrees(*r);
}

}  // namespace planx::dxf
