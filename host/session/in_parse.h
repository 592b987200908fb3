// Reading typed answers: numbers and points as a person types them at the command line.
// Points: "x,y[,z]" absolute, "@dx,dy[,dz]" relative to the last point, "dist<angle" polar from
// the origin and "@dist<angle" polar from the last point; "@" alone is the last point. Distances
// and angles are read by the host's conversions (current units), polar angles in the user's
// angle system (angbase, angdir).
#pragma once

#include "ads.h"

#include <functional>
#include <string>

namespace planx::host::input {

using TextToReal = std::function<int(const char* text, int unit, ads_real* value)>;

struct PointContext {
    ads_point last = {0, 0, 0};  // lastpoint
    ads_real elevation = 0;      // the Z of a point typed with two coordinates
    ads_real angbase = 0;
    int angdir = 0;  // 1: angles run clockwise
    TextToReal distof;
    TextToReal angtof;
};

std::string trim(const std::string& s);

// A whole-text integer (optional sign, digits) within 32 bits.
bool parse_int(const std::string& text, long* value);
// A whole-text real number in plain decimal or exponent form.
bool parse_real(const std::string& text, ads_real* value);
bool parse_point(const std::string& text, const PointContext& ctx, ads_point out);
// The direction of a typed angle (radians from east, counter-clockwise), from its user value.
ads_real user_angle_to_absolute(ads_real user, const PointContext& ctx);

}  // namespace planx::host::input
