/*
 * Turns radians into text in one of five angular modes, and reads such text back into radians.
 * Writing first reduces the angle to one turn, then rounds it as a whole before splitting it into
 * fields, so a carry never has to ripple through seconds, minutes and degrees. Reading tries a
 * bearing first, then a signed value with d/m/s marks, then a number with an optional unit letter.
 * Both directions assign their output only on success.
 */
#include "host/geom/geom_angular.h"

#include "host/geom/geom_numtext.h"

#include <cctype>
#include <cmath>
#include <numbers>

namespace planx::geom {

namespace {

constexpr double kTurn = 2.0 * std::numbers::pi;

// The remainder from fmod keeps the sign of a, so a negative one gets a turn added. For a tiny
// negative such as -1e-20 that sum rounds to kTurn itself, and the last test turns it into 0 to
// keep the result below a full turn.
double reduce(double a) {
    a = std::fmod(a, kTurn);
    if (a < 0.0) a += kTurn;
    return a >= kTurn ? 0.0 : a;
}

// Number of steps per degree shown at a d/m/s precision.
long long dms_steps(int prec) {
    if (prec <= 0) return 1;
    if (prec <= 2) return 60;
    // Precisions 3 and 4 both stop at whole seconds; each further digit multiplies by ten, so
    // precision 6 gives 360000 steps per degree.
    long long s = 3600;
    for (int k = 4; k < prec; ++k) s *= 10;
    return s;
}

// Degrees already rounded to `steps` per degree.
std::string dms_text(long long total, long long steps, int prec) {
    std::string s = std::to_string(total / steps);
    s.push_back('d');
    if (steps == 1) return s;
    long long rem = total % steps;
    if (steps == 60) return geom_cat({s, std::to_string(rem), "'"});
    // Integer division splits the rounded total. At precision 5, steps is 36000 and a total of
    // 1638155 gives 45 degrees with 18155 left, then 30 minutes with 155 left, then 15 seconds and
    // a decimal 5.
    long long per_min = steps / 60, per_sec = steps / 3600;
    s.append(std::to_string(rem / per_min));
    s.push_back('\'');
    long long sec = rem % per_min;
    s.append(std::to_string(sec / per_sec));
    if (per_sec > 1) geom_append_decimals(s, sec % per_sec, prec - 4);
    s.push_back('"');
    return s;
}

// Fixed text of a value in [0, full); a value that rounds to a full turn shows 0.
std::string turn_fixed(double x, double full, int prec) {
    std::string s = geom_fixed(x, prec, 64);
    // The comparison uses the rounded text, not x: 359.97 at one decimal becomes 360.0 and is
    // shown as 0.0, while 6.28 radians stays because it is below the full turn.
    if (std::strtod(s.c_str(), nullptr) >= full) s = geom_fixed(0.0, prec, 64);
    return s;
}

std::string surveyor(double deg, int prec, bool input_style) {
    char from = 'N', to = 'E';
    double b = 0.0;
    // b is the angle away from north or south, from 0 to 90. For example, 200 degrees gives 270 -
    // 200 = 70, from south toward west.
    if (deg < 90.0) b = 90.0 - deg;
    else if (deg < 180.0) b = deg - 90.0, to = 'W';
    else if (deg < 270.0) b = 270.0 - deg, from = 'S', to = 'W';
    else b = deg - 270.0, from = 'S';
    long long steps = dms_steps(prec);
    long long total = std::llround(b * static_cast<double>(steps));
    // These tests follow the rounding, so a bearing that would show as 0 or 90 degrees collapses
    // to a single letter.
    if (total == 0) return std::string(1, from);
    if (total >= 90 * steps) return std::string(1, to);
    std::string gap = input_style ? "" : " ";
    return geom_cat({std::string_view(&from, 1), gap, dms_text(total, steps, prec), gap, std::string_view(&to, 1)});
}

char up(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Degrees in d/m/s marks at pos ("45d30'15\"", "45d", "30'", "15.5\""), or false.
bool read_dms(std::string_view s, std::size_t& pos, double& deg) {
    std::size_t p = pos;
    double total = 0.0;
    int seen = 0;
    const char marks[] = {'D', '\'', '"'};
    const double scale[] = {1.0, 1.0 / 60.0, 1.0 / 3600.0};
    int next = 0;
    while (next < 3) {
        std::size_t q = p;
        double x = 0.0;
        if (!geom_read_number(s, q, x)) break;
        // Marks may be left out but must come in order: in "30'" the number skips the degree mark
        // and matches minutes, and next then rules out a second minutes field.
        int k = next;
        while (k < 3 && (q >= s.size() || up(s[q]) != marks[k])) ++k;
        // A number without a fitting mark is not consumed. The caller then sees text left over, or
        // a failure, and can read it as a plain number.
        if (k == 3) break;
        total += x * scale[k];
        p = q + 1;
        next = k + 1;
        ++seen;
    }
    if (seen == 0) return false;
    pos = p;
    deg = total;
    return true;
}

// A surveyor bearing over the whole text, in degrees counter-clockwise from east.
bool read_bearing(std::string_view s, double& deg) {
    if (s.empty()) return false;
    char first = up(s[0]);
    if (s.size() == 1) {
        switch (first) {
        case 'E': deg = 0.0; return true;
        case 'N': deg = 90.0; return true;
        case 'W': deg = 180.0; return true;
        case 'S': deg = 270.0; return true;
        default: return false;
        }
    }
    if (first != 'N' && first != 'S') return false;
    std::size_t p = 1;
    geom_skip_blanks(s, p);
    double b = 0.0;
    std::size_t q = p;
    // The angle may have d/m/s marks or be plain degrees, whatever the mode.
    if (!read_dms(s, q, b)) {
        q = p;
        if (!geom_read_number(s, q, b)) return false;
    }
    p = q;
    geom_skip_blanks(s, p);
    // Exactly one character must remain, the east or west letter.
    if (p + 1 != s.size()) return false;
    char last = up(s[p]);
    if ((last != 'E' && last != 'W') || b > 90.0) return false;
    // North counts from 90 and south from 270: N45E gives 45, S20W gives 250.
    if (first == 'N') deg = last == 'E' ? 90.0 - b : 90.0 + b;
    else deg = last == 'E' ? 270.0 + b : 270.0 - b;
    return true;
}

}  // namespace

bool geom_angtos(double v, int mode, int prec, int unitmode, std::size_t max_len, std::string& out) {
    if (mode < 0 || mode > 4 || prec < 0 || !std::isfinite(v)) return false;
    prec = std::min(prec, 8);
    double a = reduce(v);
    double deg = a * 180.0 / std::numbers::pi;
    std::string s;
    switch (mode) {
    case 0: s = turn_fixed(deg, 360.0, prec); break;
    case 1: {
        long long steps = dms_steps(prec);
        long long total = std::llround(deg * static_cast<double>(steps));
        // Rounding can reach a whole turn, as 359.9 does at precision 0; it then shows as 0d.
        if (total >= 360 * steps) total = 0;
        s = dms_text(total, steps, prec);
        break;
    }
    case 2: s = geom_cat({turn_fixed(a * 200.0 / std::numbers::pi, 400.0, prec), "g"}); break;
    case 3: s = geom_cat({turn_fixed(a, kTurn, prec), "r"}); break;
    default: s = surveyor(deg, prec, (unitmode & 1) != 0); break;
    }
    // Text that is too long is refused rather than cut, and out keeps its old value.
    if (s.size() > max_len) return false;
    out = std::move(s);
    return true;
}

bool geom_angtof(std::string_view text, int mode, double& v) {
    if (mode < 0 || mode > 4) return false;
    std::size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    std::string_view s = text.substr(b, e - b);
    if (s.empty()) return false;
    double deg = 0.0;
    if (read_bearing(s, deg)) {
        v = reduce(deg * std::numbers::pi / 180.0);
        return true;
    }
    std::size_t p = 0;
    double sign = 1.0;
    if (s[p] == '-' || s[p] == '+') {
        if (s[p] == '-') sign = -1.0;
        ++p;
    }
    double rad = 0.0;
    std::size_t q = p;
    double x = 0.0;
    // The marked form counts only if it uses up the text; otherwise reading restarts just after
    // the sign.
    if (read_dms(s, q, x) && q == s.size()) {
        rad = x * std::numbers::pi / 180.0;
    } else {
        q = p;
        if (!geom_read_number(s, q, x)) return false;
        char unit = q < s.size() ? up(s[q]) : '\0';
        // A unit letter must be the last character and overrides the mode: 100g is a quarter turn
        // even in mode 0.
        if (unit == 'G' && q + 1 == s.size()) rad = x * std::numbers::pi / 200.0;
        else if (unit == 'R' && q + 1 == s.size()) rad = x;
        else if (q == s.size()) {
            if (mode == 2) rad = x * std::numbers::pi / 200.0;
            else if (mode == 3) rad = x;
            else rad = x * std::numbers::pi / 180.0;
        } else {
            return false;
        }
    }
    if (!std::isfinite(rad)) return false;
    // The sign is applied before the reduction, so -90 degrees comes back as three quarters of a
    // turn.
    v = reduce(sign * rad);
    return true;
}

}  // namespace planx::geom
