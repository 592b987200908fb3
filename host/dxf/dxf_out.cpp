#include "host/dxf/dxf_out.h"

#include "host/dxf/dxf_value.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace planx::dxf {

// Every group code's line, right-aligned in three places as files have them, with its line end;
// and the kind of its values (db::group_kind), looked up with it.
struct CodeLine {
    char text[8];
    unsigned char size;
    bool writable;  // a model group of this code can be written (not None nor EName)
    db::GroupKind kind;
};

namespace {

constexpr int kFirstCode = -5, kLastCode = 1071;

std::array<CodeLine, kLastCode - kFirstCode + 1> make_code_lines() {
    std::array<CodeLine, kLastCode - kFirstCode + 1> lines{};
    for (int c = kFirstCode; c <= kLastCode; ++c) {
        std::string s = c >= 0 && c < 10 ? "  " : c > -10 && c < 100 ? " " : "";
        append_int(s, c);
        s += '\n';
        CodeLine& l = lines[static_cast<std::size_t>(c - kFirstCode)];
        std::memcpy(l.text, s.data(), s.size());
        l.size = static_cast<unsigned char>(s.size());
        l.kind = db::group_kind(c);
        l.writable = l.kind != db::GroupKind::None && l.kind != db::GroupKind::EName;
    }
    return lines;
}

const std::array<CodeLine, kLastCode - kFirstCode + 1> kCodeLines = make_code_lines();

// The digits of 0 <= v < 100,000 (as std::to_chars writes them).
[[gnu::always_inline]] inline char* small_digits(char* at, unsigned v) {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    if (v < 10) {
        *at = static_cast<char>('0' + v);
        return at + 1;
    }
    if (v < 100) {
        std::memcpy(at, kPairs + 2 * v, 2);
        return at + 2;
    }
    if (v < 1000) {
        *at = static_cast<char>('0' + v / 100);
        std::memcpy(at + 1, kPairs + 2 * (v % 100), 2);
        return at + 3;
    }
    if (v < 10000) {
        std::memcpy(at, kPairs + 2 * (v / 100), 2);
        std::memcpy(at + 2, kPairs + 2 * (v % 100), 2);
        return at + 4;
    }
    *at = static_cast<char>('0' + v / 10000);
    std::memcpy(at + 1, kPairs + 2 * (v / 100 % 100), 2);
    std::memcpy(at + 3, kPairs + 2 * (v % 100), 2);
    return at + 5;
}

// An integer as std::to_chars writes it; those below 100,000 either way without a call.
[[gnu::always_inline]] inline char* int_text(char* at, std::int64_t v) {
    if (v >= 0 && v < 100000) return small_digits(at, static_cast<unsigned>(v));
    if (v < 0 && v > -100000) {
        *at = '-';
        return small_digits(at + 1, static_cast<unsigned>(-v));
    }
    return std::to_chars(at, at + kNumberText, v).ptr;
}

// The faults, kept out of the way of the writing they interrupt.
[[noreturn, gnu::noinline, gnu::cold]] void unwritable(const char* before, int code, const char* after) {
    throw WriteError(before + std::to_string(code) + after);
}

}  // namespace

Out::Out(std::FILE* file)
    : buf_(std::make_unique_for_overwrite<char[]>(kChunk)), at_(buf_.get()), limit_(buf_.get() + kChunk),
      file_(file) {}

namespace {

// A real's line after its code's (l), at `at` with room for both: the end of the text written.
[[gnu::always_inline]] inline char* real_line(char* at, const CodeLine& l, int c, double v) {
    if (!std::isfinite(v)) [[unlikely]]
        unwritable("group ", c, " holds a number that is not finite");
    std::memcpy(at, l.text, sizeof l.text);
    at += l.size;
    // Whole numbers of up to five digits, most of a drawing's, as format_real writes them (its
    // first case): the digits and ".0".
    if (v > -1e5 && v < 1e5 && v == static_cast<double>(static_cast<int>(v)) && !(v == 0 && std::signbit(v))) {
        at = int_text(at, static_cast<int>(v));
        std::memcpy(at, ".0\n", 3);
        return at + 3;
    }
    at = format_real(at, v);
    *at++ = '\n';
    return at;
}

[[gnu::always_inline]] inline const CodeLine& code_line(int c) {
    if (c < kFirstCode || c > kLastCode) [[unlikely]]
        unwritable("group code ", c, " cannot be written");
    return kCodeLines[static_cast<std::size_t>(c - kFirstCode)];
}

// A code's line and a real's, at `at` with room for both: the end of the text written.
[[gnu::always_inline]] inline char* real_line(char* at, int c, double v) {
    if (!std::isfinite(v)) [[unlikely]]
        unwritable("group ", c, " holds a number that is not finite");
    return real_line(at, code_line(c), c, v);
}

constexpr std::size_t kRealLine = sizeof(CodeLine::text) + kNumberText + 1;

}  // namespace

[[gnu::always_inline]] inline void Out::text(std::string_view v) {
    if (v.size() > kChunk / 4) [[unlikely]]
        return long_text(v);
    copy_text(room(v.size()), v.data(), v.size());
    at_ += v.size();
}

void Out::long_text(std::string_view v) {
    // The value's code line may still be in the buffer and has to go out ahead of it.
    flush();  // it goes past the buffer
    if (file_ == nullptr) {
        text_ += v;
    } else if (std::fwrite(v.data(), 1, v.size(), file_) != v.size()) {
        throw WriteError("cannot write the file");
    }
}

void Out::long_lines(std::string_view text) { this->text(text); }

namespace {

// plain_text inlined: no control character but a tab, no caret. Eight bytes are looked at
// together, and one by one only where one of them may be such a character.
[[gnu::always_inline]] inline bool plain(std::string_view v) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    const char* p = v.data();
    std::size_t n = v.size();
    for (; n >= 8; n -= 8, p += 8) {
        std::uint64_t x = 0;
        std::memcpy(&x, p, 8);
        const std::uint64_t caret = x ^ (kOnes * '^');
        // (a byte below 0x20, or a zero where a caret was: its high bit set here, ASCII or not)
        const std::uint64_t low = (x - kOnes * 0x20) & ~x & kHigh;
        const std::uint64_t carets = (caret - kOnes) & ~caret & kHigh;
        if ((low | carets) != 0) break;
    }
    for (; n > 0; --n, ++p)
        if (auto ch = static_cast<unsigned char>(*p); ch == '^' || (ch < 0x20 && ch != '\t')) return false;
    return true;
}

}  // namespace

// A code's line, a text and its line end: in one piece when the text is short.
[[gnu::always_inline]] inline void Out::line(const CodeLine& l, std::string_view v) {
    if (v.size() <= kLine) {
        char* at = room(sizeof l.text + kLine + 1);
        std::memcpy(at, l.text, sizeof l.text);
        at += l.size;
        copy_text(at, v.data(), v.size());
        at += v.size();
        *at++ = '\n';
        at_ = at;
        return;
    }
    std::memcpy(room(sizeof l.text), l.text, sizeof l.text);
    at_ += l.size;
    text(v);
    end_line();
}

[[gnu::always_inline]] inline void Out::put_str(int c, std::string_view v) {
    const CodeLine& l = code_line(c);
    if (plain(v)) {
        line(l, v);
    } else {
        std::string escaped;
        append_text(escaped, v);
        line(l, escaped);
    }
}

void Out::str(int c, std::string_view v) { put_str(c, v); }

void Out::raw(int c, std::string_view v) {
    if (v.find('\n') != std::string_view::npos) [[unlikely]]
        unwritable("kept group ", c, " holds a line break");
    line(code_line(c), v);
}

void Out::marker(int c, std::string_view v) { line(code_line(c), v); }

// The commonest tag of all, inlined into the calls that write reals and points.
[[gnu::always_inline]] inline void Out::put_real(int c, double v) { at_ = real_line(room(kRealLine), c, v); }

void Out::real(int c, double v) { put_real(c, v); }

[[gnu::always_inline]] inline void Out::put_int(const CodeLine& l, std::int64_t v) {
    char* at = room(sizeof l.text + kLine);
    std::memcpy(at, l.text, sizeof l.text);
    at = int_text(at + l.size, v);
    *at++ = '\n';
    at_ = at;
}

void Out::integer(int c, std::int64_t v) { put_int(code_line(c), v); }

void Out::handle(int c, db::Handle h) {
    const CodeLine& l = code_line(c);
    char* at = room(sizeof l.text + kLine);
    std::memcpy(at, l.text, sizeof l.text);
    at += l.size;
    // Upper-case hex digits, most significant first, at least one (as format_handle writes them):
    // written from the last, two at a time.
    static constexpr char kHex[] = "0123456789ABCDEF";
    static constexpr auto kPairs = [] {
        std::array<char, 512> t{};
        for (int i = 0; i < 256; ++i) {
            t[static_cast<std::size_t>(2 * i)] = kHex[i >> 4];
            t[static_cast<std::size_t>(2 * i + 1)] = kHex[i & 15];
        }
        return t;
    }();
    const int digits = h == 0 ? 1 : (67 - std::countl_zero(h)) / 4;
    char* end = at + digits;
    char* p = end;
    for (int left = digits; left >= 2; left -= 2, h >>= 8) {
        p -= 2;
        std::memcpy(p, kPairs.data() + 2 * (h & 0xFF), 2);
    }
    if (p != at) *at = kHex[h & 15];
    *end = '\n';
    at_ = end + 1;
}

void Out::point(int c, const db::Point3& p, bool two_d) {
    // (the room for all three taken at once; a fault part way leaves what was written before it)
    char* at = room(3 * kRealLine);
    at_ = at = real_line(at, c, p[0]);
    at_ = at = real_line(at, c + 10, p[1]);
    if (!two_d) at_ = real_line(at, c + 20, p[2]);
}

void Out::group(const db::Group& g, bool two_d) { group(db::group_ref(g), two_d); }

void Out::group(const db::GroupRef& g, bool two_d) {
    if (g.code < kFirstCode || g.code > kLastCode) [[unlikely]]
        unwritable("group code ", g.code, " cannot be written");
    const CodeLine& l = kCodeLines[static_cast<std::size_t>(g.code - kFirstCode)];
    if (!l.writable) [[unlikely]]
        unwritable("group code ", g.code, " cannot be written");
    // (the kinds are the indices of the value's type in db::Value)
    switch (g.kind) {
    case 1: {
        if (plain(g.bytes)) {
            line(l, g.bytes);
        } else {
            std::string escaped;
            append_text(escaped, g.bytes);
            line(l, escaped);
        }
        return;
    }
    case 2:
        if (l.kind == db::GroupKind::Point) point(g.code, {g.point[0], 0, 0}, two_d);
        else at_ = real_line(room(kRealLine), l, g.code, g.point[0]);
        return;
    case 3:
        if (l.kind != db::GroupKind::Point) unwritable("group ", g.code, " holds a point");
        point(g.code, g.point, two_d);
        return;
    case 4:
    case 5:
    case 6: put_int(l, g.integer); return;
    case 8: {
        std::string hex;
        append_binary(hex, {reinterpret_cast<const unsigned char*>(g.bytes.data()), g.bytes.size()});
        line(l, hex);
        return;
    }
    default: unwritable("group ", g.code, " has no value");
    }
}

void Out::flush() {
    std::size_t n = static_cast<std::size_t>(at_ - buf_.get());
    if (n == 0) return;
    if (file_ == nullptr) {
        text_.append(buf_.get(), n);
    } else if (std::fwrite(buf_.get(), 1, n, file_) != n) {
        throw WriteError("cannot write the file");
    }
    // Reached only when the bytes were handed over; after a failed write the buffer still holds
    // them.
    at_ = buf_.get();
}

}  // namespace planx::dxf
