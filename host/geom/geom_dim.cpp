/*
 * Builds the drawing of a rotated linear dimension as a list of simple pieces. geom_dim_rotated
 * drops both origins onto the dimension line, has geom_dim_measure_text format the distance and
 * geom_dim_text merge it with the user's text. That finished text must exist before any line is
 * laid out, because its length sets how wide the dimension line is broken. The helpers at the top
 * trim zeros from formatted numbers and work out text angles and box clearances.
 */
#include "host/geom/geom_dim.h"

#include "host/geom/geom_curve_detail.h"
#include "host/geom/geom_linear.h"
#include "host/include/ads.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace planx::geom {

using namespace curve_detail;

namespace {

constexpr double kTiny = 1e-12;

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// A vector too short to have a direction yields the fallback, which avoids dividing by a length
// near zero.
Vec2 unit_or(Vec2 v, Vec2 fallback) {
    double l = len(v);
    return l > kTiny ? mul(v, 1 / l) : fallback;
}

// A decimal number without the zero before its point, or without the zeros after its decimals.
std::string trim_decimal(std::string s, bool leading, bool trailing) {
    // Without a point the zeros are part of the number, so 100 stays 100. Trailing zeros must go
    // before the leading one: 0.0000 becomes 0 and then has no point left to match below, while
    // the other order would end in an empty string.
    if (trailing && s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    std::size_t i = !s.empty() && s[0] == '-' ? 1 : 0;
    // The sign is stepped over, so -0.5 becomes -.5.
    if (leading && s.size() > i + 1 && s[i] == '0' && s[i + 1] == '.') s.erase(i, 1);
    return s;
}

bool all_zeros(const std::string& s) { return s.find_first_not_of("0.") == std::string::npos; }

// Feet and inches as ads_rtos writes them ("F'-I\"", perhaps signed) with DIMZIN applied.
std::string suppress_feet_inches(const std::string& s, int dimzin, bool decimal_inches) {
    std::size_t sign = !s.empty() && s[0] == '-' ? 1 : 0;
    std::size_t mark = s.find("'-");
    // Testing the mark first also keeps back() from being called on an empty string.
    if (mark == std::string::npos || s.back() != '"') return s;  // the scientific form of a huge value
    std::string feet = s.substr(sign, mark - sign);
    // The 3 counts the two characters of the mark and the closing quote: in 5'-6" that leaves 6.
    std::string inches = s.substr(mark + 2, s.size() - mark - 3);
    if (decimal_inches) inches = trim_decimal(inches, (dimzin & 4) != 0, (dimzin & 8) != 0);
    int zin = dimzin & 3;
    bool drop_feet = feet == "0" && (zin == 0 || zin == 3);
    bool drop_inches = all_zeros(inches) && (zin == 0 || zin == 2);
    // A zero value must still show something: with zin 0 it reads 0", since the feet go and the
    // inches stay.
    if (drop_feet && drop_inches) drop_inches = false;
    std::string out = s.substr(0, sign);
    if (drop_feet) {
        if (inches.rfind("0 ", 0) == 0) inches.erase(0, 2);  // 0 1/2" reads 1/2"
        return out + inches + "\"";
    }
    if (drop_inches) return out + feet + "'";
    return out + feet + "'-" + inches + "\"";
}

// The half length of a line through the middle of a box (half sizes hw, hh), the line making
// cos_a and sin_a with the box's length.
double half_inside(double hw, double hh, double cos_a, double sin_a) {
    // Each quotient is the distance from the centre to one pair of box sides, and the nearer side
    // is where the line leaves. With hw 2 and hh 1 at 45 degrees that is min(2.83, 1.41) = 1.41. A
    // line parallel to a pair of sides never meets it, hence infinity.
    double inf = std::numeric_limits<double>::infinity();
    return std::min(cos_a > kTiny ? hw / cos_a : inf, sin_a > kTiny ? hh / sin_a : inf);
}

// An angle turned by half turns into (-pi/2, pi/2], so that text along it reads upright.
double readable(double angle) {
    // 135 degrees becomes -45 and 180 becomes 0, while 270 fails the first test and becomes 90,
    // the end that the range includes.
    double a = norm_angle(angle);
    if (a > kTwoPi * 0.75) return a - kTwoPi;
    if (a > kTwoPi * 0.25) return a - kTwoPi / 2;
    return a;
}

}  // namespace

bool geom_dim_measure_text(double distance, const DimVars& v, std::string& out) {
    double m = distance * v.dimlfac;
    // Rounding comes after the factor, so DIMRND applies to the number shown: 12.34 with 0.25
    // gives 49 steps, or 12.25.
    if (v.dimrnd > 0) m = std::round(m / v.dimrnd) * v.dimrnd;
    std::string s;
    if (!geom_rtos(m, v.lunits, v.luprec, 0, ADS_MAXFMT, s)) return false;
    // Modes 1 and 5 keep the text just as geom_rtos wrote it.
    if (v.lunits == 2)
        s = trim_decimal(s, (v.dimzin & 4) != 0, (v.dimzin & 8) != 0);
    else if (v.lunits == 3 || v.lunits == 4)
        s = suppress_feet_inches(s, v.dimzin, v.lunits == 3);
    // The first "<>" is replaced; a later one stays as plain text.
    std::size_t slot = v.dimpost.find("<>");
    if (slot == std::string::npos)
        out = s + v.dimpost;
    else
        out = v.dimpost.substr(0, slot) + s + v.dimpost.substr(slot + 2);
    return true;
}

std::string geom_dim_text(const std::string& user, const std::string& measured) {
    if (user.empty()) return measured;
    std::size_t slot = user.find("<>");
    if (slot == std::string::npos) return user;
    return user.substr(0, slot) + measured + user.substr(slot + 2);
}

bool geom_dim_rotated(Vec2 origin1, Vec2 origin2, Vec2 line_at, double angle, const std::string& user_text,
                      const DimVars& v, DimDrawing& out) {
    // The result is reset first, so user_text must not refer to out.text.
    out = DimDrawing{};
    if (!finite(origin1) || !finite(origin2) || !finite(line_at) || !std::isfinite(angle)) return false;
    const double scale = v.dimscale > 0 ? v.dimscale : 1;
    Vec2 u{std::cos(angle), std::sin(angle)};
    Vec2 foot1 = add(line_at, mul(u, dot(sub(origin1, line_at), u)));
    Vec2 foot2 = add(line_at, mul(u, dot(sub(origin2, line_at), u)));
    // Measured along the angle, not straight between the origins: (0,0) and (3,4) at angle 0 give
    // 3.
    out.measured = std::fabs(dot(sub(origin2, origin1), u));
    std::string measured;
    if (!geom_dim_measure_text(out.measured, v, measured)) return false;
    out.text = geom_dim_text(user_text, measured);
    out.def_point = foot2;

    // This may run against u, when the second origin lies behind the first; u itself serves when
    // the feet coincide.
    Vec2 along = unit_or(sub(foot2, foot1), u);  // the dimension line, first end to second
    Vec2 mid = mul(add(foot1, foot2), 0.5);
    double h = v.dimtxt * scale, gap = std::fabs(v.dimgap) * scale;
    double line_rot = readable(angle);
    // Horizontal text on a sloping line is not aligned, so it sits on the line and breaks it even
    // with DIMTAD set.
    bool aligned = !v.dimtih || std::fabs(std::sin(line_rot)) <= kTiny;
    double rot = aligned ? line_rot : 0;
    Vec2 text_dir{std::cos(rot), std::sin(rot)};
    bool above = aligned && v.dimtad;
    out.text_rotation = rot;
    // Half the height plus the gap puts the text's near edge one gap from the line.
    out.text_mid = above ? add(mid, mul(perp(text_dir), gap + h / 2)) : mid;

    // The dimension line, broken around text that sits on it.
    double half_gap = 0;
    if (!above && !out.text.empty()) {
        double w = static_cast<double>(out.text.size()) * h;
        // For a level line, "2.5" at height 0.18 is 0.54 wide, so with a gap of 0.09 the half
        // opening is 0.27 + 0.09 = 0.36.
        half_gap =
            half_inside(w / 2 + gap, h / 2 + gap, std::fabs(dot(along, text_dir)), std::fabs(cross(along, text_dir)));
    }
    double half_len = dist(foot1, foot2) / 2;
    if (half_gap <= 0) {
        // When the opening is as long as the line or longer, neither branch runs and no dimension
        // line is drawn.
        out.pieces.push_back(DimLine{foot1, foot2});
    } else if (half_gap < half_len) {
        out.pieces.push_back(DimLine{foot1, sub(mid, mul(along, half_gap))});
        out.pieces.push_back(DimLine{add(mid, mul(along, half_gap)), foot2});
    }

    // Extension lines, both leaving their origins the same way when one origin is on the line.
    Vec2 side = unit_or(sub(foot2, origin2), unit_or(sub(foot1, origin1), perp(u)));
    auto extension = [&](Vec2 origin, Vec2 foot, bool suppressed) {
        if (suppressed) return;
        Vec2 e = unit_or(sub(foot, origin), side);
        // Nothing is left to draw when the offset uses up the whole length. With the defaults an
        // origin on the line still gets 0.18 - 0.0625 = 0.1175.
        if (dist(origin, foot) + (v.dimexe - v.dimexo) * scale <= kTiny) return;
        out.pieces.push_back(DimLine{add(origin, mul(e, v.dimexo * scale)), add(foot, mul(e, v.dimexe * scale))});
    };
    extension(origin1, foot1, v.dimse1);
    extension(origin2, foot2, v.dimse2);

    // Ends: ticks, or arrowheads pointing out from the middle.
    if (v.dimtsz > 0) {
        // The sum of the two unit vectors is at 45 degrees; half of DIMTSZ each way from the foot
        // makes the full run along the line.
        Vec2 stroke = mul(add(along, perp(along)), v.dimtsz * scale / 2);
        for (Vec2 f : {foot1, foot2}) out.pieces.push_back(DimLine{sub(f, stroke), add(f, stroke)});
    } else if (v.dimasz > 0) {
        double size = v.dimasz * scale;
        // Each arrow's body runs from its tip toward the other foot, hence the opposite signs.
        for (auto [tip, back] : {std::pair{foot1, along}, {foot2, mul(along, -1)}}) {
            Vec2 base = add(tip, mul(back, size));
            Vec2 wing = mul(perp(back), size / 6);
            Vec2 b1 = add(base, wing), b2 = sub(base, wing);
            out.pieces.push_back(DimSolid{{tip, b1, b2, b2}});
        }
    }

    if (!out.text.empty()) out.pieces.push_back(DimText{out.text_mid, h, rot, out.text});
    for (Vec2 p : {origin1, origin2, foot2}) out.pieces.push_back(DimPoint{p});
    return true;
}

}  // namespace planx::geom
