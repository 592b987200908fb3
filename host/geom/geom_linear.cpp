/*
 * Writes distances as text in five modes and reads such texts back. For modes 3 to 5 geom_rtos
 * formats the magnitude: a helper rounds it to a whole count of the smallest step and splits that
 * count by integer division, and the sign is added afterwards. An empty text from a helper is the
 * signal to fall back to the scientific form. geom_distof takes off outer blanks and the sign,
 * then requires the reader for the mode to use up the whole text.
 */
#include "host/geom/geom_linear.h"

#include "host/geom/geom_numtext.h"

#include <cmath>
#include <numeric>

namespace planx::geom {

namespace {

// Just below 2^53 (about 9.007e15), up to which a double holds every whole number.
constexpr double kMaxExact = 9.0e15;  // beyond this, counts of fractions are not exact

std::string fraction_text(long long num, long long den) {
    // Reduces the fraction: 8 of 16 becomes 1/2.
    long long g = std::gcd(num, den);
    return geom_cat({std::to_string(num / g), "/", std::to_string(den / g)});
}

// Empty when the value is too large for exact counting.
std::string engineering(double a, int prec, bool input_style) {
    double scale = std::pow(10.0, prec);
    if (a * scale > kMaxExact) return {};
    // Rounding comes before the split so that a carry reaches the feet: 11.99996 at 4 places is
    // 120000 steps, which gives 1'-0.0000" and not 0'-12.0000".
    auto total = static_cast<long long>(std::llround(a * scale));
    auto unit = static_cast<long long>(std::llround(scale));
    long long feet = total / (12 * unit), rem = total % (12 * unit);
    std::string inches = std::to_string(rem / unit);
    if (prec > 0) geom_append_decimals(inches, rem % unit, prec);
    return geom_cat({std::to_string(feet), input_style ? "'" : "'-", inches, "\""});
}

std::string architectural(double a, int prec, bool input_style) {
    long long den = 1LL << prec;
    if (a * static_cast<double>(den) > kMaxExact) return {};
    long long total = std::llround(a * static_cast<double>(den));
    // 15.5 at prec 4 is 248 sixteenths: 248 / 192 is 1 foot, the remaining 56 are 3 inches and
    // 8/16, so the text is 1'-3 1/2".
    long long feet = total / (12 * den), rem = total % (12 * den);
    std::string s = geom_cat({std::to_string(feet), input_style ? "'" : "'-", std::to_string(rem / den)});
    if (rem % den) s.append(geom_cat({input_style ? "-" : " ", fraction_text(rem % den, den)}));
    s.push_back('"');
    return s;
}

std::string fractional(double a, int prec, bool input_style) {
    long long den = 1LL << prec;
    if (a * static_cast<double>(den) > kMaxExact) return {};
    long long total = std::llround(a * static_cast<double>(den));
    long long whole = total / den, num = total % den;
    // Zero ends here as "0", so the fraction alone is written only for a real part of a unit.
    if (num == 0) return std::to_string(whole);
    if (whole == 0) return fraction_text(num, den);
    return geom_cat({std::to_string(whole), input_style ? "-" : " ", fraction_text(num, den)});
}

// Looks at the written digits and not the value, so a negative distance that rounded away gets no
// minus sign.
bool all_zero(const std::string& s) {
    for (char c : s)
        if (c >= '1' && c <= '9') return false;
    return true;
}

// Reads "n/d" at pos.
bool read_fraction(std::string_view s, std::size_t& pos, double& v) {
    std::size_t p = pos;
    long long n = 0, d = 0;
    if (!geom_read_digits(s, p, n) || p >= s.size() || s[p] != '/') return false;
    ++p;
    if (!geom_read_digits(s, p, d) || d == 0) return false;
    pos = p;
    v = static_cast<double>(n) / static_cast<double>(d);
    return true;
}

// A number, a fraction, or a whole number and a fraction joined by blanks or one dash.
bool read_amount(std::string_view s, std::size_t& pos, double& v) {
    std::size_t p = pos;
    // The fraction has to be tried first: read as a number, "1/2" would stop after the 1 and leave
    // "/2" behind.
    if (read_fraction(s, p, v)) {
        pos = p;
        return true;
    }
    double whole = 0.0;
    std::size_t start = p;
    if (!geom_read_number(s, p, whole)) return false;
    bool integral = true;
    for (std::size_t k = start; k < p; ++k)
        if (s[k] < '0' || s[k] > '9') integral = false;
    // Only a whole number of plain digits may be followed by a fraction; after "1.5" the rest is
    // left for the caller to refuse.
    if (integral) {
        std::size_t q = p;
        if (q < s.size() && s[q] == '-') ++q;
        else geom_skip_blanks(s, q);
        double frac = 0.0;
        // q > p demands a separator. "3-1/2" gives 3 + 0.5; when no fraction follows, the
        // separator stays unread because pos is set to p below.
        if (q > p && read_fraction(s, q, frac)) {
            pos = q;
            v = whole + frac;
            return true;
        }
    }
    pos = p;
    v = whole;
    return true;
}

bool read_feet_inches(std::string_view s, std::size_t pos, double& v) {
    double feet = 0.0, inches = 0.0;
    std::size_t p = pos;
    bool have_feet = false;
    std::size_t q = p;
    double first = 0.0;
    // The number counts as feet only if a foot mark follows directly. Otherwise p has not moved
    // and the same characters are read again as inches.
    if (geom_read_number(s, q, first) && q < s.size() && s[q] == '\'') {
        feet = first;
        have_feet = true;
        p = q + 1;
        geom_skip_blanks(s, p);
        if (p < s.size() && s[p] == '-') {
            ++p;
            geom_skip_blanks(s, p);
            if (p >= s.size()) return false;  // "5'-" lacks its inches
        }
    }
    // Inches may be missing after feet, and their mark is optional: 5'6-1/2" gives 5 * 12 + 6.5 =
    // 66.5, while 5' alone gives 60.
    if (p < s.size()) {
        if (!read_amount(s, p, inches)) return false;
        if (p < s.size() && s[p] == '"') ++p;
    } else if (!have_feet) {
        return false;
    }
    geom_skip_blanks(s, p);
    if (p != s.size()) return false;
    v = feet * 12.0 + inches;
    return true;
}

}  // namespace

bool geom_rtos(double v, int mode, int prec, int unitmode, std::size_t max_len, std::string& out) {
    if (mode < 1 || mode > 5 || prec < 0 || !std::isfinite(v)) return false;
    bool input_style = (unitmode & 1) != 0;
    std::string s;
    // The cap of 8 also bounds the shifts 1LL << prec in the fraction modes, whose finest step is
    // thus 1/256.
    if (mode == 1 || mode == 2 || mode == 3) prec = std::min(prec, 15);
    else prec = std::min(prec, 8);
    double a = std::fabs(v);
    // Mode 1 has no case: its text stays empty and the scientific fallback below writes it. Mode 2
    // passes the signed value, since geom_fixed deals with the sign itself.
    switch (mode) {
    case 2: s = geom_fixed(v, prec, max_len); break;
    case 3: s = engineering(a, prec, input_style); break;
    case 4: s = architectural(a, prec, input_style); break;
    case 5: s = fractional(a, prec, input_style); break;
    default: break;
    }
    if (mode >= 3 && !s.empty() && v < 0 && !all_zero(s)) s = geom_cat({"-", s});
    // Checked after the sign is added, so that the minus counts towards max_len.
    if (s.empty() || s.size() > max_len) {
        s = geom_scientific(v, prec);
        // The widest scientific text is 23 characters; shorten only for very small limits.
        while (s.size() > max_len && prec > 0) s = geom_scientific(v, --prec);
        if (s.size() > max_len) return false;
    }
    out = std::move(s);
    return true;
}

bool geom_distof(std::string_view text, int mode, double& v) {
    if (mode < 1 || mode > 5) return false;
    std::size_t p = 0;
    geom_skip_blanks(text, p);
    std::size_t end = text.size();
    while (end > p && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    // Cut at the end only, so that p remains a valid position in s.
    std::string_view s = text.substr(0, end);
    double sign = 1.0;
    if (p < s.size() && (s[p] == '-' || s[p] == '+')) {
        if (s[p] == '-') sign = -1.0;
        ++p;
    }
    if (p >= s.size()) return false;
    double x = 0.0;
    if (mode == 3 || mode == 4) {
        if (!read_feet_inches(s, p, x)) return false;
    } else {
        if (!read_amount(s, p, x) || p != s.size()) return false;
    }
    // Finite feet can still overflow when multiplied by 12.
    if (!std::isfinite(x)) return false;
    v = sign * x;
    return true;
}

}  // namespace planx::geom
