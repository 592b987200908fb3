/*
 * Formats and reads plain numbers through to_chars and from_chars, so the decimal point is "." in
 * every locale. The two number formatters report failure as an empty text. The digit and number
 * readers stop at the first character that does not fit and leave it to the caller; on failure
 * they change neither the position nor the value.
 */
#include "host/geom/geom_numtext.h"

#include <array>
#include <charconv>
#include <cmath>

namespace planx::geom {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Drops the minus when the digits before any exponent are all zero: -0.001 at 2 places is written
// "-0.00" and becomes "0.00".
void drop_negative_zero(std::string& s) {
    if (s.empty() || s[0] != '-') return;
    for (char c : s)
        if (is_digit(c) && c != '0') return;
        else if (c == 'E' || c == 'e') break;
    s.erase(0, 1);
}

}  // namespace

std::string geom_fixed(double v, int prec, std::size_t max_len) {
    // Fixed form of the largest double with 15 decimals fits in 330 characters.
    std::array<char, 400> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, prec);
    if (ec != std::errc{}) return {};
    std::string s(buf.data(), end);
    drop_negative_zero(s);
    // A text over the limit is given up whole, not cut, which would change the number.
    if (s.size() > max_len) return {};
    return s;
}

std::string geom_scientific(double v, int prec) {
    std::array<char, 64> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::scientific, prec);
    if (ec != std::errc{}) return {};
    std::string s(buf.data(), end);
    for (auto& c : s)
        if (c == 'e') c = 'E';
    drop_negative_zero(s);
    return s;
}

std::string geom_cat(std::initializer_list<std::string_view> parts) {
    std::string s;
    for (auto p : parts) s.append(p);
    return s;
}

void geom_append_decimals(std::string& s, long long value, int width) {
    std::string digits = std::to_string(value);
    s.push_back('.');
    // The leading zeros carry the place value: 5 with width 4 must become ".0005". The value has
    // to be below 10^width, or the digits would run wider.
    if (digits.size() < static_cast<std::size_t>(width)) s.append(static_cast<std::size_t>(width) - digits.size(), '0');
    s.append(digits);
}

void geom_skip_blanks(std::string_view s, std::size_t& pos) {
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
}

bool geom_read_digits(std::string_view s, std::size_t& pos, long long& v) {
    std::size_t p = pos;
    long long n = 0;
    while (p < s.size() && is_digit(s[p])) {
        // Checked before each step, so n ends at 1000000000000009 at most, which neither overflows
        // nor loses digits as a double.
        if (n > 100000000000000LL) return false;
        n = n * 10 + (s[p] - '0');
        ++p;
    }
    if (p == pos) return false;
    pos = p;
    v = n;
    return true;
}

bool geom_read_number(std::string_view s, std::size_t& pos, double& v) {
    std::size_t p = pos, digits = 0;
    while (p < s.size() && is_digit(s[p])) ++p, ++digits;
    if (p < s.size() && s[p] == '.') {
        ++p;
        while (p < s.size() && is_digit(s[p])) ++p, ++digits;
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass and a lone "."
    // does not.
    if (digits == 0) return false;
    if (p < s.size() && (s[p] == 'e' || s[p] == 'E')) {
        std::size_t q = p + 1;
        if (q < s.size() && (s[q] == '+' || s[q] == '-')) ++q;
        // An exponent is taken only with a digit in it; "3e" reads as 3 and leaves the "e".
        if (q < s.size() && is_digit(s[q])) {
            while (q < s.size() && is_digit(s[q])) ++q;
            p = q;
        }
    }
    // from_chars does not take a leading point on every library; give it one digit.
    std::string text;
    if (s[pos] == '.') text = "0";
    text.append(s.substr(pos, p - pos));
    double x = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), x);
    // A number out of range, such as 1e999, is refused here.
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(x)) return false;
    pos = p;
    v = x;
    return true;
}

}  // namespace planx::geom
