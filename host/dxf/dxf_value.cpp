#include "host/dxf/dxf_value.h"

#include <charconv>
#include <limits>
#include <cmath>
#include <cstring>

namespace planx::dxf {

namespace {

std::string_view trimmed(std::string_view v) {
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
    if (v.size() > 1 && v.front() == '+') v.remove_prefix(1);
    return v;
}

[[noreturn]] void bad_number(const Tag& t, const char* what) {
    fail(t.line, std::string("bad ") + what + " " + quote(t.value) + " in group " + std::to_string(t.code));
}

// A plain decimal of up to 15 digits ("-12.375"), the common form, read at once: its digits
// and the power of ten are exact doubles, so one division rounds as a full parse does. False
// for any other form.
bool plain_decimal(std::string_view v, double& out) {
    static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::size_t i = 0;
    bool minus = !v.empty() && v[0] == '-';
    i += minus ? 1 : 0;
    std::int64_t digits = 0;
    int count = 0, decimals = -1;
    for (; i < v.size(); ++i) {
        char c = v[i];
        if (c >= '0' && c <= '9') {
            if (++count > 15) return false;
            digits = digits * 10 + (c - '0');
            if (decimals >= 0) ++decimals;
        } else if (c == '.' && decimals < 0) {
            decimals = 0;
        } else {
            return false;
        }
    }
    if (count == 0) return false;
    double d = static_cast<double>(digits) / kTens[decimals < 0 ? 0 : decimals];
    out = minus ? -d : d;
    return true;
}


// The commonest value, digits with a point and nothing else ("0.0", "-12.375", up to 15
// digits), read without a look for blanks and signs: what plain_decimal makes of it.
inline bool bare_decimal(std::string_view v, double& out) {
    static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // The commonest of all, one digit on each side of the point ("0.0", "1.0").
    if (v.size() == 3 && v[1] == '.') {
        const auto a = static_cast<unsigned>(v[0] - '0'), b = static_cast<unsigned>(v[2] - '0');
        if (a <= 9 && b <= 9) {
            out = static_cast<double>(a * 10 + b) / kTens[1];
            return true;
        }
    }
    const char* p = v.data();
    const char* end = p + v.size();
    const bool minus = p < end && *p == '-';
    p += minus ? 1 : 0;
    std::uint64_t digits = 0;
    const char* whole = p;
    while (p < end && static_cast<unsigned>(*p - '0') <= 9) digits = digits * 10 + static_cast<unsigned>(*p++ - '0');
    const auto before = p - whole;
    std::ptrdiff_t after = 0;
    if (p < end && *p == '.') {
        const char* fraction = ++p;
        while (p < end && static_cast<unsigned>(*p - '0') <= 9)
            digits = digits * 10 + static_cast<unsigned>(*p++ - '0');
        after = p - fraction;
    }
    if (p != end || before + after == 0 || before + after > 15) return false;
    // (always divided, by one too: a branch here is one a processor guesses wrong)
    const double d = static_cast<double>(digits) / kTens[after];
    out = minus ? -d : d;
    return true;
}

// Digits, with a minus in front or none, up to 18 of them: read at once.
inline bool bare_integer(std::string_view v, std::int64_t& out) {
    const char* p = v.data();
    const char* end = p + v.size();
    const bool minus = p < end && *p == '-';
    p += minus ? 1 : 0;
    if (p == end || end - p > 18) return false;
    std::int64_t n = 0;
    for (; p < end; ++p) {
        auto d = static_cast<unsigned>(*p - '0');
        if (d > 9) return false;
        n = n * 10 + static_cast<std::int64_t>(d);
    }
    out = minus ? -n : n;
    return true;
}

// Hexadecimal digits of either case, up to 16 of them: read at once.
inline bool bare_hex(std::string_view v, db::Handle& out) {
    if (v.empty() || v.size() > 16) return false;
    db::Handle h = 0;
    for (char c : v) {
        unsigned d = static_cast<unsigned>(c - '0');
        if (d > 9) {
            d = static_cast<unsigned>((c | 0x20) - 'a');
            if (d > 5) return false;
            d += 10;
        }
        h = (h << 4) | d;
    }
    out = h;
    return true;
}

}  // namespace

double parse_real(const Tag& t) {
    double d = 0;
    if (bare_decimal(t.value, d)) return d;
    std::string_view v = trimmed(t.value);
    if (plain_decimal(v, d)) return d;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
    if (v.empty() || ec != std::errc() || p != v.data() + v.size() || !std::isfinite(d)) bad_number(t, "number");
    return d;
}

std::int64_t parse_integer(const Tag& t, std::int64_t lo, std::int64_t hi) {
    std::int64_t n = 0;
    if (bare_integer(t.value, n) && n >= lo && n <= hi) return n;
    std::string_view v = trimmed(t.value);
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (v.empty() || ec != std::errc() || p != v.data() + v.size() || n < lo || n > hi) bad_number(t, "integer");
    return n;
}

db::Handle parse_handle(const Tag& t) {
    db::Handle h = 0;
    if (bare_hex(t.value, h)) return h;
    std::string_view v = trimmed(t.value);
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), h, 16);
    if (v.empty() || ec != std::errc() || p != v.data() + v.size()) bad_number(t, "handle");
    return h;
}

void check_kept_value(const Tag& t) {
    const int c = t.code;
    if (c == 5 || c == 105 || (c >= 320 && c <= 369) || (c >= 390 && c <= 399) || c == 480 || c == 481 || c == 1005) {
        parse_handle(t);
        return;
    }
    if ((c >= 310 && c <= 319) || c == 1004) {
        parse_binary(t);
        return;
    }
    switch (db::group_kind(c)) {
    case db::GroupKind::Real:
    case db::GroupKind::Point: parse_real(t); return;
    case db::GroupKind::Int16:
    case db::GroupKind::Int32:
    case db::GroupKind::Int64:
        parse_integer(t, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
        return;
    case db::GroupKind::None:
    case db::GroupKind::String:
    case db::GroupKind::EName:
    case db::GroupKind::Binary: return;
    }
}

db::Handle handle_or_zero(const Tag& t) {
    try {
        return parse_handle(t);
    } catch (const ParseError&) {
        return 0;
    }
}

db::Binary parse_binary(const Tag& t) {
    std::string_view v = trimmed(t.value);
    if (v.size() % 2 != 0) bad_number(t, "binary chunk");
    db::Binary out(v.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        unsigned byte = 0;
        auto [p, ec] = std::from_chars(v.data() + 2 * i, v.data() + 2 * i + 2, byte, 16);
        if (ec != std::errc() || p != v.data() + 2 * i + 2) bad_number(t, "binary chunk");
        out[i] = static_cast<unsigned char>(byte);
    }
    return out;
}

db::Value parse_value(const Tag& t) {
    switch (db::group_kind(t.code)) {
    case db::GroupKind::Real: return parse_real(t);
    // 16-bit groups: unsigned 16-bit values are read as the same bits.
    case db::GroupKind::Int16: return static_cast<std::int16_t>(parse_integer(t, -32768, 65535));
    case db::GroupKind::Int32:
        return static_cast<std::int32_t>(parse_integer(t, INT32_MIN, static_cast<std::int64_t>(UINT32_MAX)));
    case db::GroupKind::Int64: return parse_integer(t, INT64_MIN, INT64_MAX);
    case db::GroupKind::Binary: return parse_binary(t);
    case db::GroupKind::Point: return db::Point3{parse_real(t), 0, 0};
    default: return decode_text(t.value);
    }
}

std::string decode_text(std::string_view v) {
    if (v.find('^') == std::string_view::npos) return std::string(v);
    std::string out;
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        char next = i + 1 < v.size() ? v[i + 1] : '\0';
        if (v[i] == '^' && next == ' ') {
            out += '^';
            ++i;
        } else if (v[i] == '^' && next >= '@' && next <= '_') {
            out += static_cast<char>(next - '@');
            ++i;
        } else {
            out += v[i];
        }
    }
    return out;
}

bool plain_text(std::string_view v) {
    for (char c : v)
        if (auto ch = static_cast<unsigned char>(c); ch == '^' || (ch < 0x20 && ch != '\t')) return false;
    return true;
}

void append_text(std::string& out, std::string_view v) {
    if (plain_text(v)) {
        out += v;
        return;
    }
    for (char c : v) {
        auto ch = static_cast<unsigned char>(c);
        if (ch == '^') {
            out += "^ ";
        } else if (ch < 0x20 && ch != '\t') {
            out += '^';
            out += static_cast<char>(ch + 0x40);
        } else {
            out += c;
        }
    }
}

db::Point3 read_point(Lexer& lx, const Tag& first) {
    db::Point3 p{parse_real(first), 0, 0};
    Tag t;
    if (!lx.next_of_code(first.code + 10, t))
        fail(first.line, "point group " + std::to_string(first.code) + " without its " +
                             std::to_string(first.code + 10) + " group");
    p[1] = parse_real(t);
    if (lx.next_of_code(first.code + 20, t)) p[2] = parse_real(t);
    return p;
}

namespace {

constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};

// A value that is a decimal of at most 15 digits with up to 8 after the point ("12.375",
// "-0.0625"), as most values of a drawing are, written without the general shortest-text search:
// when digits / 10^k reads back as v, those digits are v's shortest text (two decimals of 15
// digits or fewer never read as one double), and the fixed form is the shorter one while no more
// than two zeros follow the point. Null for any other value.
char* short_decimal(char* at, double v) {
    double size = std::fabs(v);
    if (!(size >= 1e-3 && size < 1e15)) return nullptr;
    for (int k = 1; k <= 8; ++k) {
        double scaled = size * kPowers[k];
        if (scaled >= 1e15) return nullptr;
        auto digits = static_cast<std::int64_t>(scaled);
        if (static_cast<double>(digits) != scaled) continue;
        // (a last digit 0 has a shorter text, which did not read back: leave it to the search)
        if (digits % 10 == 0 || static_cast<double>(digits) / kPowers[k] != size) return nullptr;
        char text[24];
        char* end = std::to_chars(text, text + sizeof text, digits).ptr;
        auto count = static_cast<int>(end - text);
        if (k - count > 2) return nullptr;
        if (v < 0) *at++ = '-';
        if (count <= k) {
            *at++ = '0';
            *at++ = '.';
            for (int z = count; z < k; ++z) *at++ = '0';
            std::memcpy(at, text, static_cast<std::size_t>(count));
            return at + count;
        }
        std::memcpy(at, text, static_cast<std::size_t>(count - k));
        at += count - k;
        *at++ = '.';
        std::memcpy(at, text + (count - k), static_cast<std::size_t>(k));
        return at + k;
    }
    return nullptr;
}

// A whole number below 10^15 (there every whole number is a double, and its digits without their
// trailing zeros are its shortest text): its digits, or the exponent form where that is shorter,
// as the general route writes them. Null for any other value.
char* whole_number(char* at, double v) {
    if (!(v > -1e15 && v < 1e15) || v != std::trunc(v) || (v == 0 && std::signbit(v))) return nullptr;
    char text[24];
    char* end = std::to_chars(text, text + sizeof text, static_cast<std::int64_t>(std::fabs(v))).ptr;
    auto count = static_cast<int>(end - text);
    int significant = count;
    while (significant > 1 && text[significant - 1] == '0') --significant;
    if (v < 0) *at++ = '-';
    // "d.ddde+XX" against "dddd.0": the general route writes "dddd" when that is no longer.
    if (count <= significant + (significant > 1 ? 1 : 0) + 4) {
        std::memcpy(at, text, static_cast<std::size_t>(count));
        at += count;
        *at++ = '.';
        *at++ = '0';
        return at;
    }
    *at++ = text[0];
    if (significant > 1) {
        *at++ = '.';
        std::memcpy(at, text + 1, static_cast<std::size_t>(significant - 1));
        at += significant - 1;
    }
    *at++ = 'e';
    *at++ = '+';
    *at++ = static_cast<char>('0' + (count - 1) / 10);
    *at++ = static_cast<char>('0' + (count - 1) % 10);
    return at;
}

// The shortest text that reads back the same, in the form std::to_chars chooses; a whole number
// gets ".0", so that it reads as a real elsewhere too.
char* format_real_shortest(char* at, double v) {
    char* end = std::to_chars(at, at + kNumberText - 2, v).ptr;
    for (char* c = at; c < end; ++c)
        if (*c == '.' || *c == 'e' || *c == 'E' || *c == 'n') return end;
    *end++ = '.';
    *end++ = '0';
    return end;
}

}  // namespace

char* format_real(char* at, double v) {
    // Whole numbers of up to five digits, the most common, print as their digits (std::to_chars
    // writes them so too, the exponent form being no shorter).
    if (v > -1e5 && v < 1e5 && v == static_cast<double>(static_cast<int>(v)) && !(v == 0 && std::signbit(v))) {
        at = std::to_chars(at, at + kNumberText, static_cast<int>(v)).ptr;
        *at++ = '.';
        *at++ = '0';
        return at;
    }
    if (char* end = short_decimal(at, v)) return end;
    if (char* end = whole_number(at, v)) return end;
    return format_real_shortest(at, v);
}

char* format_int(char* at, std::int64_t v) { return std::to_chars(at, at + kNumberText, v).ptr; }

char* format_handle(char* at, db::Handle h) {
    // Upper-case hex digits, most significant first: one per four bits, at least one.
    static constexpr char kHex[] = "0123456789ABCDEF";
    int digits = 1;
    while (digits < 16 && (h >> (4 * digits)) != 0) ++digits;
    for (int i = digits - 1; i >= 0; --i) *at++ = kHex[(h >> (4 * i)) & 15];
    return at;
}

void append_real(std::string& out, double v) {
    char buf[kNumberText];
    out.append(buf, static_cast<std::size_t>(format_real(buf, v) - buf));
}

void append_int(std::string& out, std::int64_t v) {
    char buf[kNumberText];
    out.append(buf, static_cast<std::size_t>(format_int(buf, v) - buf));
}

void append_handle(std::string& out, db::Handle h) {
    char buf[kNumberText];
    out.append(buf, static_cast<std::size_t>(format_handle(buf, h) - buf));
}

void append_binary(std::string& out, std::span<const unsigned char> b) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : b) {
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
}

void append_value(std::string& out, const db::Value& v) {
    if (const auto* s = std::get_if<std::string>(&v)) out += *s;
    else if (const auto* r = std::get_if<double>(&v)) append_real(out, *r);
    else if (const auto* a = std::get_if<std::int16_t>(&v)) append_int(out, *a);
    else if (const auto* b = std::get_if<std::int32_t>(&v)) append_int(out, *b);
    else if (const auto* c = std::get_if<std::int64_t>(&v)) append_int(out, *c);
    else if (const auto* x = std::get_if<db::Binary>(&v)) append_binary(out, *x);
}

}  // namespace planx::dxf
